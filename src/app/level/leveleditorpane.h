#pragma once

#include "app/level/behaviourdialogs.h"
#include "core/level/levelediting.h"
#include "core/level/levelgeometry.h"
#include "core/level/levelitems.h"
#include "core/level/levelrenderer.h"
#include "core/level/picturecache.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QScrollArea;
class QToolButton;
class EditorContext;

// The level editor pane: on the left the palette of the current level (one
// slot per imported kind, text or bar), on the right the 1000 x 1000 level
// picture in a scrolling frame, below it the pointer position. Pointer events
// reach the handlers in the order press, click (left button), release, context
// menu. Every handler runs as one command of the editor context: an error is
// shown in a message box, pictures that cannot be read are reported once and
// drawn as placeholders, and a change of the project is a step of its history.
class LevelEditorPane : public QWidget {
    Q_OBJECT
public:
    LevelEditorPane(EditorContext &context, QWidget *parent = nullptr);
    ~LevelEditorPane() override;

    // Project reset (after New and Open): an empty palette, nothing picked,
    // selected or being edited, an empty level picture, no path dialog.
    void clear();
    // Once at start-up: nothing carried, the blink colour from its start,
    // then rebuildPalette and redrawLevel.
    void start();
    // Rebuilds the palette of the current level.
    void rebuildPalette();
    // Redraws the level picture of the current level.
    void redrawLevel();

    // The level picture as last drawn (1000 x 1000); the main window saves it
    // as the level's thumbnail.
    const QImage &levelPicture() const { return m_picture; }

    // Pointer handlers (positions in the coordinates of the palette panel or of
    // the level picture).
    void paletteMoved(QPoint pos);
    void paletteReleased();
    void levelPressed(QPoint pos);
    void levelMoved(QPoint pos);
    void levelClicked();
    void levelReleased();
    void levelContextMenu(QPoint pos);
    // Background menu "свойства", "удалить"; active menu "свойства", "удалить".
    void backgroundPropertiesClicked();
    void deleteBackgroundClicked();
    void activePropertiesClicked();
    void deleteActiveClicked();
    // "Свойства объекта" of a placed active or background: one dialog for that
    // object; what it sets is one step of the history.
    void openProperties(const torvane::level::LevelItem &object);
    // The chooser the context request shows where several objects lie: each
    // named with its picture, with its own "свойства" and "удалить".
    QMenu *chooserMenu() const { return m_chooserMenu; }
    // A context request on the palette: a kind's slot offers "переименовать…".
    void paletteContextMenu(QPoint pos);
    void renameSlotClicked();
    QMenu *paletteMenu() const { return m_paletteMenu; }
    // What lies at level point `pos`, named: the level view's hint.
    QString objectHint(QPoint pos) const;
    // The status bar text for the selected placed object, empty for none.
    QString selectionText() const;

    // Text and bar menu "свойства", "удалить" (for the item under the last
    // context request).
    void itemProperties();
    void itemDelete();
    // The Delete key: removes the selected object (placed background or
    // active with its frame, or the text or bar pressed last).
    void deleteSelected();
    // After undo or redo: nothing stays selected; palette and picture follow
    // the model.
    void historyChanged();
    // The text or bar pressed last (none after a press elsewhere).
    torvane::level::ItemRef pressedItem() const { return m_item; }
    QMenu *itemMenu() const { return m_itemMenu; }

    // Buttons of the planned path dialog: "прямая" starts path editing,
    // "удалить" drops the last point, "Да" ends path editing with control "2".
    void pathStart();
    void pathRemoveLast();
    void pathDone();

    torvane::level::LevelEditing &editing() { return m_editing; }
    torvane::level::LevelRenderer &renderer() { return m_renderer; }
    const QList<torvane::level::PaletteSlot> &paletteSlots() const { return m_slots; }
    // The hint of palette slot n (from 1): what it holds; empty for none.
    QString slotHint(int n) const;
    QWidget *levelView() const { return m_view; }          // ImPositionObjects
    QWidget *palettePanel() const { return m_panel; }      // inside pnObjectsList
    QScrollArea *paletteArea() const { return m_paletteArea; }
    QScrollArea *levelFrame() const { return m_frame; }    // frPos_Obj1
    QLabel *positionLabel() const { return m_label; }      // Label1
    QLabel *zoomLabel() const { return m_zoomLabel; }
    // Zoom of the level view in percent (kMinZoom..kMaxZoom). setZoom keeps the
    // level point under `anchor` (view coordinates; the middle of the frame
    // without one) in place.
    int zoom() const { return m_zoom; }
    void setZoom(int zoom, std::optional<QPointF> anchor = std::nullopt);
    // "Вписать уровень" (Ctrl+1): the largest zoom at which the content of the
    // current level (contentBounds) fits the visible frame, scrolled to it.
    void fitLevel();
    QAction *fitAction() const { return m_fitAction; }
    // "Непроходимые клетки": the level view shows the cells that block actives.
    QAction *solidCellsAction() const { return m_solidCellsAction; }
    // The status bar text for the pointer at level point `pos`: the position
    // and what lies there.
    QString pointerText(QPoint pos) const;
    QMenu *backgroundMenu() const { return m_backgroundMenu; }
    QMenu *activeMenu() const { return m_activeMenu; }
    // The menu the last context request chose (null for none).
    QMenu *chosenMenu() const { return m_chosenMenu; }
    // The planned path dialog while it is open.
    PathDialog *planDialog() const { return m_plan; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Runs `command` as one command: errors shown, new picture problems
    // reported once, a changed project marked as modified.
    void command(const std::function<void()> &body);
    void redraw();
    void reportProblems();
    void openPlan();
    void fillChooser(const QList<torvane::level::LevelItem> &objects);
    QImage kindPicture(const torvane::level::LevelItem &object) const;
    QString objectLabel(const torvane::level::LevelItem &object) const;

    EditorContext &m_context;
    torvane::level::LevelRenderer m_renderer;
    torvane::level::LevelEditing m_editing;
    torvane::level::ProblemLog m_problems;
    QList<torvane::level::PaletteSlot> m_slots;
    QList<QImage> m_slotImages;
    QImage m_picture;

    QScrollArea *m_paletteArea = nullptr;
    QWidget *m_panel = nullptr;
    QScrollArea *m_frame = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_view = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QAction *m_fitAction = nullptr;
    QToolButton *m_fitButton = nullptr;
    QAction *m_solidCellsAction = nullptr;
    QToolButton *m_solidCellsButton = nullptr;
    int m_zoom = 100;
    // Where the pointer is on the screen while it is over the level view (a
    // zoom moves the view under a pointer that stays put).
    std::optional<QPointF> m_pointerOnScreen;
    std::optional<QPointF> keyboardZoomAnchor() const;
    int m_shownLevel = 0;      // the level whose selection is kept
    QMenu *m_backgroundMenu = nullptr;
    QMenu *m_activeMenu = nullptr;
    QMenu *m_chosenMenu = nullptr;
    QMenu *m_itemMenu = nullptr;
    QMenu *m_chooserMenu = nullptr;
    QMenu *m_paletteMenu = nullptr;
    int m_paletteSlot = 0;                   // under the last palette context request
    torvane::level::ItemRef m_item;          // pressed last
    torvane::level::ItemRef m_menuItem;      // under the last context request
    QString m_stepName;                      // of the gesture between press and release
    QPointer<PathDialog> m_plan;
    bool m_drew = false;       // the current command drew the level or the palette

    friend class PalettePanel;
    friend class LevelView;
};
