/*
 * Sets up the script editor main window's title and initial size.
 */
#include "shell/mainform.h"

TMainform::TMainform(QString programDir, QWidget *parent)
    : QMainWindow(parent), m_programDir(std::move(programDir))
{
    setWindowTitle(QStringLiteral("Torvane - Редактор сценария"));
    resize(1024, 768);
}
