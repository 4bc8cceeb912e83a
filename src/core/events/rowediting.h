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

// "Изменить" of a cell: the action in cell (row, column) is replaced by
// `action` (caption, Java and references). The cell must hold an action.
void changeAction(Level &level, int row, int column, const EventText &action);

// "Удалить" of a cell: the cell holds no action afterwards (caption, Java and
// references emptied).
void deleteAction(Level &level, int row, int column);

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
