// Converted games played headless: what a level shows, how objects move, the
// flow from the title to the end, and what the game survives.

#include "tests/game/largestlevel.h"
#include "tests/game/smallgame.h"

#include "core/model/objectfiles.h"
#include "core/events/valueexpr.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <iterator>

using namespace torvane;
using namespace smallgame;
using javagame::Transcript;
using javagame::number;

namespace {

constexpr QRgb kFloor = 0xFF20A040, kHero = 0xFF2040E0, kGhost = 0xFFE02020, kWall = 0xFF101010, kBar = 0xFFF0E000;
constexpr int kPlayerColumn = 6, kScriptColumn = 3;

int objectColumn(int kind)
{
    return 7 + kind;
}

QString rgb(QRgb c)
{
    return QStringLiteral("%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

// A floor of 20 x 20 green tiles at (0, 0) and the hero (kind 1, steered) at (40, 40).
void floorAndHero(Game &g, Level &l)
{
    g.solid(QStringLiteral("floor.png"), kFloor);
    QList<int> cells(400, 1);
    BackgroundObject floor;
    floor.picture = QStringLiteral("floor.png");
    floor.tileWidth = floor.tileHeight = 16;
    floor.columns = floor.rows = 20;
    floor.cells = cells;
    placeBackground(l, addObject(l, QStringLiteral("floor.obf"), floor).index, 0, 0);
    g.solid(QStringLiteral("hero.png"), kHero);
    placeActive(l, codegen_test::addActiveKind(l, QStringLiteral("hero.oba"), 16, 16, {{1, 1, 1, 1}}, 1), 40, 40);
}

bool anyPixel(const QImage &image, QRgb color, QRect where)
{
    for (int y = where.top(); y <= where.bottom(); ++y) {
        for (int x = where.left(); x <= where.right(); ++x) {
            if (image.pixel(x, y) == color)
                return true;
        }
    }
    return false;
}

TEST(GamePlay, TextsAndBarsAreDrawnWherePlacedAndDeletedObjectsAreAbsent)
{
    SKIP_WITHOUT_JAVA();
    Game g;
    Level &l = g.project.level(1);
    floorAndHero(g, l);
    g.solid(QStringLiteral("wall.png"), kWall);
    const int wall = codegen_test::addBackgroundKind(l, QStringLiteral("wall.obf"), 16, 16, 2, 2, {1, 1, 1, 1}, 1);
    l.placedBackgrounds[placeBackground(l, wall, 112, 112)].visible = false;
    g.solid(QStringLiteral("ghost.png"), kGhost);
    const int ghost = codegen_test::addActiveKind(l, QStringLiteral("ghost.oba"), 16, 16, {{1, 1, 1, 1}}, 3);
    l.placedActives[placeActive(l, ghost, 100, 40)].visible = false;

    TextObject text;
    text.fontSize = 2;
    text.bold = 1;
    text.color = 255; // red
    text.lines = {QString::fromUtf8("Привет, \"мир\"\\"), QStringLiteral("AB")};
    TextItem &t = l.textItems[addObject(l, QStringLiteral("hint.obt"), text).index];
    t.x = 10;
    t.y = 150;
    g.solid(QStringLiteral("bar.png"), kBar, 40, 6);
    BarObject bar{QStringLiteral("bar.png"), 40, 6, QStringLiteral("gor")};
    BarItem &b = l.barItems[addObject(l, QStringLiteral("bar.obl"), bar).index];
    b.x = 120;
    b.y = 10;

    addEvent(l, condition("PopupMenu5", path({"Нажатие на клавишу..."}), key("1")), kPlayerColumn,
             action("pmPlayer", path({"число жизней", "установить"}), value("1")));
    EventInput first, second;
    first.object = 1;
    second.object = 2;
    // Text 1 exists, bar 2 does not: the speed ends at 7.
    addEvent(l, condition("PopupMenu9", path({"Видимость", "Видимый"}), first), kPlayerColumn,
             action("pmPlayer", path({"скорость", "установить"}), value("7")));
    addEvent(l, condition("PopupMenu10", path({"Видимость", "Видимый"}), second), kPlayerColumn,
             action("pmPlayer", path({"скорость", "установить"}), value("9")));
    g.build();
    if (HasFatalFailure())
        return;

    const QString before = joinPath(g.project.projectDir, QStringLiteral("before.png"));
    const QString after = joinPath(g.project.projectDir, QStringLiteral("after.png"));
    const javagame::Run r = g.play({QStringLiteral("start"), QStringLiteral("run:5"), QStringLiteral("objects"),
                                    QStringLiteral("shot:") + before, QStringLiteral("tap:49"), QStringLiteral("run:5"),
                                    QStringLiteral("shot:") + after});
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const Transcript tr(r.out);
    EXPECT_EQ(number(tr.state(5), "speed"), 7) << "the text and bar conditions test texts and bars";
    EXPECT_EQ(tr.object(5, 2).value("visible"), "0");
    EXPECT_EQ(number(tr.state(10), "life"), 1);

    const QImage shown = shot(before);
    EXPECT_EQ(rgb(shown.pixel(48, 48)), rgb(kHero));
    EXPECT_FALSE(anyPixel(shown, kGhost, shown.rect())) << "the deleted object is not drawn";
    EXPECT_EQ(rgb(shown.pixel(120, 120)), rgb(kFloor)) << "the deleted background is not drawn";
    const QRect textBox(10, 150, 150, 50);
    EXPECT_TRUE(anyPixel(shown, 0xFFFF0000, textBox)) << "the text in its colour where it was placed";
    EXPECT_FALSE(anyPixel(shown, 0xFFFF0000, QRect(0, 0, 176, 150)));
    EXPECT_EQ(rgb(shown.pixel(121, 12)), rgb(kBar));
    EXPECT_EQ(rgb(shown.pixel(158, 12)), rgb(kBar)) << "three lives of three: a full bar";
    EXPECT_EQ(rgb(shown.pixel(5, 205)), rgb(kFloor)) << "the bar shows the lives: no strip below the level";
    const QImage one = shot(after);
    EXPECT_EQ(rgb(one.pixel(121, 12)), rgb(kBar));
    EXPECT_NE(rgb(one.pixel(158, 12)), rgb(kBar)) << "one life of three: a third of the bar";
}

TEST(GamePlay, TheBarCountsTheLivesOfTheWholeGameAcrossLevels)
{
    SKIP_WITHOUT_JAVA();
    Game g;
    g.project.levelCount = 2;
    g.solid(QStringLiteral("bar.png"), kBar, 40, 6);
    for (int n = 1; n <= 2; ++n) {
        Level &l = g.project.level(n);
        floorAndHero(g, l);
        BarObject bar{QStringLiteral("bar.png"), 40, 6, QStringLiteral("gor")};
        BarItem &b = l.barItems[addObject(l, QStringLiteral("bar.obl"), bar).index];
        b.x = 120;
        b.y = 10;
    }
    EventInput one = key("1"), three = key("3");
    addEvent(g.project.level(1), condition("PopupMenu5", path({"Нажатие на клавишу..."}), one), kPlayerColumn,
             action("pmPlayer", path({"число жизней", "установить"}), value("1")));
    addEvent(g.project.level(1), condition("PopupMenu5", path({"Нажатие на клавишу..."}), three), kScriptColumn,
             action("pmScript", path({"следующий уровень"})));
    g.build();
    if (HasFatalFailure())
        return;

    // One life of three left in level 1; level 2 starts with it.
    const QString file = joinPath(g.project.projectDir, QStringLiteral("level2.png"));
    const javagame::Run r = g.play({QStringLiteral("start"), QStringLiteral("tap:49"), QStringLiteral("run:2"),
                                    QStringLiteral("tap:51"), QStringLiteral("run:2"), QStringLiteral("tap:53"),
                                    QStringLiteral("run:5"), QStringLiteral("shot:") + file});
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const Transcript t(r.out);
    EXPECT_EQ(t.state(9).value("level"), "2");
    EXPECT_EQ(t.state(9).value("screen"), "play");
    EXPECT_EQ(number(t.state(9), "life"), 1);
    const QImage shown = shot(file);
    EXPECT_EQ(rgb(shown.pixel(121, 12)), rgb(kBar));
    EXPECT_NE(rgb(shown.pixel(158, 12)), rgb(kBar)) << "one life of the three the game had: a third of the bar";
}

TEST(GamePlay, PlannedPathsAndPursuitOfTheChosenGroup)
{
    SKIP_WITHOUT_JAVA();
    Game g;
    Level &l = g.project.level(1);
    g.solid(QStringLiteral("hero.png"), kHero);
    placeActive(l, codegen_test::addActiveKind(l, QStringLiteral("hero.oba"), 16, 16, {{1, 1, 1, 1}}, 1), 20, 20);
    for (const char *name : {"walker", "hunter", "bait", "patrol"})
        g.solid(QString::fromLatin1(name) + QStringLiteral(".png"), kGhost);
    const int walker = codegen_test::addActiveKind(l, QStringLiteral("walker.oba"), 16, 16, {{1, 1, 1, 1}}, 2);
    const int hunter = codegen_test::addActiveKind(l, QStringLiteral("hunter.oba"), 16, 16, {{1, 1, 1, 1}}, 3);
    const int bait = codegen_test::addActiveKind(l, QStringLiteral("bait.oba"), 16, 16, {{1, 1, 1, 1}}, 3);
    const int patrol = codegen_test::addActiveKind(l, QStringLiteral("patrol.oba"), 16, 16, {{1, 1, 1, 1}}, 2);
    PlacedActive &w = l.placedActives[placeActive(l, walker, 100, 40)];
    w.path.append(QPoint(200, 40), QStringLiteral("full"));
    w.path.append(QPoint(200, 140), QStringLiteral("full"));
    placeActive(l, hunter, 300, 300);
    placeActive(l, bait, 400, 300);
    placeActive(l, patrol, 100, 600);
    EventInput chase;
    chase.object = hunter;
    chase.otherObject = bait;
    addEvent(l, condition("PopupMenu3", path({"Начало уровня"})), objectColumn(hunter),
             action("pmObjects", path({"режим", "преследование"}), chase));
    g.build();
    if (HasFatalFailure())
        return;

    // At 2 pixels a frame the walker's centre reaches (200, 40) in 46 frames,
    // waits a frame, reaches (200, 140) 50 frames later, then heads back.
    const javagame::Run r = g.play({QStringLiteral("start"), QStringLiteral("run:485"), QStringLiteral("objects"),
                                    QStringLiteral("run:15"), QStringLiteral("objects")});
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const Transcript t(r.out);
    const struct {
        int tick, object, x, y;
        const char *what;
    } cases[] = {
        {485, 2, 192, 132, "the walker's centre is on the second point of its path"},
        {500, 2, 192, 128, "then it heads back to the first"},
        {485, 3, 400, 300, "the hunter reached the bait, not the player"},
        {485, 4, 400, 300, "the bait stays"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(number(t.object(c.tick, c.object), "x"), c.x) << c.what;
        EXPECT_EQ(number(t.object(c.tick, c.object), "y"), c.y) << c.what;
    }
    EXPECT_GT(number(t.object(485, 5), "x"), 100) << "without a path the planned movement patrols";
    EXPECT_EQ(number(t.object(485, 5), "y"), 600);
}

// Two levels: key 1 takes the lives, key 3 goes to the next level. Level 1
// also has, in every tick, an event whose condition divides by zero, then an
// event that sets the speed to 7, then one whose first action divides by zero
// and whose second adds 1 to the speed: the speed is 8 only when every line
// after a throwing one ran.
class GameFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_JAVA();
        game.project.levelCount = 2;
        for (int n = 1; n <= 2; ++n) {
            Level &l = game.project.level(n);
            floorAndHero(game, l);
            EventInput one = key("1"), three = key("3");
            one.level = three.level = n;
            addEvent(l, condition("PopupMenu5", path({"Нажатие на клавишу..."}), one), kPlayerColumn,
                     action("pmPlayer", path({"число жизней", "установить"}), value("0")));
            addEvent(l, condition("PopupMenu5", path({"Нажатие на клавишу..."}), three), kScriptColumn,
                     action("pmScript", path({"следующий уровень"})));
        }
        Level &first = game.project.level(1);
        EventRow &broken = codegen_test::addRow(first, QStringLiteral("event"), QStringLiteral("(obtime/(obtime-obtime)==1)"));
        codegen_test::setAction(broken, kPlayerColumn, QStringLiteral("{life=life+100;}"));
        EventRow &speed = codegen_test::addRow(first, QStringLiteral("event"), QStringLiteral("(obtime>=0)"));
        codegen_test::setAction(speed, kPlayerColumn, QStringLiteral("{score=7;}"));
        EventRow &brokenAction = codegen_test::addRow(first, QStringLiteral("event"), QStringLiteral("(obtime>=0)"));
        codegen_test::setAction(brokenAction, 1, QStringLiteral("{score=score/(obtime-obtime);}"));
        codegen_test::setAction(brokenAction, 2, QStringLiteral("{score=score+1;}"));
        game.build();
    }

    Transcript play(const QStringList &commands)
    {
        const javagame::Run r = game.play(commands);
        EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
        return Transcript(r.out);
    }

    Game game;
};

TEST_F(GameFlow, TitleThenLevelBannerThenPlayThroughAnEventThatThrows)
{
    ASSERT_EQ(game.compile.exitCode, 0);
    const Transcript t = play({QStringLiteral("run:3"), QStringLiteral("tap:53"), QStringLiteral("run:1"),
                               QStringLiteral("run:149"), QStringLiteral("run:100")});
    EXPECT_EQ(t.state(3).value("screen"), "title");
    EXPECT_EQ(t.state(4).value("screen"), "intro");
    EXPECT_EQ(t.state(4).value("level"), "1");
    EXPECT_EQ(t.state(153).value("screen"), "play") << "the banner lasts 1.5 s";
    EXPECT_EQ(t.state(153).value("obtime"), "0");
    EXPECT_NE(t.state(153).value("speed"), "8") << "no event has run yet";
    EXPECT_EQ(t.state(253).value("obtime"), "1000") << "the division by zero in the events does not stop the game";
    EXPECT_EQ(t.state(253).value("life"), "3") << "the action of the throwing condition never runs";
    EXPECT_EQ(t.state(253).value("speed"), "8")
        << "the event after a throwing condition and the action after a throwing action run (7 + 1)";
}

TEST_F(GameFlow, PauseMenuOnTheSoftKeys)
{
    ASSERT_EQ(game.compile.exitCode, 0);
    const Transcript t = play({QStringLiteral("start"), QStringLiteral("run:10"), QStringLiteral("tap:-7"),
                               QStringLiteral("run:20"),                                            // 30: paused
                               QStringLiteral("tap:-5"), QStringLiteral("run:10"),                  // 40: Продолжить
                               QStringLiteral("tap:-6"), QStringLiteral("tap:56"), QStringLiteral("tap:53"),
                               QStringLiteral("run:1"),                                             // 41: Заново
                               QStringLiteral("tap:53"), QStringLiteral("tap:-6"), QStringLiteral("tap:50"),
                               QStringLiteral("tap:53"), QStringLiteral("run:1")});                 // 42: Выход
    EXPECT_EQ(t.state(10).value("obtime"), "100");
    EXPECT_EQ(t.state(30).value("screen"), "pause");
    EXPECT_EQ(t.state(30).value("obtime"), "100") << "the level stands still in the pause";
    EXPECT_EQ(t.state(40).value("screen"), "play");
    EXPECT_EQ(t.state(40).value("obtime"), "200");
    EXPECT_EQ(t.state(41).value("screen"), "intro");
    EXPECT_EQ(t.state(41).value("obtime"), "0") << "the level starts again";
    EXPECT_EQ(t.state(41).value("exited"), "0");
    EXPECT_EQ(t.state(42).value("exited"), "1");
}

// Played as a phone plays it: startApp shows the canvas, showNotify starts the
// game's own thread, whose run() draws a frame of five ticks every 50 ms. A
// call hides the game (hideNotify): its loop ends and the pause menu waits;
// shown again, the loop draws again but the level stands still until
// "Продолжить".
TEST_F(GameFlow, ThePhonesOwnLoopPlaysAndAHiddenGameWaitsInThePauseMenu)
{
    ASSERT_EQ(game.compile.exitCode, 0);
    const javagame::Run r = game.play({QStringLiteral("frames:3"), QStringLiteral("start"), QStringLiteral("frames:2"),
                                       QStringLiteral("frames:20"), QStringLiteral("hide"), QStringLiteral("show"),
                                       QStringLiteral("frames:10"), QStringLiteral("tap:-5"), QStringLiteral("frames:10"),
                                       QStringLiteral("frames:20")},
                                      {QStringLiteral("--loop"), QStringLiteral("phone")});
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QList<Transcript::Fields> lines = Transcript(r.out).phoneLines();
    const struct {
        const char *after, *screen;
        int frames; // at least this many frames drawn since the line before (0: not waited for)
    } expected[] = {
        {"frames:3", "title", 3}, {"frames:2", "play", 2},  {"frames:20", "play", 20}, {"hide", "pause", 0},
        {"frames:10", "pause", 10}, {"frames:10", "play", 10}, {"frames:20", "play", 20},
    };
    ASSERT_EQ(size_t(lines.size()), std::size(expected)) << r.out.toStdString();
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].value("after"), QLatin1String(expected[i].after));
        EXPECT_EQ(lines[i].value("screen"), QLatin1String(expected[i].screen));
        if (i > 0 && expected[i].frames > 0) {
            EXPECT_GE(number(lines[i], "drawn") - number(lines[i - 1], "drawn"), expected[i].frames);
        }
    }
    auto obtime = [&](int line) { return number(lines[line], "obtime"); };
    EXPECT_EQ(obtime(2) - obtime(1), 20 * 50) << "each frame of the game's loop plays five ticks of 10 ms";
    EXPECT_GE(obtime(3), obtime(2));
    EXPECT_EQ(obtime(4), obtime(3)) << "shown again, the level stands still in the pause menu";
    EXPECT_GT(obtime(5), obtime(4)) << "Продолжить plays on";
    EXPECT_EQ(obtime(6) - obtime(5), 20 * 50) << "the loop started by the second showNotify plays as the first";
}

TEST_F(GameFlow, AKeyReleasedInThePauseMenuIsUpWhenThePlayGoesOn)
{
    ASSERT_EQ(game.compile.exitCode, 0);
    // 6 held, the menu opened over it, 6 let go in the menu, then Продолжить.
    const Transcript t = play({QStringLiteral("start"), QStringLiteral("press:54"), QStringLiteral("run:10"),
                               QStringLiteral("tap:-6"), QStringLiteral("release:54"), QStringLiteral("tap:-5"),
                               QStringLiteral("run:5"), QStringLiteral("objects"), QStringLiteral("run:50"),
                               QStringLiteral("objects")});
    EXPECT_EQ(t.state(15).value("screen"), "play");
    EXPECT_GT(number(t.object(15, 1), "x"), 40) << "the hero walked while the key was down";
    EXPECT_EQ(number(t.object(65, 1), "x"), number(t.object(15, 1), "x")) << "and stands once it is up";
}

TEST_F(GameFlow, GameOverWhenTheLivesRunOutThenRestartOrExit)
{
    ASSERT_EQ(game.compile.exitCode, 0);
    const Transcript t = play({QStringLiteral("start"), QStringLiteral("tap:51"), QStringLiteral("run:2"),
                               QStringLiteral("tap:53"), QStringLiteral("tap:49"), QStringLiteral("run:2"), // 4: level 2, no lives
                               QStringLiteral("run:98"), QStringLiteral("run:1"),                          // 103: over
                               QStringLiteral("tap:53"), QStringLiteral("run:1"),                          // 104: Заново
                               QStringLiteral("tap:53"), QStringLiteral("tap:49"), QStringLiteral("run:101"),
                               QStringLiteral("tap:56"), QStringLiteral("tap:53"), QStringLiteral("run:1")}); // 206: Выход
    EXPECT_EQ(t.state(4).value("level"), "2");
    EXPECT_EQ(t.state(4).value("life"), "0");
    EXPECT_EQ(t.state(4).value("screen"), "play") << "the level plays on for a moment";
    EXPECT_EQ(t.state(102).value("screen"), "play");
    EXPECT_EQ(t.state(103).value("screen"), "over");
    EXPECT_EQ(t.state(103).value("over"), "1");
    EXPECT_EQ(t.state(104).value("screen"), "intro");
    EXPECT_EQ(t.state(104).value("level"), "1") << "Заново starts the game from its first level";
    EXPECT_EQ(t.state(104).value("life"), "3");
    EXPECT_EQ(t.state(205).value("screen"), "over");
    EXPECT_EQ(t.state(205).value("exited"), "0");
    EXPECT_EQ(t.state(206).value("exited"), "1");
}

TEST_F(GameFlow, VictoryAfterTheLastLevel)
{
    ASSERT_EQ(game.compile.exitCode, 0);
    const QString file = joinPath(game.project.projectDir, QStringLiteral("won.png"));
    const Transcript t = play({QStringLiteral("start"), QStringLiteral("tap:51"), QStringLiteral("run:2"),
                               QStringLiteral("tap:53"), QStringLiteral("tap:51"), QStringLiteral("run:2"),
                               QStringLiteral("shot:") + file});
    EXPECT_EQ(t.state(2).value("level"), "2");
    EXPECT_EQ(t.state(4).value("screen"), "won");
    EXPECT_EQ(t.state(4).value("life"), "3");
    EXPECT_EQ(t.state(4).value("exited"), "0");
    EXPECT_TRUE(anyPixel(shot(file), 0xFFFFD000, QRect(0, 0, 176, 208))) << "the end menu is shown";
}

// The banner of a level lasts 1.5 s of the clock, however few ticks the loop
// ran meanwhile: the runner's clock moves 10 ms a tick, and clock:MS moves it
// without a tick, as on a phone whose loop runs slowly.
TEST_F(GameFlow, TheBannerLastsItsTimeOnTheClockNotInTicks)
{
    ASSERT_EQ(game.compile.exitCode, 0);
    // The key at 30 ms shows the banner until 1530 ms.
    const Transcript t = play({QStringLiteral("run:3"), QStringLiteral("tap:53"), QStringLiteral("run:1"),
                               QStringLiteral("clock:1479"), QStringLiteral("run:1"), QStringLiteral("run:1")});
    EXPECT_EQ(t.state(4).value("screen"), "intro");
    EXPECT_EQ(t.state(5).value("screen"), "intro") << "at 1529 ms";
    EXPECT_EQ(t.state(6).value("screen"), "play") << "at 1539 ms, three ticks after the banner began";
}

// A level whose class cannot be loaded (here missing from the game) is not a
// victory: an error screen names it, and Заново starts the game again.
TEST_F(GameFlow, ALevelThatCannotBeLoadedShowsAnErrorScreen)
{
    ASSERT_EQ(game.compile.exitCode, 0);
    ASSERT_TRUE(QFile::remove(joinPath(game.classes(), QStringLiteral("Etap1.class"))));
    const QString file = joinPath(game.project.projectDir, QStringLiteral("failed.png"));
    const Transcript t = play({QStringLiteral("start"), QStringLiteral("tap:51"), QStringLiteral("run:2"),
                               QStringLiteral("shot:") + file, QStringLiteral("tap:53"), QStringLiteral("run:1")});
    EXPECT_EQ(t.state(2).value("screen"), "failed");
    EXPECT_EQ(t.state(2).value("exited"), "0");
    const QImage shown = shot(file);
    EXPECT_TRUE(anyPixel(shown, 0xFFFFD000, QRect(0, 0, 176, 208))) << "Заново / Выход";
    EXPECT_EQ(t.state(3).value("screen"), "intro") << "Заново";
    EXPECT_EQ(t.state(3).value("level"), "1");
}

// A phone pauses the game (pauseApp) and starts it again (startApp) without
// calling showNotify, since the canvas stayed the current screen: the loop
// runs again, the game waits in its pause menu, and the key held when it
// paused (its release never came) is up when the play goes on.
TEST_F(GameFlow, TheGameGoesOnAfterPauseAppAndStartApp)
{
    ASSERT_EQ(game.compile.exitCode, 0);
    const javagame::Run r = game.play({QStringLiteral("frames:2"), QStringLiteral("start"), QStringLiteral("press:54"),
                                       QStringLiteral("frames:5"), QStringLiteral("pause"), QStringLiteral("resume"),
                                       QStringLiteral("frames:5"), QStringLiteral("tap:-5"), QStringLiteral("frames:2"),
                                       QStringLiteral("frames:10")},
                                      {QStringLiteral("--loop"), QStringLiteral("phone")});
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QList<Transcript::Fields> lines = Transcript(r.out).phoneLines();
    ASSERT_EQ(lines.size(), 6) << r.out.toStdString();
    EXPECT_EQ(lines[1].value("screen"), "play");
    EXPECT_GT(number(lines[1], "x"), 40) << "the hero walks while 6 is down";
    EXPECT_EQ(lines[2].value("after"), "pause");
    EXPECT_EQ(lines[2].value("screen"), "pause");
    EXPECT_EQ(lines[3].value("screen"), "pause") << "started again, the loop draws and the pause menu waits";
    EXPECT_GE(number(lines[3], "drawn") - number(lines[2], "drawn"), 5);
    EXPECT_EQ(lines[5].value("screen"), "play");
    EXPECT_GT(number(lines[5], "obtime"), number(lines[4], "obtime")) << "Продолжить plays on";
    EXPECT_EQ(number(lines[5], "x"), number(lines[4], "x")) << "no key is left held";
}

// Hidden and dead objects are neither detected nor touched, and the hiding
// or the death an event of the same tick caused is already seen: targets
// beside a watcher, one hidden and one killed at the level start; a target
// the watcher detects moves down, one it touches moves right.
TEST(GamePlay, HiddenAndDeadObjectsAreNeitherDetectedNorTouched)
{
    SKIP_WITHOUT_JAVA();
    Game g;
    Level &l = g.project.level(1);
    for (const char *name : {"watcher", "hidden", "dead", "seen", "touched"})
        g.solid(QString::fromLatin1(name) + QStringLiteral(".png"), kGhost);
    const int watcher = codegen_test::addActiveKind(l, QStringLiteral("watcher.oba"), 16, 16, {{1, 1, 1, 1}}, 3);
    const int hidden = codegen_test::addActiveKind(l, QStringLiteral("hidden.oba"), 16, 16, {{1, 1, 1, 1}}, 3);
    const int dead = codegen_test::addActiveKind(l, QStringLiteral("dead.oba"), 16, 16, {{1, 1, 1, 1}}, 3);
    const int seen = codegen_test::addActiveKind(l, QStringLiteral("seen.oba"), 16, 16, {{1, 1, 1, 1}}, 3);
    const int touched = codegen_test::addActiveKind(l, QStringLiteral("touched.oba"), 16, 16, {{1, 1, 1, 1}}, 3);
    placeActive(l, watcher, 300, 300);
    placeActive(l, hidden, 308, 300);
    placeActive(l, dead, 300, 308);
    placeActive(l, seen, 292, 300);
    placeActive(l, touched, 300, 292);
    const EventText start = condition("PopupMenu3", path({"Начало уровня"}));
    EventInput on;
    on.object = hidden;
    addEvent(l, start, objectColumn(hidden), action("pmObjects", path({"видимость", "невидимый"}), on));
    on.object = dead;
    addEvent(l, start, objectColumn(dead), action("pmObjects", path({"режим", "смерть"}), on));
    for (const int target : {hidden, dead, seen}) {
        EventInput detect;
        detect.object = watcher;
        detect.detection.object = target;
        detect.detection.maxRadius = 50;
        EventInput down = value("500");
        down.object = target;
        addEvent(l, condition("PopupMenu8", path({"обнаружение объекта"}), detect), objectColumn(target),
                 action("pmObjects", path({"позиция", "задать Y"}), down));
    }
    for (const int target : {hidden, dead, touched}) {
        EventInput touch;
        touch.object = watcher;
        touch.otherObject = target;
        EventInput right = value("600");
        right.object = target;
        addEvent(l, condition("PopupMenu8", path({"столкновение", "с активным объектом"}), touch), objectColumn(target),
                 action("pmObjects", path({"позиция", "задать Х"}), right));
    }
    g.build();
    if (HasFatalFailure())
        return;
    const javagame::Run r = g.play({QStringLiteral("start"), QStringLiteral("run:3"), QStringLiteral("objects")});
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const Transcript t(r.out);
    const struct {
        int object, x, y;
        const char *what;
    } cases[] = {
        {2, 308, 300, "the hidden target is neither detected nor touched"},
        {3, 300, 308, "the dead target is neither detected nor touched"},
        {4, 292, 500, "a live target is detected"},
        {5, 600, 292, "a live target is touched"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(number(t.object(3, c.object), "x"), c.x) << c.what;
        EXPECT_EQ(number(t.object(3, c.object), "y"), c.y) << c.what;
    }
}

// Row 1's action throws in every tick, and row 2 still runs. A debug game (the
// attribute a debug build writes into the JAD) shows on the screen where the
// error came from: level, row and action; a release game keeps it to itself.
TEST(GamePlay, AFailingActionInRow1DoesNotStopRow2AndADebugGameSaysWhere)
{
    SKIP_WITHOUT_JAVA();
    Game g;
    Level &l = g.project.level(1);
    floorAndHero(g, l);
    EventRow &broken = codegen_test::addRow(l, QStringLiteral("event"), QStringLiteral("(obtime>=0)"));
    codegen_test::setAction(broken, kPlayerColumn, QStringLiteral("{life=life/(obtime-obtime);}"));
    EventRow &next = codegen_test::addRow(l, QStringLiteral("event"), QStringLiteral("(obtime>=0)"));
    codegen_test::setAction(next, kPlayerColumn, QStringLiteral("{score=7;}"));
    g.build();
    if (HasFatalFailure())
        return;
    const QString file = joinPath(g.project.projectDir, QStringLiteral("debug.png"));
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug" : "release");
        const QStringList options = debug ? QStringList{QStringLiteral("--property"), QStringLiteral("Torvane-Debug=true")}
                                          : QStringList{};
        const javagame::Run r =
            g.play({QStringLiteral("start"), QStringLiteral("run:10"), QStringLiteral("error"), QStringLiteral("shot:") + file},
                   options);
        ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
        const Transcript t(r.out);
        EXPECT_EQ(t.state(10).value("speed"), "7") << "row 2 runs after the failing action of row 1";
        EXPECT_EQ(t.state(10).value("life"), "3");
        EXPECT_TRUE(r.out.contains(QStringLiteral("error=Уровень 1, строка 1, действие 6: java.lang.ArithmeticException")))
            << r.out.toStdString();
        EXPECT_EQ(anyPixel(shot(file), 0xFFFFFF00, QRect(0, 0, 176, 14)), debug) << "the message on top of the screen";
    }
}

// The actions of one cell run in their order, each past a failing one: lives
// become 7, the next action throws, the last sets the speed to lives + 1.
TEST(GamePlay, TheActionsOfOneCellRunInTheirOrderEachPastAFailingOne)
{
    SKIP_WITHOUT_JAVA();
    Game g;
    Level &l = g.project.level(1);
    floorAndHero(g, l);
    addEvent(l, condition("PopupMenu3", path({"Начало уровня"})), kPlayerColumn,
             action("pmPlayer", path({"число жизней", "установить"}), value("7")));
    appendAction(l, 1, kPlayerColumn, {QStringLiteral("сбой"), QStringLiteral("{life=life/(obtime-obtime);}"), {}});
    appendAction(l, 1, kPlayerColumn, action("pmPlayer", path({"скорость", "установить"}), value("жизни+1")));
    g.build();
    if (HasFatalFailure())
        return;
    const javagame::Run r = g.play({QStringLiteral("start"), QStringLiteral("run:10")});
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const Transcript t(r.out);
    EXPECT_EQ(t.state(10).value("life"), "7");
    EXPECT_EQ(t.state(10).value("speed"), "8") << "the third action ran, after the first";
}

// Pursuit and attack head for the nearest member of the target group, not
// for the member placed last.
TEST(GamePlay, PursuitAndAttackChaseTheNearestMemberOfTheTargetGroup)
{
    SKIP_WITHOUT_JAVA();
    Game g;
    Level &l = g.project.level(1);
    for (const char *name : {"hunter", "attacker", "bait"})
        g.solid(QString::fromLatin1(name) + QStringLiteral(".png"), kGhost);
    const int hunter = codegen_test::addActiveKind(l, QStringLiteral("hunter.oba"), 16, 16, {{1, 1, 1, 1}}, 3);
    const int attacker = codegen_test::addActiveKind(l, QStringLiteral("attacker.oba"), 16, 16, {{1, 1, 1, 1}}, 3);
    const int bait = codegen_test::addActiveKind(l, QStringLiteral("bait.oba"), 16, 16, {{1, 1, 1, 1}}, 3);
    placeActive(l, hunter, 300, 300);   // object 1
    placeActive(l, attacker, 300, 600); // object 2
    placeActive(l, bait, 360, 300);     // object 3: 60 px from the hunter
    placeActive(l, bait, 300, 660);     // object 4: 60 px from the attacker
    placeActive(l, bait, 100, 450);     // object 5: placed last, 250 px from both
    EventInput chase;
    chase.object = hunter;
    chase.otherObject = bait;
    EventInput attack;
    attack.object = attacker;
    attack.otherObject = bait;
    const EventText start = condition("PopupMenu3", path({"Начало уровня"}));
    addEvent(l, start, objectColumn(hunter), action("pmObjects", path({"режим", "преследование"}), chase));
    addEvent(l, start, objectColumn(attacker), action("pmObjects", path({"режим", "атака"}), attack));
    g.build();
    if (HasFatalFailure())
        return;
    const javagame::Run r = g.play({QStringLiteral("start"), QStringLiteral("run:300"), QStringLiteral("objects")});
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const Transcript t(r.out);
    EXPECT_EQ(number(t.object(300, 1), "x"), 360) << "the hunter reached the nearer bait";
    EXPECT_EQ(number(t.object(300, 1), "y"), 300);
    EXPECT_EQ(number(t.object(300, 2), "x"), 300) << "the attacker reached the bait nearest to it";
    EXPECT_EQ(number(t.object(300, 2), "y"), 660);
}

// A group tested for collision with itself: a member is not tested against
// itself, and a visibility change is seen by the next test of the same tick.
// Balls 1 and 2 overlap, ball 3 is alone; "when a ball touches a ball, it
// hides": ball 1 touches ball 2 and hides, then ball 2 touches no shown ball.
TEST(GamePlay, AGroupTestedAgainstItselfSkipsTheSameInstance)
{
    SKIP_WITHOUT_JAVA();
    Game g;
    Level &l = g.project.level(1);
    g.solid(QStringLiteral("ball.png"), kGhost);
    const int ball = codegen_test::addActiveKind(l, QStringLiteral("ball.oba"), 16, 16, {{1, 1, 1, 1}}, 3);
    placeActive(l, ball, 200, 200);
    placeActive(l, ball, 208, 200);
    placeActive(l, ball, 400, 400);
    EventInput touch;
    touch.object = ball;
    touch.otherObject = ball;
    EventInput self;
    self.object = ball;
    addEvent(l, condition("PopupMenu8", path({"столкновение", "с активным объектом"}), touch), objectColumn(ball),
             action("pmObjects", path({"видимость", "невидимый"}), self));
    g.build();
    if (HasFatalFailure())
        return;
    const javagame::Run r = g.play({QStringLiteral("start"), QStringLiteral("run:20"), QStringLiteral("objects")});
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const Transcript t(r.out);
    EXPECT_EQ(t.object(20, 1).value("visible"), "0") << "ball 1 touched ball 2";
    EXPECT_EQ(t.object(20, 2).value("visible"), "1") << "ball 1 was hidden before ball 2 was tested";
    EXPECT_EQ(t.object(20, 3).value("visible"), "1") << "ball 3 touches only itself";
}

TEST(GamePlay, MissingPicturesAreSurvivedWhenLoadingThrowsUncheckedExceptions)
{
    SKIP_WITHOUT_JAVA();
    Game g;
    Level &l = g.project.level(1);
    floorAndHero(g, l);
    g.build([](Game &game) {
        for (const char *name : {"hero.png", "floor.png", "lives.png"})
            ASSERT_TRUE(QFile::remove(game.res(QString::fromLatin1(name)))) << name;
    });
    if (HasFatalFailure())
        return;
    for (const char *missing : {"npe", "io"}) {
        SCOPED_TRACE(missing);
        const QString file = joinPath(g.project.projectDir, QStringLiteral("missing.png"));
        const javagame::Run r = g.play({QStringLiteral("start"), QStringLiteral("run:10"), QStringLiteral("shot:") + file},
                                       {QStringLiteral("--missing-resource"), QString::fromLatin1(missing)});
        ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
        EXPECT_EQ(Transcript(r.out).state(10).value("screen"), "play");
        const QImage shown = shot(file);
        EXPECT_EQ(rgb(shown.pixel(48, 48)), "FF00FF") << "a placeholder for the hero";
        EXPECT_EQ(rgb(shown.pixel(20, 20)), "FFFFFF") << "no tiles without the tile picture";
        EXPECT_EQ(rgb(shown.pixel(4, 203)), "D00000") << "the lives as plain marks below the level";
    }
}

} // namespace

namespace {

TEST(GamePlay, ALevelAtEveryCapacityCompilesForThePhoneAndRuns)
{
    SKIP_WITHOUT_JAVA();
    Game g;
    largest::fill(g.project);
    g.build();
    if (HasFatalFailure())
        return;
    // The 100 x 100 maps and the frame tables exceed what a method holds as
    // initialisers; the 400 event lines exceed one method.
    const QByteArray data = readAll(g.src(QStringLiteral("Etap0data.java")));
    EXPECT_TRUE(data.contains("int[][]pole=MyGameCanvas.Level.ints2(new String[]{\"{{"));
    EXPECT_TRUE(data.contains("int[][][]obj_go=MyGameCanvas.Level.ints3("));
    EXPECT_TRUE(readAll(g.src(QStringLiteral("Etap0.java"))).contains("events1();}void events1(){"));

    const QString ecj = QStandardPaths::findExecutable(QStringLiteral("ecj"));
    if (!ecj.isEmpty()) {
        QStringList args = {QStringLiteral("-source"), QStringLiteral("1.3"), QStringLiteral("-target"), QStringLiteral("cldc1.1"),
                            QStringLiteral("-nowarn"), QStringLiteral("-encoding"), QStringLiteral("windows-1251"),
                            QStringLiteral("-cp"), api(), QStringLiteral("-d"),
                            joinPath(g.project.projectDir, QStringLiteral("phone"))};
        for (const QString &f : QDir(g.src()).entryList({QStringLiteral("*.java")}, QDir::Files))
            args << g.src(f);
        const javagame::Run phone = javagame::run(ecj, args);
        EXPECT_EQ(phone.exitCode, 0) << phone.all().left(3000).toStdString();
    }

    const javagame::Run r = g.play({QStringLiteral("start"), QStringLiteral("run:20"), QStringLiteral("objects")});
    ASSERT_EQ(r.exitCode, 0) << r.all().left(3000).toStdString();
    const Transcript t(r.out);
    EXPECT_EQ(t.state(20).value("screen"), "play");
    EXPECT_EQ(t.state(20).value("player"), "1");
    EXPECT_EQ(t.object(20, limits::placed).value("group"), QString::number(limits::kinds));
}

} // namespace

namespace {

// A floor of 8 x 6 green tiles (128 x 96) at (0, 0) and the hero at (40, 40).
void smallFloorAndHero(Game &g, Level &l)
{
    g.solid(QStringLiteral("floor.png"), kFloor);
    BackgroundObject floor;
    floor.picture = QStringLiteral("floor.png");
    floor.tileWidth = floor.tileHeight = 16;
    floor.columns = 8;
    floor.rows = 6;
    floor.cells = QList<int>(48, 1);
    placeBackground(l, addObject(l, QStringLiteral("floor.obf"), floor).index, 0, 0);
    g.solid(QStringLiteral("hero.png"), kHero);
    placeActive(l, codegen_test::addActiveKind(l, QStringLiteral("hero.oba"), 16, 16, {{1, 1, 1, 1}}, 1), 40, 40);
}

TEST(GamePlay, ALevelSmallerThanTheScreenStartsAtItsCornerAndScrollsWithThePlayer)
{
    SKIP_WITHOUT_JAVA();
    Game g;
    smallFloorAndHero(g, g.project.level(1));
    g.build();
    if (HasFatalFailure())
        return;
    const QString still = joinPath(g.project.projectDir, QStringLiteral("still.png"));
    const QString walked = joinPath(g.project.projectDir, QStringLiteral("walked.png"));
    // The hero walks right off the floor into the empty part of the level.
    const javagame::Run r = g.play({QStringLiteral("start"), QStringLiteral("run:10"), QStringLiteral("objects"),
                                    QStringLiteral("shot:") + still, QStringLiteral("press:54"), QStringLiteral("run:400"),
                                    QStringLiteral("release:54"), QStringLiteral("run:5"), QStringLiteral("objects"),
                                    QStringLiteral("shot:") + walked},
                                   {QStringLiteral("--screen"), QStringLiteral("240x320")});
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const Transcript t(r.out);
    EXPECT_EQ(number(t.state(10), "camx"), 0) << "the level is shown from its corner, as the level view frames it";
    EXPECT_EQ(number(t.state(10), "camy"), 0);
    const QImage shown = shot(still);
    const int playBottom = 320 - 12; // the play area ends above the lives strip
    EXPECT_EQ(rgb(shown.pixel(0, 0)), rgb(kFloor));
    EXPECT_EQ(rgb(shown.pixel(127, 95)), rgb(kFloor));
    EXPECT_EQ(rgb(shown.pixel(40 + 8, 40 + 8)), rgb(kHero)) << "the hero where it stands on the floor";
    for (const QPoint p : {QPoint(128, 10), QPoint(10, 96), QPoint(239, playBottom - 1)})
        EXPECT_EQ(rgb(shown.pixel(p)), "FFFFFF") << "the level beyond the floor is white at " << p.x() << "," << p.y();
    EXPECT_FALSE(anyPixel(shown, 0xFF202020, QRect(0, 0, 240, playBottom))) << "no surround inside the level";

    // The screen follows the hero, keeping it a quarter of the screen from the edge.
    const int heroX = number(t.object(415, 1), "x");
    const int camx = number(t.state(415), "camx");
    EXPECT_GT(camx, 0);
    EXPECT_EQ(camx, heroX + 16 - 240 + 240 / 4);
    EXPECT_EQ(number(t.state(415), "camy"), 0);
    const QImage away = shot(walked);
    EXPECT_EQ(rgb(away.pixel(heroX - camx + 8, 48)), rgb(kHero));
    const int floorEnd = 128 - camx;
    ASSERT_GT(floorEnd, 0);
    EXPECT_EQ(rgb(away.pixel(floorEnd - 1, 48)), rgb(kFloor));
    EXPECT_EQ(rgb(away.pixel(floorEnd, 48)), "FFFFFF") << "the empty level beyond the floor is white";
}

TEST(GamePlay, ATapBetweenTwoFramesMovesThePlayerOneStepOnEveryPhone)
{
    SKIP_WITHOUT_JAVA();
    Game g;
    floorAndHero(g, g.project.level(1));
    g.build();
    if (HasFatalFailure())
        return;
    const struct {
        const char *keyStates;
        int key, dx, dy;
    } cases[] = {
        {"latched", 54, 1, 0},
        {"held", 54, 1, 0},  // a phone whose getKeyStates forgets a key released before it is asked
        {"held", -4, 1, 0},  // the navigation key: only its game action tells where
        {"held", 50, 0, -1},
        {"held", -2, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.keyStates) + " " + std::to_string(c.key));
        const javagame::Run r = g.play({QStringLiteral("start"), QStringLiteral("run:10"), QStringLiteral("tap:%1").arg(c.key),
                                        QStringLiteral("run:10"), QStringLiteral("objects")},
                                       {QStringLiteral("--key-states"), QString::fromLatin1(c.keyStates)});
        ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
        const Transcript t(r.out);
        const int speed = number(t.state(20), "speed");
        ASSERT_GT(speed, 0);
        EXPECT_EQ(number(t.object(20, 1), "x"), 40 + c.dx * speed) << "one step, not none and not two";
        EXPECT_EQ(number(t.object(20, 1), "y"), 40 + c.dy * speed);
    }
}

TEST(GamePlay, AHiddenObjectKeepsChasingButNeitherCollidesNorHurts)
{
    SKIP_WITHOUT_JAVA();
    Game g;
    Level &l = g.project.level(1);
    floorAndHero(g, l);
    g.solid(QStringLiteral("ghost.png"), kGhost);
    const int hero = 1;
    const int ghost = codegen_test::addActiveKind(l, QStringLiteral("ghost.oba"), 16, 16, {{1, 1, 1, 1}}, 2);
    placeActive(l, ghost, 120, 40);
    EventInput self;
    self.object = ghost;
    EventInput chase = self;
    chase.otherObject = hero;
    EventInput touch;
    touch.object = hero;
    touch.otherObject = ghost;
    const EventText start = condition("PopupMenu3", path({"Начало уровня"}));
    addEvent(l, start, objectColumn(ghost), action("pmObjects", path({"видимость", "невидимый"}), self));
    addEvent(l, start, objectColumn(ghost), action("pmObjects", path({"режим", "преследование"}), chase));
    addEvent(l, condition("PopupMenu8", path({"столкновение", "с активным объектом"}), touch), kPlayerColumn,
             action("pmPlayer", path({"число жизней", "установить"}), value("жизни-1")));
    EventInput one = key("1");
    one.level = 1;
    addEvent(l, condition("PopupMenu5", path({"Нажатие на клавишу..."}), one), objectColumn(ghost),
             action("pmObjects", path({"видимость", "видимый"}), self));
    g.build();
    if (HasFatalFailure())
        return;
    const QString file = joinPath(g.project.projectDir, QStringLiteral("hidden.png"));
    const javagame::Run r = g.play({QStringLiteral("start"), QStringLiteral("run:300"), QStringLiteral("objects"),
                                    QStringLiteral("shot:") + file, QStringLiteral("tap:49"), QStringLiteral("run:3")});
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const Transcript t(r.out);
    EXPECT_EQ(t.object(300, 2).value("visible"), "0");
    EXPECT_EQ(number(t.object(300, 2), "x"), 40) << "the hidden ghost went on chasing the hero and reached it";
    EXPECT_EQ(number(t.object(300, 2), "y"), 40);
    EXPECT_EQ(number(t.state(300), "life"), 3) << "a hidden object touching the hero does not hurt";
    EXPECT_FALSE(anyPixel(shot(file), kGhost, QRect(0, 0, 176, 208)));
    EXPECT_LT(number(t.state(303), "life"), 3) << "shown again where it roamed, it collides";
}

// Pursuit and attack drive an object whatever its movement type: steered by
// the player, planned with a path or without one, static, or never set. The
// hero (object 1, the player) stands still; every other object heads for it.
TEST(GamePlay, PursuitAndAttackMoveAnObjectOfEveryMovementType)
{
    SKIP_WITHOUT_JAVA();
    Game g;
    Level &l = g.project.level(1);
    g.solid(QStringLiteral("hero.png"), kHero);
    const int hero = codegen_test::addActiveKind(l, QStringLiteral("hero.oba"), 16, 16, {{1, 1, 1, 1}}, 1);
    placeActive(l, hero, 40, 40);
    const struct {
        const char *name;
        int type;
        QPoint at;
        bool path, attack;
    } pursuers[] = {
        {"steered", 1, {200, 40}, false, false},
        {"patrol", 2, {40, 200}, false, false},
        {"walker", 2, {200, 200}, true, false},
        {"raider", 2, {300, 40}, false, true},
        {"guard", 3, {300, 300}, false, true},
        {"unset", 0, {40, 300}, false, false},
    };
    const EventText start = condition("PopupMenu3", path({"Начало уровня"}));
    for (const auto &p : pursuers) {
        const QString name = QString::fromLatin1(p.name);
        g.solid(name + QStringLiteral(".png"), kGhost);
        const int kind = codegen_test::addActiveKind(l, name + QStringLiteral(".oba"), 16, 16, {{1, 1, 1, 1}}, p.type);
        PlacedActive &a = l.placedActives[placeActive(l, kind, p.at.x(), p.at.y())];
        if (p.path) {
            a.path.append(QPoint(400, 400), QStringLiteral("full"));
            a.path.append(QPoint(500, 400), QStringLiteral("full"));
        }
        EventInput chase;
        chase.object = kind;
        chase.otherObject = hero;
        addEvent(l, start, objectColumn(kind), action("pmObjects", path({"режим", p.attack ? "атака" : "преследование"}), chase));
    }
    g.build();
    if (HasFatalFailure())
        return;
    // At 2 pixels a frame (4 in attack) the farthest, 260 px away, arrives in 130 frames.
    const javagame::Run r = g.play({QStringLiteral("start"), QStringLiteral("run:700"), QStringLiteral("objects")});
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const Transcript t(r.out);
    EXPECT_EQ(number(t.state(700), "player"), 1);
    for (int n = 0; n < int(std::size(pursuers)); ++n) {
        const int object = n + 2;
        EXPECT_EQ(number(t.object(700, object), "x"), 40) << pursuers[n].name << " reached the hero";
        EXPECT_EQ(number(t.object(700, object), "y"), 40) << pursuers[n].name << " reached the hero";
    }
}

} // namespace

// One background of two tiles: the floor (tile 1) everywhere but column 6,
// which holds tile 2. The hero walks right from (40, 40): a solid tile 2 stops
// it at the column, the floor tile of the same background does not; the
// whole-object obstacle flag makes every painted cell block, as before.
TEST(GamePlay, SolidTilesBlockPerCellAndTheObstacleFlagBlocksEveryCell)
{
    SKIP_WITHOUT_JAVA();
    const struct {
        const char *name;
        QList<int> solidTiles;
        int obstacle;
        int stopsAt;              // the hero's x at rest; 0: it walks on past the column
    } cases[] = {
        {"tile 2 solid", {2}, 0, 6 * 16 - 16},
        {"no tile solid", {}, 0, 0},
        {"obstacle flag", {}, 1, 3 * 16},     // the cells it stands on end at x 64
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        Level &l = g.project.level(1);
        g.solid(QStringLiteral("floor.png"), kFloor, 32, 16);
        BackgroundObject floor;
        floor.picture = QStringLiteral("floor.png");
        floor.tileWidth = floor.tileHeight = 16;
        floor.columns = floor.rows = 20;
        floor.cells = QList<int>(400, 1);
        for (int r = 0; r < 20; ++r)
            floor.cells[r * 20 + 6] = 2;
        floor.solidTiles = c.solidTiles;
        const int kind = addObject(l, QStringLiteral("floor.obf"), floor).index;
        l.backgroundKinds[kind].obstacle = c.obstacle;
        placeBackground(l, kind, 0, 0);
        g.solid(QStringLiteral("hero.png"), kHero);
        placeActive(l, codegen_test::addActiveKind(l, QStringLiteral("hero.oba"), 16, 16, {{1, 1, 1, 1}}, 1), 40, 40);
        g.build();
        if (HasFatalFailure())
            return;
        const javagame::Run r = g.play({QStringLiteral("start"), QStringLiteral("run:10"), QStringLiteral("press:54"),
                                        QStringLiteral("run:200"), QStringLiteral("objects")});
        ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
        const Transcript t(r.out);
        const int x = number(t.object(210, 1), "x");
        if (c.stopsAt > 0)
            EXPECT_EQ(x, c.stopsAt);
        else
            EXPECT_GT(x, 6 * 16 + 16) << "walked over column 6";
        EXPECT_EQ(number(t.object(210, 1), "y"), 40);
    }
}

// Points, ammunition and the weapon number change by the catalogue's actions,
// are compared by its conditions and pass on to the next level; a countdown
// runs out once, in the tick its time has come, on the clock.
TEST(GamePlay, PointsAmmunitionWeaponAndACountdownAsTheEventsSetThem)
{
    SKIP_WITHOUT_JAVA();
    Game g;
    g.project.levelCount = 2;
    for (int n = 1; n <= 2; ++n)
        floorAndHero(g, g.project.level(n));
    Level &l = g.project.level(1);
    const EventText start = condition("PopupMenu3", path({"Начало уровня"}));
    addEvent(l, start, kPlayerColumn, action("pmPlayer", path({"очки", "установить"}), value("5")));
    addEvent(l, start, kPlayerColumn, action("pmPlayer", path({"патроны", "установить"}), value("10")));
    addEvent(l, start, kPlayerColumn, action("pmPlayer", path({"оружие", "установить"}), value("2")));
    addEvent(l, start, kPlayerColumn, action("pmPlayer", path({"обратный отсчёт", "запустить"}), value("1")));
    const EventText timeUp = condition("PopupMenu7", path({"Время вышло"}));
    addEvent(l, timeUp, kPlayerColumn, action("pmPlayer", path({"очки", "добавить"}), value("100")));
    addEvent(l, timeUp, kPlayerColumn, action("pmPlayer", path({"патроны", "добавить"}), value("-3")));
    // Values in conditions and in values: the weapon follows the ammunition, and
    // 105 points or more leave the level.
    EventInput fewShots, manyPoints;
    fewShots.value = compareOneValue(Relation::Less, QStringLiteral("8"));
    manyPoints.value = compareOneValue(Relation::GreaterOrEqual, QStringLiteral("105"));
    addEvent(l, condition("PopupMenu6", path({"Сравнение числа патронов со значением..."}), fewShots), kPlayerColumn,
             action("pmPlayer", path({"оружие", "установить"}), value("патроны-4")));
    addEvent(l, condition("PopupMenu6", path({"Сравнение очков со значением..."}), manyPoints), kScriptColumn,
             action("pmScript", path({"следующий уровень"})));
    g.build();
    if (HasFatalFailure())
        return;

    // The countdown of 1 s starts in the level's first tick, at the clock's
    // C + 10 ms, and runs out in the tick at C + 1010 ms: the 101st; clock:MS
    // moves the clock without a tick, so that tick comes at once.
    const javagame::Run r = g.play({QStringLiteral("start"), QStringLiteral("run:50"), QStringLiteral("clock:490"),
                                    QStringLiteral("run:1"), QStringLiteral("run:1"), QStringLiteral("run:1"),
                                    QStringLiteral("run:200")});
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const Transcript t(r.out);
    EXPECT_EQ(t.state(50).value("points"), "5");
    EXPECT_EQ(t.state(50).value("ammo"), "10");
    EXPECT_EQ(t.state(50).value("weapon"), "2");
    EXPECT_EQ(t.state(51).value("points"), "5") << "at C + 1000 ms the time is not out";
    EXPECT_EQ(t.state(52).value("points"), "105") << "at C + 1010 ms it is, once";
    EXPECT_EQ(t.state(52).value("ammo"), "7");
    EXPECT_EQ(t.state(52).value("weapon"), "3");
    // 105 points in tick 52 leave the level: it plays one more tick, at the
    // end of which level 2 begins.
    EXPECT_EQ(t.state(52).value("level"), "1");
    EXPECT_EQ(t.state(53).value("level"), "2");
    EXPECT_EQ(t.state(253).value("level"), "2");
    EXPECT_EQ(t.state(253).value("screen"), "play");
    EXPECT_EQ(t.state(253).value("points"), "105") << "kept into the next level";
    EXPECT_EQ(t.state(253).value("ammo"), "7");
    EXPECT_EQ(t.state(253).value("weapon"), "3");
}

// A layout's timer that counts down starts the countdown at the level's first
// tick: "время вышло" comes at its seconds on the clock, once, and a timer
// counting up starts none. Without a timer counting down nothing runs out.
// The countdown stands still while the game waits in its pause menu.
TEST(GamePlay, TheLayoutsCountdownRunsOutAtItsTime)
{
    SKIP_WITHOUT_JAVA();
    // The first tick runs at the clock's C + 10 ms; 2 s later comes the 201st.
    const QStringList straight = {QStringLiteral("start"), QStringLiteral("run:200"), QStringLiteral("run:1"),
                                  QStringLiteral("run:300")};
    // 1 s played, 10 s in the pause menu (soft key, then "Продолжить"), then
    // the second second: the 1201st tick is the 201st played. The screen is
    // taken as the menu opens and as it closes: the time shown stood still.
    QTemporaryDir shots;
    const QString opened = joinPath(shots.path(), QStringLiteral("opened.png"));
    const QString closing = joinPath(shots.path(), QStringLiteral("closing.png"));
    const QStringList paused = {QStringLiteral("start"),   QStringLiteral("run:100"),         QStringLiteral("tap:-7"),
                                QStringLiteral("run:1"),   QStringLiteral("shot:") + opened,   QStringLiteral("run:999"),
                                QStringLiteral("shot:") + closing, QStringLiteral("tap:-5"), QStringLiteral("run:100"),
                                QStringLiteral("run:1"),   QStringLiteral("run:300")};
    const struct {
        const char *what;
        bool down;
        int seconds;
        bool fires;
        QStringList commands;
        int lastBefore;        // the last tick before the time runs out
    } cases[] = {
        {"down from 2 s", true, 2, true, straight, 200},
        {"up", false, 2, false, straight, 200},
        {"down from 0 s", true, 0, false, straight, 200},
        {"down from 2 s, 10 s paused", true, 2, true, paused, 1200},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        floorAndHero(g, g.project.level(1));
        hud::HudLayout layout;
        hud::Indicator timer;
        timer.kind = hud::IndicatorKind::Timer;
        timer.style = hud::IndicatorStyle::Number;
        timer.countDown = c.down;
        timer.seconds = c.seconds;
        layout.indicators = {timer};
        g.project.hud = layout;
        addEvent(g.project.level(1), condition("PopupMenu7", path({"Время вышло"})), kPlayerColumn,
                 action("pmPlayer", path({"очки", "добавить"}), value("100")));
        g.build();
        if (HasFatalFailure())
            return;
        const javagame::Run r = g.play(c.commands);
        ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
        const Transcript t(r.out);
        const int at = c.lastBefore + 1;
        EXPECT_EQ(t.state(c.lastBefore).value("screen"), "play");
        EXPECT_EQ(t.state(c.lastBefore).value("points"), "0") << "2000 ms played: the time is not out";
        EXPECT_EQ(t.state(at).value("points"), c.fires ? "100" : "0");
        EXPECT_EQ(t.state(at + 300).value("points"), c.fires ? "100" : "0") << "once";
        if (c.commands == paused) {
            EXPECT_EQ(t.state(101).value("screen"), "pause");
            const QImage first = shot(opened), last = shot(closing);
            EXPECT_FALSE(first.isNull());
            EXPECT_EQ(first, last) << "the countdown ran on the screen of the pause menu";
        }
    }
}
