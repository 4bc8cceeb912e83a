#include "core/events/catalogue.h"
#include "core/events/rowediting.h"
#include "tests/core/fixtures.h"
#include "core/level/levelitems.h"
#include "core/model/document.h"
#include "core/model/objectimport.h"
#include "core/model/projectfile.h"
#include "core/shell/scenario.h"
#include "tests/support/placing.h"

#include <QUndoStack>

#include <functional>

using namespace torvane;

namespace {

// A project of two levels holding every sort of object and a few event rows,
// moved into a document.
struct DocumentFixture : ImportFixture {
    DocumentFixture()
    {
        for (const char *file : {"map.obf", "hero.oba", "life.obl", "hello.obt"})
            import(QLatin1String(file));
        Level &l = project.level(1);
        placeBackground(l, 1, 10, 20);
        placeActive(l, 1, 100, 200);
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

    Document doc;
};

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

TEST(Document, EveryKindOfStepIsUndoneAndRedoneWhole)
{
    using Op = std::function<void(DocumentFixture &)>;
    const struct {
        const char *name;
        Op op;
        bool stored; // the project file holds what changes
    } cases[] = {
        {"загрузка объекта", [](DocumentFixture &f) { f.p().importFile = QStringLiteral("map.obf"); importObject(f.p(), f.program.path()); }, true},
        {"размещение объекта", [](DocumentFixture &f) { placeActive(f.l1(), 1, 7, 8); }, true},
        {"перемещение объекта", [](DocumentFixture &f) { f.l1().placedBackgrounds[1].x += 40; }, true},
        {"удаление объекта", [](DocumentFixture &f) { f.l1().placedActives[1].visible = false; }, true},
        {"тип движения", [](DocumentFixture &f) { f.l1().activeState.movementType[1] = 1; f.l1().activeKinds[1].control = QStringLiteral("2"); }, true},
        {"препятствие", [](DocumentFixture &f) { f.l1().backgroundKinds[1].obstacle = 1; }, true},
        {"точка пути", [](DocumentFixture &f) { f.l1().placedActives[1].path.append(QPoint(9, 9), {}); }, true},
        {"свойства текста", [](DocumentFixture &f) { level::setItemProperties(f.l1(), {level::ItemSort::Text, 1}, {1, 2}, {QStringLiteral("жизни")}); }, true},
        {"удаление текста", [](DocumentFixture &f) { level::deleteItem(f.l1(), {level::ItemSort::Text, 1}); }, true},
        {"удаление полосы", [](DocumentFixture &f) { level::deleteItem(f.l1(), {level::ItemSort::Bar, 1}); }, true},
        {"новая строка", [](DocumentFixture &f) { addConditionRow(f.l1(), {QStringLiteral("Конец игры"), QStringLiteral("(etap_game==\"end\")"), {}}); }, true},
        {"изменение условия", [](DocumentFixture &f) { replaceCondition(f.l1(), 2, {QStringLiteral("Жизни 0"), QStringLiteral("(life==0)"), {}}); }, true},
        {"удаление строки", [](DocumentFixture &f) { deleteRow(f.l1(), 1); }, true},
        {"перемещение строки", [](DocumentFixture &f) { moveRow(f.l1(), 2, -1); }, true},
        {"действие", [](DocumentFixture &f) { placeAction(f.l1(), 2, 1, {QStringLiteral("уровень+1"), QStringLiteral("{etap=etap+1;}"), {}}); }, true},
        {"удаление действия", [](DocumentFixture &f) { deleteAction(f.l1(), 1, 3); }, true},
        {"новый уровень", [](DocumentFixture &f) { scenario::addLevel(f.p()); }, true},
        {"удаление уровня", [](DocumentFixture &f) { scenario::deleteLevel(f.p(), 1); }, true},
        {"перемещение уровня", [](DocumentFixture &f) { scenario::moveLevel(f.p(), 1, 1); }, true},
        {"настройки игры", [](DocumentFixture &f) { f.p().game.name = QStringLiteral("Гонки"); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentFixture f;
        const ProjectContent before = ProjectContent::of(f.p());
        const QByteArray bytesBefore = f.bytes();

        ASSERT_TRUE(f.doc.change(QString::fromUtf8(c.name), [&](Project &) { c.op(f); }));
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

TEST(Document, ADragIsOneStepAndPointerStateStays)
{
    DocumentFixture f;
    const QByteArray before = f.bytes();
    f.doc.begin();
    for (int i = 1; i <= 5; ++i)
        f.l1().placedActives[1].x += 10; // one move of the pointer each
    f.l1().activeState.movingIndex = 1;
    f.l1().activeState.lastX = 150;
    EXPECT_FALSE(f.doc.begin()) << "steps do not nest";
    EXPECT_TRUE(f.doc.commit(QStringLiteral("перемещение объекта")));
    EXPECT_EQ(f.doc.undoStack().count(), 1);

    f.doc.undo();
    EXPECT_EQ(f.bytes(), before);
    EXPECT_EQ(f.l1().placedActives[1].x, 100);
    // Undo leaves what the pointer is doing alone.
    EXPECT_EQ(f.l1().activeState.movingIndex, 1);
    EXPECT_EQ(f.l1().activeState.lastX, 150);
    EXPECT_EQ(f.l1().activeState.movementType[1], 3);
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

    // Nothing changed, nothing pushed; pointer state alone is no change.
    EXPECT_FALSE(f.doc.change(QStringLiteral("перемещение объекта"),
                              [&](Project &) { f.l1().backgroundState.lastX = 77; }));
    EXPECT_FALSE(f.doc.canUndo());

    // Undo during a step (a drag not finished) only takes back that step.
    f.doc.change(QStringLiteral("удаление объекта"), [&](Project &) { f.l1().placedBackgrounds[1].visible = false; });
    f.doc.begin();
    f.l1().placedActives[1].x = 999;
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
