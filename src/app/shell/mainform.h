#pragma once

#include "model/project.h"

#include <QMainWindow>

// The main window: holds the open project and hosts the editor panes.
class TMainform : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainform(QString programDir, QWidget *parent = nullptr);

    torvane::Project &project() { return m_project; }
    const QString &programDir() const { return m_programDir; }

private:
    QString m_programDir;
    torvane::Project m_project;
};
