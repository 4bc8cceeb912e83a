#include "core/level/levelediting.h"
#include "tests/core/level_support.h"
#include "core/model/projectfile.h"

using namespace torvane;
using namespace torvane::level;
using namespace levelsupport;

namespace {

// A level with a background kind (10 x 1 tiles of 16 x 16), an active kind,
// a text and a bar, and the palette of that level.
struct EditFixture : Folders {
    EditFixture() : edit(project)
    {
        Level &l = level();
        sea = addBackground(l, QStringLiteral("sea"), 16, 16, 10, 1, QList<int>(10, 1)); // palette 1
        hero = addActive(l, QStringLiteral("hero"));                                      // palette 2
        text = addText(l);                                                                // palette 3
        bar = addBar(l, QStringLiteral("life"));                                          // palette 4
        palette = buildPalette(project, programDir());
    }

    // A release on palette slot n, the pointer having been over its middle.
    void pick(int n)
    {
        edit.paletteMove(slotRect(n).center());
        edit.paletteRelease(palette);
    }
    // Press, left click and release at p, as the pointer delivers them.
    void leftClick(QPoint p)
    {
        edit.move(p);
        edit.press(p);
        edit.click();
        edit.release();
    }
    // Sizes as the redraw sets them.
    void sized(int placedBackgrounds, int placedActives, QSize activeSize = {12, 20})
    {
        Level &l = level();
        if (placedBackgrounds) {
            l.placedBackgrounds[placedBackgrounds].width = 16;
            l.placedBackgrounds[placedBackgrounds].height = 16;
        }
        if (placedActives) {
            l.placedActives[placedActives].width = activeSize.width();
            l.placedActives[placedActives].height = activeSize.height();
        }
    }

    LevelEditing edit;
    QList<PaletteSlot> palette;
    int sea = 0, hero = 0, text = 0, bar = 0;
};

} // namespace

TEST(LevelHits, BoundsAreStrict)
{
    const struct {
        QPoint p;
        bool hit;
    } cases[] = {{{10, 15}, false}, {{11, 15}, true},  {{29, 15}, true}, {{30, 15}, false},
                 {{20, 10}, false}, {{20, 11}, true},  {{20, 29}, true}, {{20, 30}, false}};
    for (const auto &c : cases)
        EXPECT_EQ(hits(c.p, 10, 10, 20, 20), c.hit) << c.p.x() << "," << c.p.y();
}

TEST(LevelEditing, PressHitsTheFullMapButReleaseSelectsOnlyWithinTheReducedSize)
{
    EditFixture f;
    Level &l = f.level();
    const int b = placeBackground(l, f.sea, 100, 100);
    f.sized(b, 0);

    // 10 columns of 16: full 160 wide, reduced (16 - 4) * 10 = 120.
    f.edit.press({250, 110});
    EXPECT_EQ(l.backgroundState.movingIndex, b);
    f.edit.release();
    EXPECT_EQ(l.backgroundState.movingIndex, 0);
    EXPECT_TRUE(f.edit.selectionRect.isNull());

    f.edit.press({210, 105});
    f.edit.release();
    EXPECT_EQ(f.edit.selectedObject, b + 1000);
    EXPECT_EQ(f.edit.selectionRect, (Ltrb{100, 100, 260, 116}));
    EXPECT_EQ(f.edit.contextMenu({250, 110}), LevelMenu::Background) << "the menu uses the full size";
    EXPECT_EQ(f.edit.selectedObject, b);
    EXPECT_EQ(f.edit.contextMenu({500, 500}), LevelMenu::None);
}

TEST(LevelEditing, CarryingTwoSortsPlacesBothWithTheirOwnKindsAtOneClick)
{
    EditFixture f;
    Level &l = f.level();
    addBackground(l, QStringLiteral("sand"), 16, 16, 1, 1, {1}); // kind 2, palette 5
    f.palette = buildPalette(f.project, f.programDir());
    f.pick(5);
    f.pick(2);
    EXPECT_TRUE(l.backgroundState.dragging);
    EXPECT_TRUE(l.activeState.dragging) << "picking never ends another sort's carrying";

    f.leftClick({300, 400});
    ASSERT_EQ(l.placedBackgrounds.count(), 1);
    ASSERT_EQ(l.placedActives.count(), 1);
    const PlacedBackground &b = l.placedBackgrounds[1];
    EXPECT_EQ(QPoint(b.x, b.y), QPoint(300, 400));
    EXPECT_EQ(b.kindRef, QStringLiteral("2"));
    EXPECT_EQ(b.kind, 2);
    EXPECT_EQ(b.layer, 5);
    EXPECT_EQ(b.picture, QStringLiteral("sand.bmp"));
    EXPECT_TRUE(b.visible);
    const PlacedActive &a = l.placedActives[1];
    EXPECT_EQ(QPoint(a.x, a.y), QPoint(300, 400));
    EXPECT_EQ(a.kindRef, QStringLiteral("1"));
    EXPECT_EQ(a.kind, 1);
    EXPECT_EQ(a.layer, 2);
    EXPECT_EQ(a.picture, QStringLiteral("hero.bmp"));
    EXPECT_FALSE(l.backgroundState.dragging);
    EXPECT_FALSE(l.activeState.dragging);
    EXPECT_TRUE(f.edit.takeChanged());

    // Texts and bars are positioned, not added.
    f.pick(3);
    f.pick(4);
    f.leftClick({600, 610});
    EXPECT_EQ(QPoint(l.textItems[1].x, l.textItems[1].y), QPoint(600, 610));
    EXPECT_EQ(QPoint(l.barItems[1].x, l.barItems[1].y), QPoint(600, 610));
    EXPECT_FALSE(l.textState.dragging);
    EXPECT_FALSE(l.barState.dragging);
    EXPECT_EQ(l.placedBackgrounds.count(), 1);
}

TEST(LevelEditing, PlacesAtTheLastMoveAndNothingWhenNothingIsCarried)
{
    EditFixture f;
    Level &l = f.level();
    f.pick(2);
    EXPECT_EQ(f.edit.move({120, 45}), QStringLiteral("120x45"));
    // The press and click come at the place of the last move.
    f.edit.press({121, 47});
    EXPECT_EQ(f.edit.click(), 1);
    f.edit.release();
    EXPECT_EQ(QPoint(l.placedActives[1].x, l.placedActives[1].y), QPoint(120, 45));

    // Select it, then click an empty place: nothing placed, the frame goes.
    f.edit.move({500, 500});
    f.sized(0, 1);
    f.leftClick({125, 50});
    EXPECT_FALSE(f.edit.selectionRect.isNull());
    f.leftClick({800, 800});
    EXPECT_TRUE(f.edit.selectionRect.isNull());
    EXPECT_EQ(f.edit.selectedObject, 1) << "the selected object stays";
    EXPECT_EQ(l.placedActives.count(), 1);
    EXPECT_EQ(l.placedBackgrounds.count(), 0);
}

TEST(LevelEditing, AReleaseOnTheLevelEndsTheCarryingAtTheNextMoveButNotAPickMadeSince)
{
    EditFixture f;
    Level &l = f.level();
    // Carrying a background, pressed and released on the level without a
    // click (the release fell outside the view): the next move ends it.
    f.pick(1);
    f.edit.move({300, 300});
    f.edit.press({300, 300});
    f.edit.release();
    EXPECT_TRUE(l.backgroundState.dragging);
    f.edit.move({310, 300});
    EXPECT_FALSE(l.backgroundState.dragging);
    EXPECT_FALSE(f.edit.cancelDragPending);
    f.leftClick({300, 300});
    EXPECT_EQ(l.placedBackgrounds.count(), 0);

    // A click on the level, then the pointer leaves it without a move over
    // it and picks a background and an active: both reach the level.
    f.leftClick({500, 500});
    f.pick(1);
    f.pick(2);
    f.edit.move({300, 300});
    EXPECT_TRUE(l.backgroundState.dragging);
    EXPECT_TRUE(l.activeState.dragging);
    f.leftClick({300, 300});
    EXPECT_EQ(l.placedBackgrounds.count(), 1);
    EXPECT_EQ(l.placedActives.count(), 1);

    // Texts are not affected by the pending cancel.
    f.leftClick({500, 500});
    f.pick(3);
    f.edit.move({300, 300});
    EXPECT_TRUE(l.textState.dragging);
}

TEST(LevelEditing, PressChoosesWhatMovesTextOverActiveActiveOverBackground)
{
    EditFixture f;
    Level &l = f.level();
    const int b = placeBackground(l, f.sea, 0, 100);
    const int a = placeActive(l, f.hero, 50, 100);
    f.sized(b, a);
    l.textItems[1].x = 40;
    l.textItems[1].y = 90;

    // Text over active: the text moves, the active and the background stay.
    f.edit.move({55, 105});
    f.edit.press({55, 105});
    EXPECT_EQ(l.textState.movingIndex, 1);
    EXPECT_EQ(l.activeState.movingIndex, 0);
    EXPECT_EQ(l.backgroundState.movingIndex, 0);
    f.edit.move({65, 125}); // no button needed: moving lasts until the release
    EXPECT_EQ(QPoint(l.textItems[1].x, l.textItems[1].y), QPoint(50, 110));
    EXPECT_EQ(QPoint(l.placedActives[a].x, l.placedActives[a].y), QPoint(50, 100));
    f.edit.release();
    f.edit.move({70, 130});
    EXPECT_EQ(QPoint(l.textItems[1].x, l.textItems[1].y), QPoint(50, 110));

    // Background under the active: the active moves.
    f.edit.move({55, 108});
    f.edit.press({55, 108});
    EXPECT_EQ(l.activeState.movingIndex, a);
    EXPECT_EQ(l.backgroundState.movingIndex, 0);
    f.edit.move({45, 118});
    EXPECT_EQ(QPoint(l.placedActives[a].x, l.placedActives[a].y), QPoint(40, 110));
    f.edit.move({-100, 2000}); // beyond the picture, stored as it is
    EXPECT_EQ(QPoint(l.placedActives[a].x, l.placedActives[a].y), QPoint(-105, 1992));
    f.edit.release();
    EXPECT_TRUE(f.edit.takeChanged());

    // The background alone.
    f.edit.move({5, 105});
    f.edit.press({5, 105});
    EXPECT_EQ(l.backgroundState.movingIndex, b);
    f.edit.move({15, 110});
    EXPECT_EQ(QPoint(l.placedBackgrounds[b].x, l.placedBackgrounds[b].y), QPoint(10, 105));
}

TEST(LevelEditing, SelectingOrMovingAnActiveKeepsItsKindsSettings)
{
    EditFixture f;
    Level &l = f.level();
    addActive(l, QStringLiteral("crab"));
    const int a1 = placeActive(l, 2, 100, 100); // of kind 2
    const int a2 = placeActive(l, 2, 300, 100);
    f.sized(0, a1);
    f.sized(0, a2);
    l.activeState.movementType[2] = 1;
    l.activeState.movementChoice = 3; // the last choice made for another active
    l.activeState.controlChoice = QStringLiteral("2");

    // Select a2, then press on it, move it and release.
    f.leftClick({305, 105});
    EXPECT_EQ(f.edit.selectedObject, a2);
    EXPECT_EQ(f.edit.selectionRect, (Ltrb{300, 100, 312, 120}));
    f.edit.move({305, 105});
    f.edit.press({305, 105});
    f.edit.move({325, 125});
    f.edit.release();
    EXPECT_EQ(QPoint(l.placedActives[a2].x, l.placedActives[a2].y), QPoint(320, 120));
    EXPECT_EQ(l.activeState.movementType[2], 1);
    EXPECT_EQ(l.activeState.movementType[1], 0);
    EXPECT_EQ(l.activeKinds[1].control, QString());
    EXPECT_EQ(l.activeKinds[2].control, QString());
}

TEST(LevelEditing, BehaviourSettingsGoToTheKindOfThePlacedObject)
{
    EditFixture f;
    Level &l = f.level();
    addActive(l, QStringLiteral("crab"));                                       // active kind 2
    addBackground(l, QStringLiteral("sand"), 16, 16, 10, 1, QList<int>(10, 1)); // background kind 2
    const int a1 = placeActive(l, 2, 100, 100);
    const int a2 = placeActive(l, 2, 300, 100);
    const int b1 = placeBackground(l, 2, 0, 0);
    const int b2 = placeBackground(l, 2, 50, 50); // the same kind placed twice

    // The movement dialog confirmed for a1: its kind, shared with a2, takes
    // the choice and the control.
    l.activeState.movementChoice = 3;
    l.activeState.controlChoice = QStringLiteral("2");
    f.edit.applyMovement(a1);
    EXPECT_EQ(l.activeState.movementType[l.placedActives[a2].kind], 3);
    EXPECT_EQ(l.activeState.movementType[1], 0);
    EXPECT_EQ(l.activeKinds[2].control, QStringLiteral("2"));
    EXPECT_EQ(l.activeKinds[1].control, QString());
    EXPECT_TRUE(f.edit.takeChanged());

    // "Да" on the second placing of a background kind reaches that kind.
    f.edit.setObstacle(b2, 1);
    EXPECT_EQ(l.backgroundKinds[2].obstacle, 1);
    EXPECT_EQ(l.backgroundKinds[1].obstacle, 0);
    f.edit.setObstacle(b1, 0);
    EXPECT_EQ(l.backgroundKinds[2].obstacle, 0);
    f.edit.setObstacle(7, 1); // no placed background 7: nothing to write
    EXPECT_EQ(l.backgroundKinds[1].obstacle, 0);
    EXPECT_EQ(l.backgroundKinds[2].obstacle, 0);

    // Ending a planned path marks the edited active's kind as path controlled.
    l.activeKinds[2].control.clear();
    l.activeState.controlChoice.clear();
    f.project.pathEditMode = 1;
    f.edit.editedObject = a2;
    f.edit.finishPath();
    EXPECT_EQ(f.project.pathEditMode, 0);
    EXPECT_EQ(l.activeState.controlChoice, QStringLiteral("2"));
    EXPECT_EQ(l.activeKinds[2].control, QStringLiteral("2"));
    EXPECT_EQ(l.activeKinds[1].control, QString());
}

TEST(LevelEditing, PathPointsWhilePathEditingIsOn)
{
    EditFixture f;
    Level &l = f.level();
    const int a = placeActive(l, f.hero, 100, 100);
    const int other = placeActive(l, f.hero, 400, 400);
    f.sized(0, a);
    f.sized(0, other);
    f.edit.press({405, 405}); // last press before path editing
    f.edit.release();
    f.edit.downPoint = {405, 405};
    f.edit.editedObject = a;
    f.project.pathEditMode = 1;
    f.edit.selectionRect = {};

    for (QPoint p : {QPoint(10, 10), QPoint(50, 10), QPoint(50, 60)}) {
        f.edit.press(p);
        EXPECT_EQ(l.activeState.movingIndex, 0) << "nothing moves";
        f.edit.release();
    }
    const auto &path = l.placedActives[a].path;
    ASSERT_EQ(path.count(), 3);
    EXPECT_EQ(path[1], QPoint(10, 10));
    EXPECT_EQ(path[2], QPoint(50, 10));
    EXPECT_EQ(path[3], QPoint(50, 60));
    EXPECT_EQ(f.edit.editedObject, a) << "kept while path editing";
    EXPECT_EQ(f.edit.downPoint, QPoint(405, 405));
    EXPECT_EQ(f.edit.selectedObject, other) << "the release selects under the last press before path editing";

    f.edit.removeLastPathPoint();
    EXPECT_EQ(path.count(), 2);
    f.edit.removeLastPathPoint();
    f.edit.removeLastPathPoint();
    f.edit.removeLastPathPoint();
    EXPECT_EQ(path.count(), 0);

    for (int i = 0; i < limits::pathPoints; ++i)
        f.edit.press({i, i});
    EXPECT_ERROR_CONTAINS(f.edit.press({999, 999}), QStringLiteral("40 точек"));
    EXPECT_EQ(path.count(), 40);
    EXPECT_EQ(path[40], QPoint(39, 39));

    f.project.pathEditMode = 0;
    f.edit.release();
    EXPECT_EQ(f.edit.editedObject, 0);
}

TEST(LevelEditing, DeleteHidesKeepsTheNumberAndSurvivesSaving)
{
    EditFixture f;
    Level &l = f.level();
    const int b = placeBackground(l, f.sea, 0, 0);
    const int a = placeActive(l, f.hero, 50, 2);
    f.sized(b, a);
    f.edit.press({55, 5});
    f.edit.release();
    ASSERT_FALSE(f.edit.selectionRect.isNull());
    ASSERT_EQ(f.edit.contextMenu({55, 5}), LevelMenu::Active) << "the active wins over the background";
    f.edit.deleteActive();
    EXPECT_TRUE(f.edit.selectionRect.isNull()) << "no frame around a deleted object";
    ASSERT_EQ(f.edit.contextMenu({5, 5}), LevelMenu::Background);
    f.edit.deleteBackground();
    EXPECT_FALSE(l.placedActives[a].visible);
    EXPECT_FALSE(l.placedBackgrounds[b].visible);
    EXPECT_EQ(l.placedActives.count(), 1);
    EXPECT_TRUE(f.edit.takeChanged());

    // Hidden objects are out of every hit test.
    EXPECT_EQ(f.edit.contextMenu({55, 5}), LevelMenu::None);
    f.edit.press({55, 5});
    EXPECT_EQ(l.activeState.movingIndex, 0);
    EXPECT_EQ(l.backgroundState.movingIndex, 0);
    f.edit.release();
    EXPECT_TRUE(f.edit.selectionRect.isNull());
    // ... except "свойства", which does not look at visibility.
    EXPECT_EQ(f.edit.activesForProperties(), QList<int>{a});

    f.edit.move({300, 300}); // the move after the release
    f.pick(2);
    f.leftClick({200, 200});
    EXPECT_EQ(l.placedActives.count(), 2) << "a new object is numbered after the deleted one";

    saveProject(f.project);
    QByteArray bytes = readAll(QDir(f.projectDir()).filePath(QStringLiteral("project.prg")));
    // Both placed actives are stored, the first one hidden.
    EXPECT_EQ(bytes.count("hero.bmp\r\n12\r\n20\r\nFALSE\r\n"), 1) << bytes.toStdString();
    EXPECT_EQ(bytes.count("hero.bmp\r\n0\r\n0\r\nTRUE\r\n"), 1);
}

TEST(LevelEditing, FullTablesRefuseThePlacementAndChangeNothing)
{
    EditFixture f;
    Level &l = f.level();
    for (int i = 0; i < limits::placed; ++i)
        placeBackground(l, f.sea, i, i);
    f.pick(1);
    f.pick(2);
    f.edit.move({500, 500});
    EXPECT_ERROR_CONTAINS(f.edit.click(), QStringLiteral("100 фоновых"));
    EXPECT_EQ(l.placedBackgrounds.count(), 100);
    EXPECT_EQ(l.placedActives.count(), 0) << "nothing of the command happened";
    EXPECT_TRUE(l.activeState.dragging);

    l.backgroundState.dragging = false;
    for (int i = 0; i < limits::placed; ++i)
        placeActive(l, f.hero, i, i);
    EXPECT_ERROR_CONTAINS(f.edit.click(), QStringLiteral("100 активных"));
    EXPECT_EQ(l.placedActives.count(), 100);
}

TEST(LevelEditing, PropertiesListTheBackgroundsUnderThePressVisibleOrNot)
{
    EditFixture f;
    Level &l = f.level();
    addBackground(l, QStringLiteral("sand"), 16, 16, 10, 1, QList<int>(10, 1)); // kind 2
    const int b1 = placeBackground(l, 2, 0, 0);
    const int b2 = placeBackground(l, 1, 50, 0);
    f.sized(b1, 0);
    f.sized(b2, 0);
    l.placedBackgrounds[b2].visible = false;

    // Both lie under (60, 5) with the reduced size, the hidden one included.
    f.edit.press({60, 5});
    EXPECT_EQ(f.edit.backgroundsForProperties(), (QList<int>{b1, b2}));
    EXPECT_TRUE(f.edit.cancelDragPending);
}

// Texts and bars put down inside the screen frame (the play area of the
// game's first frame, as the redraw sets it) go on the screen, counted from its
// corner, and stay inside it when moved; elsewhere they go on the level.
TEST(LevelEditing, TextsAndBarsPutDownInsideTheScreenFrameGoOnTheScreenAndStayInside)
{
    EditFixture f;
    Level &l = f.level();
    l.firstFrame.rect = QRect(100, 50, 176, 196); // scrolled, above a HUD band
    f.pick(3);
    f.leftClick({150, 80});
    EXPECT_EQ(l.textItems[1].place, ItemPlace::Screen);
    EXPECT_EQ(QPoint(l.textItems[1].x, l.textItems[1].y), QPoint(50, 30));
    f.pick(4);
    f.leftClick({600, 610});
    EXPECT_EQ(l.barItems[1].place, ItemPlace::Level);
    EXPECT_EQ(QPoint(l.barItems[1].x, l.barItems[1].y), QPoint(600, 610));
    EXPECT_EQ(itemAt(l, {155, 85}), (LevelItem{SlotSort::Text, 1})) << "hit where the screen shows it";
    EXPECT_EQ(itemAt(l, {55, 35}), LevelItem()) << "not at its screen position on the level";

    // Dragged far beyond the frame, the screen text stops at its edge.
    f.edit.move({155, 85});
    f.edit.press({155, 85});
    ASSERT_EQ(l.textState.movingIndex, 1);
    f.edit.move({955, 985});
    EXPECT_EQ(QPoint(l.textItems[1].x, l.textItems[1].y), QPoint(176 - kItemHitWidth, 196 - kItemHitHeight));
    f.edit.move({-500, -500});
    EXPECT_EQ(QPoint(l.textItems[1].x, l.textItems[1].y), QPoint(0, 0));
    f.edit.release();
    EXPECT_EQ(l.textItems[1].place, ItemPlace::Screen);

    // A level bar goes anywhere.
    f.edit.move({605, 615});
    f.edit.press({605, 615});
    ASSERT_EQ(l.barState.movingIndex, 1);
    f.edit.move({905, 965});
    EXPECT_EQ(QPoint(l.barItems[1].x, l.barItems[1].y), QPoint(900, 960));
    f.edit.release();
}
