/*
 * Runs the main window's menu commands and checks their effects on disk, in the window title and
 * status bar, in the menu enabled states, and in what ScriptedDialogs recorded. Each test queues
 * file paths on dialogs.files and question answers on dialogs.answers before the command that
 * consumes them, then inspects fileCalls, questions and errors. A new MainFixture builds its own
 * program folder, temporary root and window, so no state carries over between tests, and a second
 * fixture in one test is independent of the first.
 */
#include "tests/app/scripteddialogs.h"
#include "app/codegen/convertwindow.h"
#include "app/events/eventseditorpane.h"
#include "app/level/leveleditorpane.h"
#include "core/model/filenames.h"
#include "core/model/projectfile.h"
#include "app/shell/mainwindow.h"
#include "core/shell/scenario.h"
#include "app/shell/scenariopane.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <memory>

using Answer = StandardDialogs::Answer;
using Pane = MainWindow::Pane;

namespace {

// Caption of the script pane; titles are built as "<project>[*] — уровень N — " followed by the
// caption of the visible pane.
const QString kScriptCaption = QStringLiteral("Torvane - Редактор сценария");

// The constructor body runs only after all four members exist, so the window receives a finished
// program folder and the address of dialogs; main is declared last, so it is destroyed first,
// while dialogs is still alive.
struct MainFixture {
    MainFixture()
    {
        program.installImages();
        // Copies one sample object file for each of the four kind extensions into the program's
        // objects folder, so that import tests can pick map.obf or hero.oba from there.
        for (const char *name : {"map.obf", "hero.oba", "life.obl", "hello.obt"})
            QFile::copy(QStringLiteral(TORVANE_TEST_DATA "/objects/") + QLatin1String(name),
                        QDir(program.objects()).filePath(QLatin1String(name)));
        main = std::make_unique<MainWindow>(program.path(), &dialogs);
    }

    // A project file path in a folder of its own under the temporary folder.
    QString projectFile(const QString &folder) const
    {
        // For example, "game" gives "<root>/game/project.prg"; the folder is not created here, and
        // New writes into it.
        return QDir(root.path()).filePath(folder + QStringLiteral("/project.prg"));
    }

    // "Новый" confirmed with the project file of `folder`.
    void create(const QString &folder)
    {
        // The path must be queued before newClick because the save dialog takes the next entry; no
        // answer is queued, so use this only while the project has no unsaved changes, or queue
        // one first.
        dialogs.files << projectFile(folder);
        main->newClick();
    }

    ProgramFolder program;
    QTemporaryDir root;
    ScriptedDialogs dialogs;
    // Declared last so that it is destroyed before the dialogs object it holds a pointer to.
    std::unique_ptr<MainWindow> main;
};

// Enabled state of every menu command, in menu order.
std::vector<bool> enabledStates(const MainWindow &w)
{
    // The order must match kClosedMenus and kOpenMenus. "objects" counts as enabled only when both
    // the menu and its menu action are; the editors and run menus count by their menu action
    // alone.
    const MainWindow::Menu &m = w.menu();
    return {m.open->isEnabled(),         m.create->isEnabled(),        m.save->isEnabled(),
            m.saveAs->isEnabled(),       m.gameSettings->isEnabled(),  m.exit->isEnabled(),
            m.objects->isEnabled() && m.objects->menuAction()->isEnabled(),
            m.editors->menuAction()->isEnabled(), m.run->menuAction()->isEnabled(),
            m.about->isEnabled()};
}

// With no project open, only Open, New, Exit and About are enabled.
const std::vector<bool> kClosedMenus{true, true, false, false, false, true, false, false, false, true};
const std::vector<bool> kOpenMenus{true, true, true, true, true, true, true, true, true, true};

QStringList actionTexts(QMenu *menu)
{
    QStringList texts;
    // Separators become "-", so an expected list can show where the menu is split.
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

} // namespace

TEST(MainForm, StartsWithNoPaneAndOnlyTheProjectCommands)
{
    MainFixture f;
    EXPECT_EQ(f.main->windowTitle(), kScriptCaption);
    EXPECT_EQ(f.main->visiblePane(), Pane::None);
    EXPECT_EQ(enabledStates(*f.main), kClosedMenus);
    // A fresh window reports projectDir "c:" and level 1; the cancel test checks "c:" again to
    // show that nothing was opened.
    EXPECT_EQ(f.main->project().projectDir, QStringLiteral("c:"));
    EXPECT_EQ(f.main->project().currentLevel, 1);

    const MainWindow::Menu &m = f.main->menu();
    EXPECT_EQ(actionTexts(m.file), (QStringList{"Открыть", "Новый", "Последние проекты", "-", "Сохранить", "Сохранить как ...", "-",
                                                "Настройки игры", "-", "Выход"}));
    EXPECT_EQ(actionTexts(m.objects), (QStringList{"Создать", "Загрузить"}));
    EXPECT_EQ(actionTexts(m.editors), (QStringList{"Редактор сценария", "Редактор уровня", "Редактор событий", "Интерфейс"}));
    EXPECT_EQ(actionTexts(m.run), (QStringList{"Конвертировать"}));
    EXPECT_EQ(actionTexts(m.help), (QStringList{"Об авторах"}));
    EXPECT_EQ(m.create->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(m.saveAs->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    EXPECT_EQ(m.exit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));

    EXPECT_TRUE(QDir(f.program.path()).entryList({QStringLiteral("*.java")}, QDir::Files).isEmpty())
        << "creating the windows converts nothing";
    // Uses an empty name filter with only the Files filter, so any file at the top of the program
    // folder, of any name, fails the test.
    EXPECT_TRUE(QDir(f.program.path(), {}, QDir::NoSort, QDir::Files).entryList().isEmpty());
}

TEST(MainForm, NewWritesTheProjectAndEnablesTheMenus)
{
    MainFixture f;
    f.create(QStringLiteral("game"));
    const QString dir = QFileInfo(f.projectFile(QStringLiteral("game"))).absolutePath();

    // New must ask exactly once, with a save dialog that starts in the program's "проект" folder,
    // filters .prg and adds that suffix.
    ASSERT_EQ(f.dialogs.fileCalls.size(), 1);
    const auto &call = f.dialogs.fileCalls[0];
    EXPECT_EQ(call.kind, QStringLiteral("save"));
    EXPECT_EQ(call.folder, torvane::joinPath(f.program.path(), QStringLiteral("проект")));
    EXPECT_EQ(call.filter, QStringLiteral("файл проекта (*.prg)"));
    EXPECT_EQ(call.suffix, QStringLiteral("prg"));

    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(f.main->project().projectDir, dir);
    // New writes CRLF lines: the "proekt" header, then "numb_level" and a level count of 1.
    EXPECT_TRUE(readAll(QDir(dir).filePath(QStringLiteral("project.prg"))).startsWith("proekt\r\nnumb_level\r\n1\r\n"));
    for (const char *sub : {"objects", "res", "src"})
        EXPECT_TRUE(QFileInfo(QDir(dir).filePath(QLatin1String(sub))).isDir()) << sub;
    EXPECT_EQ(enabledStates(*f.main), kOpenMenus);
    EXPECT_EQ(f.main->visiblePane(), Pane::Script);
    // There is no "*" after the name because a freshly created project has no unsaved changes.
    EXPECT_EQ(f.main->windowTitle(), QStringLiteral("game — уровень 1 — ") + kScriptCaption);
    EXPECT_FALSE(f.main->isModified());
}

TEST(MainForm, CancelledNewOrOpenChangesNothing)
{
    MainFixture f;
    // Before any project: the menus stay off and no pane appears.
    f.dialogs.files << QString() << QString();
    f.main->newClick();
    f.main->openClick();
    EXPECT_EQ(enabledStates(*f.main), kClosedMenus);
    EXPECT_EQ(f.main->visiblePane(), Pane::None);
    EXPECT_EQ(f.main->project().projectDir, QStringLiteral("c:"));

    // With a project open: it stays, unsaved changes included.
    f.create(QStringLiteral("game"));
    const QString dir = f.main->project().projectDir;
    f.main->scriptEditor()->addLevelClicked();
    f.main->scriptEditor()->levelButtonClick(2);
    // Two No answers, one for each command: the project has unsaved changes, so both ask about
    // saving before their file dialog, which is then cancelled.
    f.dialogs.answers << Answer::No << Answer::No;
    f.dialogs.files << QString() << QString();
    f.main->newClick();
    f.main->openClick();
    EXPECT_EQ(f.main->project().projectDir, dir);
    // addLevelClicked gave a second level and levelButtonClick(2) selected it; both must survive
    // the cancelled commands.
    EXPECT_EQ(f.main->project().levelCount, 2);
    EXPECT_EQ(f.main->project().currentLevel, 2);
    EXPECT_TRUE(f.main->isModified());
    EXPECT_EQ(enabledStates(*f.main), kOpenMenus);
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
}

TEST(MainForm, OpenReadsTheProjectAndSelectsLevelOne)
{
    MainFixture f;
    f.create(QStringLiteral("game"));
    ScenarioPane *script = f.main->scriptEditor();
    script->addLevelClicked();
    script->addLevelClicked();
    // Level 3 is selected before saving, yet after Open both the selected and the current level
    // must be back at 1.
    script->levelButtonClick(3);
    ASSERT_TRUE(f.main->saveClick());
    // Switching to the level pane first lets the check below show that Open brings the script pane
    // back.
    f.main->levelEditorClick();

    f.dialogs.files << f.projectFile(QStringLiteral("game"));
    f.main->openClick();
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    const auto &call = f.dialogs.fileCalls.last();
    EXPECT_EQ(call.kind, QStringLiteral("open"));
    // The open dialog starts in the folder of the last project and, unlike New, passes no filter.
    EXPECT_EQ(call.folder, QFileInfo(f.projectFile(QStringLiteral("game"))).absolutePath())
        << "the folder of the project made before";
    EXPECT_EQ(call.filter, QString());

    EXPECT_EQ(f.main->project().levelCount, 3);
    EXPECT_EQ(f.main->project().selectedLevel, 1);
    EXPECT_EQ(f.main->project().currentLevel, 1);
    EXPECT_EQ(f.main->visiblePane(), Pane::Script);
    EXPECT_EQ(f.main->windowTitle(), QStringLiteral("game — уровень 1 — ") + kScriptCaption);
    EXPECT_TRUE(script->levelButton(3)->isVisibleTo(script));
    EXPECT_EQ(script->levelButton(4)->height(), 33);

    // The same through the command line, given the folder.
    MainFixture g;
    // openProjectFile is given the folder, not the .prg file, and still reads the three saved
    // levels.
    EXPECT_TRUE(g.main->openProjectFile(QFileInfo(f.projectFile(QStringLiteral("game"))).absolutePath()));
    EXPECT_EQ(g.main->project().levelCount, 3);
    EXPECT_EQ(enabledStates(*g.main), kOpenMenus);
}

TEST(MainForm, FailedOpenIsReportedAndKeepsTheOpenProject)
{
    MainFixture f;
    // The header is the one Save writes in the tests below, so only the count line, "zwei", sets
    // this file apart from a readable one.
    const QString bad = f.program.write(QStringLiteral("bad/project.prg"), crlf({"fdgdf", "numb_level", "zwei"}));
    f.dialogs.files << bad;
    f.main->openClick();
    // Exactly one error, and it names the file that failed.
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("project.prg"))) << f.dialogs.errors[0].toStdString();
    EXPECT_EQ(enabledStates(*f.main), kClosedMenus) << "a failed Open opens nothing";

    f.create(QStringLiteral("game"));
    const QString dir = f.main->project().projectDir;
    f.main->scriptEditor()->addLevelClicked();
    // One No is enough: the unsaved-changes question comes first, then the failing read.
    f.dialogs.answers << Answer::No;
    f.dialogs.files << bad;
    f.main->openClick();
    EXPECT_EQ(f.dialogs.errors.size(), 2);
    EXPECT_EQ(f.main->project().projectDir, dir);
    EXPECT_EQ(f.main->project().levelCount, 2);
    EXPECT_TRUE(f.main->isModified()) << "the changes are still unsaved";
}

TEST(MainForm, UnsavedChangesAreOfferedForSaving)
{
    enum class Command { Exit, New, Open };
    const struct {
        Command command;
        Answer answer;
        bool saved, goesOn;
    } cases[] = {
        {Command::Exit, Answer::Yes, true, true},    {Command::Exit, Answer::No, false, true},
        {Command::Exit, Answer::Cancel, false, false}, {Command::New, Answer::Yes, true, true},
        {Command::New, Answer::No, false, true},     {Command::New, Answer::Cancel, false, false},
        {Command::Open, Answer::Yes, true, true},    {Command::Open, Answer::No, false, true},
        {Command::Open, Answer::Cancel, false, false},
    };
    for (const auto &c : cases) {
        // Exit, New and Open are 0, 1 and 2, so the trace value is the command times ten plus the
        // answer's integer value.
        SCOPED_TRACE(static_cast<int>(c.command) * 10 + static_cast<int>(c.answer));
        MainFixture f;
        f.create(QStringLiteral("game"));
        f.main->show();
        const QString file = f.projectFile(QStringLiteral("game"));
        f.main->scriptEditor()->addLevelClicked(); // two levels, not saved yet
        ASSERT_TRUE(f.main->isModified());

        f.dialogs.answers << c.answer;
        // The number of file dialogs before the command, to check whether the command reached its
        // own dialog.
        const int fileCalls = static_cast<int>(f.dialogs.fileCalls.size());
        bool closed = false;
        switch (c.command) {
        case Command::Exit:
            closed = f.main->close();
            EXPECT_EQ(closed, c.goesOn);
            break;
        case Command::New:
            // After Cancel the file dialog never opens, so an empty path is queued only to keep
            // the queue consistent; it stays unused.
            f.dialogs.files << (c.goesOn ? f.projectFile(QStringLiteral("other")) : QString());
            f.main->newClick();
            break;
        case Command::Open:
            f.dialogs.files << (c.goesOn ? file : QString());
            f.main->openClick();
            break;
        }
        // Every answer, Cancel included, comes after exactly this one question.
        EXPECT_EQ(f.dialogs.questions, QStringList{QStringLiteral("Сохранить изменения в проекте?")});
        EXPECT_TRUE(f.dialogs.answers.isEmpty());
        if (c.command != Command::Exit) {
            EXPECT_EQ(f.dialogs.fileCalls.size(), fileCalls + (c.goesOn ? 1 : 0)) << "the file dialog follows the answer";
            // A command that goes on leaves a new or reread project with no changes; Cancel keeps
            // the unsaved second level.
            EXPECT_EQ(f.main->isModified(), !c.goesOn);
        }
        // Only Yes writes the two-level file with Save's header; after No or Cancel the file still
        // holds what New wrote.
        EXPECT_EQ(readAll(file).startsWith("fdgdf\r\nnumb_level\r\n2\r\n"), c.saved);
        if (c.command == Command::Open && c.goesOn) {
            // After No, Open rereads the file New wrote, so the discarded second level is gone.
            EXPECT_EQ(f.main->project().levelCount, c.saved ? 2 : 1) << "Open reads what the file holds";
        }
        EXPECT_TRUE(f.dialogs.errors.isEmpty());
    }
}

TEST(MainForm, AFailedSaveStopsTheCommandThatAskedForIt)
{
    MainFixture f;
    f.create(QStringLiteral("game"));
    f.main->show();
    f.main->scriptEditor()->addLevelClicked();
    // The project file cannot be written where a folder of its name stands.
    const QString file = f.projectFile(QStringLiteral("game"));
    // Putting a folder in place of the project file makes every later save to this path fail.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));

    f.dialogs.answers << Answer::Yes;
    // Yes leads to a save that fails, so close() refuses, the error names project.prg, and the
    // changes stay unsaved.
    EXPECT_FALSE(f.main->close());
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("project.prg"))) << f.dialogs.errors[0].toStdString();
    EXPECT_TRUE(f.main->isModified());

    // New with Yes fails the same way and stops before its file dialog; no path was queued, and
    // the level count stays at 2.
    f.dialogs.answers << Answer::Yes;
    f.main->newClick();
    EXPECT_EQ(f.dialogs.errors.size(), 2);
    EXPECT_EQ(f.main->project().levelCount, 2) << "no file dialog, no new project";
    EXPECT_TRUE(f.dialogs.files.isEmpty());
}

TEST(MainForm, NoQuestionWithoutChanges)
{
    MainFixture f;
    f.main->show();
    // With nothing open, close() succeeds without a question; show() is called again because
    // close() hid the window.
    EXPECT_TRUE(f.main->close()) << "nothing open";
    f.main->show();
    f.create(QStringLiteral("game"));
    f.main->scriptEditor()->levelButtonClick(1); // selecting is no change
    // Switching panes writes a thumbnail for the script pane, yet this does not count as a change
    // that needs a question.
    f.main->levelEditorClick();
    f.main->scriptEditorClick();
    // Reopening the same project also asks nothing, since nothing changed.
    f.dialogs.files << f.projectFile(QStringLiteral("game"));
    f.main->openClick();
    EXPECT_TRUE(f.main->close());
    EXPECT_TRUE(f.dialogs.questions.isEmpty());

    // Saved changes are no longer asked about.
    MainFixture g;
    g.create(QStringLiteral("game"));
    g.main->show();
    g.main->scriptEditor()->addLevelClicked();
    // A successful save clears the modified flag, so the close that follows asks nothing.
    EXPECT_TRUE(g.main->saveClick());
    EXPECT_TRUE(g.main->close());
    EXPECT_TRUE(g.dialogs.questions.isEmpty());
}

TEST(MainForm, SaveAsWritesTheChosenFileAndCancelRewritesOnlyThisProjectsFile)
{
    MainFixture f;
    f.create(QStringLiteral("game"));
    const QString file = f.projectFile(QStringLiteral("game"));
    f.main->scriptEditor()->addLevelClicked();

    const QString copy = QDir(f.root.path()).filePath(QStringLiteral("copy.prg"));
    f.dialogs.files << copy;
    f.main->saveAsClick();
    // The copy gets Save's header with two levels, while the project file keeps New's content with
    // one level.
    EXPECT_TRUE(readAll(copy).startsWith("fdgdf\r\nnumb_level\r\n2\r\n"));
    EXPECT_TRUE(readAll(file).startsWith("proekt\r\nnumb_level\r\n1\r\n")) << "Save as leaves the project file";
    EXPECT_FALSE(f.main->isModified());
    EXPECT_EQ(f.main->project().projectDir, QFileInfo(file).absolutePath());
    // After Save as, the project dir stays where it was and the saveAs flag is set.
    EXPECT_TRUE(f.main->project().saveAs);
    const auto &call = f.dialogs.fileCalls.last();
    EXPECT_EQ(call.folder, QFileInfo(file).absolutePath()) << "the folder of the open project";
    EXPECT_EQ(call.suffix, QStringLiteral("prg"));

    // Cancelled: the file of the last save is written again.
    f.main->scriptEditor()->addLevelClicked();
    // A cancelled Save as writes the file of the last save again, now with three levels, and
    // clears the modified flag.
    f.dialogs.files << QString();
    f.main->saveAsClick();
    EXPECT_TRUE(readAll(copy).startsWith("fdgdf\r\nnumb_level\r\n3\r\n"));
    EXPECT_FALSE(f.main->isModified());

    // After Open that file belongs to another project: a cancel writes nothing.
    const QByteArray before = readAll(copy);
    // Opening the original file means the copy belongs to another project, so the next cancelled
    // Save as must write neither file and leave the changes unsaved.
    f.dialogs.files << file;
    f.main->openClick();
    f.main->scriptEditor()->addLevelClicked();
    f.dialogs.files << QString();
    f.main->saveAsClick();
    EXPECT_EQ(readAll(copy), before);
    EXPECT_TRUE(readAll(file).startsWith("proekt\r\n"));
    EXPECT_TRUE(f.main->isModified());
}

TEST(MainForm, EditorSwitchesSetTheCaptionAndWriteTheThumbnail)
{
    MainFixture f;
    f.create(QStringLiteral("game"));
    ScenarioPane *script = f.main->scriptEditor();
    script->addLevelClicked();
    script->levelButtonClick(2);

    f.main->levelEditorClick();
    // The "*" comes from the added level, and level 2 is shown because it was selected before the
    // switch.
    EXPECT_EQ(f.main->windowTitle(), QStringLiteral("game* — уровень 2 — Torvane - Редактор уровня"));
    EXPECT_EQ(f.main->visiblePane(), Pane::Level);
    // The level pane fills the central widget.
    EXPECT_EQ(f.main->levelEditor()->geometry(), f.main->centralWidget()->rect());

    f.main->eventsEditorClick();
    EXPECT_EQ(f.main->windowTitle(), QStringLiteral("game* — уровень 2 — Torvane - Редактор событий"));
    EXPECT_EQ(f.main->visiblePane(), Pane::Events);

    // Thumbnails belong to the project: they go into its own folder.
    const QString thumb = torvane::scenario::thumbnailFile(f.main->project().projectDir, 2);
    // Neither the level pane nor the events pane writes the thumbnail.
    EXPECT_FALSE(QFile::exists(thumb));
    f.main->scriptEditorClick();
    EXPECT_EQ(f.main->windowTitle(), QStringLiteral("game* — уровень 2 — ") + kScriptCaption);
    EXPECT_EQ(f.main->visiblePane(), Pane::Script);
    // Returning to the script pane writes the thumbnail of the current level into the project's
    // folder.
    EXPECT_TRUE(QFile::exists(thumb)) << "written even though the level editor drew nothing new";
    EXPECT_FALSE(script->thumbnailPicture(2).isNull());
    // The thumbnail has the same size as the level editor's picture.
    EXPECT_EQ(script->thumbnailPicture(2).size(), f.main->levelEditor()->levelPicture().size());
    // Level 1 was never current in the level editor, so it has no thumbnail in memory or on disk.
    EXPECT_TRUE(script->thumbnailPicture(1).isNull());
    EXPECT_FALSE(QFile::exists(torvane::scenario::thumbnailFile(f.main->project().projectDir, 1)));
    // Nothing named etap* may land in the program's own objects folder.
    EXPECT_TRUE(QDir(f.program.objects()).entryList({QStringLiteral("etap*")}).isEmpty());
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
}

TEST(MainForm, ErrorOfACommandIsShownAndTheEditorGoesOn)
{
    MainFixture f;
    f.create(QStringLiteral("game"));
    // The thumbnail cannot be written where a folder of its name stands.
    QDir(f.main->project().projectDir).mkpath(QStringLiteral("objects/etap1.bmp"));
    // The script pane tries to write etap1.bmp for level 1 even though the level editor was never
    // shown; the error is reported and the pane still switches.
    f.main->scriptEditorClick();
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("etap1.bmp"))) << f.dialogs.errors[0].toStdString();
    EXPECT_EQ(f.main->visiblePane(), Pane::Script);

    // Going to the level pane writes no thumbnail, so the error count stays at 1.
    f.main->levelEditorClick();
    EXPECT_EQ(f.main->visiblePane(), Pane::Level);
    EXPECT_EQ(f.dialogs.errors.size(), 1);
}

TEST(MainForm, ImportAddsToTheCurrentLevel)
{
    MainFixture f;
    f.create(QStringLiteral("game"));
    f.main->scriptEditor()->addLevelClicked();
    f.main->scriptEditor()->levelButtonClick(2);
    ASSERT_TRUE(f.main->saveClick());

    // The palette shows the picture of the imported kind.
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::blue);
    ASSERT_TRUE(icon.save(QDir(f.program.objects()).filePath(QStringLiteral("map.bmp"))));
    // map.obf is a background kind (.obf), picked from the program's objects folder.
    f.dialogs.files << QDir(f.program.objects()).filePath(QStringLiteral("map.obf"));
    f.main->importObjectClick();
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    const auto &call = f.dialogs.fileCalls.last();
    EXPECT_EQ(call.kind, QStringLiteral("open"));
    EXPECT_EQ(call.folder, torvane::joinPath(f.program.path(), QStringLiteral("objects")));
    EXPECT_EQ(call.filter, QStringLiteral("все объекты (*.obf *.oba *.obl *.obt);;"
                                          "файл фонового объекта (*.obf);;файл активного объекта (*.oba);;"
                                          "файл  объекта полосы (*.obl);;файл  текстового объекта (*.obt)"));
    const torvane::Project &p = f.main->project();
    // The import adds the kind to the current level, 2, and leaves level 1 untouched.
    EXPECT_EQ(p.level(2).backgroundKinds.count(), 1);
    EXPECT_EQ(p.level(1).backgroundKinds.count(), 0);
    // importFile keeps only the file name, not the folder it came from.
    EXPECT_EQ(p.importFile, QStringLiteral("map.obf"));
    EXPECT_TRUE(f.main->isModified());
    // The imported file is copied into the project's own objects folder.
    EXPECT_TRUE(QFile::exists(QDir(p.projectDir).filePath(QStringLiteral("objects/map.obf"))));

    // A file that is not there: reported, nothing changes.
    ASSERT_TRUE(f.main->saveClick());
    f.dialogs.files << QDir(f.program.objects()).filePath(QStringLiteral("gone.oba"));
    f.main->importObjectClick();
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("gone.oba"))) << f.dialogs.errors[0].toStdString();
    EXPECT_EQ(p.level(2).activeKinds.count(), 0);
    // The failed import adds nothing to the palette, which still holds the single imported kind.
    EXPECT_EQ(p.level(2).paletteCount, 1);
    EXPECT_EQ(p.importFile, QStringLiteral("map.obf"));
    EXPECT_FALSE(f.main->isModified());

    // Cancelled: nothing at all.
    f.dialogs.files << QString();
    // A cancelled import adds no error and no palette entry.
    f.main->importObjectClick();
    EXPECT_EQ(p.level(2).paletteCount, 1);
    EXPECT_EQ(f.dialogs.errors.size(), 1);
}

TEST(MainForm, ConvertShowsTheOutcome)
{
    MainFixture f;
    // Puts the three template files into the program's draft folder, taken from the assets two
    // levels above the test data.
    for (const char *name : {"Etap0.java", "qnmk.java", "MyGameCanvas.java"})
        QFile::copy(QStringLiteral(TORVANE_TEST_DATA "/../../assets/draft/") + QLatin1String(name),
                    torvane::joinPath(f.program.path(), QStringLiteral("draft"), QLatin1String(name)));
    f.create(QStringLiteral("game"));
    const QString src = QDir(f.main->project().projectDir).filePath(QStringLiteral("src"));

    bool succeeded = false;
    QString label;
    // The callback reads the ConvertWindow's outcome and accepts it, so convertClick can return.
    whenModal([&](QWidget *w) {
        auto *window = qobject_cast<ConvertWindow *>(w);
        // ASSERT_NE inside the lambda ends only the lambda, not the test.
        ASSERT_NE(window, nullptr);
        succeeded = window->succeeded();
        label = window->outcomeLabel->text();
        window->accept();
    });
    f.main->convertClick();
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(label, QStringLiteral("Конвертирование успешно завершено"));
    // A successful conversion writes Etap0data.java into the project's src folder.
    EXPECT_TRUE(QFile::exists(QDir(src).filePath(QStringLiteral("Etap0data.java"))));

    // Without a template the conversion fails, and says so.
    QFile::remove(torvane::joinPath(f.program.path(), QStringLiteral("draft"), QStringLiteral("Etap0.java")));
    QString reason;
    whenModal([&](QWidget *w) {
        auto *window = qobject_cast<ConvertWindow *>(w);
        ASSERT_NE(window, nullptr);
        succeeded = window->succeeded();
        label = window->outcomeLabel->text();
        reason = window->reason->text();
        window->accept();
    });
    f.main->convertClick();
    EXPECT_FALSE(succeeded);
    EXPECT_NE(label, QStringLiteral("Конвертирование успешно завершено"));
    // The reason text names the missing template.
    EXPECT_TRUE(reason.contains(QStringLiteral("Etap0.java"))) << reason.toStdString();
}

// The title and the status bar tell which project and level are shown, whether
// changes wait to be saved, what was saved, and what lies under the pointer.
TEST(MainForm, TitleAndStatusFollowNewOpenSaveAndLevelChanges)
{
    MainFixture f;
    // Before New, the saved-status label says no project is open.
    EXPECT_EQ(f.main->savedStatus()->text(), QStringLiteral("Проект не открыт"));
    f.create(QStringLiteral("game"));
    EXPECT_EQ(f.main->windowTitle(), QStringLiteral("game — уровень 1 — ") + kScriptCaption);
    EXPECT_EQ(f.main->savedStatus()->text(), QStringLiteral("Открыт: game"));

    f.main->scriptEditor()->addLevelClicked();
    EXPECT_EQ(f.main->windowTitle(), QStringLiteral("game* — уровень 1 — ") + kScriptCaption);
    f.main->scriptEditor()->levelButtonClick(2);
    EXPECT_EQ(f.main->windowTitle(), QStringLiteral("game* — уровень 2 — ") + kScriptCaption);

    ASSERT_TRUE(f.main->saveClick());
    EXPECT_EQ(f.main->windowTitle(), QStringLiteral("game — уровень 2 — ") + kScriptCaption);
    // Only the prefix is checked: "Сохранено: ", the absolute project file path, then " в " and
    // whatever follows it.
    EXPECT_TRUE(f.main->savedStatus()->text().startsWith(
        QStringLiteral("Сохранено: ") + QFileInfo(f.projectFile(QStringLiteral("game"))).absoluteFilePath() + " в "))
        << f.main->savedStatus()->text().toStdString();

    // The pointer over the level: its position and what lies under it.
    f.dialogs.files << QDir(f.program.objects()).filePath(QStringLiteral("hero.oba"));
    // Importing hero.oba adds active kind 1 and marks the project modified, hence the "*" in the
    // title check below.
    f.main->importObjectClick();
    f.main->levelEditorClick();
    EXPECT_EQ(f.main->windowTitle(), QStringLiteral("game* — уровень 2 — Torvane - Редактор уровня"));
    // current() returns a mutable level, so the hero is placed here directly rather than through
    // the editor's mouse commands.
    torvane::Level &level = f.main->project().current();
    torvane::PlacedActive hero;
    hero.kind = 1;
    // At 100,200 with size 16x16 the hero covers x 100 to 115 and y 200 to 215, so 108,208 lies on
    // it and 500,600 does not.
    hero.x = 100;
    hero.y = 200;
    hero.width = 16;
    hero.height = 16;
    hero.visible = true;
    level.placedActives.append(hero, QString());
    // Movement type 2 for kind 1 is what the status line below reports as "тип движения: путь".
    level.activeState.movementType[1] = 2;
    LevelEditorPane *pane = f.main->levelEditor();
    pane->levelMoved({108, 208});
    EXPECT_EQ(f.main->pointerStatus()->text(),
              QStringLiteral("x 108, y 208 — hero 1 (активный объект 1), тип движения: путь"));
    pane->levelMoved({500, 600});
    EXPECT_EQ(f.main->pointerStatus()->text(), QStringLiteral("x 500, y 600"));
    f.main->scriptEditorClick();
    // Leaving the level pane clears the pointer status.
    EXPECT_EQ(f.main->pointerStatus()->text(), QString());

    // No discards the changes, so reopening the saved file shows level 1 with no "*".
    f.dialogs.answers << Answer::No;
    f.dialogs.files << f.projectFile(QStringLiteral("game"));
    f.main->openClick();
    EXPECT_EQ(f.main->windowTitle(), QStringLiteral("game — уровень 1 — ") + kScriptCaption);
}

// File dialogs start where the user worked last; "Файл" lists the projects
// used last, newest first, and opens them.
TEST(MainForm, RecentProjectsAndStartFolders)
{
    MainFixture f;
    // The recent submenu is disabled while its list is empty.
    EXPECT_FALSE(f.main->menu().recent->menuAction()->isEnabled());
    f.create(QStringLiteral("one"));
    f.create(QStringLiteral("two"));
    // Newest first: "two" was created last, so it leads the list.
    const QStringList expected{QFileInfo(f.projectFile(QStringLiteral("two"))).absoluteFilePath(),
                               QFileInfo(f.projectFile(QStringLiteral("one"))).absoluteFilePath()};
    EXPECT_EQ(f.main->places().recentProjects(), expected);
    QMenu *recent = f.main->menu().recent;
    ASSERT_EQ(recent->actions().size(), 2);
    EXPECT_TRUE(recent->menuAction()->isEnabled());
    EXPECT_TRUE(recent->actions()[0]->text().contains(QStringLiteral("two"))) << recent->actions()[0]->text().toStdString();

    // Opening "one" through its entry moves it to the front of the list.
    recent->actions()[1]->trigger();
    EXPECT_EQ(f.main->project().projectDir, QFileInfo(f.projectFile(QStringLiteral("one"))).absolutePath());
    EXPECT_EQ(f.main->places().recentProjects().first(), expected[1]);

    // Importing from the program's objects: the next import starts there too.
    f.dialogs.files << QDir(f.program.objects()).filePath(QStringLiteral("hero.oba"));
    f.main->importObjectClick();
    f.dialogs.files << QString();
    f.main->importObjectClick();
    // A later import dialog starts in the folder of the previous import, even though that one was
    // cancelled.
    EXPECT_EQ(f.dialogs.fileCalls.last().folder, QFileInfo(f.program.objects()).absoluteFilePath());

    // A recent project that is gone is reported and leaves the list.
    QDir(QFileInfo(expected[0]).absolutePath()).removeRecursively();
    // The hero import left unsaved changes, so a No is queued for the question; entry 1 now points
    // to "two", whose folder is gone.
    f.dialogs.answers << Answer::No;
    f.main->menu().recent->actions()[1]->trigger();
    EXPECT_FALSE(f.dialogs.errors.isEmpty());
    EXPECT_EQ(f.main->places().recentProjects(), QStringList{expected[1]});
    // The menu is rebuilt from the list, so only one entry remains.
    EXPECT_EQ(f.main->menu().recent->actions().size(), 1);
}
