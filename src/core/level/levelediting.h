#pragma once

#include "core/level/levelgeometry.h"
#include "core/level/levelrenderer.h"
#include "core/model/project.h"

#include <QList>
#include <QPoint>
#include <QString>

namespace torvane::level {

// What the last palette pick of one sort chose.
struct Pick {
    QString kindRef;           // the slot's kind number as decimal text
    int paletteIndex = 0;      // paletteIndex of the picked kind or item
    int kindIndex = 0;         // kindIndex of a background or active kind; own index of a bar
};

enum class LevelMenu { None, Background, Active };

// Pointer editing of the current level: picking kinds in the palette, carrying
// and placing them, moving and selecting placed objects, path points, the
// context menu choice and deleting. Works on project.current() at each call;
// the caller redraws the level after each handler (see the pane).
//
// Each sort keeps its own last pick, so carrying a background and an active
// at once places each with the references of its own kind.
class LevelEditing {
public:
    explicit LevelEditing(Project &project) : m_project(project) {}

    // Start-up: nothing of the current level is being carried.
    void start();
    // Forgets picks, selection, pending cancel and the object being edited
    // (a project was created or opened).
    void reset();

    // Pointer move over the palette panel (panel coordinates).
    void paletteMove(QPoint p) { palettePointer = p; }
    // Button release on the palette: picks the slot under palettePointer, if
    // any, and starts carrying it. Returns the sort picked (None for none).
    SlotSort paletteRelease(const QList<PaletteSlot> &palette);

    // Pointer move over the level: ends carrying after a release when due,
    // moves the objects being moved (an active with the points of its path)
    // and remembers the position. Returns the
    // text of the position label ("120x45").
    QString move(QPoint p);
    // Button press on the level: chooses what moves; while path editing is on,
    // adds the point to the path of editedObject instead. Throws Error (and
    // adds nothing) when that path already holds 40 points.
    void press(QPoint p);
    // Left click on the level: places what is carried at the last pointer
    // position. Returns the number of sorts placed. Throws Error, placing
    // nothing, when a background or active is carried and its table is full.
    int click();
    // Button release on the level: ends moving, selects what lies under the
    // last press (outside path editing also forgets editedObject). Selecting
    // changes nothing of the model.
    void release();
    // Context menu request at `p`: which menu to show; sets selectedObject.
    LevelMenu contextMenu(QPoint p);

    // "удалить" of the background and active menus: hides selectedObject and
    // drops the selection frame.
    void deleteBackground();
    void deleteActive();
    // "свойства" of the background menu: placed backgrounds under the last
    // press with the reduced size, visible or not, in ascending order.
    QList<int> backgroundsForProperties();
    // "свойства" of the active menu: placed actives under the last press.
    QList<int> activesForProperties() const;
    // After the movement type dialog was confirmed for placed active `placed`:
    // its kind takes movementChoice as movement type and controlChoice as control.
    void applyMovement(int placed);
    // Obstacle dialog for placed background `placed`: its kind takes `value`.
    void setObstacle(int placed, int value);
    // "Да" of the path dialog: ends path editing; controlChoice and the control
    // of editedObject's kind become "2".
    void finishPath();
    // "удалить" of the path dialog: drops the last point of editedObject's path.
    void removeLastPathPoint();

    // Whether the model's stored content changed since the last call.
    bool takeChanged()
    {
        const bool c = m_changed;
        m_changed = false;
        return c;
    }

    Overlay overlay() const { return {selectionRect, editedObject}; }

    // Editor state.
    QPoint palettePointer;
    Pick backgroundPick, activePick, textPick, barPick;
    QPoint downPoint;
    bool cancelDragPending = false;
    int selectedObject = 0;
    Ltrb selectionRect;
    int editedObject = 0;

private:
    template <typename T>
    void set(T &field, const T &value)
    {
        if (field != value) {
            field = value;
            m_changed = true;
        }
    }

    Project &m_project;
    bool m_changed = false;
};

} // namespace torvane::level
