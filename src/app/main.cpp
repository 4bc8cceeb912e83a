#include "shell/mainform.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication app(argc, argv);
    TMainform window(QCoreApplication::applicationDirPath());
    window.showMaximized();
    return app.exec();
}
