// Undo and redo in the main window and the object editors, editing what
// exists, and the paths that must not lose work.
#include "tests/app/events_support.h"
#include "app/level/itempropertiesdialog.h"
#include "app/level/leveleditorpane.h"
#include "core/level/levelgeometry.h"
#include "app/objects/cellgrid.h"
#include "app/objects/activeeditorwindow.h"
#include "app/objects/texteditorwindow.h"
#include "app/objects/bareditorwindow.h"
#include "app/objects/backgroundeditorwindow.h"
#include "core/objects/texteditor.h"
#include "tests/support/placing.h"
#include "app/shell/scenariopane.h"

#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUndoStack>

using Answer = StandardDialogs::Answer;

namespace {

// A main window with a new project in root/game and the object fixtures in
// the program folder.
struct UndoFixture {
    // The object files are copied into the program's objects folder before the main window exists,
    // so later imports can find them by path.
    UndoFixture()
    {
        program.installImages();
        for (const char *name : {"map.obf", "hero.oba", "life.obl", "hello.obt"})
            QFile::copy(QStringLiteral(TORVANE_TEST_DATA "/objects/") + QLatin1String(name),
                        QDir(program.objects()).filePath(QLatin1String(name)));
        main = std::make_unique<MainWindow>(program.path(), &dialogs);
        // newClick takes this as the next scripted file answer, and the project is created in
        // root/game.
        dialogs.files << file(QStringLiteral("game"));
        main->newClick();
        main->show();
    }
    // Builds the project file path inside a folder of root; for example, file("game") gives
    // <root>/game/project.prg.
    QString file(const QString &folder) const { return QDir(root.path()).filePath(folder + QStringLiteral("/project.prg")); }
    torvane::Project &project() { return main->project(); }
    const MainWindow::Menu &menu() const { return main->menu(); }
    // Each import takes exactly one scripted file answer, the object's path in the program folder,
    // queued just before the click.
    void import(const char *name)
    {
        dialogs.files << QDir(program.objects()).filePath(QLatin1String(name));
        main->importObjectClick();
    }

    // The members are declared in this order so that `main` is destroyed before `dialogs`, which
    // it refers to.
    ProgramFolder program;
    QTemporaryDir root;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> main;
};

} // namespace

TEST(MainFormUndo, EditMenuNamesTheStepAndFollowsTheSavedState)
{
    UndoFixture f;
    const MainWindow::Menu &m = f.menu();
    EXPECT_FALSE(m.undo->isEnabled());
    EXPECT_EQ(m.undo->text(), QStringLiteral("Отменить"));
    EXPECT_EQ(m.undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(m.redo->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                                        QKeySequence(QStringLiteral("Ctrl+Y"))}));

    // One added level is one undo step, and the Undo item shows its name.
    f.main->scriptEditor()->addLevelClicked();
    EXPECT_EQ(m.undo->text(), QStringLiteral("Отменить: новый уровень"));
    // Saving marks the current history point as clean.
    EXPECT_TRUE(f.main->saveClick());
    EXPECT_FALSE(f.main->isModified());

    // Undoing past the saved point counts as a change again, even though the saved file still
    // holds two levels.
    m.undo->trigger();
    EXPECT_EQ(f.project().levelCount, 1);
    EXPECT_TRUE(f.main->isModified()) << "undo after Save changes the saved project";
    EXPECT_EQ(m.redo->text(), QStringLiteral("Повторить: новый уровень"));
    // Redo returns to the saved point, so the project is clean once more.
    m.redo->trigger();
    EXPECT_EQ(f.project().levelCount, 2);
    EXPECT_FALSE(f.main->isModified());

    // Undone back to what was saved: nothing to ask about.
    f.main->scriptEditor()->addLevelClicked();
    m.undo->trigger();
    EXPECT_TRUE(f.main->close());
    EXPECT_TRUE(f.dialogs.questions.isEmpty());
}

TEST(MainFormUndo, NewAndOpenEmptyTheHistory)
{
    // Each case builds its own fixture, so no history carries over from the case before.
    const struct {
        const char *what;
        bool open;
    } cases[] = {{"new", false}, {"open", true}};
    for (const auto &c : cases) {
        UndoFixture f;
        f.main->scriptEditor()->addLevelClicked();
        ASSERT_TRUE(f.menu().undo->isEnabled());
        // This answer is consumed by the question about the unsaved level that both New and Open
        // ask before dropping the project.
        f.dialogs.answers << Answer::No; // the unsaved level
        if (c.open) {
            // Opens the project file that the fixture's newClick created.
            f.dialogs.files << f.file(QStringLiteral("game"));
            f.main->openClick();
        } else {
            f.dialogs.files << f.file(QStringLiteral("other"));
            f.main->newClick();
        }
        EXPECT_FALSE(f.menu().undo->isEnabled()) << c.what;
        EXPECT_FALSE(f.menu().redo->isEnabled()) << c.what;
        // Checks both the menu items and the document's own stack, so a stale enabled state in
        // either one would show.
        EXPECT_FALSE(f.main->document().canUndo()) << c.what;
        EXPECT_FALSE(f.main->isModified()) << c.what;
    }
}

TEST(MainFormUndo, ImportLevelsAndGameSettingsAreSteps)
{
    UndoFixture f;
    f.import("map.obf");
    // An import is one named step; undoing it leaves the current level with no background kinds.
    EXPECT_EQ(f.menu().undo->text(), QStringLiteral("Отменить: загрузка объекта"));
    f.main->undoClick();
    EXPECT_TRUE(f.project().current().backgroundKinds.isEmpty());
    f.main->redoClick();
    EXPECT_EQ(f.project().current().backgroundKinds.count(), 1);

    ScenarioPane *script = f.main->scriptEditor();
    script->addLevelClicked();
    script->addLevelClicked();
    // Level 2 goes to level 3; deleting level 2 keeps that pointing at the same level.
    torvane::Level &two = f.project().level(2);
    // Levels 1 and 2 each get a row whose column-3 action jumps to level 3, with caption "уровень
    // = 3" and code "{etap=3-1;}".
    torvane::addConditionRow(two, {QStringLiteral("Всегда"), QStringLiteral("(obtime>0)"), {}});
    torvane::placeAction(two, 1, 3, {QStringLiteral("уровень = 3"), QStringLiteral("{etap=3-1;}"), {}});
    torvane::addConditionRow(f.project().level(1), {QStringLiteral("Всегда"), QStringLiteral("(obtime>0)"), {}});
    torvane::placeAction(f.project().level(1), 1, 3, {QStringLiteral("уровень = 3"), QStringLiteral("{etap=3-1;}"), {}});

    // The level menu of a level button.
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(script->levelButton(2), &context);
    EXPECT_TRUE(script->levelMenu()->isVisible());
    script->levelMenu()->hide();
    EXPECT_EQ(script->menuLevel(), 2);

    // Answers are consumed in order: "No" by the first delete, "Yes" by the second.
    f.dialogs.answers << Answer::No << Answer::Yes;
    script->deleteLevelClick(2);
    EXPECT_EQ(f.project().levelCount, 3) << "«Нет» keeps the level";
    script->deleteLevelClick(2);
    EXPECT_EQ(f.dialogs.questions, (QStringList{QStringLiteral("Удалить уровень 2?"), QStringLiteral("Удалить уровень 2?")}));
    EXPECT_EQ(f.project().levelCount, 2);
    // After level 2 is deleted, the old level 3 is now number 2, so level 1's jump is rewritten
    // from "уровень = 3" to "уровень = 2".
    EXPECT_EQ(f.project().level(1).events[1].actionCaptions[3], QStringLiteral("уровень = 2"));
    EXPECT_EQ(f.menu().undo->text(), QStringLiteral("Отменить: удаление уровня"));
    f.main->undoClick();
    EXPECT_EQ(f.project().levelCount, 3);
    // The undo brings back the deleted level together with its own action code.
    EXPECT_EQ(f.project().level(2).events[1].actionCode[3], QStringLiteral("{etap=3-1;}"));

    // Moving level 2 up swaps levels 1 and 2. Level 3 stays put, so both jump actions keep their
    // target: the old level 2's code is now in level 1, and the old level 1's caption is now in
    // level 2.
    script->moveLevelClick(2, -1);
    EXPECT_EQ(f.project().level(1).events[1].actionCode[3], QStringLiteral("{etap=3-1;}"));
    EXPECT_EQ(f.project().level(2).events[1].actionCaptions[3], QStringLiteral("уровень = 3"));
    EXPECT_EQ(f.menu().undo->text(), QStringLiteral("Отменить: перемещение уровня"));
}

TEST(MainFormUndo, NewNeverReplacesAProjectWithoutAsking)
{
    const struct {
        Answer answer;
        bool replaced;
    } cases[] = {{Answer::No, false}, {Answer::Cancel, false}, {Answer::Yes, true}};
    for (const auto &c : cases) {
        UndoFixture f;
        f.main->scriptEditor()->addLevelClicked();
        ASSERT_TRUE(f.main->saveClick());
        // The file's bytes are kept so each case can check whether New rewrote it.
        const QByteArray saved = readAll(f.file(QStringLiteral("game")));

        // The same path as the saved project, so New must ask before it replaces the project in
        // that folder.
        f.dialogs.files << f.file(QStringLiteral("game"));
        f.dialogs.answers << c.answer;
        f.main->newClick();
        EXPECT_EQ(f.dialogs.questions,
                  QStringList{QStringLiteral("Заменить проект в папке %1?")
                                  .arg(QDir::toNativeSeparators(QFileInfo(f.file(QStringLiteral("game"))).absolutePath()))});
        // The file changes only when the answer is Yes. Otherwise the open project also keeps its
        // 2 levels, instead of the 1 level a new project has.
        EXPECT_EQ(readAll(f.file(QStringLiteral("game"))) == saved, !c.replaced);
        EXPECT_EQ(f.project().levelCount, c.replaced ? 1 : 2);
    }

    // The name given is the name of the project's folder.
    UndoFixture f;
    // A .prg name given directly in root: the project goes into root/гонки/project.prg, and
    // nothing is written at the given path.
    f.dialogs.files << QDir(f.root.path()).filePath(QStringLiteral("гонки.prg"));
    f.main->newClick();
    EXPECT_EQ(f.project().projectDir, QDir(f.root.path()).filePath(QStringLiteral("гонки")));
    EXPECT_TRUE(QFile::exists(QDir(f.root.path()).filePath(QStringLiteral("гонки/project.prg"))));
    EXPECT_FALSE(QFile::exists(QDir(f.root.path()).filePath(QStringLiteral("гонки.prg"))));
}

namespace {

// Two rows ("Всегда", "Любая клавиша"), row 1 going one level up in column 3.
struct RowsFixture : EventsFixture {
    // Two rows built through the pane's menus; placeAction then enters 3 into row 1, column 3,
    // which gives the caption "уровень = 3".
    RowsFixture() : EventsFixture(1, 0, 0)
    {
        addRow(*this, "imEvent1", "PopupMenu1", items({"Всегда"}));
        addRow(*this, "imEvent5", "PopupMenu5", items({"Нажатие на любую клавишу"}));
        ::placeAction(*this, 1, 3, "pmScript", items({"переход на уровень"}), enterValue(QStringLiteral("3")));
    }
    const MainWindow::Menu &menu() const { return main->menu(); }
    // Renders each row as "caption|column-3 action caption", joined by spaces; an empty cell
    // leaves nothing after the bar.
    QString rows()
    {
        QStringList s;
        for (const torvane::EventRow &e : level().events)
            s << e.caption + QLatin1Char('|') + e.actionCaptions[3];
        return s.join(QLatin1Char(' '));
    }
    // The context menu event binds PopupMenu1 to that row. The menu is hidden before the item is
    // returned, so triggering the item acts on that row without leaving the popup open.
    QAction *rowItem(int row, const char *caption)
    {
        QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
        QApplication::sendEvent(pane->rowButton(row), &context);
        QMenu *m = pane->popupMenu(QStringLiteral("PopupMenu1"));
        m->hide();
        return menuItem(m, items({caption}));
    }
};

} // namespace

TEST(EventsEditing, RowsMoveWithTheirActionsAndEveryEditIsOneStep)
{
    RowsFixture f;
    ASSERT_EQ(f.rows(), QStringLiteral("Всегда|уровень = 3 Любая клавиша|"));
    // From "Все события" there is no row to edit.
    QTest::mousePress(f.pane->allEventsButton(), Qt::LeftButton, {}, QPoint(20, 10));
    f.pane->popupMenu(QStringLiteral("PopupMenu1"))->hide();
    EXPECT_FALSE(menuItem(f.pane->popupMenu(QStringLiteral("PopupMenu1")), items({"Удалить строку"}))->isEnabled());

    // The row moves with its action: row 2 becomes row 1 and the action "уровень = 3" goes down
    // with "Всегда".
    f.rowItem(2, "Вверх")->trigger();
    EXPECT_EQ(f.rows(), QStringLiteral("Любая клавиша| Всегда|уровень = 3"));
    EXPECT_EQ(f.pane->rowLabel(1)->text(), QStringLiteral("Любая клавиша"));
    f.rowItem(1, "Вниз")->trigger();
    EXPECT_EQ(f.rows(), QStringLiteral("Всегда|уровень = 3 Любая клавиша|"));
    f.rowItem(1, "Удалить строку")->trigger();
    EXPECT_EQ(f.rows(), QStringLiteral("Любая клавиша|"));
    EXPECT_TRUE(f.pane->rowButton(2)->isHidden());

    // Three steps sit on the stack: up, down and delete. The first undo restores the deleted row
    // and shows its button again.
    f.main->undoClick();
    EXPECT_EQ(f.rows(), QStringLiteral("Всегда|уровень = 3 Любая клавиша|"));
    EXPECT_FALSE(f.pane->rowButton(2)->isHidden());
    // Undoing the "down" step and then the "up" step returns to the starting order; redoing the
    // "up" step swaps the rows again.
    f.main->undoClick();
    f.main->undoClick();
    EXPECT_EQ(f.rows(), QStringLiteral("Всегда|уровень = 3 Любая клавиша|"));
    f.main->redoClick();
    EXPECT_EQ(f.rows(), QStringLiteral("Любая клавиша| Всегда|уровень = 3"));

    // "Изменить условие" keeps the row's actions.
    whenModal([&](QWidget *w) {
        auto *chooser = qobject_cast<ConditionChooser *>(w);
        ASSERT_NE(chooser, nullptr);
        EXPECT_TRUE(chooseCondition(chooser, "imEvent6", "PopupMenu6", items({"Когда число жизней игрока равно нулю"}), {}));
        // Rejects the chooser if the choice left it open, so exec() returns and trigger() can
        // finish.
        if (chooser->isVisible())
            chooser->reject();
    });
    f.rowItem(2, "Изменить условие")->trigger();
    EXPECT_EQ(f.rows(), QStringLiteral("Любая клавиша| Число жизней равно 0|уровень = 3"));
    // Row 2's condition is replaced by the chosen item's code, while its column-3 action stays on
    // the row.
    EXPECT_EQ(f.level().events[2].condition, QStringLiteral("(life==0)"));
    EXPECT_EQ(f.menu().undo->text(), QStringLiteral("Отменить: изменение условия"));
}

TEST(EventsEditing, CellMenuChangesAndDeletesTheAction)
{
    RowsFixture f;
    // pressCell returns the popup of the cell; an occupied column-3 cell gets pmScript.
    QMenu *m = pressCell(f, 1, 3);
    ASSERT_EQ(m, f.pane->popupMenu(QStringLiteral("pmScript")));
    QAction *change = menuItem(m, items({"Изменить"}));
    QAction *remove = menuItem(m, items({"Удалить"}));
    m->hide();
    ASSERT_TRUE(change && remove);
    EXPECT_TRUE(change->isVisible());
    // The same QAction objects are reused for every cell, so `change` still shows the state set by
    // the last press.
    m = pressCell(f, 2, 3);
    m->hide();
    EXPECT_FALSE(change->isVisible()) << "an empty cell offers only its actions";

    // "Изменить" opens the value dialog with the value typed before.
    QString shown;
    // Reads the value the dialog opened with, then types 5 and confirms. With 5 entered, the
    // caption becomes "уровень = 5" and the code "{etap=5-1;}".
    whenModal([&](QWidget *w) {
        shown = w->findChild<QLineEdit *>()->text();
        type(w, "valueEdit", QStringLiteral("5"));
        click(w, "confirmButton");
    });
    // Pressing the cell again binds the menu to cell (1, 3) before the stored action is triggered.
    pressCell(f, 1, 3)->hide();
    change->trigger();
    EXPECT_EQ(shown, QStringLiteral("3"));
    EXPECT_EQ(f.level().events[1].actionCaptions[3], QStringLiteral("уровень = 5"));
    EXPECT_EQ(f.level().events[1].actionCode[3], QStringLiteral("{etap=5-1;}"));
    EXPECT_EQ(f.menu().undo->text(), QStringLiteral("Отменить: изменение действия"));

    pressCell(f, 1, 3)->hide();
    remove->trigger();
    EXPECT_FALSE(f.level().events[1].hasAction(3));
    f.main->undoClick();
    EXPECT_EQ(f.level().events[1].actionCaptions[3], QStringLiteral("уровень = 5"));

    // The Delete key removes the action of the cell clicked last.
    QTest::mouseRelease(f.pane->eventsSurface(), Qt::LeftButton, {}, cellCentre(1, 3));
    const QList<QAction *> keys = f.pane->actions();
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_EQ(keys.last()->shortcut(), QKeySequence(QKeySequence::Delete));
    keys.last()->trigger();
    EXPECT_FALSE(f.level().events[1].hasAction(3));
    EXPECT_EQ(f.menu().undo->text(), QStringLiteral("Отменить: удаление действия"));
}

// A choice from the menu of a cell that holds an action adds to the cell; the
// menu then lists the cell's actions, each with its own items, and an action
// is replaced only through "Заменить…".
TEST(EventsEditing, ACellAddsActionsAndReplacesOnlyWhenAsked)
{
    RowsFixture f;
    auto captions = [&f] { return torvane::eventstable::actionCaptionsAt(f.level(), {1, 3}); };
    ::placeAction(f, 1, 3, "pmScript", items({"переход на уровень"}), enterValue(QStringLiteral("2")));
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("уровень = 3"), QStringLiteral("уровень = 2")}));
    EXPECT_EQ(f.menu().undo->text(), QStringLiteral("Отменить: действие"));

    QMenu *m = pressCell(f, 1, 3);
    m->hide();
    EXPECT_FALSE(menuItem(m, items({"Изменить"}))->isVisible()) << "each action has its own items instead";
    // With two actions, each one gets a numbered submenu with its own items.
    QAction *deleteFirst = menuItem(m, items({"1. уровень = 3", "Удалить"}));
    ASSERT_NE(deleteFirst, nullptr);
    ASSERT_NE(menuItem(m, items({"2. уровень = 2", "Заменить…"})), nullptr);
    deleteFirst->trigger();
    EXPECT_EQ(captions(), QStringList{QStringLiteral("уровень = 2")});

    // "Заменить…" offers the column's actions; the one chosen takes the place.
    m = pressCell(f, 1, 3);
    m->hide();
    QAction *replace = menuItem(m, items({"Заменить…"}));
    ASSERT_TRUE(replace && replace->isVisible());
    // Triggering "Заменить…" refills the same menu with the column's actions and leaves it open.
    replace->trigger();
    ASSERT_TRUE(m->isVisible()) << "the column's actions are offered";
    QAction *goTo = menuItem(m, items({"переход на уровень"}));
    m->hide();
    // Set up before the trigger, because the value dialog opens modally inside it.
    whenModal(enterValue(QStringLiteral("4")));
    goTo->trigger();
    EXPECT_EQ(captions(), QStringList{QStringLiteral("уровень = 4")});
    EXPECT_EQ(f.menu().undo->text(), QStringLiteral("Отменить: замена действия"));

    // Three steps were made: add, delete first, and replace. Undoing the replace and then the
    // delete brings back both original actions.
    f.main->undoClick();
    f.main->undoClick();
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("уровень = 3"), QStringLiteral("уровень = 2")}));
}

namespace {

// The level editor shown with one text (hello.obt) and one bar (life.obl).
struct ItemsFixture : UndoFixture {
    ItemsFixture()
    {
        import("hello.obt");
        import("life.obl");
        main->levelEditorClick();
        pane = main->levelEditor();
    }
    // Press, moves, click and release of the left button.
    void drag(std::initializer_list<QPoint> points)
    {
        const QPoint first = *points.begin();
        pane->levelMoved(first);
        pane->levelPressed(first);
        for (QPoint p : points)
            pane->levelMoved(p);
        pane->levelClicked();
        pane->levelReleased();
    }
    torvane::Level &level() { return project().current(); }
    LevelEditorPane *pane = nullptr;
};

} // namespace

TEST(LevelEditing, PlacingAndDraggingAreOneStepEach)
{
    ItemsFixture f;
    const int before = f.main->document().undoStack().count();
    // Text from the palette onto (200, 200).
    f.pane->paletteMoved(torvane::level::slotRect(1).center());
    f.pane->paletteReleased();
    f.drag({{200, 200}});
    EXPECT_EQ(f.level().textItems[1].x, 200);
    EXPECT_EQ(f.menu().undo->text(), QStringLiteral("Отменить: размещение объекта"));

    f.drag({{210, 210}, {230, 215}, {250, 220}, {260, 230}});
    EXPECT_EQ(f.level().textItems[1].x, 250);
    EXPECT_EQ(f.level().textItems[1].y, 220);
    // Placing and dragging make two steps; the four moves of the drag make only one.
    EXPECT_EQ(f.main->document().undoStack().count(), before + 2) << "the drag is one step";
    EXPECT_EQ(f.menu().undo->text(), QStringLiteral("Отменить: перемещение объекта"));

    f.main->undoClick();
    EXPECT_EQ(f.level().textItems[1].x, 200);
    EXPECT_EQ(f.level().textItems[1].y, 200);
    f.main->undoClick();
    // Undoing the placement leaves the text unplaced, with x back at 0.
    EXPECT_EQ(f.level().textItems[1].x, 0);

    // A click on nothing is no step.
    f.drag({{900, 900}});
    EXPECT_EQ(f.main->document().undoStack().count(), before + 2);
}

TEST(LevelEditing, TextsAndBarsHaveTheirMenuAndTheDeleteKey)
{
    ItemsFixture f;
    // Set directly, not through a step, so undoing every step ends at (300, 300).
    f.level().textItems[1].x = 300;
    f.level().textItems[1].y = 300;

    f.pane->levelContextMenu(QPoint(310, 310));
    ASSERT_EQ(f.pane->chosenMenu(), f.pane->itemMenu());
    f.pane->itemMenu()->hide();
    QAction *properties = f.pane->itemMenu()->actions().first();
    EXPECT_EQ(properties->text(), QStringLiteral("свойства"));
    // Moves the text to x 40, gives it two lines and puts it on the level rather than the screen;
    // accepting commits all of this as one step.
    whenModal([](QWidget *w) {
        auto *d = qobject_cast<ItemPropertiesDialog *>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->xField()->value(), 300);
        d->xField()->setValue(40);
        d->linesField()->setPlainText(QStringLiteral("Жизни\nОчки"));
        EXPECT_EQ(d->placeField()->currentIndex(), 0) << "on the screen";
        d->placeField()->setCurrentIndex(1);
        d->accept();
    });
    properties->trigger();
    EXPECT_EQ(f.level().textItems[1].x, 40);
    EXPECT_EQ(f.level().textItems[1].place, torvane::ItemPlace::Level);
    EXPECT_EQ(f.level().textItems[1].lineCount(), 2);
    EXPECT_EQ(f.menu().undo->text(), QStringLiteral("Отменить: свойства текста"));

    // The text now lies at x 40, so a point at (50, 310) hits it; the last item of the menu
    // deletes it.
    f.pane->levelContextMenu(QPoint(50, 310));
    f.pane->itemMenu()->hide();
    f.pane->itemMenu()->actions().last()->trigger();
    EXPECT_FALSE(f.level().textItems[1].placed) << "off the level, still in the palette";
    EXPECT_EQ(f.menu().undo->text(), QStringLiteral("Отменить: удаление текста"));

    // The bar lies at (0, 0): pressed, then the Delete key.
    f.drag({{10, 10}});
    EXPECT_EQ(f.pane->pressedItem(), (torvane::level::ItemRef{torvane::level::ItemSort::Bar, 1}));
    f.pane->deleteSelected();
    EXPECT_TRUE(f.level().barItems.isEmpty());
    // Three undos in turn bring back the bar, then the placed text at x 40, and then the text's
    // earlier properties at (300, 300) on the screen.
    f.main->undoClick();
    f.main->undoClick();
    EXPECT_EQ(f.level().barItems.count(), 1);
    EXPECT_TRUE(f.level().textItems[1].placed);
    EXPECT_EQ(f.level().textItems[1].x, 40);
    EXPECT_EQ(f.level().textItems[1].place, torvane::ItemPlace::Level);
    f.main->undoClick();
    EXPECT_EQ(f.level().textItems[1].x, 300);
    EXPECT_EQ(f.level().textItems[1].place, torvane::ItemPlace::Screen) << "the place comes back with the undo";
}

TEST(LevelEditing, DeletingATextAsksAboutTheEventsNamingItAndKeepsItInThePalette)
{
    ItemsFixture f;
    f.import("hello.obt");
    f.import("map.obf");
    f.main->levelEditorClick();
    ASSERT_EQ(f.level().textItems.count(), 2);
    // Text 1 lies over a background: its own menu opens there all the same.
    const int under = placeBackground(f.level(), 1, 280, 280);
    f.pane->redrawLevel(); // the drawing gives the background its size
    ASSERT_TRUE(torvane::level::hitsBackground(f.level(), under, {310, 310}, false));
    f.level().textItems[1].x = f.level().textItems[1].y = 300;
    f.level().textItems[2].x = 300;
    f.level().textItems[2].y = 500;
    // Builds a condition that names text n by its number, so row 1 names text 1 and row 2 names
    // text 2.
    auto visible = [](int n) {
        return torvane::EventText{QStringLiteral("текст %1 видимый").arg(n), QStringLiteral("(vis_text[%1]==true)").arg(n), {}};
    };
    torvane::addConditionRow(f.level(), visible(1));
    torvane::addConditionRow(f.level(), visible(2));
    // A full copy of the level, used to prove that a "No" answer changes nothing.
    const torvane::Level before = f.level();
    const int steps = f.main->document().undoStack().count();
    auto deleteTextAt = [&](QPoint at) {
        f.pane->levelContextMenu(at);
        ASSERT_EQ(f.pane->chosenMenu(), f.pane->itemMenu());
        f.pane->itemMenu()->hide();
        f.pane->itemMenu()->actions().last()->trigger();
    };

    // Row 1 names text 1: the designer is asked, and "Нет" keeps everything.
    f.dialogs.answers << Answer::No;
    deleteTextAt({310, 310});
    ASSERT_EQ(f.dialogs.questions.size(), 1);
    EXPECT_EQ(f.dialogs.questions[0],
              QStringLiteral("Удалить текст 1?\nУсловий и действий, где назван этот текст: 1; они останутся с номером 1."));
    // The "No" answer leaves the level equal to the snapshot and the undo stack unchanged.
    EXPECT_EQ(f.level(), before);
    EXPECT_EQ(f.main->document().undoStack().count(), steps);

    // "Да": the text leaves the level and stays in the palette, to be placed
    // again; the events keep naming it by its number.
    auto textSlots = [&] {
        int n = 0;
        for (const torvane::level::PaletteSlot &slot : f.pane->paletteSlots())
            n += slot.sort == torvane::level::SlotSort::Text;
        return n;
    };
    ASSERT_EQ(textSlots(), 2);
    f.dialogs.answers << Answer::Yes;
    deleteTextAt({310, 310});
    ASSERT_EQ(f.level().textItems.count(), 2);
    EXPECT_FALSE(f.level().textItems[1].placed);
    EXPECT_EQ(textSlots(), 2);
    f.pane->levelContextMenu({310, 310});
    // The context menu at the same point no longer chooses the item menu; whatever menu it chose
    // is hidden so it does not stay open.
    EXPECT_NE(f.pane->chosenMenu(), f.pane->itemMenu()) << "no text there any more";
    if (f.pane->chosenMenu())
        f.pane->chosenMenu()->hide();
    // The events still name text 1; deleting the text does not renumber or remove them.
    EXPECT_EQ(f.level().events, before.events);
    EXPECT_EQ(f.main->document().undoStack().count(), steps + 1);
    EXPECT_EQ(f.menu().undo->text(), QStringLiteral("Отменить: удаление текста"));

    f.main->undoClick();
    EXPECT_TRUE(f.level().textItems[1].placed);
    EXPECT_EQ(f.level().textItems, before.textItems);

    // Nothing names the bar: no question.
    f.dialogs.questions.clear();
    // Pressing at (10, 10) selects the bar that lies at (0, 0); deleting it asks nothing, because
    // no row names it.
    f.drag({{10, 10}});
    f.pane->deleteSelected();
    EXPECT_TRUE(f.level().barItems.isEmpty());
    EXPECT_TRUE(f.dialogs.questions.isEmpty());
}

namespace {

struct ObjectEditorFixture {
    ObjectEditorFixture()
    {
        // A sheet of 5 × 2 tiles, each 20 pixels square, numbered from 1 along rows. Tile t lies
        // at ((t − 1) % 5 × 20, (t − 1) / 5 × 20), so tile 7 lies at (20, 20). Each tile has a hue
        // 36° from the tile before it.
        QImage tiles(100, 40, QImage::Format_ARGB32);
        QPainter p(&tiles);
        for (int t = 1; t <= 10; ++t)
            p.fillRect(QRect(((t - 1) % 5) * 20, ((t - 1) / 5) * 20, 20, 20), QColor::fromHsv(t * 36 - 36, 255, 200));
        p.end();
        QDir(program.path()).mkpath(QStringLiteral("images"));
        tileSheet = QDir(program.path()).filePath(QStringLiteral("images/tiles.png"));
        tiles.save(tileSheet);
        // A 10 × 10 picture, small enough that cutting it into many tiles would make them under a
        // pixel.
        QImage small(10, 10, QImage::Format_ARGB32);
        small.fill(Qt::green);
        tiny = QDir(program.path()).filePath(QStringLiteral("images/tiny.png"));
        small.save(tiny);
        QImage frames(100, 20, QImage::Format_ARGB32);
        frames.fill(Qt::red);
        strip = QDir(program.path()).filePath(QStringLiteral("images/strip.png"));
        frames.save(strip);
    }
    // Path of an object file in the program's objects folder.
    QString object(const char *name) const { return QDir(program.objects()).filePath(QLatin1String(name)); }
    ProgramFolder program;
    ScriptedDialogs dialogs;
    QString tileSheet, strip, tiny;
};

// Presses at the first cell's centre, sends a move to every listed cell with `button` marked as
// held, then releases at the last cell. A stroke of one cell still sends one move.
void stroke(CellGrid *grid, Qt::MouseButton button, std::initializer_list<QPoint> cells)
{
    const QPoint first = grid->cellRect(cells.begin()->x(), cells.begin()->y()).center();
    QTest::mousePress(grid, button, {}, first);
    for (QPoint c : cells) {
        QMouseEvent move(QEvent::MouseMove, grid->cellRect(c.x(), c.y()).center(), grid->mapToGlobal(grid->cellRect(c.x(), c.y()).center()),
                         Qt::NoButton, button, {});
        QApplication::sendEvent(grid, &move);
    }
    QTest::mouseRelease(grid, button, {}, grid->cellRect((cells.end() - 1)->x(), (cells.end() - 1)->y()).center());
}

} // namespace

TEST(ObjectEditorsUndo, BackgroundStrokesAreOneStepAndClosingAsks)
{
    ObjectEditorFixture f;
    BackgroundEditorWindow w(f.program.path(), f.dialogs);
    f.dialogs.files << f.tileSheet;
    w.loadPictureClicked();
    w.mapColumnsField->setValue(4);
    w.mapRowsField->setValue(2);
    // Palette cell (2, 0) is tile 3, by the numbering of the tile sheet.
    QTest::mouseClick(w.paletteGrid, Qt::LeftButton, {}, w.paletteGrid->cellRect(2, 0).center()); // tile 3
    const int steps = w.history().stack().count();

    stroke(w.mapGrid, Qt::LeftButton, {{0, 0}, {1, 0}, {2, 0}, {2, 1}});
    EXPECT_EQ(w.editor().mapTile(0, 0), 3);
    EXPECT_EQ(w.editor().mapTile(1, 0), 3);
    EXPECT_EQ(w.editor().mapTile(2, 1), 3);
    // Four painted cells make one step, however many cells the stroke crosses.
    EXPECT_EQ(w.history().stack().count(), steps + 1) << "a stroke is one step";
    // The right button clears cells to tile 0 and leaves (0, 0) painted.
    stroke(w.mapGrid, Qt::RightButton, {{1, 0}, {2, 0}});
    EXPECT_EQ(w.editor().mapTile(1, 0), 0);
    EXPECT_EQ(w.editor().mapTile(2, 0), 0);
    EXPECT_EQ(w.editor().mapTile(0, 0), 3);
    EXPECT_EQ(w.undoAction->text(), QStringLiteral("Отменить: рисование"));
    // The first undo reverts the erase and the second the paint; the redo paints again.
    w.undoClick();
    EXPECT_EQ(w.editor().mapTile(2, 0), 3);
    w.undoClick();
    EXPECT_EQ(w.editor().mapTile(0, 0), 0);
    w.redoClick();
    EXPECT_EQ(w.editor().mapTile(2, 1), 3);

    // Closing with unsaved edits: "Отмена" stays, "Нет" closes without writing.
    w.show();
    // Cancel keeps the window open; No closes it without saving, so the objects folder stays
    // empty.
    f.dialogs.answers << Answer::Cancel;
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    f.dialogs.answers << Answer::No;
    EXPECT_TRUE(w.close());
    EXPECT_EQ(f.dialogs.questions, (QStringList{QStringLiteral("Сохранить изменения?"), QStringLiteral("Сохранить изменения?")}));
    EXPECT_TRUE(QDir(f.program.objects()).entryList(QDir::Files).isEmpty());

    // A cut into tiles under a pixel is refused and shown; the last cut stays.
    BackgroundEditorWindow narrow(f.program.path(), f.dialogs);
    f.dialogs.files << f.tiny;
    narrow.loadPictureClicked();
    // After the load, a tile is 2 pixels wide, which makes 5 tiles across the 10-pixel picture.
    ASSERT_EQ(narrow.editor().tileWidth(), 2);
    // 20 across would make 10 / 20 = 0.5 pixel tiles, so the cut is refused. The field goes back
    // to 5, and the tiles stay 5 × 5 = 25.
    narrow.framesAcrossField->setValue(20);
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("меньше одной точки"))) << f.dialogs.errors[0].toStdString();
    EXPECT_EQ(narrow.framesAcrossField->value(), 5);
    EXPECT_EQ(narrow.editor().tileWidth(), 2);
    EXPECT_EQ(narrow.editor().tileCount(), 25);
}

// With "отмечать непроходимые" checked a palette click marks its tile solid
// (one step) instead of picking it; the mark is drawn on the palette and on
// the map cells of that tile, and it is saved after the cells.
TEST(ObjectEditorsUndo, PaletteClicksInTheSolidModeMarkTilesAndAreUndone)
{
    ObjectEditorFixture f;
    BackgroundEditorWindow w(f.program.path(), f.dialogs);
    f.dialogs.files << f.tileSheet;
    w.loadPictureClicked();
    // Two map columns: cell (0, 0) gets tile 3, and cell (1, 0) stays empty for comparison.
    w.mapColumnsField->setValue(2);
    QTest::mouseClick(w.paletteGrid, Qt::LeftButton, {}, w.paletteGrid->cellRect(2, 0).center()); // tile 3
    w.mapCellSelected(0, 0);
    ASSERT_EQ(w.editor().mapTile(0, 0), 3);
    // Grabs taken before any mark, to compare pixels per cell later.
    const QImage plainPalette = w.paletteGrid->grab().toImage();
    const QImage plainMap = w.mapGrid->grab().toImage();
    const int steps = w.history().stack().count();

    EXPECT_FALSE(w.solidModeBox->text().isEmpty());
    EXPECT_FALSE(w.solidModeBox->toolTip().isEmpty());
    w.solidModeBox->setChecked(true);
    // In solid mode, a click marks tile 3 as one step; a click on tile 1 then adds it too. The
    // current tile stays 3 throughout.
    QTest::mouseClick(w.paletteGrid, Qt::LeftButton, {}, w.paletteGrid->cellRect(2, 0).center());
    EXPECT_EQ(w.editor().solidTiles(), QList<int>{3});
    EXPECT_EQ(w.editor().currentTile(), 3);
    QTest::mouseClick(w.paletteGrid, Qt::LeftButton, {}, w.paletteGrid->cellRect(0, 0).center()); // tile 1
    EXPECT_EQ(w.editor().solidTiles(), (QList<int>{1, 3}));
    EXPECT_EQ(w.editor().currentTile(), 3) << "the mode marks, it does not pick";
    EXPECT_EQ(w.history().stack().count(), steps + 2);
    EXPECT_EQ(w.undoAction->text(), QStringLiteral("Отменить: непроходимые плитки"));

    const QImage markedPalette = w.paletteGrid->grab().toImage();
    // Palette cell (2, 0) is tile 3 and cell (1, 0) is tile 2, which is not marked.
    const QRect tile3 = w.paletteGrid->cellRect(2, 0), tile2 = w.paletteGrid->cellRect(1, 0);
    EXPECT_NE(markedPalette.copy(tile3), plainPalette.copy(tile3)) << "the solid tile is marked on the palette";
    EXPECT_EQ(markedPalette.copy(tile2), plainPalette.copy(tile2)) << "a tile not marked looks as before";
    const QImage markedMap = w.mapGrid->grab().toImage();
    const QRect cell = w.mapGrid->cellRect(0, 0), emptyCell = w.mapGrid->cellRect(1, 0);
    EXPECT_NE(markedMap.copy(cell), plainMap.copy(cell)) << "the map tints the cells of solid tiles";
    EXPECT_EQ(markedMap.copy(emptyCell), plainMap.copy(emptyCell));

    // The undo removes only the last mark, that of tile 1.
    w.undoClick();
    EXPECT_EQ(w.editor().solidTiles(), QList<int>{3});
    f.dialogs.files << f.object("walls.obf");
    ASSERT_TRUE(w.saveClicked());
    // With only tile 3 solid, the saved file ends with the solid section, placed after the map
    // cells.
    EXPECT_TRUE(readAll(f.object("walls.obf")).endsWith("\r\nsolid\r\n1\r\n3\r\n"));
}

TEST(ObjectEditorsUndo, SavingAsksBeforeReplacingAnotherObjectsPictures)
{
    const struct {
        Answer answer;
        bool written;
    } cases[] = {{Answer::No, false}, {Answer::Yes, true}};
    for (const auto &c : cases) {
        ObjectEditorFixture f;
        // An active object that already owns hero.png, the picture name that a background saved as
        // hero.obf would write.
        f.program.write(QStringLiteral("objects/hero.oba"), "active\r\n");
        f.program.write(QStringLiteral("objects/hero.png"), "the active's strip");
        BackgroundEditorWindow w(f.program.path(), f.dialogs);
        // Two file answers in order: the picture to load, then the save path.
        f.dialogs.files << f.tileSheet << f.object("hero.obf");
        w.loadPictureClicked();
        f.dialogs.answers << c.answer;
        EXPECT_EQ(w.saveClicked(), c.written);
        EXPECT_EQ(f.dialogs.questions,
                  QStringList{QStringLiteral("Рисунки hero.png и hero.bmp принадлежат объекту hero.oba. Заменить их?")});
        // The other object's picture is kept, and hero.obf is not written, unless the answer is
        // Yes.
        EXPECT_EQ(readAll(f.object("hero.png")) == "the active's strip", !c.written);
        EXPECT_EQ(QFile::exists(f.object("hero.obf")), c.written);
    }
}

TEST(ObjectEditorsUndo, ActiveObjectIsOpenedAgainAndItsFramesCorrected)
{
    ObjectEditorFixture f;
    ActiveEditorWindow w(f.program.path(), f.dialogs);
    f.dialogs.files << f.strip;
    w.loadPictureClicked();
    w.seFrameCount->setValue(4);
    // Set up before enterFrameNumber(2), which opens the frame dialog modally; the dialog puts
    // frame 3 into slot 2.
    whenModal([](QWidget *d) {
        qobject_cast<FrameNumberDialog *>(d)->frameNumber->setValue(3);
        qobject_cast<QDialog *>(d)->accept();
    });
    w.enterFrameNumber(2);
    f.dialogs.files << f.object("hero.oba");
    ASSERT_TRUE(w.saveClicked());
    const QByteArray saved = readAll(f.object("hero.oba"));

    ActiveEditorWindow again(f.program.path(), f.dialogs);
    f.dialogs.files << f.object("hero.oba");
    again.openClicked();
    // Reopening the saved file gives back the same frames, the frame count of 4 and a shown first
    // slot.
    EXPECT_EQ(again.editor().frames(), w.editor().frames());
    EXPECT_EQ(again.seFrameCount->value(), 4);
    EXPECT_FALSE(again.slotImages[0]->isHidden());

    // The slot dialog shows the frame to correct.
    int shown = -1;
    // Records the frame the dialog opens with, which should be 3, the frame saved for slot 2, then
    // changes it to 2.
    whenModal([&](QWidget *d) {
        shown = qobject_cast<FrameNumberDialog *>(d)->frameNumber->value();
        qobject_cast<FrameNumberDialog *>(d)->frameNumber->setValue(2);
        qobject_cast<QDialog *>(d)->accept();
    });
    again.enterFrameNumber(2);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(again.undoAction->text(), QStringLiteral("Отменить: кадр"));
    // Undoing the change puts frame 3 back in slot 2, so saving rewrites the file with the same
    // bytes.
    again.undoClick();
    EXPECT_EQ(again.editor().slotFrame(2), 3);
    f.dialogs.files << f.object("hero.oba");
    ASSERT_TRUE(again.saveClicked());
    EXPECT_EQ(readAll(f.object("hero.oba")), saved) << "reopened and saved byte for byte";
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join(QLatin1Char('\n')).toStdString();
}

namespace {

// One named step of an object editor, as the user makes it.
struct EditorStep {
    // Text of the step's undo item, checked after "Отменить: ".
    const char *name;
    std::function<void()> make;
};

// Makes the steps in order, then undoes and redoes them all: every undo and
// redo gives back the state after the matching step, and `shows` checks that
// the window shows that state. Ends with everything redone.
template <typename Window, typename State>
void checkSteps(Window &w, const std::function<State()> &state, const std::function<void()> &shows,
                const std::vector<EditorStep> &steps)
{
    // states[0] is the state before any step, and states[k] the state after step k.
    std::vector<State> states{state()};
    for (const EditorStep &s : steps) {
        SCOPED_TRACE(s.name);
        const int count = w.history().stack().count();
        s.make();
        // Each step must add exactly one history entry, change the state, and be shown by the
        // window.
        EXPECT_EQ(w.history().stack().count(), count + 1);
        EXPECT_EQ(w.undoAction->text(), QStringLiteral("Отменить: %1").arg(QString::fromUtf8(s.name)));
        EXPECT_FALSE(state() == states.back()) << "the step changed nothing";
        shows();
        states.push_back(state());
    }
    // Undo goes from the last step back: after step i is undone, the state must equal states[i −
    // 1] and Redo must name step i.
    for (size_t i = steps.size(); i > 0; --i) {
        SCOPED_TRACE(steps[i - 1].name);
        w.undoAction->trigger();
        EXPECT_TRUE(state() == states[i - 1]);
        EXPECT_EQ(w.redoAction->text(), QStringLiteral("Повторить: %1").arg(QString::fromUtf8(steps[i - 1].name)));
        shows();
    }
    // With all steps undone, the editor must be back at its clean point.
    EXPECT_FALSE(w.undoAction->isEnabled());
    EXPECT_FALSE(w.history().isModified()) << "all undone is the object as opened";
    // Redo forward: after step i is redone, the state equals states[i] again.
    for (size_t i = 1; i <= steps.size(); ++i) {
        SCOPED_TRACE(steps[i - 1].name);
        w.redoAction->trigger();
        EXPECT_TRUE(state() == states[i]);
        shows();
    }
    EXPECT_FALSE(w.redoAction->isEnabled());
}

} // namespace

using torvane::BarEditor;
using torvane::TextObject;

TEST(ObjectEditorsUndo, BarPictureAndDirectionStepsAndCleanAfterSave)
{
    ObjectEditorFixture f;
    BarEditorWindow w(f.program.path(), f.dialogs);
    EXPECT_EQ(w.undoAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(w.redoAction->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                                              QKeySequence(QStringLiteral("Ctrl+Y"))}));
    const auto shows = [&w] {
        const BarEditor &e = w.editor();
        EXPECT_EQ(w.previewLabel->pixmap().isNull(), !e.pictureLoaded());
        EXPECT_EQ(w.rbVertical->isChecked(), e.directionChosen() && e.vertical());
        EXPECT_EQ(w.rbHorizontal->isChecked(), e.directionChosen() && !e.vertical());
    };
    // The picture load appears twice, so two steps with the same name are checked separately.
    checkSteps<BarEditorWindow, BarEditor>(w, [&w] { return w.editor(); }, shows,
                                    {
                                        {"загрузка изображения", [&] { f.dialogs.files << f.strip; w.loadPictureClicked(); }},
                                        {"горизонтальное направление", [&] { w.rbHorizontal->click(); }},
                                        {"вертикальное направление", [&] { w.rbVertical->click(); }},
                                        {"загрузка изображения", [&] { f.dialogs.files << f.tiny; w.loadPictureClicked(); }},
                                    });
    // Loading the same picture again and clicking the chosen direction are no steps.
    const int steps = w.history().stack().count();
    // An empty file answer cancels the dialog; the vertical direction is already chosen, so
    // clicking it adds nothing either.
    f.dialogs.files << QString();
    w.loadPictureClicked();
    w.rbVertical->click();
    EXPECT_EQ(w.history().stack().count(), steps);

    // Undone back to the new bar, closing asks nothing.
    w.show();
    // Four undos take the bar back to its state as opened, so close asks nothing.
    w.undoClick();
    w.undoClick();
    w.undoClick();
    w.undoClick();
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(f.dialogs.questions.isEmpty());

    BarEditorWindow saved(f.program.path(), f.dialogs);
    // Two file answers: the strip picture to load, then life.obl as the save path.
    f.dialogs.files << f.strip << f.object("life.obl");
    saved.loadPictureClicked();
    saved.rbVertical->click();
    ASSERT_TRUE(saved.history().isModified());
    saved.saveClicked();
    EXPECT_FALSE(saved.history().isModified());
    EXPECT_EQ(readAll(f.object("life.obl")), crlf({"lines", "life.png", "100", "20", "vert"}));
    // Undoing after a save makes the bar modified again.
    saved.undoClick();
    EXPECT_TRUE(saved.history().isModified());
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join(QLatin1Char('\n')).toStdString();
}

TEST(ObjectEditorsUndo, TextSettingsAndTypingStepsAndCleanAfterSave)
{
    ObjectEditorFixture f;
    TextEditorWindow w(f.program.path(), f.dialogs);
    w.show();
    // Ctrl+Z and Ctrl+Y below reach the window's undo and redo as shortcuts, which Qt delivers
    // only to the active window.
    QApplication::setActiveWindow(&w);
    const auto shows = [&w] {
        const TextObject &o = w.committed();
        EXPECT_EQ(w.fontType(), o.fontType);
        EXPECT_EQ(w.fontSize(), o.fontSize);
        EXPECT_EQ(w.cbBold->isChecked(), o.bold != 0);
        EXPECT_EQ(w.cbItalic->isChecked(), o.italic != 0);
        EXPECT_EQ(w.cbUnderline->isChecked(), o.underline != 0);
        EXPECT_EQ(torvane::colorNumber(w.colourPanel->palette().color(QPalette::Window)), o.color);
        EXPECT_EQ(torvane::memoLines(w.linesEdit->toPlainText()), o.lines);
    };
    checkSteps<TextEditorWindow, TextObject>(w, [&w] { return w.committed(); }, shows,
                                     {
                                         {"тип шрифта", [&] { w.rgType[2]->click(); }},
                                         {"размер шрифта", [&] { w.rgSize[1]->click(); }},
                                         {"размер шрифта", [&] { w.rgSize[2]->click(); }},
                                         {"жирный", [&] { w.cbBold->click(); }},
                                         {"курсив", [&] { w.cbItalic->click(); }},
                                         {"подчёркивание", [&] { w.cbUnderline->click(); }},
                                         {"жирный", [&] { w.cbBold->click(); }},
                                         {"цвет",
                                          [&] {
                                              // The colour dialog is answered with pure red.
                                              f.dialogs.colors << std::optional<QColor>(QColor(255, 0, 0));
                                              w.colourClicked();
                                          }},
                                         {"текст",
                                          [&] {
                                              // Typing becomes a step only when committed; this
                                              // commit makes one step named "текст".
                                              w.linesEdit->insertPlainText(QStringLiteral("Счёт"));
                                              w.commitText();
                                          }},
                                         {"текст",
                                          [&] {
                                              QTest::keyClick(w.linesEdit, Qt::Key_Return);
                                              w.linesEdit->insertPlainText(QStringLiteral("жизни"));
                                              w.commitText();
                                          }},
                                     });
    EXPECT_EQ(w.linesEdit->toPlainText(), QStringLiteral("Счёт\nжизни"));

    // Typing is committed before the next step, and Ctrl+Z in the memo undoes
    // the window's steps: first what was typed since, then the step before.
    const int steps = w.history().stack().count();
    w.linesEdit->setFocus();
    // "!" is typed but not committed. Clicking italic commits it as a "текст" step and then adds
    // the "курсив" step, making two steps.
    QTest::keyClicks(w.linesEdit, QStringLiteral("!"));
    w.cbItalic->click();
    EXPECT_EQ(w.history().stack().count(), steps + 2);
    EXPECT_EQ(w.history().stack().undoText(), QStringLiteral("курсив"));
    EXPECT_EQ(w.history().stack().text(steps), QStringLiteral("текст"));
    // "?" is left uncommitted. The first Ctrl+Z drops it and the "курсив" step together, leaving
    // the text with "!" and italic 0.
    QTest::keyClicks(w.linesEdit, QStringLiteral("?"));
    QTest::keyClick(w.linesEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.linesEdit->toPlainText(), QStringLiteral("Счёт\nжизни!"));
    EXPECT_EQ(w.committed().italic, 0);
    // The second Ctrl+Z undoes the "текст" step that held "!"; only the third one reverts the
    // earlier italic change.
    QTest::keyClick(w.linesEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.committed().italic, 1);
    QTest::keyClick(w.linesEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.linesEdit->toPlainText(), QStringLiteral("Счёт\nжизни"));
    QTest::keyClick(w.linesEdit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(w.linesEdit->toPlainText(), QStringLiteral("Счёт\nжизни!"));

    const QString file = f.object("score.obt");
    f.dialogs.files << file;
    w.saveClicked();
    EXPECT_FALSE(w.history().isModified());
    // The saved file has one CRLF line per field, with the memo's lines at the end.
    EXPECT_EQ(readAll(file), crlf({"text", "2", "2", "0", "1", "1", "255", "2", "Счёт", "жизни!"}));
    w.undoClick();
    EXPECT_TRUE(w.history().isModified());
    // Redoing returns to the saved point, so the window is clean again.
    w.redoClick();
    EXPECT_FALSE(w.history().isModified());
}
