#pragma once

#include "core/events/valueexpr.h"
#include "core/model/project.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace torvane {

// What an entry asks the designer for before it can be built.
enum class ValueKind {
    None,
    OneValue,      // one-value comparison: EventInput::value
    TwoValue,      // two-value comparison: EventInput::value
    ActionValue,   // action value: EventInput::value
    Time,          // time value: EventInput::time
    Key,           // phone key: EventInput::keyName
    Detection,     // detection settings: EventInput::detection
    ObjectNumber,  // object number: EventInput::otherObject
    TargetObject,  // target object: EventInput::otherObject
};

// Settings of the detection dialog.
struct DetectionSetup {
    int minRadius = 0;     // S, "радиус обнаружения мин."
    int maxRadius = 0;     // R, "радиус обнаружения макс."
    int object = 0;        // Q, "номер объекта"
};

// Everything a condition or action may be built from; each entry reads only
// the fields its ValueKind (and usesObject) names.
struct EventInput {
    int object = 0;        // N: the chosen object icon, or the column's group (column - 7)
    int level = 0;         // the level being edited (key press condition)
    ValueResult value;
    TimeResult time;
    QString keyName;       // PhoneKey::keyName of the chosen key
    DetectionSetup detection;
    int otherObject = 0;   // M: object number or target object
};

// A built condition or action: caption for the table, Java fragment (a
// parenthesised condition or a braced block) and the object references of the
// fragment as the reference list rule files them.
struct EventText {
    QString caption;
    QString java;
    References refs;
};

// One item of a condition or action menu.
struct EventEntry {
    QString menu;          // "PopupMenu1".."PopupMenu10" (chooser), "pmSpecial".."pmObjects" (table)
    QStringList path;      // captions from the menu's top level down to the item
    bool enabled = true;   // false: shown disabled
    ValueKind value = ValueKind::None;
    bool usesObject = false; // built for the object N of the icon or column
    EventText (*builder)(const EventInput &) = nullptr; // null: the item does nothing

    // Whether choosing the item builds a condition or an action.
    bool builds() const { return builder != nullptr; }

    // Caption, Java and references for `input`. Throws Error when the item
    // builds nothing or an input it reads cannot make valid Java (an object
    // number outside 1..100, a missing value, an unknown key, a negative
    // radius, a period of 0 or less), when the Java built is not a whole
    // condition or block, or when it names more object groups than the loops
    // of one event allow.
    EventText build(const EventInput &input) const;
};

// The condition menus of the chooser in menu order, items within a menu in
// display order. Items sharing a path prefix sit in one submenu, placed where
// its first item appears. PopupMenu1..7 belong to the icons of the "Общие" row,
// PopupMenu8 to active objects, PopupMenu9 to texts, PopupMenu10 to bars.
const QList<EventEntry> &conditionCatalogue();

// The action menus of the events table, ordered like conditionCatalogue().
const QList<EventEntry> &actionCatalogue();

// The entry of `catalogue` with this menu and path, or nullptr.
const EventEntry *findEntry(const QList<EventEntry> &catalogue, const QString &menu, const QStringList &path);

// The action menu a press on table column `column` opens ("pmSpecial" ...), or
// an empty text for none. `activeKind`: the column's object is an active kind.
QString actionMenuOfColumn(int column, bool activeKind);

// Throws the Error addConditionRow gives when `level` has no room for another
// row; does nothing otherwise. Lets a command refuse before asking anything.
void requireRoomForRow(const Level &level);

// Appends an "event" row holding `condition` to the level's table and returns
// its number. Throws Error when the table already holds its 20 rows or the
// condition names more object groups than the loops allow.
int addConditionRow(Level &level, const EventText &condition);

// Places `action` in cell (row, column): it becomes the cell's only action
// (whatever the cell held goes), and the level's action count grows by one.
// Throws Error, changing nothing, for a row the table does not hold, a column
// outside 1..20, or an action that with the row's condition would name more
// object groups than the loops of one event allow.
void placeAction(Level &level, int row, int column, const EventText &action);
// Adds `action` after the actions cell (row, column) holds, and the level's
// action count grows by one. Throws Error as placeAction does, and when the
// cell already holds limits::cellActions actions.
void appendAction(Level &level, int row, int column, const EventText &action);

} // namespace torvane
