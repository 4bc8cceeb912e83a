/*
 * Drives the scenario pane of a shown main window through its level buttons, the add-level popup
 * and a second new project, and checks captions, button geometry, highlight colour and the
 * project's level counts. Each test builds a ScriptFixture, whose constructor creates a new
 * project through scripted dialogs before showing the window, so every test starts from one level.
 * Level buttons are numbered from 1, and the add-level button is the button after the last level.
 */
#include "tests/app/scripteddialogs.h"
#include "app/shell/mainwindow.h"
#include "app/shell/scenariopane.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

struct ScriptFixture {
    ScriptFixture()
    {
        // `program`, `root` and `dialogs` are declared before `main`, so `main` is destroyed first
        // and never outlives the dialogs object it was handed.
        main = std::make_unique<MainWindow>(program.path(), &dialogs);
        // Queued before newClick, which takes the next scripted file answer; with the queue empty,
        // ScriptedDialogs fails the test and returns an empty name.
        dialogs.files << QDir(root.path()).filePath(QStringLiteral("game/project.prg"));
        main->newClick();
        main->resize(900, 700);
        main->show();
        script = main->scriptEditor();
    }
    // The tests tell the current level by this colour: red for the current level, black for the
    // others.
    QColor labelColour(int i) const { return script->levelButton(i)->palette().color(QPalette::ButtonText); }
    // Levels whose caption is shown.
    int shownRows() const
    {
        int n = 0;
        // Counts consecutive visible captions from 1 and stops at the first missing or hidden one:
        // with three levels, caption 4 ends the loop and the result is 3.
        while (script->captionLabel(n + 1) && script->captionLabel(n + 1)->isVisibleTo(script))
            ++n;
        return n;
    }

    ProgramFolder program;
    QTemporaryDir root;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> main;
    ScenarioPane *script = nullptr;
};

} // namespace

TEST(ScriptEditor, AddLevelButtonAndSelection)
{
    ScriptFixture f;
    EXPECT_EQ(f.shownRows(), 1);
    EXPECT_EQ(f.script->captionLabel(1)->text(), QStringLiteral("Этап №1"));
    EXPECT_EQ(f.script->levelButton(2)->height(), 33) << "the add-level button below the only level";

    // "новый уровень" of the add-level button's popup, twice.
    QMenu *popup = f.script->addMenu();
    ASSERT_EQ(popup->actions().size(), 1);
    EXPECT_EQ(popup->actions()[0]->text(), QStringLiteral("новый уровень"));
    popup->actions()[0]->trigger();
    popup->actions()[0]->trigger();

    EXPECT_EQ(f.main->project().levelCount, 3);
    EXPECT_EQ(f.shownRows(), 3);
    EXPECT_EQ(f.script->captionLabel(3)->text(), QStringLiteral("Этап №3"));
    for (int i = 1; i <= 3; ++i) {
        // Rows start at y 32 and are 97 high, so row i lies at 32 + 97 × (i − 1); for example, row
        // 3 lies at 226.
        EXPECT_EQ(f.script->levelButton(i)->geometry(), QRect(0, 32 + 97 * (i - 1), 33, 97)) << i;
        EXPECT_EQ(f.script->levelButton(i)->text(), QString::number(i));
    }
    QPushButton *add = f.script->levelButton(4);
    // The add button sits right under row 3, at 32 + 97 × 3 = 323, and is only 33 high.
    EXPECT_EQ(add->geometry(), QRect(0, 323, 33, 33));
    EXPECT_TRUE(add->isVisibleTo(f.script));
    EXPECT_EQ(f.labelColour(1), QColor(Qt::red));
    EXPECT_EQ(f.labelColour(2), QColor(Qt::black));
    EXPECT_EQ(f.main->project().currentLevel, 1) << "adding does not select";
    EXPECT_TRUE(f.main->isModified());

    // A click on a level button sets both selectedLevel and currentLevel, and moves the red
    // caption to that level.
    QTest::mouseClick(f.script->levelButton(3), Qt::LeftButton);
    EXPECT_EQ(f.main->project().selectedLevel, 3);
    EXPECT_EQ(f.main->project().currentLevel, 3);
    EXPECT_EQ(f.labelColour(3), QColor(Qt::red));
    EXPECT_EQ(f.labelColour(1), QColor(Qt::black));

    // A click on the add-level button offers the popup; it selects nothing.
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_TRUE(popup->isVisible());
    popup->close();
    EXPECT_EQ(f.main->project().selectedLevel, 3);
    EXPECT_EQ(f.main->project().levelCount, 3);
}

TEST(ScriptEditor, EveryLevelCanBeSelectedAndReachedUpToTheCapacity)
{
    ScriptFixture f;
    for (int i = 2; i <= 20; ++i)
        f.script->addLevelClicked();
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
    EXPECT_EQ(f.shownRows(), 20);

    f.script->addLevelClicked();
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    // The refusal message names the capacity of 20 levels, and the count stays at 20.
    EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("20"))) << f.dialogs.errors[0].toStdString();
    EXPECT_EQ(f.main->project().levelCount, 20);

    // Level 17 lies below the window: the pane scrolls to it, and it can be chosen.
    QScrollArea *scroll = f.script->scrollArea();
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    QPushButton *b17 = f.script->levelButton(17);
    // Scrolled into the viewport first, so the click lands on the button itself.
    scroll->ensureWidgetVisible(b17);
    QTest::mouseClick(b17, Qt::LeftButton);
    EXPECT_EQ(f.main->project().currentLevel, 17);
    EXPECT_EQ(f.labelColour(17), QColor(Qt::red));
    // The last row ends at 32 + 97 × 20 = 1972, and the add button's 33 more give 2005, so the
    // surface must be at least 1973 high.
    EXPECT_GE(f.script->levelsSurface()->height() + 32, 32 + 97 * 20 + 33) << "the table lines reach the last row";
}

TEST(ScriptEditor, ANewProjectShowsOneLevelAgain)
{
    ScriptFixture f;
    for (int i = 2; i <= 7; ++i)
        f.script->addLevelClicked();
    f.script->levelButtonClick(7);
    // "No" answers the question about the unsaved levels, and the second file answer names the
    // other project's folder.
    f.dialogs.answers << StandardDialogs::Answer::No;
    f.dialogs.files << QDir(f.root.path()).filePath(QStringLiteral("other/project.prg"));
    f.main->newClick();
    EXPECT_EQ(f.shownRows(), 1);
    for (int i = 3; i <= 8; ++i)
        EXPECT_FALSE(f.script->levelButton(i)->isVisibleTo(f.script)) << i;
    EXPECT_EQ(f.script->levelButton(2)->height(), 33);
    EXPECT_EQ(f.labelColour(1), QColor(Qt::red));
    EXPECT_EQ(f.labelColour(7), QColor(Qt::black));
    EXPECT_EQ(f.main->project().currentLevel, 1);
}
