/*
 * Looks up, changes and deletes the texts and bars of a level through an ItemRef. Each function
 * but textOrBarAt first passes the ref through require, which throws Error for sort None or a
 * number the level does not hold, so nothing changes on a bad ref. Texts and bars sit in separate
 * numbered tables; deleting a bar renumbers the later bars and the events that name them.
 */
#include "core/level/levelitems.h"

#include "core/events/itemnumbers.h"
#include "core/level/levelgeometry.h"
#include "core/model/error.h"
#include "core/model/textfile.h"

namespace torvane::level {

namespace {

void require(const Level &level, const ItemRef &item)
{
    // Sort None falls through to false, so it always throws.
    const bool ok = item.sort == ItemSort::Text ? level.textItems.contains(item.index)
        : item.sort == ItemSort::Bar            ? level.barItems.contains(item.index)
                                                : false;
    if (!ok)
        throw Error(QStringLiteral("%1 %2 нет на уровне")
                        .arg(item.sort == ItemSort::Bar ? QStringLiteral("Полосы") : QStringLiteral("Текста"))
                        .arg(item.index));
}

} // namespace

ItemRef textOrBarAt(const Level &level, QPoint p)
{
    ItemRef hit;
    // Ascending loops overwrite hit, so the highest numbered match wins, and the bar loop running
    // second puts bars over texts.
    for (int k = 1; k <= level.textItems.count(); ++k) {
        if (hitsText(level, k, p))
            hit = {ItemSort::Text, k};
    }
    for (int k = 1; k <= level.barItems.count(); ++k) {
        if (hitsBar(level, k, p))
            hit = {ItemSort::Bar, k};
    }
    return hit;
}

QPoint itemPosition(const Level &level, const ItemRef &item)
{
    require(level, item);
    if (item.sort == ItemSort::Text)
        return {level.textItems[item.index].x, level.textItems[item.index].y};
    return {level.barItems[item.index].x, level.barItems[item.index].y};
}

void setItemProperties(Level &level, const ItemRef &item, QPoint position, const QStringList &lines)
{
    require(level, item);
    if (item.sort == ItemSort::Bar) {
        BarItem &b = level.barItems[item.index];
        b.x = position.x();
        b.y = position.y();
        // A bar takes only the position; `lines` is ignored.
        return;
    }
    if (lines.size() > limits::textLines)
        throw Error(QStringLiteral("В тексте %1 строк: больше %2 нельзя").arg(lines.size()).arg(limits::textLines));
    // Every line is checked into a separate table before any field of the text is written, so a
    // throw leaves the text as it was.
    Table<QString, limits::textLines> table;
    for (const QString &line : lines) {
        encode1251(line); // refused here rather than at the next save
        if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
            throw Error(QStringLiteral("Строка текста «%1» содержит перевод строки").arg(line));
        table.append(line, {});
    }
    TextItem &t = level.textItems[item.index];
    t.x = position.x();
    t.y = position.y();
    t.lines = table;
}

ItemPlace itemPlace(const Level &level, const ItemRef &item)
{
    require(level, item);
    return item.sort == ItemSort::Text ? level.textItems[item.index].place : level.barItems[item.index].place;
}

void setItemPlace(Level &level, const ItemRef &item, ItemPlace place)
{
    require(level, item);
    if (item.sort == ItemSort::Text)
        level.textItems[item.index].place = place;
    else
        level.barItems[item.index].place = place;
}

void deleteItem(Level &level, const ItemRef &item)
{
    require(level, item);
    if (item.sort == ItemSort::Text) {
        level.textItems[item.index].placed = false;
        return;
    }
    // The events name bars by number: they follow the bars that move up.
    level.barItems.remove(item.index);
    renumberAfterDeletion(level, NumberedItem::Bar, item.index);
    // Sets each moved bar's stored index to its new table place: deleting bar 2 of 4 turns old
    // bars 3 and 4 into bars 2 and 3, with index fields 2 and 3.
    for (int k = item.index; k <= level.barItems.count(); ++k)
        level.barItems[k].index = k;
}

} // namespace torvane::level
