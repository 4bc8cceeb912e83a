#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class EditorContext;

// The scenario editor pane: one row per level with its button, thumbnail and
// caption, the add-level button below the last level and its popup menu.
// levelCount and selectedLevel live in the project; every redraw copies the
// selected level into currentLevel.
class ScenarioPane : public QWidget {
    Q_OBJECT
public:
    ScenarioPane(EditorContext &context, QWidget *parent = nullptr);

    // Once at start-up: one level, level 1 selected.
    void start();
    // Project reset: one level, level 1 selected, redrawn.
    void clear();
    // Rebuilds the rows from the project and copies selectedLevel into currentLevel.
    void rebuild();

    // "новый уровень": adds a level (refused with a message beyond the
    // project's capacity) without selecting it.
    void addLevelClicked();
    // Level button `level` clicked: selects that level.
    void levelButtonClick(int level);
    // Menu of a level button: "Удалить уровень" asks "Удалить уровень N?"
    // first; "Вверх" and "Вниз" change places with the neighbour. Level
    // numbers named by the events follow their levels. Each is one step.
    void deleteLevelClick(int level);
    void moveLevelClick(int level, int delta);
    QMenu *levelMenu() const { return m_levelMenu; }
    int menuLevel() const { return m_menuLevel; }

    // Shows `picture` as the thumbnail of `level`.
    void setThumbnail(int level, const QImage &picture);
    QImage thumbnailPicture(int level) const;

    // Widgets of the pane, for the main window's layout and for tests.
    QWidget *levelsSurface() const;
    QPushButton *levelButton(int i) const;   // 1-based; nullptr beyond those created
    QLabel *captionLabel(int i) const;
    QMenu *addMenu() const { return m_addMenu; }
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Surface;
    class Thumbnail;

    void ensureRows(int count);
    void fitContent();
    void showAddMenu(QPushButton *button, QPoint at);

    EditorContext &m_context;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    Surface *m_imMain = nullptr;
    QPushButton *m_numberHeader = nullptr;
    QPushButton *m_pictureHeader = nullptr;
    QPushButton *m_commentHeader = nullptr;
    QMenu *m_addMenu = nullptr;
    QMenu *m_levelMenu = nullptr;
    int m_menuLevel = 0;
    QList<QPushButton *> m_buttons;  // index i - 1
    QList<QLabel *> m_captions;
    QList<Thumbnail *> m_thumbnails;
};
