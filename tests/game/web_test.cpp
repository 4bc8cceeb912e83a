// The web build: the demo built with torvane-build --web plays under node
// exactly as the phone game plays in the desktop player's headless runner,
// tick by tick to its victory, with the same first screen; so do generated
// projects; a game that uses what the web machine lacks is refused with its
// place; the list of what it offers is that of its scripts.

#include "tests/game/demoproject.h"
#include "tests/game/smallgame.h"
#include "tests/game/webgame.h"

#include "core/build/jarfile.h"
#include "core/build/webbuild.h"
#include "core/events/phonekeys.h"
#include "core/events/valueexpr.h"
#include "core/model/projectfile.h"

#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <random>

using namespace torvane;

namespace {

// Missing Java skips the test, but missing node fails it through ASSERT.
#define SKIP_WITHOUT_NODE_OR_JAVA()                                                                    \
    do {                                                                                               \
        SKIP_WITHOUT_JAVA();                                                                           \
        const QString whyNot = webgame::missingNode();                                                 \
        ASSERT_TRUE(whyNot.isEmpty()) << whyNot.toStdString();                                         \
    } while (0)

// A copy of examples/demo in `root`: its project file.
QString copyDemo(const QString &root)
{
    // javagame::copyDemo expects a new folder, so the copy goes to root/demo.
    const QString to = joinPath(root, QStringLiteral("demo"));
    EXPECT_TRUE(javagame::copyDemo(to));
    return joinPath(to, QStringLiteral("project.prg"));
}

// The demo's way to victory (as its headless test plays it), every tick traced.
const QStringList kDemoWin = {
    QStringLiteral("start"), QStringLiteral("trace:1"), QStringLiteral("SHOT"),
    QStringLiteral("press:54"), QStringLiteral("trace:20"), QStringLiteral("release:54"), QStringLiteral("trace:20"),
    QStringLiteral("press:54"), QStringLiteral("trace:400"), QStringLiteral("release:54"), QStringLiteral("press:56"),
    QStringLiteral("trace:2000"), QStringLiteral("release:56"), QStringLiteral("press:54"), QStringLiteral("trace:300"),
    QStringLiteral("release:54"), QStringLiteral("press:50"), QStringLiteral("trace:300"), QStringLiteral("release:50"),
    QStringLiteral("tap:53"), QStringLiteral("trace:2"), QStringLiteral("press:56"), QStringLiteral("trace:250"),
    QStringLiteral("release:56"), QStringLiteral("press:54"), QStringLiteral("trace:500"),
};

QStringList withShot(QStringList commands, const QString &file)
{
    // The SHOT placeholder becomes shot:FILE, so each player writes its own screenshot.
    commands.replaceInStrings(QStringLiteral("SHOT"), QStringLiteral("shot:") + file);
    return commands;
}

// Plays `jar` and its web build `web` with `commands` and expects the same
// lines; returns them.
QString expectSamePlay(const QString &jar, const QString &web, const QStringList &commands)
{
    // Both players get the same commands. Exit codes are checked with EXPECT so that the line
    // comparison still runs after a failure.
    const javagame::Run j = webgame::playJar(jar, commands);
    const javagame::Run w = webgame::play(web, commands);
    EXPECT_EQ(j.exitCode, 0) << j.all().toStdString();
    EXPECT_EQ(w.exitCode, 0) << w.all().toStdString();
    const QStringList jl = j.out.split(QLatin1Char('\n')), wl = w.out.split(QLatin1Char('\n'));
    EXPECT_EQ(jl.size(), wl.size());
    // Only the common prefix is compared, and only the first differing line is reported, with its
    // 1-based number; a length mismatch is reported separately above.
    for (qsizetype i = 0; i < qMin(jl.size(), wl.size()); ++i) {
        if (jl[i] != wl[i]) {
            ADD_FAILURE() << "line " << i + 1 << " differs:\n  java: " << jl[i].toStdString() << "\n  web:  "
                          << wl[i].toStdString();
            break;
        }
    }
    return j.out;
}

TEST(WebBuild, TheDemoPlaysToVictoryAsThePhoneGameDoes)
{
    SKIP_WITHOUT_NODE_OR_JAVA();
    QTemporaryDir root;
    const QString project = copyDemo(root.path());
    // The build writes demo.jar, the demo-web folder and demo-web.zip beside the project file, and
    // it must print the paths of the last two.
    const javagame::Run build = javagame::run(QStringLiteral(TORVANE_BUILD), {QStringLiteral("--web"), project});
    ASSERT_EQ(build.exitCode, 0) << build.all().toStdString();
    const QString dir = QFileInfo(project).absolutePath();
    const QString jar = joinPath(dir, QStringLiteral("demo.jar"));
    const QString web = joinPath(dir, QStringLiteral("demo-web"));
    const QString zip = joinPath(dir, QStringLiteral("demo-web.zip"));
    EXPECT_TRUE(build.out.contains(QDir::toNativeSeparators(web))) << build.out.toStdString();
    EXPECT_TRUE(build.out.contains(QDir::toNativeSeparators(zip))) << build.out.toStdString();

    // The archive holds the folder's files, the page at its top.
    QStringList zipped;
    // Each archive entry must equal, byte for byte, the file of the same name in the web folder.
    for (const JarEntry &e : readJar(zip)) {
        zipped << e.name;
        EXPECT_EQ(e.data, readAll(joinPath(web, e.name))) << e.name.toStdString();
    }
    EXPECT_TRUE(zipped.contains(QStringLiteral("index.html")));
    EXPECT_TRUE(zipped.contains(QStringLiteral("game.js")));

    const QString javaShot = joinPath(root.path(), QStringLiteral("java.png"));
    const QString webShot = joinPath(root.path(), QStringLiteral("web.png"));
    const javagame::Run j = webgame::playJar(jar, withShot(kDemoWin, javaShot));
    const javagame::Run w = webgame::play(web, withShot(kDemoWin, webShot));
    ASSERT_EQ(j.exitCode, 0) << j.all().toStdString();
    ASSERT_EQ(w.exitCode, 0) << w.all().toStdString();
    // One line per traced tick: the trace counts of kDemoWin sum to
    // 1+20+20+400+2000+300+300+2+250+500 = 3793.
    EXPECT_EQ(j.out.count(QLatin1Char('\n')), 3793);
    // The last non-empty line carries the screen state, which must read won once the script ends.
    EXPECT_TRUE(j.out.trimmed().section(QLatin1Char('\n'), -1).contains(QLatin1String(" screen=won ")))
        << "the script wins the game";
    const QStringList jl = j.out.split(QLatin1Char('\n')), wl = w.out.split(QLatin1Char('\n'));
    ASSERT_EQ(jl.size(), wl.size());
    // ASSERT stops at the first differing line and names it as tick i+1.
    for (qsizetype i = 0; i < jl.size(); ++i)
        ASSERT_EQ(jl[i].toStdString(), wl[i].toStdString()) << "tick " << i + 1;

    // The first screen of the level, its hint text included, pixel for pixel.
    const QImage a = QImage(javaShot).convertToFormat(QImage::Format_ARGB32);
    const QImage b = QImage(webShot).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    // Both shots are converted to ARGB32 first, so the comparison is of pixel values alone.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << "at " << x << "," << y;
}

// A project made from the demo by `seed`: its monsters moved, their movement
// changed, events of the catalogue added (keys, timers, random numbers, lives,
// speed, positions), and a key script to play it with.
struct Generated {
    // The key script played on both builds; the project itself is changed in place by generate.
    QStringList commands;
};

Generated generate(Project &p, int seed)
{
    // Seeded, so each seed yields the same project and script on every run.
    std::mt19937 rng(static_cast<unsigned>(seed));
    // Both bounds are inclusive; for example, pick(0, 2) yields 0, 1 or 2.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int n = 1; n <= p.levelCount; ++n) {
        Level &l = p.level(n);
        for (int k = 1; k <= l.activeKinds.count(); ++k) {
            // Kinds whose movement type is not 1 switch to type 2 or 3 with a one-in-three chance;
            // type 1 is never touched.
            if (l.activeState.movementType[k] != 1 && pick(0, 2) == 0)
                l.activeState.movementType[k] = pick(2, 3);
        }
        for (int i = 1; i <= l.placedActives.count(); ++i) {
            PlacedActive &a = l.placedActives[i];
            // About half of the placed actives of such kinds move onto a 16-pixel grid, with x in
            // 32..320 and y in 32..256.
            if (l.activeState.movementType[a.kind] != 1 && pick(0, 1)) {
                a.x = pick(2, 20) * 16;
                a.y = pick(2, 16) * 16;
            }
        }
        // One to four extra event rows per level, each with one condition and one action.
        const int rows = pick(1, 4);
        for (int r = 0; r < rows; ++r) {
            EventText cond;
            switch (pick(0, 3)) {
            case 0: {
                EventInput in;
                const QList<PhoneKey> &keys = phoneKeys();
                // A random key of phoneKeys, tied to this level's number.
                in.keyName = keys[pick(0, static_cast<int>(keys.size()) - 1)].keyName;
                in.level = n;
                cond = smallgame::condition("PopupMenu5", smallgame::path({"Нажатие на клавишу..."}), in);
                break;
            }
            case 1: {
                EventInput in;
                // The timer is built from the string "0", a number from 0 to 3 and a number from 1
                // to 99.
                in.time = timerValue(QStringLiteral("0"), QString::number(pick(0, 3)), QString::number(pick(1, 99)));
                cond = smallgame::condition("PopupMenu7", smallgame::path({"Каждую..."}), in);
                break;
            }
            case 2: {
                EventInput in;
                // Only the first two relations are drawn, compared against a number from 10 to 90.
                in.value = compareTwoValues(QString::fromUtf8("число"), relations()[pick(0, 1)].relation,
                                            QString::number(pick(10, 90)));
                cond = smallgame::condition("PopupMenu1", smallgame::path({"Сравнение двух значений"}), in);
                break;
            }
            default:
                cond = smallgame::condition("PopupMenu1", smallgame::path({"Всегда"}));
                break;
            }
            // Position actions need the slime kind to exist on the level, so levels with fewer
            // active kinds draw only the lives and speed actions.
            const int what = l.activeKinds.count() >= demo::Slime ? pick(0, 3) : pick(0, 1);
            EventText act;
            int column = 6;   // the player's actions
            if (what == 0) {
                act = smallgame::action("pmPlayer", smallgame::path({"число жизней", "добавить"}),
                                        smallgame::value(pick(0, 1) ? "1" : "-1"));
            } else if (what == 1) {
                act = smallgame::action("pmPlayer", smallgame::path({"скорость", "установить"}),
                                        smallgame::value(QByteArray::number(pick(1, 6)).constData()));
            } else {
                EventInput in;
                in.object = demo::Slime;
                // The new coordinate is a multiple of 16, from 16 to 320.
                in.value = enterValue(QString::number(pick(1, 20) * 16));
                act = smallgame::action("pmObjects", smallgame::path({"позиция", what == 2 ? "задать Х" : "задать Y"}), in);
                // Object actions go in the columns after the player's, offset by the object
                // number.
                column = 7 + in.object;
            }
            smallgame::addEvent(l, cond, column, act);
        }
    }
    Generated g;
    g.commands << QStringLiteral("start");
    // Sixteen key codes, so pick(0, 15) can reach each one.
    const int keys[] = {50, 52, 54, 56, 53, 49, 51, 55, 57, 42, 35, -1, -2, -3, -4, -5};
    // Eight steps of press, hold for 5..150 traced ticks, release and pause for 1..60 traced
    // ticks.
    for (int i = 0; i < 8; ++i) {
        const int key = keys[pick(0, 15)];
        g.commands << QStringLiteral("press:%1").arg(key) << QStringLiteral("trace:%1").arg(pick(5, 150))
                   << QStringLiteral("release:%1").arg(key) << QStringLiteral("trace:%1").arg(pick(1, 60));
    }
    return g;
}

// An interface layout of every kind of indicator in every style, with the
// demo's pictures.
hud::HudLayout everyIndicator()
{
    hud::HudLayout layout;
    // The title pairs a demo picture with a caption, above a band of 14.
    layout.band = 14;
    layout.title = {QStringLiteral("demo_door.png"), QStringLiteral("Жми 5")};
    const struct {
        hud::IndicatorKind kind;
        hud::IndicatorStyle style;
        hud::Anchor anchor;
        const char *picture;
    } indicators[] = {
        {hud::IndicatorKind::Lives, hud::IndicatorStyle::Bar, hud::Anchor::TopRight, "demo_bar.png"},
        {hud::IndicatorKind::Lives, hud::IndicatorStyle::Pictures, hud::Anchor::BottomLeft, "demo_heart.png"},
        {hud::IndicatorKind::Lives, hud::IndicatorStyle::Number, hud::Anchor::Left, ""},
        {hud::IndicatorKind::Timer, hud::IndicatorStyle::Number, hud::Anchor::Top, ""},
        {hud::IndicatorKind::Score, hud::IndicatorStyle::Number, hud::Anchor::TopLeft, ""},
        {hud::IndicatorKind::Ammo, hud::IndicatorStyle::Bar, hud::Anchor::Right, ""},
        {hud::IndicatorKind::Ammo, hud::IndicatorStyle::Pictures, hud::Anchor::Bottom, ""},
        {hud::IndicatorKind::Ammo, hud::IndicatorStyle::Number, hud::Anchor::BottomRight, ""},
        {hud::IndicatorKind::Weapon, hud::IndicatorStyle::Picture, hud::Anchor::Centre, "demo_slime.png"},
    };
    // Every indicator sits 2 pixels in from its anchor and shares one caption and 3 seconds; only
    // the timer counts down.
    for (const auto &i : indicators) {
        hud::Indicator ind;
        ind.kind = i.kind;
        ind.style = i.style;
        ind.anchor = i.anchor;
        ind.dx = ind.dy = 2;
        ind.picture = QString::fromLatin1(i.picture);
        ind.caption = QStringLiteral("Очки: ");
        ind.countDown = i.kind == hud::IndicatorKind::Timer;
        ind.seconds = 3;
        layout.indicators.append(ind);
    }
    return layout;
}

// Every other project has an interface layout.
TEST(WebBuild, GeneratedProjectsPlayAsThePhoneGamesDo)
{
    SKIP_WITHOUT_NODE_OR_JAVA();
    // Twenty seeds, each in its own temporary folder with a fresh demo copy.
    for (int seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        QTemporaryDir root;
        const QString file = copyDemo(root.path());
        Project p = readProjectFile(file, webgame::programDir());
        const Generated g = generate(p, seed);
        // Even seeds add the full interface layout, so both builds must draw it alike.
        if (seed % 2 == 0)
            p.hud = everyIndicator();
        WebBuildReport report;
        try {
            // A refused build fails this seed only, and the loop moves on to the next one.
            report = buildWebGame(p, webgame::programDir(), root.filePath(QStringLiteral("out")));
        } catch (const Error &e) {
            ADD_FAILURE() << e.message().toStdString();
            continue;
        }
        const QString out = expectSamePlay(report.phone.jar, report.folder, g.commands);
        // More than eight lines of output shows that the script was actually played.
        EXPECT_GT(out.count(QLatin1Char('\n')), 8) << out.toStdString();
    }
}

// What the web machine lacks: a program cannot end the page it runs in. An
// action that calls System.exit compiles for the phone; the web build refuses
// it, naming the level, the event row and the action.
TEST(WebBuild, AGameUsingWhatTheWebMachineLacksIsRefusedWithItsPlace)
{
    SKIP_WITHOUT_NODE_OR_JAVA();
    QTemporaryDir root;
    Project p = readProjectFile(copyDemo(root.path()), webgame::programDir());
    Level &two = p.level(2);
    EventRow row;
    // A row whose condition always holds, with a life action in column 1 and System.exit in column
    // 2.
    row.kind = QStringLiteral("event");
    row.caption = QStringLiteral("всегда");
    row.condition = QStringLiteral("(obtime>=0)");
    row.actionCaptions[1] = QStringLiteral("прибавить жизнь");
    row.actionCode[1] = QStringLiteral("{life=life+1;}");
    row.actionCaptions[2] = QStringLiteral("выход");
    row.actionCode[2] = QStringLiteral("{System.exit(0);}");
    two.events.append(row, QStringLiteral("события"));
    // The appended row's 1-based number, which the error and the problem must name.
    const int rowNumber = two.events.count();

    QList<Problem> problems;
    try {
        // problems collects each refused place; reaching the next line means the build did not
        // throw.
        buildWebGame(p, webgame::programDir(), root.filePath(QStringLiteral("out")), &problems);
        ADD_FAILURE() << "the web build succeeded";
    } catch (const Error &e) {
        // The message must name level 2, the row and action 2 in the editor's wording, as well as
        // the JVM signature of the refused member.
        EXPECT_TRUE(e.message().contains(QStringLiteral("Этап 2, событие %1, действие 2").arg(rowNumber)))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("java.lang.System.exit(I)V"))) << e.message().toStdString();
    }
    // Only column 2 is refused, so the life action in column 1 passes the check.
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].place, Problem::Place::Event);
    EXPECT_EQ(problems[0].level, 2);
    EXPECT_EQ(problems[0].eventRow, rowNumber);
    EXPECT_EQ(problems[0].column, 2);
    EXPECT_TRUE(problems[0].text.contains(QStringLiteral("«выход»"))) << problems[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("out/demo-web")))) << "nothing of the web game is written";
}

// In a real browser (Debian's chromium through puppeteer-core, tests/browser):
// the demo's page plays to its victory on the game's own loop with the
// desktop player's keys, its first frame is the player's, a hidden tab
// pauses it, the touch keypad works, and the page logs no error.
TEST(WebBuild, TheDemoPlaysToVictoryInChromium)
{
    SKIP_WITHOUT_NODE_OR_JAVA();
    const QString script = javagame::sourcePath(QStringLiteral("tests/browser/play.js"));
    // A missing puppeteer-core or chromium fails the test instead of skipping it, pointing at
    // scripts/setup.
    ASSERT_TRUE(QFileInfo(javagame::sourcePath(QStringLiteral("tests/browser/node_modules/puppeteer-core"))).isDir())
        << "puppeteer-core is missing: run scripts/setup";
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        << "chromium is missing: run scripts/setup";
    QTemporaryDir root;
    const QString project = copyDemo(root.path());
    const javagame::Run build = javagame::run(QStringLiteral(TORVANE_BUILD), {QStringLiteral("--web"), project});
    ASSERT_EQ(build.exitCode, 0) << build.all().toStdString();
    const QString dir = QFileInfo(project).absolutePath();
    const QString first = root.filePath(QStringLiteral("first.png"));
    // The desktop player's frame after run:1 is the reference that play.js compares the page's
    // first frame with.
    const javagame::Run player = webgame::playJar(joinPath(dir, QStringLiteral("demo.jar")),
                                                  {QStringLiteral("run:1"), QStringLiteral("shot:") + first});
    ASSERT_EQ(player.exitCode, 0) << player.all().toStdString();
    // play.js receives the web folder and the reference frame, and reports each check as a line of
    // output.
    const javagame::Run browser = javagame::run(QStringLiteral("node"), {script, joinPath(dir, QStringLiteral("demo-web")), first});
    EXPECT_EQ(browser.exitCode, 0) << browser.all().toStdString();
    // Each check phrase must appear in the browser script's output; any missing one fails with the
    // full output attached.
    for (const char *checked : {"first frame: the same", "played to victory", "touch keypad: shown", "hidden tab: paused",
                                "opened from the disk: it runs", "no errors logged"})
        EXPECT_TRUE(browser.out.contains(QLatin1String(checked))) << checked << "\n" << browser.all().toStdString();
}

// members.txt, which the web build checks games against, is what the scripts
// and the web MIDP classes offer, and these classes need nothing else.
TEST(WebBuild, TheListOfWhatTheWebMachineOffersIsItsOwn)
{
    SKIP_WITHOUT_NODE_OR_JAVA();
    const QString web = joinPath(webgame::programDir(), QStringLiteral("web"));
    // members.js lists what the compiled web classes offer; its output must equal the committed
    // members.txt exactly.
    const javagame::Run r = javagame::run(QStringLiteral("node"), {joinPath(web, QStringLiteral("members.js")),
                                                                   joinPath(web, QStringLiteral("classes"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString::fromUtf8(readAll(javagame::sourcePath(QStringLiteral("src/web/members.txt")))))
        << "refresh it: node src/web/members.js build/bin/web/classes > src/web/members.txt";
}

} // namespace
