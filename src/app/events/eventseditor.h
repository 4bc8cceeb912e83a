#pragma once

#include <QWidget>

class TMainform;

// The events editor pane: the events table of the current level.
// For now an empty pane.
class TFrEventsEditor : public QWidget {
    Q_OBJECT
public:
    TFrEventsEditor(TMainform &main, QWidget *parent = nullptr);

    // Project reset: empties the table.
    void clear();
    // Once at start-up.
    void start();
    // Rebuilds the table of the current level.
    void start1();
    // Gives the table the height of the main window (layout of the panes).
    void setTableHeight(int height);

private:
    TMainform &m_main;
};
