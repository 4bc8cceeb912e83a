#include "core/build/phonebuild.h"
#include "core/codegen/leveldata.h"
#include "core/events/catalogue.h"
#include "core/events/references.h"
#include "core/events/rowediting.h"
#include "tests/core/fixtures.h"
#include "core/level/levelediting.h"
#include "core/level/levelitems.h"
#include "core/model/document.h"
#include "core/model/objectimport.h"
#include "core/model/projectfile.h"
#include "core/shell/scenario.h"
#include "tests/support/placing.h"

#include <QDir>
#include <QUndoStack>

#include <functional>

using namespace torvane;

namespace {

// A project of two levels holding every sort of object and a few event rows,
// moved into a document, with the pointer editing of the level editor on it.
struct DocumentFixture : ImportFixture {
    DocumentFixture()
    {
        for (const char *file : {"map.obf", "hero.oba", "life.obl", "hello.obt"})
            import(QLatin1String(file));
        Level &l = project.level(1);
        // map.obf: 3 x 2 tiles of 16 x 16 at (10, 20); hero.oba: frames of 25 x 40 at (100, 200),
        // sized as the redraw sizes them.
        placeBackground(l, 1, 10, 20);
        l.placedBackgrounds[1].width = l.placedBackgrounds[1].height = 16;
        placeActive(l, 1, 100, 200);
        l.placedActives[1].width = 25;
        l.placedActives[1].height = 40;
        l.activeState.movementType[1] = 3;
        l.placedActives[1].path.append(QPoint(5, 5), {});
        l.textItems[1].x = 300;
        addConditionRow(l, {QStringLiteral("Всегда"), QStringLiteral("(obtime>0)"), {}});
        addConditionRow(l, {QStringLiteral("Любая клавиша"), QStringLiteral("(anykey==true)"), {}});
        placeAction(l, 1, 3, {QStringLiteral("уровень = 2"), QStringLiteral("{etap=2-1;}"), {}});
        placeAction(l, 2, 6, {QStringLiteral("жизни+1"), QStringLiteral("{life=life+1;}"), {}});
        scenario::addLevel(project);
        addConditionRow(project.level(2), {QStringLiteral("Всегда"), QStringLiteral("(obtime>0)"), {}});
        doc.project() = std::move(project);
        doc.replaced();
    }

    Project &p() { return doc.project(); }
    Level &l1() { return doc.project().level(1); }
    QByteArray bytes() { return projectFileBytes(doc.project(), QStringLiteral("x")); }

    // The pointer as the level view delivers it: a left button press, click and
    // release at `at`, the pointer having moved there first.
    void leftClick(QPoint at)
    {
        edit.move(at);
        edit.press(at);
        edit.click();
        edit.release();
    }
    // A right button press and release at `at`, then the context menu there.
    level::LevelMenu rightClick(QPoint at)
    {
        edit.move(at);
        edit.press(at);
        edit.release();
        return edit.contextMenu(at);
    }
    // A release on the palette slot of `sort` and kind `kind`.
    void pick(level::SlotSort sort, int kind)
    {
        const QList<level::PaletteSlot> palette = level::buildPalette(p(), program.path());
        for (int n = 1; n <= palette.size(); ++n) {
            if (palette[n - 1].sort == sort && palette[n - 1].kind == kind) {
                edit.paletteMove(level::slotRect(n).center());
                ASSERT_EQ(edit.paletteRelease(palette), sort);
                return;
            }
        }
        FAIL() << "no palette slot of kind " << kind;
    }

    Document doc;
    level::LevelEditing edit{doc.project()};
};

// Points on the placed objects of the fixture, inside the reduced size of the background.
const QPoint kOnBackground(20, 30), kOnActive(110, 210);

// Whether two contents are alike: levels (pointer state aside), the scenario
// and the game settings.
::testing::AssertionResult sameProject(const ProjectContent &a, const ProjectContent &b)
{
    if (a.levelCount != b.levelCount)
        return ::testing::AssertionFailure() << "levels " << a.levelCount << " vs " << b.levelCount;
    if (!(a.game == b.game))
        return ::testing::AssertionFailure() << "game settings differ";
    for (int n = 1; n <= limits::levels; ++n) {
        if (!sameContent(a.levels[size_t(n - 1)], b.levels[size_t(n - 1)]))
            return ::testing::AssertionFailure() << "level " << n << " differs";
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// Each step as its command makes it, through the core functions the editor
// calls for it: whatever the command changes is taken back by undo and made
// again by redo, in the model and in the project file.
TEST(Document, EveryKindOfStepIsUndoneAndRedoneWhole)
{
    using Op = std::function<void(DocumentFixture &)>;
    using level::ItemRef;
    using level::ItemSort;
    using level::LevelMenu;
    using level::SlotSort;
    const struct {
        const char *name;
        Op prepare;    // pointer and dialog state before the step, not part of it
        Op op;
        bool stored = true; // the project file holds what changes
    } cases[] = {
        {"загрузка объекта", {}, [](DocumentFixture &f) {
             f.p().importFile = QStringLiteral("map.obf");
             f.p().importPicture = QStringLiteral("map.png");
             importObject(f.p(), f.program.path());
         }},
        {"размещение объекта", [](DocumentFixture &f) { f.pick(SlotSort::Active, 1); },
         [](DocumentFixture &f) { f.leftClick({7, 8}); }},
        {"размещение объекта", [](DocumentFixture &f) { f.pick(SlotSort::Background, 1); },
         [](DocumentFixture &f) { f.leftClick({400, 8}); }},
        {"размещение объекта", [](DocumentFixture &f) { f.pick(SlotSort::Text, 1); },
         [](DocumentFixture &f) { f.leftClick({60, 500}); }},
        {"перемещение объекта", {}, [](DocumentFixture &f) {
             f.edit.move(kOnBackground);
             f.edit.press(kOnBackground);
             f.edit.move(kOnBackground + QPoint(40, 0));
             f.edit.release();
         }},
        {"удаление объекта", {}, [](DocumentFixture &f) {
             ASSERT_EQ(f.rightClick(kOnActive), LevelMenu::Active);
             f.edit.deleteActive();
         }},
        {"удаление объекта", {}, [](DocumentFixture &f) {
             ASSERT_EQ(f.rightClick(kOnBackground), LevelMenu::Background);
             f.edit.deleteBackground();
         }},
        {"тип движения", {}, [](DocumentFixture &f) {
             ASSERT_EQ(f.rightClick(kOnActive), LevelMenu::Active);
             for (int k : f.edit.activesForProperties()) {
                 f.l1().activeState.movementChoice = 1; // "8 направлений"
                 f.edit.applyMovement(k);
             }
         }},
        {"препятствие", {}, [](DocumentFixture &f) {
             ASSERT_EQ(f.rightClick(kOnBackground), LevelMenu::Background);
             for (int k : f.edit.backgroundsForProperties())
                 f.edit.setObstacle(k, 1);
         }},
        {"точка пути",
         [](DocumentFixture &f) {
             f.edit.editedObject = 1;
             f.p().pathEditMode = 1; // "прямая"
         },
         [](DocumentFixture &f) {
             f.edit.press({9, 9});
             f.edit.release();
         }},
        {"удаление точки пути", [](DocumentFixture &f) { f.edit.editedObject = 1; },
         [](DocumentFixture &f) { f.edit.removeLastPathPoint(); }},
        {"путь", [](DocumentFixture &f) { f.edit.editedObject = 1; },
         [](DocumentFixture &f) { f.edit.finishPath(); }},
        {"свойства текста", {}, [](DocumentFixture &f) {
             level::setItemProperties(f.l1(), {ItemSort::Text, 1}, {1, 2}, {QStringLiteral("жизни")});
         }},
        {"свойства полосы", {}, [](DocumentFixture &f) {
             level::setItemProperties(f.l1(), {ItemSort::Bar, 1}, {30, 40});
         }},
        // Where the item is shown, alone: the position stays.
        {"свойства текста", {}, [](DocumentFixture &f) {
             level::setItemPlace(f.l1(), {ItemSort::Text, 1}, ItemPlace::Level);
         }},
        {"свойства полосы", {}, [](DocumentFixture &f) {
             level::setItemPlace(f.l1(), {ItemSort::Bar, 1}, ItemPlace::Level);
         }},
        {"удаление текста", {}, [](DocumentFixture &f) { level::deleteItem(f.l1(), ItemRef{ItemSort::Text, 1}); }},
        {"удаление полосы", {}, [](DocumentFixture &f) { level::deleteItem(f.l1(), ItemRef{ItemSort::Bar, 1}); }},
        {"новая строка", {}, [](DocumentFixture &f) {
             addConditionRow(f.l1(), {QStringLiteral("Конец игры"), QStringLiteral("(etap_game==\"end\")"), {}});
         }},
        {"изменение условия", {}, [](DocumentFixture &f) {
             replaceCondition(f.l1(), 2, {QStringLiteral("Жизни 0"), QStringLiteral("(life==0)"), {}});
         }},
        {"удаление строки", {}, [](DocumentFixture &f) { deleteRow(f.l1(), 1); }},
        {"перемещение строки", {}, [](DocumentFixture &f) { moveRow(f.l1(), 2, -1); }},
        {"действие", {}, [](DocumentFixture &f) {
             placeAction(f.l1(), 2, 1, {QStringLiteral("уровень+1"), QStringLiteral("{etap=etap+1;}"), {}});
         }},
        {"изменение действия", {}, [](DocumentFixture &f) {
             changeAction(f.l1(), 1, 3, {QStringLiteral("уровень = 1"), QStringLiteral("{etap=1-1;}"), {}});
         }},
        // The project file keeps the references the Java names, and this action names none.
        {"ссылка на объект", {}, [](DocumentFixture &f) { addReference(f.l1().events[2].actionRefs[6], QStringLiteral("1")); },
         false},
        {"удаление действия", {}, [](DocumentFixture &f) { deleteAction(f.l1(), 1, 3); }},
        {"новый уровень", {}, [](DocumentFixture &f) { scenario::addLevel(f.p()); }},
        {"удаление уровня", {}, [](DocumentFixture &f) { scenario::deleteLevel(f.p(), 1); }},
        {"перемещение уровня", {}, [](DocumentFixture &f) { scenario::moveLevel(f.p(), 1, 1); }},
        // What "Да" of the game settings window keeps, once the settings pass the manifest check.
        {"настройки игры", {}, [](DocumentFixture &f) {
             const GameSettings game{QStringLiteral("Гонки"), QStringLiteral("Студия"), QStringLiteral("1.2"), {}};
             Project check;
             check.projectDir = f.p().projectDir;
             check.game = game;
             ASSERT_EQ(gameSettingsError(effectiveGameSettings(check)), QString());
             f.p().game = game;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentFixture f;
        if (c.prepare)
            c.prepare(f);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const ProjectContent before = ProjectContent::of(f.p());
        const QByteArray bytesBefore = f.bytes();

        ASSERT_TRUE(f.doc.change(QString::fromUtf8(c.name), [&](Project &) { c.op(f); }));
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const ProjectContent after = ProjectContent::of(f.p());
        const QByteArray bytesAfter = f.bytes();
        EXPECT_FALSE(sameProject(before, after));
        EXPECT_EQ(bytesAfter != bytesBefore, c.stored);
        EXPECT_EQ(f.doc.undoText(), QString::fromUtf8(c.name));
        EXPECT_TRUE(f.doc.isModified());

        f.doc.undo();
        EXPECT_TRUE(sameProject(ProjectContent::of(f.p()), before));
        EXPECT_EQ(f.bytes(), bytesBefore);
        EXPECT_FALSE(f.doc.isModified());
        EXPECT_EQ(f.doc.redoText(), QString::fromUtf8(c.name));

        f.doc.redo();
        EXPECT_TRUE(sameProject(ProjectContent::of(f.p()), after));
        EXPECT_EQ(f.bytes(), bytesAfter);
    }
}

// A press, moves and a release of the pointer make one step, as the level
// editor opens it at the press and closes it at the release.
TEST(Document, ADragIsOneStepAndPointerStateStays)
{
    DocumentFixture f;
    // A second object with a path of its own, away from the drag.
    const int other = placeActive(f.l1(), 1, 600, 600);
    f.l1().placedActives[other].path.append(QPoint(700, 700), {});
    const QByteArray before = f.bytes();
    f.edit.move(kOnActive);
    f.doc.begin();
    f.edit.press(kOnActive);
    for (int i = 1; i <= 5; ++i)
        f.edit.move(kOnActive + QPoint(10 * i, -i));
    EXPECT_EQ(f.l1().activeState.movingIndex, 1);
    f.edit.release();
    EXPECT_FALSE(f.doc.begin()) << "steps do not nest";
    EXPECT_TRUE(f.doc.commit(QStringLiteral("перемещение объекта")));
    EXPECT_EQ(f.doc.undoStack().count(), 1);
    EXPECT_EQ(QPoint(f.l1().placedActives[1].x, f.l1().placedActives[1].y), QPoint(150, 195));
    EXPECT_EQ(f.l1().placedActives[1].path[1], QPoint(55, 0)) << "the path went with its object";
    EXPECT_EQ(f.l1().placedActives[other].path[1], QPoint(700, 700)) << "another object's path stays";

    f.doc.undo();
    EXPECT_EQ(f.bytes(), before);
    EXPECT_EQ(f.l1().placedActives[1].x, 100);
    EXPECT_EQ(f.l1().placedActives[1].path[1], QPoint(5, 5)) << "object and path come back in one step";
    // Undo leaves what the pointer is doing alone: the last position stays
    // where the pointer is, not where it was when the step began.
    EXPECT_EQ(f.l1().activeState.lastX, kOnActive.x() + 50);
    EXPECT_EQ(f.l1().backgroundState.lastX, kOnActive.x() + 50);
    EXPECT_EQ(f.l1().activeState.movementType[1], 3);

    f.doc.redo();
    EXPECT_EQ(f.l1().placedActives[1].x, 150);
    EXPECT_EQ(f.l1().placedActives[1].path[1], QPoint(55, 0));
}

TEST(Document, FailedUnchangedAndOpenSteps)
{
    DocumentFixture f;
    const QByteArray before = f.bytes();
    // A change that throws puts everything back and pushes nothing.
    EXPECT_ERROR_CONTAINS(f.doc.change(QStringLiteral("удаление строки"),
                                       [&](Project &) {
                                           deleteRow(f.l1(), 1);
                                           deleteRow(f.l1(), 7);
                                       }),
                          QStringLiteral("7"));
    EXPECT_EQ(f.bytes(), before);
    EXPECT_FALSE(f.doc.canUndo());

    // Nothing changed, nothing pushed: a press and release on an empty place
    // moves nothing, and the pointer state it leaves is no change.
    EXPECT_FALSE(f.doc.change(QStringLiteral("перемещение объекта"), [&](Project &) {
        f.edit.move({700, 700});
        f.edit.press({700, 700});
        f.edit.move({777, 700});
        f.edit.release();
    }));
    EXPECT_EQ(f.l1().backgroundState.lastX, 777);
    EXPECT_FALSE(f.doc.canUndo());

    // Undo during a step (a drag not finished) only takes back that step.
    ASSERT_EQ(f.rightClick(kOnBackground), level::LevelMenu::Background);
    EXPECT_TRUE(f.doc.change(QStringLiteral("удаление объекта"), [&](Project &) { f.edit.deleteBackground(); }));
    f.edit.move(kOnActive);
    f.doc.begin();
    f.edit.press(kOnActive);
    f.edit.move(kOnActive + QPoint(899, 0));
    EXPECT_EQ(f.l1().placedActives[1].x, 999);
    f.doc.undo();
    EXPECT_FALSE(f.doc.stepOpen());
    EXPECT_EQ(f.l1().placedActives[1].x, 100);
    EXPECT_FALSE(f.l1().placedBackgrounds[1].visible);
    EXPECT_EQ(f.doc.undoStack().count(), 1);
}

TEST(Document, SaveIsTheCleanStateAndReplacingEmptiesTheHistory)
{
    DocumentFixture f;
    f.doc.change(QStringLiteral("новый уровень"), [](Project &p) { scenario::addLevel(p); });
    f.doc.saved();
    EXPECT_FALSE(f.doc.isModified());
    f.doc.undo();
    EXPECT_TRUE(f.doc.isModified()) << "undo after Save changes the saved project";
    f.doc.redo();
    EXPECT_FALSE(f.doc.isModified());

    f.doc.undo();
    f.doc.replaced();
    EXPECT_FALSE(f.doc.canUndo());
    EXPECT_FALSE(f.doc.canRedo());
    EXPECT_FALSE(f.doc.isModified());
}

TEST(Document, UndoOfALevelStepSelectsThatLevel)
{
    DocumentFixture f;
    scenario::selectLevel(f.p(), 2);
    f.doc.change(QStringLiteral("удаление строки"), [](Project &p) { deleteRow(p.current(), 1); });
    scenario::selectLevel(f.p(), 1);
    f.doc.undo();
    EXPECT_EQ(f.p().selectedLevel, 2);
    EXPECT_EQ(f.p().currentLevel, 2);
    EXPECT_EQ(f.p().level(2).eventCount(), 1);
}

TEST(Document, ADeletedTextStaysInThePaletteToBePlacedAgain)
{
    DocumentFixture f;
    using level::ItemRef;
    using level::ItemSort;
    using level::SlotSort;
    auto textSlots = [&] {
        int n = 0;
        for (const level::PaletteSlot &slot : level::buildPalette(f.p(), f.program.path()))
            n += slot.sort == SlotSort::Text && slot.kind == 1;
        return n;
    };
    f.pick(SlotSort::Text, 1);
    f.leftClick({300, 400});
    ASSERT_EQ(level::textOrBarAt(f.l1(), {305, 405}), (ItemRef{ItemSort::Text, 1}));

    ASSERT_TRUE(f.doc.change(QStringLiteral("удаление текста"),
                             [](Project &p) { level::deleteItem(p.level(1), {ItemSort::Text, 1}); }));
    EXPECT_EQ(textSlots(), 1) << "the palette keeps the text";
    EXPECT_EQ(level::textOrBarAt(f.l1(), {305, 405}), ItemRef()) << "the level does not";
    EXPECT_EQ(f.l1().textItems[1].lineCount(), 2);
    EXPECT_TRUE(levelDataClass(f.p(), 1).bytes.contains("String[][]text_lines={{},};")) << "the game draws nothing of it";
    // Saved and opened again, it is still off the level and in the palette.
    saveProject(f.p());
    const Project read = readProjectFile(QDir(f.p().projectDir).filePath(QStringLiteral("project.prg")), f.program.path());
    ASSERT_EQ(read.level(1).textItems.count(), 1);
    EXPECT_FALSE(read.level(1).textItems[1].placed);
    EXPECT_EQ(read.level(1).textItems[1].lines, f.l1().textItems[1].lines);

    f.doc.undo();
    EXPECT_EQ(level::textOrBarAt(f.l1(), {305, 405}), (ItemRef{ItemSort::Text, 1})) << "undone";
    f.doc.redo();
    f.pick(SlotSort::Text, 1);
    f.leftClick({500, 600});
    EXPECT_EQ(level::textOrBarAt(f.l1(), {505, 605}), (ItemRef{ItemSort::Text, 1})) << "placed again from the palette";
    EXPECT_EQ(textSlots(), 1);
}
