/*
 * Checks how deleting an item renumbers events that name texts and bars by number. One test drives
 * a Document: it builds a level of three texts and three bars with rows naming item 1, 2 or 3 in a
 * condition or an action, deletes item 2 through doc.change with level::deleteItem, checks every
 * row, then undoes in one step. The other calls renumberAfterDeletion on a bare Level to check
 * that only the numbers of the deleted sort's table move.
 */
#include "core/events/catalogue.h"
#include "core/events/itemnumbers.h"
#include "core/level/levelitems.h"
#include "core/model/document.h"
#include "tests/support/testsupport.h"

using namespace torvane;
using level::ItemSort;

namespace {

// The visibility condition of text or bar `n` as the chooser builds it.
EventText visibleCondition(ItemSort sort, int n)
{
    // Looks the visibility entry up in the condition catalogue under the menu for the sort and
    // builds it with the item number as object, so the expected text is exactly what the chooser
    // produces.
    const EventEntry *entry = findEntry(conditionCatalogue(),
                                        sort == ItemSort::Text ? QStringLiteral("PopupMenu9") : QStringLiteral("PopupMenu10"),
                                        {QStringLiteral("Видимость"), QStringLiteral("Видимый")});
    EventInput in;
    in.object = n;
    return entry->build(in);
}

// An action hiding text or bar `n`, as a project file may hold one.
EventText hideAction(ItemSort sort, int n)
{
    // Written by hand with no refs, in the form an action's caption and code take.
    return sort == ItemSort::Text
        ? EventText{QStringLiteral("скрыть текст %1").arg(n), QStringLiteral("{vis_text[%1]=false;}").arg(n), {}}
        : EventText{QStringLiteral("скрыть индикатор %1").arg(n), QStringLiteral("{vis_bar[%1]=false;}").arg(n), {}};
}

Level levelWithItems()
{
    Level l;
    // Three texts and three bars; bar i gets index i and the name bari.png.
    for (int i = 1; i <= 3; ++i) {
        l.textItems.append(TextItem(), {});
        BarItem b;
        b.index = i;
        b.name = QStringLiteral("bar%1.png").arg(i);
        l.barItems.append(b, {});
    }
    return l;
}

} // namespace

TEST(ItemNumbers, DeletingABarRenumbersTheEventsNamingLaterOnesADeletedTextKeepsItsNumber)
{
    // Each case is one row of the table: a condition, or an action in column 1
    // of a row whose condition names nothing. Item 2 of `deleted` goes; a
    // text stays in the palette with its number, so no event changes.
    struct Case {
        ItemSort sort;
        bool action;
        int before, after;
    };
    const Case cases[] = {
        {ItemSort::Text, false, 1, 1}, {ItemSort::Text, false, 2, 2}, {ItemSort::Text, false, 3, 2},
        {ItemSort::Text, true, 1, 1},  {ItemSort::Text, true, 2, 2},  {ItemSort::Text, true, 3, 2},
        {ItemSort::Bar, false, 1, 1},  {ItemSort::Bar, false, 2, 2},  {ItemSort::Bar, false, 3, 2},
        {ItemSort::Bar, true, 1, 1},   {ItemSort::Bar, true, 2, 2},   {ItemSort::Bar, true, 3, 2},
    };
    for (ItemSort deleted : {ItemSort::Text, ItemSort::Bar}) {
        SCOPED_TRACE(deleted == ItemSort::Text ? "text 2 deleted" : "bar 2 deleted");
        Document doc;
        Level &l = doc.project().level(1);
        l = levelWithItems();
        // Row r of the level matches cases[r - 1], which the checks below rely on.
        for (const Case &c : cases) {
            if (c.action) {
                // A condition naming no item, so the only number in the row is the one in the
                // action placed in column 1 of the row just added.
                addConditionRow(l, {QStringLiteral("Всегда"), QStringLiteral("(obtime>0)"), {}});
                placeAction(l, l.rowCount(), 1, hideAction(c.sort, c.before));
            } else {
                addConditionRow(l, visibleCondition(c.sort, c.before));
            }
        }
        doc.replaced();
        // Copied before the change so the undone events can be compared with it.
        const Level before = l;
        const NumberedItem sort = deleted == ItemSort::Text ? NumberedItem::Text : NumberedItem::Bar;
        // Of the rows for each sort, one condition and one action name item 2, and no row names
        // item 4.
        EXPECT_EQ(eventsNaming(l, sort, 2), 2) << "a condition and an action name item 2";
        EXPECT_EQ(eventsNaming(l, sort, 4), 0);

        ASSERT_TRUE(doc.change(QStringLiteral("удаление"), [&](Project &p) { level::deleteItem(p.level(1), {deleted, 2}); }));
        const Level &after = doc.project().level(1);
        for (int r = 1; r <= int(std::size(cases)); ++r) {
            const Case &c = cases[r - 1];
            SCOPED_TRACE(testing::Message() << "row " << r);
            // Only bar deletion renumbers: a bar case that named 3 now names 2, one that named 1
            // or 2 keeps it, and text cases keep their numbers whichever item was deleted.
            const int expected = c.sort == deleted && deleted == ItemSort::Bar ? c.after : c.before;
            const EventRow &e = after.events[r];
            if (c.action) {
                const EventText want = hideAction(c.sort, expected);
                EXPECT_EQ(e.actionCaptions[1], want.caption);
                EXPECT_EQ(e.actionCode[1], want.java);
                EXPECT_EQ(e.caption, QStringLiteral("Всегда"));
            } else {
                const EventText want = visibleCondition(c.sort, expected);
                EXPECT_EQ(e.caption, want.caption);
                EXPECT_EQ(e.condition, want.java);
                EXPECT_EQ(e.condRefs, want.refs);
            }
        }
        if (deleted == ItemSort::Bar) {
            // After bar 2 goes, the two references that already named 2 and the two moved down
            // from 3 all name 2, and none names 3.
            EXPECT_EQ(eventsNaming(after, sort, 2), 4) << "the kept and the moved references";
            EXPECT_EQ(eventsNaming(after, sort, 3), 0);
        } else {
            EXPECT_EQ(eventsNaming(after, sort, 3), 2);
        }

        // A single undo must restore the events and all 6 items, 3 texts and 3 bars.
        doc.undo();
        EXPECT_EQ(doc.project().level(1).events, before.events) << "one step undoes the renumbering too";
        EXPECT_EQ(doc.project().level(1).textItems.count() + doc.project().level(1).barItems.count(), 6);
    }
}

TEST(ItemNumbers, OnlyTheNumbersOfTheItemsMove)
{
    // Text 2 goes.
    struct Case {
        const char *caption, *java;
        const char *newCaption, *newJava;
    };
    // With text 2 deleted, numbers above 2 in vis_text drop by one in caption and Java together: 3
    // becomes 2, and 13 becomes 12 as a whole number. vis_bar, myvis_text and speed stay as they
    // are, and in "текст 5, не 3" only the 5 that the Java names moves.
    const Case cases[] = {
        {"текст 1 и текст 3", "((vis_text[1]==true)&(vis_text[3]==false))", "текст 1 и текст 2",
         "((vis_text[1]==true)&(vis_text[2]==false))"},
        {"текст 13 видимый", "(vis_text[13]==true)", "текст 12 видимый", "(vis_text[12]==true)"},
        // Another table, another caption, or a caption whose number the Java does not name.
        {"индикатор 3 видимый", "(vis_bar[3]==true)", "индикатор 3 видимый", "(vis_bar[3]==true)"},
        {"подтекст 3", "(myvis_text[3]==true)", "подтекст 3", "(myvis_text[3]==true)"},
        {"текст 5, не 3", "(vis_text[5]==true)", "текст 4, не 3", "(vis_text[4]==true)"},
        {"скорость>3", "(speed>3)", "скорость>3", "(speed>3)"},
    };
    Level l = levelWithItems();
    for (const Case &c : cases)
        addConditionRow(l, {QString::fromUtf8(c.caption), QString::fromUtf8(c.java), {}});
    // Called on a plain Level, with no Document and no undo step.
    renumberAfterDeletion(l, NumberedItem::Text, 2);
    for (int r = 1; r <= int(std::size(cases)); ++r) {
        EXPECT_EQ(l.events[r].caption, QString::fromUtf8(cases[r - 1].newCaption)) << r;
        EXPECT_EQ(l.events[r].condition, QString::fromUtf8(cases[r - 1].newJava)) << r;
    }
}
