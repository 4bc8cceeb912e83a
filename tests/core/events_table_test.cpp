/*
 * Tests the event table's geometry and contents. cellAt maps pointer positions to cells, and
 * columns builds the 20 columns: seven fixed icons, object columns for active kinds, texts and
 * bars, then fillers. menuAt names the popup menu of a pressed cell, and draw paints grid lines
 * and marks. actionCaptionAt gives a cell's hint, and chooserIcons lays out the chooser.
 * loadPicture names pictures it cannot load, and requireRoomForRow caps the table at 20 rows. The
 * expected figures fit rows 33 pixels high starting at y = 33 r and columns 33 wide whose left
 * edge is 168 + 33 c.
 */
#include "core/events/catalogue.h"
#include "core/events/eventstable.h"
#include "core/model/error.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QPainter>

using namespace torvane;
namespace table = torvane::eventstable;

namespace {

// Builds a level with the given numbers of active kinds (pictures a1.bmp, a2.bmp, …), default text
// items and bars (bar1.png, …), in that order.
Level levelWith(int actives, int texts, int bars)
{
    Level level;
    for (int k = 1; k <= actives; ++k) {
        ActiveKind kind;
        kind.bmpName = QStringLiteral("a%1.bmp").arg(k);
        level.activeKinds.append(kind, {});
    }
    for (int t = 1; t <= texts; ++t)
        level.textItems.append(TextItem(), {});
    for (int b = 1; b <= bars; ++b) {
        BarItem bar;
        bar.name = QStringLiteral("bar%1.png").arg(b);
        level.barItems.append(bar, {});
    }
    return level;
}

// Every action built here carries the same Java, "{etap=etap+1;}", so only its caption tells
// actions apart.
EventText action(const char *caption)
{
    return {QString::fromUtf8(caption), QStringLiteral("{etap=etap+1;}"), {}};
}

} // namespace

TEST(EventsTable, CellUnderThePointer)
{
    struct Case {
        QPoint pos;
        table::Cell press, release;
    };
    // The cases fit row = y / 33 and column = (x − 201) / 33 + 1, both truncated toward zero. For
    // x = 100 this gives −101 / 33 = −3, plus 1 makes −2 on release. On press a column outside
    // 1..20 and a negative row both read as 0, while release keeps the raw result, such as 21 or
    // −1.
    const Case cases[] = {
        {{201, 33}, {1, 1}, {1, 1}},
        {{233, 65}, {1, 1}, {1, 1}},
        {{234, 66}, {2, 2}, {2, 2}},
        {{859, 680}, {20, 20}, {20, 20}},
        // Truncation toward zero: the 32 pixels left of column 1 still count as column 1.
        {{169, 40}, {1, 1}, {1, 1}},
        {{168, 40}, {1, 0}, {1, 0}},
        {{100, 40}, {1, 0}, {1, -2}},
        {{0, 40}, {1, 0}, {1, -5}},
        {{862, 40}, {1, 0}, {1, 21}},
        {{300, -10}, {0, 4}, {0, 4}},
        {{300, -40}, {0, 4}, {-1, 4}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(table::cellAt(c.pos, true), c.press) << c.pos.x() << "," << c.pos.y();
        EXPECT_EQ(table::cellAt(c.pos, false), c.release) << c.pos.x() << "," << c.pos.y();
    }
    // Header button 8 starts at 168 + 33·8 = 432. Row button 3 starts at y = 99, and its label
    // sits 40 right and 10 below that.
    EXPECT_EQ(table::headerButton(8), QRect(432, 0, 33, 33));
    EXPECT_EQ(table::rowButton(3), QRect(0, 99, 33, 33));
    EXPECT_EQ(table::rowLabel(3), QPoint(40, 109));
    // Cell (2, 1) has its corner at (201, 66), and the mark sits 8 pixels right of and below it.
    EXPECT_EQ(table::markPosition({2, 1}), QPoint(209, 74));
}

TEST(EventsTable, ObjectColumnsFollowActivesTextsAndBars)
{
    const QString program = QStringLiteral("/prog"), project = QStringLiteral("/game");
    // With two active kinds, one text and one bar, columns 8 to 11 hold the objects, and each
    // object's group is its column minus 7.
    const QList<table::Column> cols = table::columns(levelWith(2, 1, 1), program, project);
    ASSERT_EQ(cols.size(), 20);
    // The seventh fixed column shows event8.bmp, while event7.bmp is kept for the filler columns
    // 12 to 20.
    const QStringList fixed{"event1.bmp", "event2.bmp", "event3.bmp", "event4.bmp",
                            "event5.bmp", "event6.bmp", "event8.bmp"};
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(cols[c - 1].iconFile, fixed[c - 1]);
        EXPECT_EQ(QDir::cleanPath(cols[c - 1].iconFolder), QStringLiteral("/prog/images"));
        EXPECT_EQ(cols[c - 1].object, table::EventObject::None);
    }
    struct Expected {
        int column;
        const char *folder, *file;
        table::EventObject object;
    };
    const Expected objects[] = {
        {8, "/game/objects", "a1.bmp", table::EventObject::Active},
        {9, "/game/objects", "a2.bmp", table::EventObject::Active},
        {10, "/prog/images", "text.bmp", table::EventObject::Text},
        {11, "/game/objects", "bar1.bmp", table::EventObject::Bar},
    };
    for (const Expected &e : objects) {
        const table::Column &col = cols[e.column - 1];
        EXPECT_EQ(QDir::cleanPath(col.iconFolder), QLatin1String(e.folder)) << e.column;
        EXPECT_EQ(col.iconFile, QLatin1String(e.file)) << e.column;
        EXPECT_EQ(col.object, e.object) << e.column;
        EXPECT_EQ(col.group, e.column - 7);
    }
    for (int c = 12; c <= 20; ++c) {
        EXPECT_EQ(cols[c - 1].iconFile, QStringLiteral("event7.bmp"));
        EXPECT_EQ(cols[c - 1].object, table::EventObject::None);
    }

    // Thirteen object columns at most: the fifteenth active kind and the text find none.
    const QList<table::Column> full = table::columns(levelWith(15, 1, 0), program, project);
    // With 15 active kinds, column 20 is the last and shows the thirteenth, so kinds 14 and 15 and
    // the text get no column.
    EXPECT_EQ(full[19].iconFile, QStringLiteral("a13.bmp"));
    EXPECT_EQ(full[19].group, 13);
}

TEST(EventsTable, MenuOfThePressedCell)
{
    // Twelve active kinds fill columns 8 to 19, and the text lands in column 20.
    const QList<table::Column> cols = table::columns(levelWith(12, 1, 0), QStringLiteral("/p"), QStringLiteral("/g"));
    struct Case {
        table::Cell cell;
        int rows;
        const char *menu;
    };
    // Column 0 is the row button and gives PopupMenu2. Columns 1 to 7 each have their own menu,
    // with pmSound appearing twice. Active-kind columns give pmObjects only up to column 16, and
    // every cell outside the rows, or in the header, gives an empty name.
    const Case cases[] = {
        {{1, 0}, 2, "PopupMenu2"},  {{2, 1}, 2, "pmSpecial"}, {{1, 2}, 2, "pmSound"},
        {{1, 3}, 2, "pmScript"},    {{1, 4}, 2, "pmObject"},  {{1, 5}, 2, "pmControl"},
        {{1, 6}, 2, "pmPlayer"},    {{1, 7}, 2, "pmSound"},   {{1, 8}, 2, "pmObjects"},
        {{1, 16}, 2, "pmObjects"},
        {{1, 17}, 2, ""},   // an active kind beyond column 16
        {{1, 20}, 2, ""},   // the text
        {{3, 3}, 2, ""},    // below the last row
        {{1, 0}, 0, ""},    // a level without rows
        {{0, 3}, 2, ""},    // the header strip
    };
    for (const Case &c : cases)
        EXPECT_EQ(table::menuAt(c.cell, c.rows, cols), QLatin1String(c.menu)) << c.cell.row << "," << c.cell.column;

    const QList<table::Column> textFirst = table::columns(levelWith(0, 1, 1), QStringLiteral("/p"), QStringLiteral("/g"));
    // When the text and a bar take columns 8 and 9, those columns give no menu: pmObjects belongs
    // to active kinds only.
    EXPECT_EQ(table::menuAt({1, 8}, 1, textFirst), QString());
    EXPECT_EQ(table::menuAt({1, 9}, 1, textFirst), QString());
}

TEST(EventsTable, PictureHasRowLinesColumnLinesAndMarks)
{
    Level level;
    addConditionRow(level, {QStringLiteral("Всегда"), QStringLiteral("(obtime>0)"), {}});
    addConditionRow(level, {QStringLiteral("Всегда"), QStringLiteral("(obtime>0)"), {}});
    // Marking row 2 as a group row should change neither its lines nor its marks, as the checks
    // below require.
    level.events[2].kind = QStringLiteral("group");
    placeAction(level, 1, 3, action("уровень+1"));
    placeAction(level, 2, 20, action("уровень+1"));

    // The mark is 17 pixels square, so both the corner and the corner plus 16 must be green, and
    // one pixel up-left must stay white.
    QImage mark(17, 17, QImage::Format_RGB32);
    mark.fill(Qt::green);
    // Red fill shows any pixel draw leaves untouched: both corners must come out white, so draw
    // clears the whole picture first.
    QImage picture(860, 700, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QPainter p(&picture);
    table::draw(p, level, picture.width(), mark);
    p.end();

    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0), green = qRgb(0, 255, 0);
    EXPECT_EQ(picture.pixel(10, 10), white);
    EXPECT_EQ(picture.pixel(859, 699), white);
    // Row lines at 33 r + 32 across the whole width, a group row included.
    EXPECT_EQ(picture.pixel(5, 65), black);
    EXPECT_EQ(picture.pixel(850, 98), black);
    // Only two rows exist, so no line is drawn at 33·3 + 32 = 131.
    EXPECT_EQ(picture.pixel(5, 131), white);
    // Column lines at 200 + 33 (c - 1) down to the bottom of the last row.
    EXPECT_EQ(picture.pixel(200, 10), black);
    // Column 20's line is at 200 + 33·19 = 827 and stops at y = 98, the bottom line of row 2.
    EXPECT_EQ(picture.pixel(827, 98), black);
    EXPECT_EQ(picture.pixel(827, 99), white);
    // Marks at 8 pixels right of and below the cell corner, in the group row too.
    EXPECT_EQ(picture.pixel(table::markPosition({1, 3})), green);
    EXPECT_EQ(picture.pixel(table::markPosition({1, 3}) + QPoint(16, 16)), green);
    EXPECT_EQ(picture.pixel(table::markPosition({1, 3}) - QPoint(1, 1)), white);
    EXPECT_EQ(picture.pixel(table::markPosition({2, 20})), green);
    EXPECT_EQ(picture.pixel(table::markPosition({1, 4})), white);

    // Without rows only the header's column lines remain, down to y = 32.
    picture.fill(Qt::red);
    p.begin(&picture);
    // The same painter is reused on an empty Level, so draw must work with no rows at all.
    table::draw(p, Level(), picture.width(), mark);
    p.end();
    EXPECT_EQ(picture.pixel(233, 32), black);
    EXPECT_EQ(picture.pixel(233, 33), white);
}

TEST(EventsTable, HintIsTheCaptionOfTheCellsAction)
{
    Level level;
    addConditionRow(level, {QStringLiteral("Всегда"), QStringLiteral("(obtime>0)"), {}});
    placeAction(level, 1, 3, action("уровень+1"));
    EXPECT_EQ(table::actionCaptionAt(level, {1, 3}), QStringLiteral("уровень+1"));
    // Empty cells, rows past the last, the header row, the row-button column and columns outside
    // 1..20 all give an empty hint.
    for (table::Cell empty : {table::Cell{1, 4}, table::Cell{2, 3}, table::Cell{0, 3}, table::Cell{1, 0},
                              table::Cell{1, 21}, table::Cell{1, -5}})
        EXPECT_EQ(table::actionCaptionAt(level, empty), QString()) << empty.row << "," << empty.column;
}

TEST(EventsTable, ChooserIconsAtMostFiveActivesThreeTextsThreeBars)
{
    // Seven active kinds, four texts and two bars are given, to show the caps of five, three and
    // three.
    const QList<table::ChooserIcon> icons =
        table::chooserIcons(levelWith(7, 4, 2), QStringLiteral("/prog"), QStringLiteral("/game"));
    QStringList seen;
    for (const table::ChooserIcon &i : icons)
        seen << QStringLiteral("%1:%2:%3,%4:%5").arg(i.menu).arg(i.number).arg(i.rect.left()).arg(i.rect.top()).arg(i.file);
    // The rows sit at y = 40, 96, 152 and 208, 56 pixels apart, and icons within a row sit 48
    // pixels apart from x = 16. The fixed icons are numbered 1 to 7 on PopupMenu1 to 7. Object
    // icons are numbered from 1 within PopupMenu8, 9 and 10.
    EXPECT_EQ(seen, (QStringList{
                        "PopupMenu1:1:16,40:event1.bmp",   "PopupMenu2:2:64,40:event2.bmp",
                        "PopupMenu3:3:112,40:event3.bmp",  "PopupMenu4:4:160,40:event4.bmp",
                        "PopupMenu5:5:208,40:event5.bmp",  "PopupMenu6:6:256,40:event6.bmp",
                        "PopupMenu7:7:304,40:event8.bmp",
                        "PopupMenu8:1:16,96:a1.bmp",       "PopupMenu8:2:64,96:a2.bmp",
                        "PopupMenu8:3:112,96:a3.bmp",      "PopupMenu8:4:160,96:a4.bmp",
                        "PopupMenu8:5:208,96:a5.bmp",
                        "PopupMenu9:1:16,152:text.bmp",    "PopupMenu9:2:64,152:text.bmp",
                        "PopupMenu9:3:112,152:text.bmp",
                        "PopupMenu10:1:16,208:bar1.png",   "PopupMenu10:2:64,208:bar2.png",
                    }));
    for (const table::ChooserIcon &i : icons)
        EXPECT_EQ(i.rect.size(), QSize(33, 33));
    // Icon 7 is the first active kind, and icon 12 is the first text.
    EXPECT_EQ(QDir::cleanPath(icons[7].folder), QStringLiteral("/game/objects"));
    EXPECT_EQ(QDir::cleanPath(icons[12].folder), QStringLiteral("/prog/images"));
}

TEST(EventsTable, PicturesThatCannotBeLoadedAreNamed)
{
    ProgramFolder program;
    QImage img(3, 3, QImage::Format_RGB32);
    img.fill(Qt::blue);
    // The test builds its own program folder and saves a real 3×3 picture, so only the failing
    // names are at stake.
    ASSERT_TRUE(img.save(QDir(program.objects()).filePath(QStringLiteral("hero.bmp"))));
    EXPECT_EQ(table::loadPicture(program.objects(), QStringLiteral("hero.bmp")).size(), QSize(3, 3));
    EXPECT_ERROR_CONTAINS(table::loadPicture(program.objects(), QStringLiteral("gone.bmp")), QStringLiteral("gone.bmp"));
    program.write(QStringLiteral("objects/broken.bmp"), "not a picture");
    EXPECT_ERROR_CONTAINS(table::loadPicture(program.objects(), QStringLiteral("broken.bmp")), QStringLiteral("broken.bmp"));
    // A name that climbs out of the folder with "../" is also refused, with an error that names
    // it.
    EXPECT_ERROR_CONTAINS(table::loadPicture(program.objects(), QStringLiteral("../hero.bmp")), QStringLiteral("../hero.bmp"));
}

TEST(EventsTable, TwentyFirstRowIsRefusedBeforeAnythingIsAsked)
{
    Level level;
    // Nineteen rows, and then the twentieth, still fit; only a twenty-first makes
    // requireRoomForRow throw.
    for (int r = 1; r <= 19; ++r)
        addConditionRow(level, {QStringLiteral("Всегда"), QStringLiteral("(obtime>0)"), {}});
    EXPECT_NO_THROW(requireRoomForRow(level));
    addConditionRow(level, {QStringLiteral("Всегда"), QStringLiteral("(obtime>0)"), {}});
    EXPECT_ERROR_CONTAINS(requireRoomForRow(level), QStringLiteral("Строка 21 не помещается"));
}
