#pragma once

#include "core/events/catalogue.h"
#include "core/model/project.h"

namespace torvane {

// Editing rows that exist in a level's events table. Each operation checks
// its row and column first and throws Error, changing nothing, for one the
// table does not hold.

// "Изменить условие": row `row` takes the caption, Java and references of
// `condition`; its actions stay.
void replaceCondition(Level &level, int row, const EventText &condition);

// "Удалить строку": later rows move up by one.
void deleteRow(Level &level, int row);

// "Вверх" / "Вниз": row `row` changes places with row `row` + `delta` (-1 or
// +1), each keeping its condition and actions.
void moveRow(Level &level, int row, int delta);

// "Изменить" and "Заменить" of a cell: action `index` (from 1) of cell (row,
// column) is replaced by `action` (caption, Java and references); the others
// stay. The cell must hold that action.
void changeAction(Level &level, int row, int column, const EventText &action, int index = 1);

// "Удалить" of a cell: action `index` of cell (row, column) goes, the later
// ones move up. Index 1 of an empty cell changes nothing.
void deleteAction(Level &level, int row, int column, int index = 1);

// For "Изменить" of a cell: the entry of menu `menu` of `catalogue` that
// built the action with caption `caption` and Java `java` for object
// `object`, among the entries that ask for nothing or for an action value,
// and the value the designer typed. Null when no such entry gives these texts.
struct BuiltFrom {
    const EventEntry *entry = nullptr;
    QString value;             // typed value of a ValueKind::ActionValue entry
};
BuiltFrom findBuilder(const QList<EventEntry> &catalogue, const QString &menu, int object, const QString &caption,
                      const QString &java);

} // namespace torvane
