#include "app/shell/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

int main(int argc, char *argv[])
{
    // Numbers and the standard dialogs follow the Russian conventions.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torvane"));
    QApplication::setDesktopFileName(QStringLiteral("torvane"));

    QTranslator qtTranslations;
    if (qtTranslations.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslations);

    const QString programDir = QCoreApplication::applicationDirPath();
    QApplication::setWindowIcon(QIcon(QDir(programDir).filePath(QStringLiteral("images/torvane.png"))));

    MainWindow window(programDir);
    window.showMaximized();

    // torvane [project.prg]: the project opens once the window is up, so that
    // an error is shown over it.
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1) {
        const QString project = args.at(1);
        QTimer::singleShot(0, &window, [&window, project] { window.openProjectFile(project); });
    }
    return app.exec();
}
