#pragma once

#include <QImage>
#include <QWidget>

class TMainform;

// The level editor pane: palette and level picture of the current level.
// For now an empty pane that keeps the level picture in its start-up state.
class TFrLevelEditor : public QWidget {
    Q_OBJECT
public:
    TFrLevelEditor(TMainform &main, QWidget *parent = nullptr);

    // Project reset: empties the palette.
    void clear();
    // Once at start-up: builds the palette and draws the level.
    void start();
    // Rebuilds the palette of the current level.
    void start1();
    // Redraws the level picture of the current level.
    void pereris();

    // The level picture as last drawn (1000 x 1000); the main window saves it
    // as the level's thumbnail.
    const QImage &levelPicture() const { return m_picture; }

private:
    TMainform &m_main;
    QImage m_picture;
};
