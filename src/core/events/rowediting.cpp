/*
 * Applies the designer's edits to rows of a level's events table, and for editing a cell finds
 * which catalogue entry built an existing action. Each editing function checks its row, and where
 * needed its column, through requireRow and requireColumn before touching anything. A failed check
 * therefore leaves the level unchanged. Cell edits copy the cell's action list, change the copy
 * and write it back with setActions.
 */
#include "core/events/rowediting.h"

#include "core/model/error.h"

namespace torvane {

namespace {

void requireRow(const Level &level, int row)
{
    // The message includes the table's row count next to the missing row.
    if (!level.events.contains(row))
        throw Error(QStringLiteral("Строки %1 нет в таблице событий (строк: %2)").arg(row).arg(level.events.count()));
}

void requireColumn(int column)
{
    if (column < 1 || column > limits::actionColumns)
        throw Error(QStringLiteral("Столбец %1 вне диапазона 1..%2").arg(column).arg(limits::actionColumns));
}

} // namespace

void replaceCondition(Level &level, int row, const EventText &condition)
{
    requireRow(level, row);
    EventRow &e = level.events[row];
    e.caption = condition.caption;
    e.condition = condition.java;
    e.condRefs = condition.refs;
}

void deleteRow(Level &level, int row)
{
    requireRow(level, row);
    level.events.remove(row);
}

void moveRow(Level &level, int row, int delta)
{
    requireRow(level, row);
    // The target row must exist too, so a move past either end throws instead of wrapping. The
    // sign of delta chooses between the "first" and "last" message.
    const int to = row + delta;
    if (!level.events.contains(to))
        throw Error(delta < 0 ? QStringLiteral("Строка %1 уже первая").arg(row)
                              : QStringLiteral("Строка %1 уже последняя").arg(row));
    level.events.move(row, to);
}

void changeAction(Level &level, int row, int column, const EventText &action, int index)
{
    requireRow(level, row);
    requireColumn(column);
    EventRow &e = level.events[row];
    // index counts from 1 while the list counts from 0, hence index - 1 below.
    if (index < 1 || index > e.actionCount(column))
        throw Error(QStringLiteral("В ячейке (%1, %2) нет действия %3").arg(row).arg(column).arg(index));
    QList<CellAction> actions = e.actions(column);
    actions[index - 1] = {action.caption, action.java, action.refs};
    e.setActions(column, actions);
}

void deleteAction(Level &level, int row, int column, int index)
{
    requireRow(level, row);
    requireColumn(column);
    EventRow &e = level.events[row];
    // An empty cell stays empty.
    if (index == 1 && !e.hasAction(column))
        return;
    // This check runs only after the empty-cell shortcut, so index 1 of an empty cell returns
    // quietly instead of reaching this error.
    if (index < 1 || index > e.actionCount(column))
        throw Error(QStringLiteral("В ячейке (%1, %2) нет действия %3").arg(row).arg(column).arg(index));
    QList<CellAction> actions = e.actions(column);
    actions.removeAt(index - 1);
    e.setActions(column, actions);
}

BuiltFrom findBuilder(const QList<EventEntry> &catalogue, const QString &menu, int object, const QString &caption,
                      const QString &java)
{
    // A value entry is recognised by building it with a marker as the value:
    // what stands around the marker must frame the stored texts. The marker is
    // a value the Java check accepts.
    const QString marker = QStringLiteral("1357924680");
    // Tries the entries of the given menu in catalogue order and returns the first match. Entries
    // needing any other kind of input are skipped, as is any entry whose build throws for this
    // input.
    for (const EventEntry &e : catalogue) {
        if (e.menu != menu || !e.builds())
            continue;
        EventInput in;
        in.object = object;
        in.level = 1;
        const bool valued = e.value == ValueKind::ActionValue;
        if (valued)
            in.value = {marker, marker};
        else if (e.value != ValueKind::None)
            continue;
        EventText built;
        try {
            built = e.build(in);
        } catch (const Error &) {
            continue;
        }
        if (!valued) {
            if (built.caption == caption && built.java == java)
                return {&e, QString()};
            continue;
        }
        const qsizetype cm = built.caption.indexOf(marker), jm = built.java.indexOf(marker);
        if (cm < 0 || jm < 0)
            continue;
        const QString cHead = built.caption.left(cm), cTail = built.caption.mid(cm + marker.size());
        const QString jHead = built.java.left(jm), jTail = built.java.mid(jm + marker.size());
        // The caption must be longer than its frame, so an empty typed value never matches. For
        // example, a built caption "Set <marker>!" gives head "Set " and tail "!", and the caption
        // "Set 42!" yields "42". The Java is checked only for its head and tail, not its middle.
        if (caption.size() > cHead.size() + cTail.size() && caption.startsWith(cHead) && caption.endsWith(cTail)
            && java.startsWith(jHead) && java.endsWith(jTail))
            return {&e, caption.mid(cHead.size(), caption.size() - cHead.size() - cTail.size())};
    }
    // Null entry and empty value when no entry matched.
    return {};
}

} // namespace torvane
