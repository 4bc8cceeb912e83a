// The "Проект" menu: the check window lists every kind of problem and a
// double-click goes to its place; F5 builds and starts the player, "Запустить
// с этого уровня" at the current level (the player's command line is run
// headless); the game fields of "Настройки игры".

#include "tests/app/playersupport.h"
#include "tests/app/scripteddialogs.h"
#include "core/build/phonebuild.h"
#include "app/codegen/checkwindow.h"
#include "app/events/eventseditorpane.h"
#include "core/model/filenames.h"
#include "core/model/projectfile.h"
#include "app/shell/gamesettingsdialog.h"
#include "app/shell/mainwindow.h"
#include "app/shell/scenariopane.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QUrl>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using torvane::Problem;
using torvane::joinPath;

namespace {

// The editor on a copy of the demo project, in a program folder with the
// templates and (when built) the player and the phone class library.
struct DemoEditor {
    // Order matters here: the player and templates are installed before MainWindow is made on the
    // program folder. The demo is copied into the temporary root with its src and res folders
    // removed, so nothing in them comes from the example. A project that fails to open is recorded
    // as a failure, and the test goes on.
    DemoEditor()
    {
        const QString source = QStringLiteral(TORVANE_SOURCE_DIR);
        installPlayer(program);
        demo = joinPath(root.path(), QStringLiteral("demo"));
        copyTree(joinPath(source, QStringLiteral("examples/demo")), demo);
        QDir(joinPath(demo, QStringLiteral("src"))).removeRecursively();
        QDir(joinPath(demo, QStringLiteral("res"))).removeRecursively();
        main = std::make_unique<MainWindow>(program.path(), &dialogs);
        EXPECT_TRUE(main->openProjectFile(joinPath(demo, QStringLiteral("project.prg"))));
    }

    // Holds the templates, images, player and web folders, and is passed to MainWindow by its
    // path.
    ProgramFolder program;
    // Holds the copy of the demo project and, in the play test, the player's screenshots.
    QTemporaryDir root;
    QString demo;
    // Collects the errors and informations the editor reports, and answers file dialogs from its
    // `files` queue.
    ScriptedDialogs dialogs;
    // Declared last, so the window is destroyed before the dialogs, the copied project and the
    // program folder it uses.
    std::unique_ptr<MainWindow> main;
};

// Shows the check window as it opens and double-clicks line `line` of its list
// with the mouse.
void doubleClickLine(CheckWindow &w, int line)
{
    // The window is shown first so that the list has its size and item rectangles before the mouse
    // is aimed at them.
    w.show();
    QTreeWidgetItem *item = w.list->topLevelItem(line);
    ASSERT_NE(item, nullptr) << "no line " << line;
    // Scrolling brings a line past the first screen into view. The ASSERT that follows stops the
    // clicks if its centre would still miss the viewport. It returns from this helper only, so the
    // caller then fails on the pane or level it expects.
    w.list->scrollToItem(item);
    const QRect place = w.list->visualItemRect(item);
    ASSERT_TRUE(w.list->viewport()->rect().contains(place.center()));
    // As the platform delivers a double-click: press and release, then the
    // second press as a double-click, and its release.
    QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, place.center());
    // The first click must only select the line; the window must still be open before the
    // double-click is sent.
    EXPECT_TRUE(w.isVisible()) << "a single click only chooses the line";
    EXPECT_EQ(w.list->currentItem(), item);
    QTest::mouseDClick(w.list->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseRelease(w.list->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_FALSE(w.isVisible()) << "the double-click closes the window";
}

// The project is broken in five separate ways. The hook reads every line of the check window
// before a double-click closes it, and the test then checks where the editor went.
TEST(ProjectMenu, CheckWindowListsEveryKindOfProblemAndGoesToItsPlace)
{
    DemoEditor e;
    torvane::Project &p = e.main->project();
    // Each kind of problem: a missing picture, pictures over the size limit, an
    // empty level, a level without a player, an event naming a group the level lacks.
    ASSERT_TRUE(QFile::remove(joinPath(e.demo, QStringLiteral("objects/demo_slime.png"))));
    // Random pixels in all 700×700 ARGB points leave PNG compression little to remove. That makes
    // this one picture large enough for the size-limit message.
    QImage noise(700, 700, QImage::Format_ARGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, QRandomGenerator::global()->generate());
    ASSERT_TRUE(noise.save(joinPath(e.demo, QStringLiteral("objects/demo_grass.png"))));
    // A third level is added with nothing placed; the test expects "Этап 3" among the places.
    p.levelCount = 3;
    // Setting movementType to 0 for every kind from 1 to limits::kinds on level 2 is what the test
    // expects to be reported as "нет игрока" there.
    for (int k = 1; k <= torvane::limits::kinds; ++k)
        p.level(2).activeState.movementType[k] = 0;
    torvane::EventRow row;
    row.kind = QStringLiteral("event");
    row.caption = QStringLiteral("всегда");
    row.condition = QStringLiteral("(obtime>=0)");
    row.actionCaptions[1] = QStringLiteral("уничтожить");
    // The condition and action 1 name group 9 in both the code and the reference, and the level
    // has no such group.
    row.actionCode[1] = QStringLiteral("{vis_obj[gr_obj[9][kr9]]=false;}");
    row.actionRefs[1][1] = QStringLiteral("9");
    p.level(1).events.append(row, QStringLiteral("события"));
    // The count after the append is the appended row's number, as both the place text "событие %1"
    // and rowButton(eventRow) expect.
    const int eventRow = p.level(1).events.count();

    QStringList texts;
    QStringList places;
    // Both indexes stay -1 if no matching line is found. Then topLevelItem returns null and
    // doubleClickLine fails with "no line -1".
    int eventLine = -1;
    int noPlayerLine = -1;
    // Column 2 holds the problem text and column 1 its place. The whole list is read before the
    // double-click, because that click closes the window.
    e.main->setCheckWindowHook([&](CheckWindow &w) {
        EXPECT_EQ(w.buildButton, nullptr) << "a check alone offers no build";
        for (int i = 0; i < w.list->topLevelItemCount(); ++i) {
            texts << w.list->topLevelItem(i)->text(2);
            places << w.list->topLevelItem(i)->text(1);
            if (texts.last().contains(QStringLiteral("группы 9")))
                eventLine = i;
            if (texts.last().contains(QStringLiteral("нет игрока")))
                noPlayerLine = i;
        }
        doubleClickLine(w, eventLine);
    });
    // The assertions below rely on the hook having run inside this call.
    e.main->checkProjectClick();
    // Each kind must appear exactly once; a duplicate message would fail like a missing one.
    for (const QString &kind : {QStringLiteral("нет рисунка demo_slime.png"), QStringLiteral("рисунки игры занимают"),
                                QStringLiteral("на этапе нет ни одного объекта"), QStringLiteral("нет игрока"),
                                QStringLiteral("называет объект группы 9")})
        EXPECT_EQ(texts.filter(kind).size(), 1) << kind.toStdString() << " in " << texts.join('\n').toStdString();
    EXPECT_TRUE(places.contains(QStringLiteral("Этап 3")));
    EXPECT_TRUE(places.contains(QStringLiteral("Этап 1, событие %1, действие 1").arg(eventRow)));

    // The double-click on the event showed its row in the events editor.
    EXPECT_EQ(e.main->visiblePane(), MainWindow::Pane::Events);
    EXPECT_EQ(p.currentLevel, 1);
    // Going to the event focuses that row's button in the events editor.
    EXPECT_EQ(e.main->eventsEditor()->focusWidget(), e.main->eventsEditor()->rowButton(eventRow));

    // The level without a player: the level editor on level 2.
    e.main->setCheckWindowHook([&](CheckWindow &w) { doubleClickLine(w, noPlayerLine); });
    e.main->checkProjectClick();
    EXPECT_EQ(e.main->visiblePane(), MainWindow::Pane::Level);
    EXPECT_EQ(p.currentLevel, 2);

    // Before a build the same window offers "Собрать" only without errors;
    // cancelling it builds nothing.
    bool offered = true;
    // Without a button or with a disabled one, `offered` becomes false. Rejecting the window
    // stands for cancelling the build.
    e.main->setCheckWindowHook([&](CheckWindow &w) {
        offered = w.buildButton && w.buildButton->isEnabled();
        w.reject();
    });
    e.main->buildGameClick();
    EXPECT_FALSE(offered) << "a missing picture is an error";
    EXPECT_FALSE(QFileInfo::exists(joinPath(e.demo, QStringLiteral("demo.jar"))));
}

// Skipped unless ecj, java and the phone player folder are all present.
TEST(ProjectMenu, PlayBuildsAndStartsThePlayerAtTheChosenLevel)
{
    if (!canBuild())
        GTEST_SKIP() << "ecj, java or the phone class library is missing";
    DemoEditor e;
    const MainWindow::Menu &m = e.main->menu();
    EXPECT_EQ(m.buildGame->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
    EXPECT_EQ(m.play->shortcut(), QKeySequence(QStringLiteral("F5")));
    EXPECT_TRUE(m.play->isEnabled());

    // The player starts on the command line the editor gives it; here it plays
    // headless from there (past the title and the banner, one tick) and shows
    // which level it plays on which screen.
    QList<QStringList> launched;
    QStringList played;
    // The launcher is replaced so that the player runs here, headless and for one tick, on the
    // command line the editor built plus the extra arguments. The screenshot is named by the
    // launch count (shot1.png, shot2.png). The bool it returns reports whether the player ended
    // normally with code 0.
    e.main->setLauncher([&](const QString &program, const QStringList &args) {
        launched << (QStringList{program} + args);
        const QString shot = joinPath(e.root.path(), QStringLiteral("shot%1.png").arg(launched.size()));
        QProcess player;
        player.start(program, args + QStringList{QStringLiteral("--headless"), QStringLiteral("start"),
                                                 QStringLiteral("run:1"), QStringLiteral("shot:") + shot});
        // The wait is up to 600000 ms, ten minutes. On timeout the process is killed and waited
        // for, so no player outlives the test.
        if (!player.waitForFinished(600000)) {
            ADD_FAILURE() << "the player did not end: " << launched.last().join(' ').toStdString();
            player.kill();
            player.waitForFinished();
            return false;
        }
        const QString out = QString::fromUtf8(player.readAllStandardOutput());
        EXPECT_EQ(player.exitCode(), 0) << out.toStdString() << player.readAllStandardError().toStdString();
        // The expected 128×160 matches the screen size set on the project below, before play is
        // triggered.
        EXPECT_EQ(QImage(shot).size(), QSize(128, 160)) << "the phone screen of the project";
        played << out.trimmed();
        return player.exitStatus() == QProcess::NormalExit && player.exitCode() == 0;
    });
    e.main->project().screenWidth = 128;
    e.main->project().screenHeight = 160;
    m.play->trigger();
    ASSERT_EQ(launched.size(), 1) << e.dialogs.errors.join('\n').toStdString();
    ASSERT_EQ(played.size(), 1);
    const QString jar = joinPath(e.demo, QStringLiteral("demo.jar"));
    EXPECT_TRUE(QFileInfo(jar).isFile());
    EXPECT_TRUE(launched[0].contains(jar));
    EXPECT_TRUE(launched[0].join(' ').contains(QStringLiteral("--screen 128x160")));
    // Playing from the start passes no --level.
    EXPECT_FALSE(launched[0].contains(QStringLiteral("--level")));
    // The second play, on level 2, shows etap=1. So etap counts from 0 while level counts from 1.
    EXPECT_TRUE(played[0].startsWith(QStringLiteral("tick=1 etap=0 level=1 "))) << played[0].toStdString();
    EXPECT_TRUE(played[0].contains(QStringLiteral(" screen=play "))) << played[0].toStdString();

    // Choosing level 2 in the scenario pane is what makes "Запустить с этого уровня" pass "--level
    // 2".
    e.main->scriptEditor()->levelButtonClick(2);
    m.playLevel->trigger();
    ASSERT_EQ(launched.size(), 2) << e.dialogs.errors.join('\n').toStdString();
    ASSERT_EQ(played.size(), 2);
    EXPECT_TRUE(launched[1].join(' ').contains(QStringLiteral("--level 2")));
    EXPECT_TRUE(played[1].startsWith(QStringLiteral("tick=1 etap=1 level=2 "))) << played[1].toStdString();
    EXPECT_TRUE(played[1].contains(QStringLiteral(" screen=play "))) << played[1].toStdString();
    EXPECT_TRUE(e.dialogs.errors.isEmpty()) << e.dialogs.errors.join('\n').toStdString();

    // Ctrl+B tells where the JAR and JAD are.
    m.buildGame->trigger();
    // The two plays above reported no information, so the build's message is the only one.
    ASSERT_EQ(e.dialogs.informations.size(), 1);
    EXPECT_TRUE(e.dialogs.informations[0].contains(QDir::toNativeSeparators(jar)));
    EXPECT_TRUE(e.dialogs.errors.isEmpty()) << e.dialogs.errors.join('\n').toStdString();
    const QString jad = joinPath(e.demo, QStringLiteral("demo.jad"));
    // Without the debug option the JAD carries no debug attribute.
    EXPECT_FALSE(readAll(jad).contains("Torvane-Debug"));

    // "Отладочная сборка", checked, makes the builds and the plays debug games.
    ASSERT_NE(m.debugBuild, nullptr);
    EXPECT_EQ(m.debugBuild->text(), QStringLiteral("Отладочная сборка"));
    EXPECT_TRUE(m.debugBuild->isCheckable());
    EXPECT_FALSE(m.debugBuild->isChecked());
    // Triggering a checkable action toggles it on, and the next build writes the attribute with a
    // CRLF line end.
    m.debugBuild->trigger();
    m.buildGame->trigger();
    EXPECT_TRUE(readAll(jad).contains("Torvane-Debug: true\r\n"));
    EXPECT_TRUE(e.dialogs.errors.isEmpty()) << e.dialogs.errors.join('\n').toStdString();
}

TEST(ProjectMenu, TheWebGameIsBuiltBesideThePhoneGameAndOpensInTheBrowser)
{
    if (!canBuild())
        GTEST_SKIP() << "ecj, java or the phone class library is missing";
    DemoEditor e;
    const MainWindow::Menu &m = e.main->menu();
    EXPECT_EQ(m.buildWeb->text(), QStringLiteral("Собрать для браузера"));
    EXPECT_EQ(m.playWeb->text(), QStringLiteral("Запустить в браузере"));
    QList<QUrl> opened;
    // The URL opener is replaced, so nothing reaches a real browser; it only records the URL and
    // reports success.
    e.main->setUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    m.buildWeb->trigger();
    ASSERT_EQ(e.dialogs.informations.size(), 1) << e.dialogs.errors.join('\n').toStdString();
    const QString folder = joinPath(e.demo, QStringLiteral("demo-web"));
    const QString zip = joinPath(e.demo, QStringLiteral("demo-web.zip"));
    EXPECT_TRUE(e.dialogs.informations[0].contains(QDir::toNativeSeparators(folder)));
    EXPECT_TRUE(e.dialogs.informations[0].contains(QDir::toNativeSeparators(zip)));
    EXPECT_TRUE(QFileInfo(joinPath(folder, QStringLiteral("index.html"))).isFile());
    EXPECT_TRUE(QFileInfo(zip).isFile());
    // Building writes both a folder and a zip, and only playing opens the folder's index.html.
    EXPECT_TRUE(opened.isEmpty()) << "building opens nothing";

    m.playWeb->trigger();
    ASSERT_EQ(opened.size(), 1) << e.dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(joinPath(folder, QStringLiteral("index.html"))));
    EXPECT_TRUE(e.dialogs.errors.isEmpty()) << e.dialogs.errors.join('\n').toStdString();
}

TEST(ProjectMenu, GameSettingsAreKeptWithTheProjectAndRefusedWhenAManifestCannotHoldThem)
{
    DemoEditor e;
    torvane::Project &p = e.main->project();
    {
        GameSettingsDialog w(p, e.dialogs);
        // With no name set, the field shows the project's own name, here "demo", as its
        // placeholder.
        EXPECT_EQ(w.gameName->placeholderText(), QStringLiteral("demo"));
        // The comma makes the name unusable in a manifest. The error must mention it, the name
        // must not reach the project, and the result stays 0, QDialog::Rejected.
        w.gameName->setText(QStringLiteral("Слизни, часть 2"));
        w.confirmClicked();
        ASSERT_EQ(e.dialogs.errors.size(), 1);
        EXPECT_TRUE(e.dialogs.errors[0].contains(QStringLiteral("запятую")));
        EXPECT_TRUE(p.game.name.isEmpty()) << "a refused name is not kept";
        EXPECT_EQ(w.result(), 0) << "the window stays open";

        w.gameName->setText(QStringLiteral("Слизни"));
        w.gameVendor->setText(QStringLiteral("Студия"));
        w.gameVersion->setText(QStringLiteral("2.1"));
        // A file that is no PNG is refused naming it; the icon stays.
        const QString notPng = joinPath(e.demo, QStringLiteral("project.png"));
        ASSERT_TRUE(QFile::copy(joinPath(e.demo, QStringLiteral("project.prg")), notPng));
        // Each queued file answers the next file dialog, once for each iconButtonClick.
        e.dialogs.files << notPng;
        w.iconButtonClick();
        // The name error stays in the list, so the icon error is the second one.
        ASSERT_EQ(e.dialogs.errors.size(), 2);
        EXPECT_TRUE(e.dialogs.errors[1].contains(QDir::toNativeSeparators(notPng))) << e.dialogs.errors[1].toStdString();
        EXPECT_TRUE(w.gameIcon->text().isEmpty());
        e.dialogs.files << joinPath(e.demo, QStringLiteral("objects/demo_heart.png"));
        w.iconButtonClick();
        // Only the file name of the chosen picture is shown and kept.
        EXPECT_EQ(w.gameIcon->text(), QStringLiteral("demo_heart.png"));
        w.confirmClicked();
    }
    // Fields in order: name, vendor, version and icon file name.
    EXPECT_EQ(p.game, (torvane::GameSettings{QStringLiteral("Слизни"), QStringLiteral("Студия"), QStringLiteral("2.1"),
                                            QStringLiteral("demo_heart.png")}));
}

} // namespace
