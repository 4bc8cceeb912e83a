/*
 * Checks three kinds of editing: rows of a level's event table, levels in a project (moving or
 * deleting them renumbers what points at them), and texts and bars on a level. Each table-driven
 * case starts from a fresh fixture, applies one operation and compares a compact string summary
 * with the expected one, so no case affects another. Refusals are checked by comparing the whole
 * level or project with a freshly built one, which relies on the fixtures giving equal values
 * every time.
 */
#include "core/events/catalogue.h"
#include "core/events/references.h"
#include "core/events/rowediting.h"
#include "core/level/levelitems.h"
#include "core/model/error.h"
#include "core/shell/scenario.h"
#include "tests/support/testsupport.h"

using namespace torvane;

namespace {

// Builds a condition text from UTF-8 literals with its reference list left empty.
EventText cond(const char *caption, const char *java) { return {QString::fromUtf8(caption), QString::fromUtf8(java), {}}; }

// Rows "a", "b", "c", each with one action naming its row in column 1 + row.
Level threeRows()
{
    Level l;
    for (const char *c : {"a", "b", "c"}) {
        // addConditionRow returns the 1-based number of the new row, so a, b and c land in rows 1,
        // 2 and 3, with their actions in columns 2, 3 and 4 and code {x=1;} to {x=3;}. The
        // distinct column lets a case show whether an action kept its column when its row moved.
        const int r = addConditionRow(l, cond(c, "(obtime>0)"));
        placeAction(l, r, 1 + r, {QString::fromUtf8(c) + QStringLiteral("!"), QStringLiteral("{x=%1;}").arg(r), {}});
    }
    return l;
}

QString captions(const Level &l)
{
    // Writes each row as its caption followed by the column number and caption of each action, so
    // threeRows() reads "a2a! b3b! c4c!" and a row without actions reads as its bare caption.
    QString s;
    for (const EventRow &e : l.events) {
        s += e.caption;
        for (int c = 1; c <= limits::actionColumns; ++c)
            if (e.hasAction(c))
                s += QStringLiteral("%1%2").arg(c).arg(e.actionCaptions[c]);
        s += QLatin1Char(' ');
    }
    return s.trimmed();
}

} // namespace

TEST(EventRows, EditingKeepsEachRowsActions)
{
    // In the cases, moving row 3 by -1 swaps it with row 2, and c keeps its action in column 4.
    // Deleting row 2 closes the gap. Replacing a condition changes only the row's own caption.
    const struct {
        const char *what;
        std::function<void(Level &)> op;
        const char *rows;
    } cases[] = {
        {"up", [](Level &l) { moveRow(l, 3, -1); }, "a2a! c4c! b3b!"},
        {"down", [](Level &l) { moveRow(l, 1, +1); }, "b3b! a2a! c4c!"},
        {"delete", [](Level &l) { deleteRow(l, 2); }, "a2a! c4c!"},
        {"condition", [](Level &l) { replaceCondition(l, 2, cond("B", "(life==0)")); }, "a2a! B3b! c4c!"},
        {"action", [](Level &l) { deleteAction(l, 3, 4); }, "a2a! b3b! c"},
    };
    for (const auto &c : cases) {
        Level l = threeRows();
        c.op(l);
        EXPECT_EQ(captions(l), QString::fromUtf8(c.rows)) << c.what;
    }
    Level l = threeRows();
    // A reference planted by hand in slot 1 of row 3, column 4 must be cleared along with the code
    // when that action is deleted.
    l.events[3].actionRefs[4][1] = QStringLiteral("2");
    deleteAction(l, 3, 4);
    EXPECT_TRUE(l.events[3].actionCode[4].isEmpty());
    EXPECT_TRUE(l.events[3].actionRefs[4][1].isEmpty());
    replaceCondition(l, 1, {QStringLiteral("объект"), QStringLiteral("(gr_obj[1][kr1].x>0)"), referenceList(QStringList{QStringLiteral("1")})});
    EXPECT_EQ(l.events[1].condRefs[1], QStringLiteral("1"));
}

TEST(EventRows, RefusedEditsChangeNothing)
{
    // Each edit is out of range: first row up, last row down, row 4 of three, column 21, row 0.
    // Each must throw an error containing the fragment and leave the level equal to a fresh
    // threeRows().
    const struct {
        std::function<void(Level &)> op;
        const char *message;
    } cases[] = {
        {[](Level &l) { moveRow(l, 1, -1); }, "первая"},
        {[](Level &l) { moveRow(l, 3, +1); }, "последняя"},
        {[](Level &l) { deleteRow(l, 4); }, "4"},
        {[](Level &l) { deleteAction(l, 1, 21); }, "21"},
        {[](Level &l) { replaceCondition(l, 0, {}); }, "0"},
    };
    for (const auto &c : cases) {
        Level l = threeRows();
        EXPECT_ERROR_CONTAINS(c.op(l), QString::fromUtf8(c.message));
        EXPECT_EQ(l, threeRows());
    }
}

TEST(EventRows, ChangeFindsTheActionAndItsTypedValue)
{
    const QList<EventEntry> &actions = actionCatalogue();
    const EventEntry *goTo = findEntry(actions, QStringLiteral("pmScript"), {QStringLiteral("переход на уровень")});
    ASSERT_NE(goTo, nullptr);
    EventInput in;
    in.value = enterValue(QStringLiteral("2*уровень"));
    // build turns the typed value into caption and Java; findBuilder must go back from caption and
    // Java to the same entry and the value as typed.
    const EventText built = goTo->build(in);

    const BuiltFrom found = findBuilder(actions, QStringLiteral("pmScript"), 0, built.caption, built.java);
    EXPECT_EQ(found.entry, goTo);
    EXPECT_EQ(found.value, QStringLiteral("2*уровень"));

    // An entry taking no value is still matched by its fixed caption and code. Text that no entry
    // builds gives a null entry.
    const BuiltFrom plain = findBuilder(actions, QStringLiteral("pmScript"), 0, QStringLiteral("уровень+1"),
                                        QStringLiteral("{etap=etap+1;}"));
    ASSERT_NE(plain.entry, nullptr);
    EXPECT_EQ(plain.entry->path, QStringList{QStringLiteral("следующий уровень")});
    EXPECT_EQ(findBuilder(actions, QStringLiteral("pmScript"), 0, QStringLiteral("что-то"), QStringLiteral("{}")).entry,
              nullptr);
}

namespace {

// Three levels: level 1 goes to level 3, level 3 goes to level 1 and reads
// its own key data, and level 2 goes up by one.
Project threeLevels()
{
    Project p;
    p.levelCount = 3;
    // Gives the level one condition row with a level-changing action in column 3. Absolute jumps
    // store the target minus one, so "уровень = 3" is "{etap=3-1;}".
    auto row = [&](int level, const char *condJava, const char *caption, const char *java) {
        Level &l = p.level(level);
        const int r = addConditionRow(l, cond("c", condJava));
        placeAction(l, r, 3, {QString::fromUtf8(caption), QString::fromUtf8(java), {}});
        l.paletteCount = level; // tells the levels apart
    };
    row(1, "(obtime>0)", "уровень = 3", "{etap=3-1;}");
    row(2, "(anykey==true)", "уровень+1", "{etap=etap+1;}");
    row(3, "(etap3data.keyCode1==-5)", "уровень = 1", "{etap=1-1;}");
    // Level 3 starts both selected and current, so each case shows where an edit moves the
    // selection.
    p.selectedLevel = p.currentLevel = 3;
    return p;
}

QString summary(const Project &p)
{
    QStringList s;
    // For each level in order, writes its label and the condition, caption and code of row 1,
    // column 3.
    for (int n = 1; n <= p.levelCount; ++n) {
        const EventRow &e = p.level(n).events[1];
        s << QStringLiteral("%1:%2|%3|%4").arg(p.level(n).paletteCount).arg(e.condition, e.actionCaptions[3], e.actionCode[3]);
    }
    return s.join(QLatin1Char(' '));
}

} // namespace

TEST(ScenarioLevels, DeleteAndMoveRenumberWhatPointsAtLevels)
{
    // Traced from threeLevels(). Deleting level 2 shifts level 3 to 2: level 1's jump becomes
    // "уровень = 2", the moved level reads etap2data, and the selection follows it. Deleting level
    // 3 leaves level 1's jump to 3 as it was. Moving level 1 down gives labels 2, 1, 3, rewrites
    // level 3's jump to 2, and keeps the selection on 3. "уровень+1" is never rewritten.
    const struct {
        const char *what;
        std::function<void(Project &)> op;
        const char *levels;
        int selected;
    } cases[] = {
        {"delete 2", [](Project &p) { scenario::deleteLevel(p, 2); },
         "1:(obtime>0)|уровень = 2|{etap=2-1;} 3:(etap2data.keyCode1==-5)|уровень = 1|{etap=1-1;}", 2},
        {"delete 3", [](Project &p) { scenario::deleteLevel(p, 3); },
         "1:(obtime>0)|уровень = 3|{etap=3-1;} 2:(anykey==true)|уровень+1|{etap=etap+1;}", 2},
        {"down 1", [](Project &p) { scenario::moveLevel(p, 1, +1); },
         "2:(anykey==true)|уровень+1|{etap=etap+1;} 1:(obtime>0)|уровень = 3|{etap=3-1;} "
         "3:(etap3data.keyCode1==-5)|уровень = 2|{etap=2-1;}", 3},
        {"up 3", [](Project &p) { scenario::moveLevel(p, 3, -1); },
         "1:(obtime>0)|уровень = 2|{etap=2-1;} 3:(etap2data.keyCode1==-5)|уровень = 1|{etap=1-1;} "
         "2:(anykey==true)|уровень+1|{etap=etap+1;}", 2},
    };
    for (const auto &c : cases) {
        Project p = threeLevels();
        c.op(p);
        EXPECT_EQ(summary(p), QString::fromUtf8(c.levels)) << c.what;
        EXPECT_EQ(p.selectedLevel, c.selected) << c.what;
        EXPECT_EQ(p.currentLevel, c.selected) << c.what;
    }

    Project p = threeLevels();
    // Only level 3's action goes to level 1, and no action names level 2.
    EXPECT_EQ(scenario::actionsGoingTo(p, 1), 1);
    EXPECT_EQ(scenario::actionsGoingTo(p, 2), 0);
    EXPECT_ERROR_CONTAINS(scenario::moveLevel(p, 1, -1), QStringLiteral("первый"));
    EXPECT_ERROR_CONTAINS(scenario::deleteLevel(p, 4), QStringLiteral("4"));
    EXPECT_EQ(summary(p), summary(threeLevels()));
    Project one;
    // A default Project holds one level, and deleting the only level is refused.
    EXPECT_ERROR_CONTAINS(scenario::deleteLevel(one, 1), QStringLiteral("Единственный"));
    EXPECT_EQ(one.levelCount, 1);
}

TEST(LevelItems, TextsAndBarsAreFoundChangedAndDeleted)
{
    Level l;
    for (int i = 1; i <= 2; ++i) {
        TextItem t;
        t.x = 100 * i;
        t.y = 10;
        l.textItems.append(t, {});
        BarItem b;
        b.index = i;
        b.name = QStringLiteral("bar%1.png").arg(i);
        b.x = 100 * i;
        b.y = 500;
        l.barItems.append(b, {});
    }
    using level::ItemSort;
    // Items are 1-based at x = 100 * i. Point (205, 15) lies just right of and below text 2, and
    // (105, 505) does the same for bar 1. Point (5, 5) hits nothing, giving an empty ItemRef.
    EXPECT_EQ(level::textOrBarAt(l, {205, 15}), (level::ItemRef{ItemSort::Text, 2}));
    EXPECT_EQ(level::textOrBarAt(l, {105, 505}), (level::ItemRef{ItemSort::Bar, 1}));
    EXPECT_EQ(level::textOrBarAt(l, {5, 5}), level::ItemRef());

    level::setItemProperties(l, {ItemSort::Text, 1}, {7, 8}, {QStringLiteral("Жизни"), QStringLiteral("x")});
    EXPECT_EQ(l.textItems[1].x, 7);
    // Text lines are 1-based, so the second line given lands in lines[2].
    EXPECT_EQ(l.textItems[1].lines[2], QStringLiteral("x"));
    const Level before = l;
    // The check-mark character, eleven lines and a missing bar 3 are each refused, leaving the
    // level equal to the copy taken before.
    EXPECT_ERROR_CONTAINS(level::setItemProperties(l, {ItemSort::Text, 1}, {0, 0}, {QStringLiteral("жизни✓")}),
                          QStringLiteral("✓"));
    EXPECT_ERROR_CONTAINS(level::setItemProperties(l, {ItemSort::Text, 1}, {0, 0}, QStringList(11, QStringLiteral("a"))),
                          QStringLiteral("11"));
    EXPECT_ERROR_CONTAINS(level::deleteItem(l, {ItemSort::Bar, 3}), QStringLiteral("3"));
    EXPECT_EQ(l, before);

    level::deleteItem(l, {ItemSort::Bar, 1});
    ASSERT_EQ(l.barItems.count(), 1);
    // Removing bar 1 moves bar 2 into place 1.
    EXPECT_EQ(l.barItems[1].name, QStringLiteral("bar2.png"));
    EXPECT_EQ(l.barItems[1].index, 1) << "a bar knows its own new place";
    level::deleteItem(l, {ItemSort::Text, 2});
    EXPECT_EQ(l.textItems.count(), 2) << "a deleted text stays in the palette";
    EXPECT_FALSE(l.textItems[2].placed);
    EXPECT_EQ(level::textOrBarAt(l, {205, 15}), level::ItemRef()) << "and is no longer on the level";
}
