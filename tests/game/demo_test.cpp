// The demo project of examples/demo: it is what its generator makes, it
// converts with torvane-convert into a game that compiles for the phone, and
// the game plays as designed.

#include "tests/game/demoproject.h"
#include "tests/game/javagame.h"
#include "tests/support/testsupport.h"

#include "core/model/filenames.h"
#include "core/model/projectfile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace torvane;
using javagame::Transcript;
using javagame::number;

namespace {

QString demoFolder()
{
    return javagame::sourcePath(QStringLiteral("examples/demo"));
}

QStringList filesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

bool isPicture(const QString &name)
{
    return name.endsWith(QLatin1String(".png")) || name.endsWith(QLatin1String(".bmp"));
}

// Copies what the repository holds of the demo (project file and objects, not
// a conversion made in place) into `to`.
// A program folder holding the game templates of the source tree and no objects.
void makeProgramFolder(const QString &dir)
{
    ASSERT_TRUE(QDir().mkpath(joinPath(dir, QStringLiteral("objects"))));
    ASSERT_TRUE(QDir().mkpath(joinPath(dir, QStringLiteral("draft"))));
    const QString draft = javagame::sourcePath(QStringLiteral("assets/draft"));
    for (const QString &f : filesOf(draft))
        ASSERT_TRUE(QFile::copy(joinPath(draft, f), joinPath(dir, QStringLiteral("draft"), f)));
}

TEST(DemoProject, IsWhatItsGeneratorMakes)
{
    QTemporaryDir root;
    const QString fresh = joinPath(root.path(), QStringLiteral("demo"));
    demo::writeProject(fresh);

    const QString hint = "examples/demo differs from what tests/game/demoproject.cpp makes; to refresh it: "
                         "rm -r examples/demo/objects examples/demo/project.prg examples/demo/interface.cfg && "
                         "build/bin/torvane-make-demo examples/demo";
    const QString committedObjects = joinPath(demoFolder(), QStringLiteral("objects"));
    const QString freshObjects = joinPath(fresh, QStringLiteral("objects"));
    ASSERT_EQ(filesOf(committedObjects), filesOf(freshObjects)) << hint.toStdString();
    for (const char *file : {kProjectFileName, hud::kLayoutFileName}) {
        const QByteArray committed = readAll(joinPath(demoFolder(), QString::fromLatin1(file)));
        EXPECT_FALSE(committed.isEmpty()) << file;
        EXPECT_EQ(committed, readAll(joinPath(fresh, QString::fromLatin1(file)))) << file << ": " << hint.toStdString();
    }
    for (const QString &f : filesOf(freshObjects)) {
        const QString committed = joinPath(committedObjects, f);
        const QString made = joinPath(freshObjects, f);
        if (!isPicture(f)) {
            EXPECT_EQ(readAll(committed), readAll(made)) << f.toStdString() << ": " << hint.toStdString();
            continue;
        }
        // Pictures are compared by their pixels: encoders may differ in bytes.
        const QImage a(committed), b(made);
        ASSERT_FALSE(a.isNull()) << f.toStdString();
        EXPECT_TRUE(a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32))
            << f.toStdString() << ": " << hint.toStdString();
    }
}

TEST(DemoProject, GeneratorRefusesAnExistingProject)
{
    QTemporaryDir root;
    demo::writeProject(root.path());
    const QByteArray saved = readAll(joinPath(root.path(), QString::fromLatin1(kProjectFileName)));
    EXPECT_ERROR_CONTAINS(demo::writeProject(root.path()), QStringLiteral("project.prg"));
    EXPECT_EQ(readAll(joinPath(root.path(), QString::fromLatin1(kProjectFileName))), saved);
}

// The demo copied, converted by torvane-convert and compiled.
class ConvertedDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_JAVA();
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(javagame::copyDemo(project));
        makeProgramFolder(program);
        if (HasFatalFailure())
            return;
#ifdef TORVANE_CONVERT
        convert = javagame::run(QStringLiteral(TORVANE_CONVERT),
                                {project, QStringLiteral("--program-dir"), program});
#else
        GTEST_SKIP() << "built without torvane-convert";
#endif
        ASSERT_EQ(convert.exitCode, 0) << convert.all().toStdString();
        const javagame::Run api = javagame::compileApi(this->api);
        ASSERT_EQ(api.exitCode, 0) << api.all().toStdString();
        compile = javagame::compileGame(this->api, joinPath(project, QStringLiteral("src")), classes);
    }

    // Model of the converted project, as the converter read it.
    Project model() const
    {
        Project p;
        openProject(p, joinPath(project, QString::fromLatin1(kProjectFileName)), program);
        return p;
    }

    QTemporaryDir root;
    const QString project = joinPath(root.path(), QStringLiteral("demo"));
    const QString program = joinPath(root.path(), QStringLiteral("program"));
    const QString api = joinPath(root.path(), QStringLiteral("api"));
    const QString classes = joinPath(root.path(), QStringLiteral("classes"));
    javagame::Run convert;
    javagame::Run compile;
};

TEST_F(ConvertedDemo, CompilesForThePhone)
{
    QStringList written = convert.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &f : written)
        f = QDir::fromNativeSeparators(f);
    for (const char *name : {"Etap0data.java", "Etap0.java", "Etap1data.java", "Etap1.java", "qnmk.java",
                             "MyGameCanvas.java"})
        EXPECT_TRUE(written.contains(joinPath(project, QStringLiteral("src"), QLatin1String(name))))
            << name << " not listed:\n" << convert.out.toStdString();
    for (const QString &f : written)
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();

    // Every picture the level data names is in res.
    const Project p = model();
    for (int n = 1; n <= p.levelCount; ++n) {
        for (const ActiveKind &k : p.level(n).activeKinds)
            EXPECT_FALSE(QImage(joinPath(project, QStringLiteral("res"), k.pngName)).isNull()) << k.pngName.toStdString();
        for (const BackgroundKind &k : p.level(n).backgroundKinds)
            EXPECT_FALSE(QImage(joinPath(project, QStringLiteral("res"), k.pngName)).isNull()) << k.pngName.toStdString();
    }

    ASSERT_EQ(compile.exitCode, 0) << compile.all().toStdString();
    EXPECT_EQ(compile.all(), QString()) << "javac reported:\n" << compile.all().toStdString();
    const javagame::Run cldc = javagame::checkCldc(classes);
    EXPECT_EQ(cldc.exitCode, 0) << cldc.all().toStdString();
}

// Where an object of `size` at `from` ends when it keeps moving by `step`
// pixels at a time through the obstacle cells of `level`.
QPoint stopAt(const Level &level, QPoint from, QPoint step, QSize size)
{
    auto blocked = [&](QPoint at) {
        for (int k = 1; k <= level.placedBackgrounds.count(); ++k) {
            const BackgroundKind &walls = level.backgroundKinds[k];
            if (!walls.obstacle)
                continue;
            const PlacedBackground &placed = level.placedBackgrounds[k];
            for (int y = at.y(); y < at.y() + size.height(); ++y) {
                for (int x = at.x(); x < at.x() + size.width(); ++x) {
                    if (walls.cell((y - placed.y) / walls.tileHeight + 1, (x - placed.x) / walls.tileWidth + 1))
                        return true;
                }
            }
        }
        return false;
    };
    QPoint at = from;
    for (int n = 0; n < 1000 && !blocked(at + step); ++n)
        at += step;
    return at;
}

QString rgbText(QRgb c)
{
    return QStringLiteral("%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

TEST_F(ConvertedDemo, PlaysHeadless)
{
    ASSERT_EQ(compile.exitCode, 0) << compile.all().toStdString();
    const Project p = model();
    const Level &one = p.level(1);
    const PlacedActive &hero = one.placedActives[1];
    ASSERT_EQ(hero.kind, demo::Hero);
    const QSize heroSize(hero.width, hero.height);
    const QPoint start(hero.x, hero.y);
    // The designed way out: right to the inner wall, down to the floor of the
    // slime's corridor, right to the outer wall, then up to the door.
    const QPoint atWall = stopAt(one, start, {1, 0}, heroSize);
    const QPoint atFloor = stopAt(one, atWall, {0, 1}, heroSize);
    const QPoint atCorner = stopAt(one, atFloor, {1, 0}, heroSize);
    ASSERT_GT(atWall.x(), start.x());
    ASSERT_GT(atFloor.y(), atWall.y());
    ASSERT_GT(atCorner.x(), atFloor.x());

    const int right = 54, down = 56, up = 50; // keypad 6, 8, 2
    const QString heroPixel = QStringLiteral("pixel:%1,%2").arg(start.x() + 8).arg(start.y() + 8);
    const QString firstScreen = joinPath(root.path(), QStringLiteral("first.png"));
    const QString scrolledScreen = joinPath(root.path(), QStringLiteral("scrolled.png"));
    const javagame::Run game = javagame::play(api, classes, joinPath(project, QStringLiteral("res")), {
        QStringLiteral("start"), QStringLiteral("run:1"), QStringLiteral("objects"), QStringLiteral("pixel:0,0"), heroPixel,
        QStringLiteral("shot:") + firstScreen,
        QStringLiteral("press:%1").arg(right), QStringLiteral("run:20"),              // 21
        QStringLiteral("release:%1").arg(right), QStringLiteral("run:20"),            // 41
        QStringLiteral("press:%1").arg(right), QStringLiteral("run:300"), QStringLiteral("objects"), // 341
        QStringLiteral("shot:") + scrolledScreen,
        QStringLiteral("run:100"),                                                    // 441
        QStringLiteral("release:%1").arg(right), QStringLiteral("press:%1").arg(down),
        QStringLiteral("run:2000"), QStringLiteral("objects"),                        // 2441
        QStringLiteral("release:%1").arg(down), QStringLiteral("press:%1").arg(right),
        QStringLiteral("run:300"),                                                    // 2741
        QStringLiteral("release:%1").arg(right), QStringLiteral("press:%1").arg(up),
        QStringLiteral("run:300"), QStringLiteral("objects"),                         // 3041
        QStringLiteral("release:%1").arg(up), QStringLiteral("tap:53"), QStringLiteral("run:2"),
        QStringLiteral("objects"),                                                    // 3043
        // Down to the floor, then right to the door: the slimes cost lives, the heart gives one.
        QStringLiteral("press:%1").arg(down), QStringLiteral("run:250"), QStringLiteral("release:%1").arg(down),
        QStringLiteral("press:%1").arg(right), QStringLiteral("run:500"),             // 3793
    });
    ASSERT_EQ(game.exitCode, 0) << game.all().toStdString();
    const Transcript t(game.out);
    SCOPED_TRACE(game.out.toStdString());

    const auto begin = t.state(1);
    EXPECT_EQ(begin.value("level"), "1");
    EXPECT_EQ(number(begin, "x"), start.x());
    EXPECT_EQ(number(begin, "y"), start.y());
    EXPECT_EQ(begin.value("speed"), "4") << "the level start event sets the speed";
    const int lives = number(begin, "life");

    // The screen shows the wall tile at its corner and the hero's standing frame.
    const BackgroundKind &walls = one.backgroundKinds[2];
    ASSERT_TRUE(walls.obstacle);
    const QImage sheet(joinPath(project, QStringLiteral("objects"), walls.pngName));
    const int cornerTile = walls.cell(1, 1);
    ASSERT_GT(cornerTile, 0);
    EXPECT_EQ(t.pixel(1, 0, 0), rgbText(sheet.pixel((cornerTile - 1) * walls.tileWidth, 0)));
    const QImage heroStrip(joinPath(project, QStringLiteral("objects"), one.activeKinds[demo::Hero].pngName));
    const int standing = one.activeKinds[demo::Hero].animation.at(1, 1, 1);
    EXPECT_EQ(t.pixel(1, start.x() + 8, start.y() + 8), rgbText(heroStrip.pixel((standing - 1) * hero.width + 8, 8)));

    // The hint text and the bar keep their place on the screen; the bar shows all the lives.
    const QImage shown = QImage(firstScreen).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shown.isNull());
    const TextItem &hint = one.textItems[1];
    const QRgb white = qRgb(255, 255, 255);
    ASSERT_EQ(QColor::fromRgb(hint.color & 0xFF, (hint.color >> 8) & 0xFF, hint.color >> 16).rgb(), white);
    // The band of the interface layout along the bottom: black, the points in
    // white on the left, the countdown in yellow on the right; the hint is
    // kept above it.
    const hud::HudLayout layout = demo::layout();
    const int playHeight = shown.height() - layout.band;
    int whiteLeft = 0, yellow = 0, other = 0;
    for (int y = playHeight; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb c = shown.pixel(x, y);
            const bool right = x >= shown.width() / 2;
            whiteLeft += !right && c == white;
            yellow += right && c == (0xFF000000 | layout.indicators[1].color);
            other += c != qRgb(0, 0, 0) && c != white && c != (0xFF000000 | layout.indicators[1].color);
        }
    }
    EXPECT_GT(whiteLeft, 20) << "the points";
    EXPECT_GT(yellow, 20) << "the countdown";
    EXPECT_EQ(other, 0) << "the band hides the level";
    int hintPixels = 0;
    for (int y = hint.y; y < playHeight; ++y) {
        for (int x = hint.x; x < shown.width(); ++x)
            hintPixels += shown.pixel(x, y) == white;
    }
    EXPECT_GT(hintPixels, 50) << "the hint's letters below and right of its place";
    const BarItem &bar = one.barItems[1];
    const QImage barPicture(joinPath(project, QStringLiteral("objects"), bar.name));
    for (int x : {2, bar.barWidth - 3})
        EXPECT_EQ(rgbText(shown.pixel(bar.x + x, bar.y + 3)), rgbText(barPicture.pixel(x, 3))) << x;

    // Holding 6 moves the hero right; releasing it stops the hero.
    EXPECT_GT(number(t.state(21), "x"), start.x());
    EXPECT_EQ(number(t.state(21), "y"), start.y());
    EXPECT_EQ(t.state(41).value("x"), t.state(21).value("x"));

    // The heart on the way gives a life once and disappears; the wall stops the hero.
    EXPECT_EQ(number(t.state(341), "x"), atWall.x());
    EXPECT_EQ(number(t.state(341), "life"), lives + 1);
    EXPECT_EQ(begin.value("points"), "0");
    EXPECT_EQ(t.state(341).value("points"), "100") << "the heart's points";
    EXPECT_EQ(t.object(341, 4).value("group"), "4");
    EXPECT_EQ(t.object(341, 4).value("visible"), "0");
    EXPECT_EQ(number(t.state(441), "x"), atWall.x()) << "the key is still held";
    EXPECT_GT(number(t.state(341), "camx"), 0) << "the screen follows the hero";
    {
        // After scrolling, the backgrounds on the screen are the tiles of the
        // level under it (walls over the floor), away from the objects and the
        // text and bar.
        const QImage scrolled = QImage(scrolledScreen).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(scrolled.isNull());
        const int camx = number(t.state(341), "camx"), camy = number(t.state(341), "camy");
        const QImage tiles = demo::tileSheet();
        QList<QRect> objects;
        for (int i = 1; i <= one.placedActives.count(); ++i) {
            const auto o = t.object(341, i);
            if (o.value("visible") == "1")
                objects << QRect(number(o, "x") - camx, number(o, "y") - camy, 16, 16).adjusted(-1, -1, 1, 1);
        }
        int compared = 0;
        for (int y = 14; y < 165; y += 5) {
            for (int x = 0; x < 176; x += 3) {
                bool covered = false;
                for (const QRect &r : objects)
                    covered |= r.contains(x, y);
                if (covered)
                    continue;
                const int lx = x + camx, ly = y + camy;
                int tile = 0;
                for (int k = 1; k <= one.placedBackgrounds.count(); ++k) {
                    const BackgroundKind &map = one.backgroundKinds[one.placedBackgrounds[k].kind];
                    const int v = map.cell(ly / demo::kTile + 1, lx / demo::kTile + 1);
                    tile = v ? v : tile;
                }
                ASSERT_GT(tile, 0);
                EXPECT_EQ(rgbText(scrolled.pixel(x, y)), rgbText(tiles.pixel((tile - 1) * demo::kTile + lx % demo::kTile, ly % demo::kTile)))
                    << "at " << x << "," << y;
                ++compared;
            }
        }
        EXPECT_GT(compared, 1000);
    }

    // Down into the corridor, where the patrolling slime runs into the hero: a
    // life less, and the slime is gone.
    EXPECT_EQ(number(t.state(2441), "x"), atWall.x());
    EXPECT_EQ(number(t.state(2441), "y"), atFloor.y());
    EXPECT_EQ(number(t.state(2441), "life"), lives);
    EXPECT_EQ(t.object(2441, 2).value("group"), "2");
    EXPECT_EQ(t.object(2441, 2).value("visible"), "0");

    // Along the corridor to the outer wall, still in level 1.
    EXPECT_EQ(t.state(2741).value("level"), "1");
    EXPECT_EQ(number(t.state(2741), "x"), atCorner.x());
    EXPECT_EQ(number(t.state(2741), "y"), atFloor.y());

    // Up to the door: its event moves the game to level 2, lives kept.
    const auto two = t.state(3041);
    EXPECT_EQ(two.value("level"), "2");
    EXPECT_EQ(two.value("etap"), "1");
    EXPECT_EQ(number(two, "life"), lives);
    EXPECT_EQ(two.value("screen"), "intro") << "level 2 began within the last 150 ticks";
    const Level &second = p.level(2);
    EXPECT_EQ(number(two, "x"), second.placedActives[1].x) << "the hero starts where level 2 places it";
    // Level 2 runs its own events: its start sent the slimes after the hero.
    int slimes = 0;
    for (int i = 1; i <= second.placedActives.count(); ++i) {
        if (second.placedActives[i].kind != demo::Slime)
            continue;
        ++slimes;
        EXPECT_EQ(t.object(3043, i).value("mode"), "2") << "slime " << i;
    }
    EXPECT_GT(slimes, 0);

    // The door of the last level wins the game.
    const auto won = t.state(3793);
    EXPECT_EQ(won.value("screen"), "won");
    EXPECT_GT(number(won, "life"), 0);
}

TEST_F(ConvertedDemo, CanBeLost)
{
    ASSERT_EQ(compile.exitCode, 0) << compile.all().toStdString();
    // Standing still at the start of level 2, the slimes take every life.
    const javagame::Run game = javagame::play(api, classes, joinPath(project, QStringLiteral("res")), {
        QStringLiteral("start"), QStringLiteral("etap:1"), QStringLiteral("run:2"), QStringLiteral("tap:53"),
        QStringLiteral("run:1500"),
    });
    ASSERT_EQ(game.exitCode, 0) << game.all().toStdString();
    const auto end = Transcript(game.out).state(1502);
    EXPECT_EQ(end.value("level"), "2");
    EXPECT_EQ(end.value("life"), "0");
    EXPECT_EQ(end.value("screen"), "over");
}

TEST_F(ConvertedDemo, CanRunOutOfTime)
{
    ASSERT_EQ(compile.exitCode, 0) << compile.all().toStdString();
    // Standing still at the start of level 1, away from its slime: the
    // countdown of the interface layout takes every life when it runs out.
    const int deadline = demo::kSeconds * 100; // ticks of 10 ms after the first
    const javagame::Run game = javagame::play(api, classes, joinPath(project, QStringLiteral("res")), {
        QStringLiteral("start"), QStringLiteral("run:%1").arg(deadline - 10), QStringLiteral("run:300"),
    });
    ASSERT_EQ(game.exitCode, 0) << game.all().toStdString();
    const Transcript t(game.out);
    const auto before = t.state(deadline - 10);
    EXPECT_EQ(before.value("level"), "1");
    EXPECT_GT(number(before, "life"), 0);
    const auto after = t.state(deadline + 290);
    EXPECT_EQ(after.value("life"), "0");
    EXPECT_EQ(after.value("screen"), "over");
}

} // namespace
