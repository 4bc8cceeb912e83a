// Generated classes of small projects, byte for byte (tests/data/codegen/<case>/).

#include "core/codegen/converter.h"
#include "tests/core/codegen_support.h"
#include "core/model/objectfiles.h"

using namespace torvane;
using namespace codegen_test;

namespace {

// Project level 1 is written as Etap0; every case compares these two files.
const QStringList kLevel0 = {QStringLiteral("Etap0data.java"), QStringLiteral("Etap0.java")};

} // namespace

// The fixture's default project with one empty level.
TEST(ConverterGolden, EmptyLevel)
{
    Fixture f;
    convertProject(f.project, f.program.path());
    // The listed files in f.src() are compared with the case folder "empty".
    expectGolden(QStringLiteral("empty"), f.src(), kLevel0);
}

TEST(ConverterGolden, TwoActivesOneBackground)
{
    Fixture f;
    Level &l = f.project.level(1);
    // A 2 x 2 tile map with one zero cell; the last argument is 1 here and 0 for kind b in
    // KindPlacedTwice.
    const int land = addBackgroundKind(l, QStringLiteral("land.obf"), 16, 16, 2, 2, {1, 2, 0, 3}, 1);
    // Slots 1 and 3 of the movement frames hold 3 and 5: written 2 and 4; frame 1 is written 0;
    // attack frames (mode 3) are not written.
    const int hero = addActiveKind(l, QStringLiteral("hero.oba"), 24, 32,
                                   {{1, 1, 2, 3}, {3, 1, 2, 5}, {1, 1, 1, 1}, {1, 2, 1, 2}, {1, 4, 4, 6}, {2, 1, 3, 4}}, 1);
    // A second kind with three frame entries and last argument 3.
    const int enemy = addActiveKind(l, QStringLiteral("enemy.oba"), 16, 16, {{1, 3, 2, 1}, {2, 3, 2, 2}, {6, 2, 1, 7}}, 3);
    placeBackground(l, land, 10, 20);
    placeActive(l, hero, 12, 34);
    // A negative coordinate must be written as it is.
    placeActive(l, enemy, 40, -8);
    // A comment row in the level's events.
    addRow(l, QStringLiteral("comment"));
    // Each kind's picture must exist or the conversion refuses.
    for (const char *p : {"land.png", "hero.png", "enemy.png"})
        f.picture(QString::fromLatin1(p));

    convertProject(f.project, f.program.path());
    expectGolden(QStringLiteral("two_actives_one_background"), f.src(), kLevel0);
}

TEST(ConverterGolden, KindPlacedTwice)
{
    Fixture f;
    // Level 2 stays empty, so its two classes are compared as well.
    f.project.levelCount = 2;
    Level &l = f.project.level(1);
    const int a = addBackgroundKind(l, QStringLiteral("a.obf"), 8, 8, 2, 1, {1, 2}, 1);
    const int b = addBackgroundKind(l, QStringLiteral("b.obf"), 10, 12, 1, 2, {3, 4}, 0);
    // The maps, sizes and pictures follow the kind each placed background names;
    // the obstacle flags the kind numbered like it (there is no kind 3).
    placeBackground(l, b, 0, 0);
    placeBackground(l, b, 100, 0);
    placeBackground(l, a, 0, 100);
    // The same active kind placed twice.
    const int bat = addActiveKind(l, QStringLiteral("bat.oba"), 8, 6, {{1, 1, 2, 2}, {2, 1, 2, 3}}, 2);
    placeActive(l, bat, 5, 5);
    placeActive(l, bat, 50, 5);
    for (const char *p : {"a.png", "b.png", "bat.png"})
        f.picture(QString::fromLatin1(p));

    convertProject(f.project, f.program.path());
    // Both levels' files are compared.
    expectGolden(QStringLiteral("kind_placed_twice"), f.src(),
                 kLevel0 + QStringList{QStringLiteral("Etap1data.java"), QStringLiteral("Etap1.java")});
}

TEST(ConverterGolden, ReferencesSharedBetweenConditionAndAction)
{
    Fixture f;
    Level &l = f.project.level(1);
    // The trailing lists give each condition or action its references.
    EventRow &r1 = addRow(l, QStringLiteral("event"), QStringLiteral("(gr_obj[1][kr1].x>0)"), {QStringLiteral("1")});
    setAction(r1, 1, QStringLiteral("{gr_obj[1][kr1].x=0;gr_obj[2][kr2].x=0;}"), {QStringLiteral("1"), QStringLiteral("2")});
    // This list repeats the same reference twice.
    setAction(r1, 3, QStringLiteral("{gr_obj[2][kr2].y=1;}"), {QStringLiteral("2"), QStringLiteral("2")});
    // Action 20 with Cyrillic text.
    setAction(r1, 20, QStringLiteral("{txt=\"Привет\";}"));
    // Group and comment rows carry actions, and an event row has none.
    EventRow &group = addRow(l, QStringLiteral("group"));
    setAction(group, 1, QStringLiteral("{group();}"));
    EventRow &comment = addRow(l, QStringLiteral("comment"));
    setAction(comment, 1, QStringLiteral("{comment();}"));
    addRow(l, QStringLiteral("event"), QStringLiteral("(noActions)"));
    EventRow &r5 = addRow(l, QStringLiteral("event"), QStringLiteral("(obtime>1000)"));
    // The reference list has an empty entry in the middle.
    setAction(r5, 2, QStringLiteral("{gr_obj[3][kr3].x=gr_obj[1][kr1].x;}"),
              {QStringLiteral("3"), QString(), QStringLiteral("1")});
    EventRow &r6 = addRow(l, QStringLiteral("event"), QStringLiteral("(gr_obj[1][kr1].x<gr_obj[3][kr3].x)"),
                        {QStringLiteral("1"), QStringLiteral("3")});
    setAction(r6, 1, QStringLiteral("{gr_obj[4][kr4].x=1;}"), {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("4")});

    convertProject(f.project, f.program.path());
    expectGolden(QStringLiteral("shared_references"), f.src(), kLevel0);
}

// Ten comment rows push the two event rows to numbers 11 and 12.
TEST(ConverterGolden, RowsBeyondTen)
{
    Fixture f;
    Level &l = f.project.level(1);
    for (int i = 1; i <= 10; ++i)
        addRow(l, QStringLiteral("comment"));
    setAction(addRow(l, QStringLiteral("event"), QStringLiteral("(a)")), 1, QStringLiteral("{b=1;}"));
    EventRow &r12 = addRow(l, QStringLiteral("event"), QStringLiteral("(c)"));
    setAction(r12, 1, QStringLiteral("{d=1;}"));
    setAction(r12, 2, QStringLiteral("{e=1;}"));

    convertProject(f.project, f.program.path());
    expectGolden(QStringLiteral("rows_beyond_10"), f.src(), kLevel0);
}

TEST(ConverterGolden, TextsBarsPathsAndDeletedObjects)
{
    Fixture f;
    // The game name holds quotes.
    f.project.game.name = QStringLiteral("Игра \"1\"");
    Level &l = f.project.level(1);
    const int land = addBackgroundKind(l, QStringLiteral("land.obf"), 16, 16, 1, 1, {1}, 1);
    placeBackground(l, land, 0, 0);
    // The second placed background is hidden.
    l.placedBackgrounds[placeBackground(l, land, 16, 0)].visible = false;
    const int hero = addActiveKind(l, QStringLiteral("hero.oba"), 8, 8, {{1, 1, 1, 1}}, 2);
    // A path with two points, one of them with a negative x.
    PlacedActive &walker = l.placedActives[placeActive(l, hero, 5, 5)];
    walker.path.append(QPoint(10, 20), QStringLiteral("full"));
    walker.path.append(QPoint(-3, 40), QStringLiteral("full"));
    // A hidden active object.
    l.placedActives[placeActive(l, hero, 9, 9)].visible = false;
    TextObject text;
    text.fontType = 1;
    text.fontSize = 2;
    text.bold = 1;
    text.underline = 1;
    text.color = 0x00FF10; // red 0x10, green 0xFF, blue 0
    // The text holds a quote, a backslash and a tab.
    text.lines = {QStringLiteral("Путь \"домой\" C:\\"), QStringLiteral("tab\tend")};
    TextItem &t = l.textItems[torvane::addObject(l, QStringLiteral("hint.obt"), text).index];
    t.x = 3;
    t.y = 4;
    // A text object left with all default values.
    torvane::addObject(l, QStringLiteral("note.obt"), TextObject{});
    // A bar object with its picture, two numbers and the word "vert".
    BarObject bar{QStringLiteral("bar.png"), 30, 5, QStringLiteral("vert")};
    BarItem &b = l.barItems[torvane::addObject(l, QStringLiteral("bar.obl"), bar).index];
    b.x = 100;
    b.y = 7;
    // The left soft key is an event key here: only the right one pauses.
    addRow(l, QStringLiteral("event"), QStringLiteral("(etap1data.keyCode1==-6)"));
    for (const char *p : {"land.png", "hero.png", "bar.png"})
        f.picture(QString::fromLatin1(p));

    convertProject(f.project, f.program.path());
    expectGolden(QStringLiteral("texts_bars_paths"), f.src(), kLevel0);
}

// With an interface layout: its declarations after the others in the data
// class, the method that loads them at the end of the level class, and its
// pictures among the game's.
TEST(ConverterGolden, InterfaceLayout)
{
    Fixture f;
    Level &l = f.project.level(1);
    // An event condition that uses hud_timeout.
    addRow(l, QStringLiteral("event"), QStringLiteral("(hud_timeout)"));
    hud::HudLayout layout;
    layout.band = 14;
    layout.title = {QStringLiteral("title.png"), QStringLiteral("Жми \"5\"")};
    hud::Indicator lives;
    lives.kind = hud::IndicatorKind::Lives;
    lives.style = hud::IndicatorStyle::Pictures;
    lives.anchor = hud::Anchor::BottomLeft;
    lives.dx = 4;
    lives.dy = 2;
    lives.picture = QStringLiteral("heart.png");
    hud::Indicator timer;
    timer.kind = hud::IndicatorKind::Timer;
    timer.style = hud::IndicatorStyle::Number;
    timer.anchor = hud::Anchor::TopRight;
    // A negative dx combined with the top-right anchor.
    timer.dx = -3;
    timer.caption = QStringLiteral("Время: ");
    timer.color = 0xFFCC00;
    timer.font = hud::FontSize::Large;
    timer.countDown = true;
    timer.seconds = 90;
    timer.maximum = 5;
    layout.indicators = {lives, timer};
    f.project.hud = layout;
    // The layout's pictures must exist, since they are shipped with the game's.
    for (const char *p : {"heart.png", "title.png"})
        f.picture(QString::fromLatin1(p));

    convertProject(f.project, f.program.path());
    expectGolden(QStringLiteral("interface_layout"), f.src(), kLevel0);
    // The layout's pictures are copied into res.
    EXPECT_TRUE(QFileInfo::exists(f.res(QStringLiteral("heart.png"))));
    EXPECT_TRUE(QFileInfo::exists(f.res(QStringLiteral("title.png"))));
}
