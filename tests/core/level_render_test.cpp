/*
 * Checks the level renderer, the palette and the level geometry helpers by drawing into QImages
 * and reading single pixels back. RenderFixture keeps one LevelRenderer for a whole test, so its
 * picture cache, blink colour, border colour, statistics and reported problems carry from one draw
 * to the next. freshDrawing builds a second renderer and serves as the reference that a long-lived
 * renderer's output must equal. Every draw takes the project, an Overlay of display options and a
 * QImage that the renderer fills. Several tests also read what a draw writes back into the level,
 * such as the sizes of placed objects or the first frame's rectangle.
 */
#include "core/level/levelgeometry.h"
#include "core/level/levelrenderer.h"
#include "tests/core/level_support.h"

#include <QFile>
#include <QPainter>

using namespace torvane;
using namespace torvane::level;
using namespace levelsupport;

namespace {

// The colour of any level pixel that nothing was drawn on.
const QColor kWhite(Qt::white);

// Reads a pixel as a QColor so that it can be compared directly with Qt::red, kWhite and the
// renderer's named colours.
QColor at(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

// One renderer shared by all draws of a test, so tests can count decodes and tile copies, step the
// blink colour and see the border change between the first and later draws.
struct RenderFixture : Folders {
    RenderFixture() : renderer(programDir()) {}

    // The same picture is handed to every draw and filled in place; the returned image is that
    // picture after the draw.
    QImage draw(const Overlay &overlay = {})
    {
        renderer.draw(project, overlay, picture);
        return picture;
    }

    LevelRenderer renderer;
    QImage picture;
};

// A picture drawn by a renderer that has kept nothing from earlier redraws.
QImage freshDrawing(Folders &f, const Overlay &overlay = {})
{
    // A new renderer on the same program folder holds no cache, so comparing with its output shows
    // whether cached or partly rebuilt drawing gives the same pixels.
    LevelRenderer fresh(f.programDir());
    QImage picture;
    fresh.draw(f.project, overlay, picture);
    fresh.draw(f.project, overlay, picture); // past the start-up border colour
    return picture;
}

} // namespace

// Each added kind takes the next palette number whatever its sort, so the slots follow the order
// of the add calls: sea, hero, text, life, sand, crab.
TEST(LevelPalette, FortySlotsOrderedByPaletteNumberOverAllSorts)
{
    Folders f;
    // Even a project with no kinds gets kEmptySlots slots.
    EXPECT_EQ(buildPalette(f.project, f.programDir()).size(), kEmptySlots);

    Level &l = f.level();
    addBackground(l, QStringLiteral("sea"), 16, 16, 1, 1, {1});
    addActive(l, QStringLiteral("hero"));
    addText(l);
    addBar(l, QStringLiteral("life"));
    addBackground(l, QStringLiteral("sand"), 16, 16, 1, 1, {1});
    addActive(l, QStringLiteral("crab"));

    const QList<PaletteSlot> palette = buildPalette(f.project, f.programDir());
    ASSERT_EQ(palette.size(), kEmptySlots);
    // Slot n holds palette number n: the sort and the kind number within that sort.
    const QList<std::pair<SlotSort, int>> expected{{SlotSort::Background, 1}, {SlotSort::Active, 1},
                                                   {SlotSort::Text, 1},       {SlotSort::Bar, 1},
                                                   {SlotSort::Background, 2}, {SlotSort::Active, 2}};
    for (int n = 1; n <= palette.size(); ++n) {
        // Slots beyond the six kinds are expected to be empty, with sort None and kind 0.
        const auto want = n <= expected.size() ? expected[n - 1] : std::pair{SlotSort::None, 0};
        EXPECT_EQ(palette[n - 1].sort, want.first) << "slot " << n;
        EXPECT_EQ(palette[n - 1].kind, want.second) << "slot " << n;
    }
    EXPECT_EQ(palette[0].picture, QStringLiteral("sea.bmp"));
    // Background and active pictures are looked up in the project's objects folder, while the text
    // slot's picture comes from the program's images folder.
    EXPECT_EQ(palette[0].folder, QDir(f.projectDir()).filePath(QStringLiteral("objects")));
    EXPECT_EQ(palette[2].picture, QStringLiteral("text.bmp"));
    EXPECT_EQ(palette[2].folder, QDir(f.programDir()).filePath(QStringLiteral("images")));
    // The bar slot shows the bar's own picture, and its sort is written as "line".
    EXPECT_EQ(palette[3].picture, QStringLiteral("life.png"));
    EXPECT_EQ(sortWord(palette[3].sort), QStringLiteral("line"));

    // More kinds than 40 slots: the palette grows so that every kind has a slot.
    for (int i = 0; i < 40; ++i)
        addActive(l, QStringLiteral("a%1").arg(i));
    // 2 backgrounds, 42 actives, 1 text and 1 bar make 46 kinds, so the palette grows past
    // kEmptySlots to 46 slots and ends with active kind 2 + 40 = 42.
    const QList<PaletteSlot> grown = buildPalette(f.project, f.programDir());
    ASSERT_EQ(grown.size(), 46);
    EXPECT_EQ(grown[45].sort, SlotSort::Active);
    EXPECT_EQ(grown[45].kind, 42);
    // Slots are stacked 50 pixels apart, 38 x 40 each at x 5, so slot 46 starts at y (46 - 1) * 50
    // = 2250.
    EXPECT_EQ(slotRect(46), QRect(5, 45 * 50, 38, 40));
}

TEST(LevelPalette, SlotPointerBoundsAreStrictAndWidenedByFive)
{
    // Only slots 1 and 2 are filled. Every other slot is default-constructed and counts as empty.
    QList<PaletteSlot> palette(kEmptySlots);
    palette[0] = {SlotSort::Text, 1, {}, {}};
    palette[1] = {SlotSort::Bar, 1, {}, {}};
    // Slot 1: 5..43 x 0..40, widened to 0..48 x -5..45; slot 2 starts at 50.
    const struct {
        QPoint p;
        int slot;
    } cases[] = {{{1, 10}, 1},  {{0, 10}, 0},  {{47, 10}, 1}, {{48, 10}, 0}, {{20, -4}, 1},
                 {{20, 44}, 1}, {{20, 45}, 0}, {{20, 46}, 2}, {{20, 94}, 2}, {{20, 146}, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(slotAt(palette, c.p), c.slot) << c.p.x() << "," << c.p.y();
}

TEST(LevelPalette, SlotPicturesShowTheFileOrAnEmptyFace)
{
    RenderFixture f;
    Folders::save(f.projectObject(QStringLiteral("hero.bmp")), solid(76, 20, Qt::red));
    // A slot with no picture is 38 x 40: a black edge along the top row and left column, and
    // kSlotFaceColor inside.
    const QImage empty = f.renderer.slotImage({});
    EXPECT_EQ(empty.size(), QSize(38, 40));
    EXPECT_EQ(at(empty, 0, 20), QColor(Qt::black));
    EXPECT_EQ(at(empty, 20, 0), QColor(Qt::black));
    EXPECT_EQ(at(empty, 20, 20), kSlotFaceColor);

    // 76 x 20 fits as 38 x 10, at the top left.
    const QImage hero = f.renderer.slotImage({SlotSort::Active, 1, f.projectDir() + "/objects", "hero.bmp"});
    EXPECT_EQ(at(hero, 37, 9), QColor(Qt::red));
    EXPECT_EQ(at(hero, 20, 11), kSlotFaceColor);
    // A picture that loads leaves no problem to report.
    EXPECT_TRUE(f.renderer.takeProblems().isEmpty());
}

TEST(LevelRender, EmptyLevelIsWhiteWithBorderAndScreenFrame)
{
    RenderFixture f;
    f.project.screenWidth = 176;
    f.project.screenHeight = 208;
    // An empty level still gives a 1000 x 1000 picture. On the first draw the outer border is
    // black.
    QImage first = f.draw();
    ASSERT_EQ(first.size(), QSize(1000, 1000));
    EXPECT_EQ(at(first, 999, 500), QColor(Qt::black)) << "border before any screen frame";
    EXPECT_EQ(at(first, 500, 999), QColor(Qt::black));
    EXPECT_EQ(at(first, 500, 500), kWhite);
    // The screen frame runs along the outer pixels of the phone screen.
    EXPECT_EQ(at(first, 175, 100), kScreenFrameColor);
    EXPECT_EQ(at(first, 100, 207), kScreenFrameColor);
    EXPECT_EQ(at(first, 176, 100), kWhite);
    EXPECT_EQ(at(first, 174, 100), kWhite);

    // From the second draw on, the border is drawn in the screen frame's pen colour, which is why
    // other tests throw away a first draw.
    QImage second = f.draw();
    EXPECT_EQ(at(second, 999, 500), kScreenFrameColor) << "border takes the pen colour of the screen frame";
    EXPECT_TRUE(f.renderer.takeProblems().isEmpty());
}

TEST(LevelRender, TilesAreCutRowByRowAndUnknownNumbersDrawNothing)
{
    RenderFixture f;
    // 10 columns and 3 rows of 16-pixel tiles hold tiles 1..30, numbered row by row. Tile 11
    // therefore starts the second row.
    Folders::save(f.programObject(QStringLiteral("sea.png")), tileSheet(10, 3, 16, 16)); // 160 x 48
    Level &l = f.level();
    // One row: tiles 1, 11 (first of the second row), 30 (last), 31 (none), 0 (empty).
    const int k = addBackground(l, QStringLiteral("sea"), 16, 16, 5, 1, {1, 11, 30, 31, 0});
    const int b = placeBackground(l, k, 100, 200);
    const QImage pic = f.draw();
    EXPECT_EQ(at(pic, 100 + 8, 208), tileColor(1));
    EXPECT_EQ(at(pic, 116 + 8, 208), tileColor(11));
    EXPECT_EQ(at(pic, 132 + 8, 208), tileColor(30));
    EXPECT_EQ(at(pic, 148 + 8, 208), kWhite);
    EXPECT_EQ(at(pic, 164 + 8, 208), kWhite);
    EXPECT_EQ(at(pic, 100, 200), tileColor(1)) << "tile starts at the placed position";
    EXPECT_EQ(at(pic, 99, 200), kWhite);
    // The draw writes the tile size (16 x 16) into the placed background, not the size of its 5 x
    // 1 map.
    EXPECT_EQ(l.placedBackgrounds[b].width, 16);
    EXPECT_EQ(l.placedBackgrounds[b].height, 16);

    // A sheet of 30 x 20 = 600 tiles: the last ones are drawn too.
    Folders::save(f.programObject(QStringLiteral("big.png")), tileSheet(30, 20, 8, 8));
    // On a 2 x 2 map of 8-pixel tiles placed at 400, the cells start at (400, 400), (408, 400),
    // (400, 408) and (408, 408). The third cell is empty.
    const int big = addBackground(l, QStringLiteral("big"), 8, 8, 2, 2, {501, 600, 0, 599});
    placeBackground(l, big, 400, 400);
    const QImage pic2 = f.draw();
    EXPECT_EQ(at(pic2, 402, 402), tileColor(501));
    EXPECT_EQ(at(pic2, 410, 402), tileColor(600));
    EXPECT_EQ(at(pic2, 402, 410), kWhite);
    EXPECT_EQ(at(pic2, 410, 410), tileColor(599));
}

TEST(LevelRender, MapCellsRunRowByRowAndTheSheetHoldsWholeTilesOnly)
{
    RenderFixture f;
    // 56 / 16 = 3.5 gives 3 columns, 40 / 16 = 2.5 gives 2 rows, as the game cuts
    // the sheet: the remainder column and row hold no tile.
    QImage sheet = tileSheet(4, 3, 16, 16).copy(0, 0, 56, 40);
    Folders::save(f.programObject(QStringLiteral("odd.png")), sheet);
    Level &l = f.level();
    // 2 rows x 3 columns read row by row: (1,1)=1 (1,2)=2 (1,3)=5, (2,1)=6 (2,2)=8 (2,3)=9.
    const int k = addBackground(l, QStringLiteral("odd"), 16, 16, 3, 2, {1, 2, 5, 6, 8, 9});
    placeBackground(l, k, 0, 500);
    const QImage pic = f.draw();
    // Tile n of the 3-column cut lies where tile n + (n - 1) / 3 of the 4-column sheet was drawn.
    EXPECT_EQ(at(pic, 8, 508), tileColor(1));
    EXPECT_EQ(at(pic, 24, 508), tileColor(2));
    EXPECT_EQ(at(pic, 40, 508), tileColor(6)) << "tile 5 is the second of the second row with 3 columns";
    EXPECT_EQ(at(pic, 8, 524), tileColor(7));
    // Tiles 8 and 9 have (n - 1) / 3 = 2, the third row, which the 40-pixel-high sheet does not
    // hold whole. Both cells stay white.
    EXPECT_EQ(at(pic, 24, 524), kWhite) << "tile 8 would need a third row, which the sheet does not hold whole";
    EXPECT_EQ(at(pic, 40, 524), kWhite);
}

TEST(LevelRender, BackgroundsDrawByLayerThenPlacementOrder)
{
    RenderFixture f;
    // Tile 1 is blue and tile 2 is red, so each cell of the low map shows which tile was drawn
    // there.
    QImage twoTiles(32, 16, QImage::Format_RGB32);
    twoTiles.fill(Qt::blue);
    QPainter(&twoTiles).fillRect(16, 0, 16, 16, Qt::red);
    Folders::save(f.programObject(QStringLiteral("low.png")), twoTiles);
    Folders::save(f.programObject(QStringLiteral("high.png")), solid(16, 16, Qt::green));
    Folders::save(f.image(QStringLiteral("text1.bmp")), solid(8, 8, Qt::gray));
    Level &l = f.level();
    const int low = addBackground(l, QStringLiteral("low"), 16, 16, 2, 2, {1, 2, 2, 1});
    addText(l);
    addBar(l, QStringLiteral("life"));
    // Low takes palette 1, the text 2 and the bar 3, so high is number 4 and draws above low. The
    // layer follows the palette number.
    const int high = addBackground(l, QStringLiteral("high"), 16, 16, 2, 2, {1, 1, 1, 1}); // paletteIndex 4
    placeBackground(l, high, 100, 100);
    placeBackground(l, low, 110, 110);      // placed later, lower layer: underneath
    placeBackground(l, low, 300, 300);
    placeBackground(l, low, 316, 300);      // same layer: the later one on top
    // Moves the text out of the way of the backgrounds being sampled.
    l.textItems[1].x = 900;
    l.textItems[1].y = 900;
    // Discarded so that the border matches freshDrawing, which also draws twice.
    f.draw();
    const QImage pic = f.draw();
    // High covers 100..131 and low covers 110..141. At (115, 115) both overlap and high's green
    // wins, although low was placed later.
    EXPECT_EQ(at(pic, 115, 115), QColor(Qt::green));
    // Only low covers (140, 140): column 1, row 1 of its map is tile 1, so the pixel is blue.
    EXPECT_EQ(at(pic, 140, 140), QColor(Qt::blue));
    EXPECT_EQ(at(pic, 320, 305), QColor(Qt::blue)) << "tile 1 of the later one over tile 2 of the earlier";
    EXPECT_EQ(at(pic, 305, 305), QColor(Qt::blue));
    // At (320, 320) the earlier map shows tile 1 (blue) and the later one, starting at x 316,
    // shows tile 2 (red). The later placement is on top.
    EXPECT_EQ(at(pic, 320, 320), QColor(Qt::red));
    // The cached drawing must equal one made from scratch.
    EXPECT_EQ(pic, freshDrawing(f));
}

TEST(LevelRender, ActivesTextsAndBarsHiddenOnesAndBarsAtZero)
{
    RenderFixture f;
    // Two frames of 16 x 16: red with a transparent 4 x 4 corner, then blue.
    QImage strip(32, 16, QImage::Format_ARGB32);
    strip.fill(Qt::blue);
    QPainter paint(&strip);
    paint.fillRect(0, 0, 16, 16, Qt::red);
    // Source composition replaces the red with alpha 0. A normal fill with a transparent colour
    // would leave the red unchanged.
    paint.setCompositionMode(QPainter::CompositionMode_Source);
    paint.fillRect(0, 0, 4, 4, Qt::transparent);
    paint.end();
    Folders::save(f.projectObject(QStringLiteral("hero.png")), strip);
    Folders::save(f.projectObject(QStringLiteral("life.png")), solid(30, 6, Qt::darkGreen));
    Folders::save(f.projectObject(QStringLiteral("zero.png")), solid(30, 6, Qt::darkGreen));
    Folders::save(f.image(QStringLiteral("text1.bmp")), solid(8, 8, Qt::darkMagenta));
    Level &l = f.level();
    const int hero = addActive(l, QStringLiteral("hero"));
    const int a1 = placeActive(l, hero, 50, 60);
    const int a2 = placeActive(l, hero, 250, 260);
    // Hidden before drawing, so nothing of it should appear at 250, 260.
    l.placedActives[a2].visible = false;
    addText(l); // at 0,0, its marker right of its words
    addBar(l, QStringLiteral("life"));
    addBar(l, QStringLiteral("zero"));
    l.barItems[1].x = 400;
    l.barItems[1].y = 410;
    // Both bars are put on the level, so their x and y are level coordinates.
    l.barItems[1].place = ItemPlace::Level;
    l.barItems[2].x = 0;
    l.barItems[2].y = 500;
    l.barItems[2].place = ItemPlace::Level;

    const QImage pic = f.draw();
    // The strip is 32 x 16, but only its first 16 x 16 frame is drawn. The 4 x 4 transparent
    // corner lets the white level show through.
    EXPECT_EQ(at(pic, 50, 60), kWhite) << "the transparent corner of the first frame";
    EXPECT_EQ(at(pic, 54, 60), QColor(Qt::red));
    EXPECT_EQ(at(pic, 65, 75), QColor(Qt::red));
    EXPECT_EQ(at(pic, 66, 75), kWhite) << "the first frame only";
    // The placed size comes from one frame, not from the whole strip.
    EXPECT_EQ(l.placedActives[a1].width, 16);
    EXPECT_EQ(l.placedActives[a1].height, 16);
    EXPECT_EQ(at(pic, 255, 265), kWhite) << "hidden active";
    // The text marker starts 2 pixels to the right of the words, measured by textSize. The sample
    // is 3 pixels further in.
    EXPECT_EQ(at(pic, textSize(l.textItems[1]).width() + 2 + 3, 3), QColor(Qt::darkMagenta)) << "text marker";
    EXPECT_EQ(at(pic, 405, 412), QColor(Qt::darkGreen));
    // The bar placed at x 0 leaves its area white.
    EXPECT_EQ(at(pic, 5, 502), kWhite) << "bar at x = 0";
    EXPECT_TRUE(f.renderer.takeProblems().isEmpty());
}

TEST(LevelRender, BlinkColourStepsOncePerRedrawAndWraps)
{
    const struct {
        int redraws;
        QColor color;
    } cases[] = {{1, {10, 245, 10}}, {25, {250, 5, 250}}, {26, {4, 251, 4}}, {27, {250, 5, 250}},
                 {51, {10, 245, 10}}, {52, {0, 255, 0}},   {53, {10, 245, 10}}};
    for (const auto &c : cases) {
        // Each case starts from a new BlinkColor and steps it the given number of times. The cases
        // check the colour after those steps, including the wrap back after 51 steps.
        BlinkColor b;
        for (int i = 0; i < c.redraws; ++i)
            b.step();
        EXPECT_EQ(b.color(), c.color) << c.redraws << " redraws";
    }

    // The frame of the selection takes the next colour on every redraw.
    RenderFixture f;
    Overlay o;
    // The selection frame covers x 10..59 and y 20..49; (60, 50) is already outside.
    o.selection = {10, 20, 60, 50};
    // 26 draws give the colour of 26 steps, so each draw steps the blink colour once.
    for (int i = 1; i <= 26; ++i)
        f.draw(o);
    EXPECT_EQ(at(f.picture, 10, 20), QColor(4, 251, 4));
    EXPECT_EQ(at(f.picture, 59, 49), QColor(4, 251, 4));
    // A second frame is drawn 2 pixels inside the first. The pixel between the two frames stays
    // white.
    EXPECT_EQ(at(f.picture, 12, 22), QColor(4, 251, 4)) << "second frame, 2 pixels in";
    EXPECT_EQ(at(f.picture, 57, 47), QColor(4, 251, 4));
    EXPECT_EQ(at(f.picture, 11, 21), kWhite);
    EXPECT_EQ(at(f.picture, 60, 50), kWhite);
    // After the reset, a single draw shows the colour of one step.
    f.renderer.resetBlink();
    f.draw(o);
    EXPECT_EQ(at(f.picture, 10, 20), QColor(10, 245, 10));
}

TEST(LevelRender, PathIsAPolylineWithBlueSquaresWhileEditing)
{
    RenderFixture f;
    Level &l = f.level();
    const int hero = addActive(l, QStringLiteral("hero"));
    const int a = placeActive(l, hero, 0, 0);
    // The active is hidden, but its path is still drawn: only path editing and the edited object
    // decide that.
    l.placedActives[a].visible = false;
    for (QPoint p : {QPoint(100, 100), QPoint(200, 100), QPoint(200, 300)})
        l.placedActives[a].path.append(p, {});
    Overlay o;
    // The path belongs to the edited object, and is drawn only while the project's pathEditMode is
    // on.
    o.editedObject = a;

    EXPECT_EQ(at(f.draw(o), 100, 100), kWhite) << "path drawn only while path editing is on";
    f.project.pathEditMode = 1;
    const QImage pic = f.draw(o);
    EXPECT_EQ(at(pic, 200, 100), kPathPointColor);
    // Each point gets a square in kPathPointColor with an outline in the screen frame colour.
    // (197, 97) lies on the outline around the point at (200, 100).
    EXPECT_EQ(at(pic, 197, 97), kScreenFrameColor) << "outline of the square";
    EXPECT_EQ(at(pic, 150, 100), kScreenFrameColor) << "line between points";
    EXPECT_EQ(at(pic, 200, 200), kScreenFrameColor);
    // (150, 200) is off both segments, 100,100 to 200,100 and 200,100 to 200,300.
    EXPECT_EQ(at(pic, 150, 200), kWhite);
}

TEST(LevelRender, UnchangedRedrawDecodesAndCopiesNothingAndSeesChangedFiles)
{
    RenderFixture f;
    Folders::save(f.programObject(QStringLiteral("sea.png")), tileSheet(10, 3, 16, 16));
    Folders::save(f.projectObject(QStringLiteral("hero.png")), solid(16, 16, Qt::red));
    Level &l = f.level();
    const int sea = addBackground(l, QStringLiteral("sea"), 16, 16, 4, 4, QList<int>(16, 3));
    placeBackground(l, sea, 10, 10);
    placeBackground(l, sea, 40, 40);
    const int hero = addActive(l, QStringLiteral("hero"));
    placeActive(l, hero, 300, 300);
    placeActive(l, hero, 400, 400);

    f.draw();
    f.draw(); // past the start-up border colour
    // sea.png and hero.png are each decoded once, although each is shown by two placed objects.
    const int decodes = f.renderer.pictures().decodeCount();
    const qint64 copies = f.renderer.stats().tileCopies;
    EXPECT_EQ(decodes, 2) << "each file decoded once, however many objects show it";
    // Further draws of an unchanged level must neither decode a file nor copy a tile.
    for (int i = 0; i < 5; ++i)
        f.draw();
    EXPECT_EQ(f.renderer.pictures().decodeCount(), decodes);
    EXPECT_EQ(f.renderer.stats().tileCopies, copies);

    // A picture file written anew is shown at the next redraw.
    QFile::remove(f.projectObject(QStringLiteral("hero.png")));
    Folders::save(f.projectObject(QStringLiteral("hero.png")), solid(32, 16, Qt::yellow));
    QFile::remove(f.programObject(QStringLiteral("sea.png")));
    Folders::save(f.programObject(QStringLiteral("sea.png")), tileSheet(10, 3, 16, 16).mirrored(true, false));
    const QImage pic = f.draw();
    // The new hero is 32 x 16, read as two 16-pixel frames. Only the first frame is yellow at
    // 300..315, and 317 stays white.
    EXPECT_EQ(at(pic, 313, 310), QColor(Qt::yellow));
    EXPECT_EQ(at(pic, 317, 310), kWhite) << "one frame of the new two-frame strip";
    EXPECT_EQ(l.placedActives[1].width, 16);
    // The sheet is mirrored left to right, so tile 3 at column 2 now shows what was column 7 of
    // the same row: tile 8.
    EXPECT_EQ(at(pic, 12, 12), tileColor(8)) << "tile 3 of the mirrored sheet";
    EXPECT_EQ(pic, freshDrawing(f));
}

TEST(LevelRender, MovingOneBackgroundRedrawsOnlyThatOneAndMatchesAFreshDrawing)
{
    RenderFixture f;
    Folders::save(f.programObject(QStringLiteral("a.png")), tileSheet(10, 3, 16, 16));
    Folders::save(f.programObject(QStringLiteral("b.png")), tileSheet(10, 3, 16, 16).mirrored(true, true));
    Level &l = f.level();
    QList<int> cells;
    for (int i = 0; i < 20 * 20; ++i)
        cells << (i % 31); // some empty cells among them
    const int a = addBackground(l, QStringLiteral("a"), 16, 16, 20, 20, cells);
    const int b = addBackground(l, QStringLiteral("b"), 16, 16, 20, 20, cells);
    for (int i = 0; i < 6; ++i)
        placeBackground(l, i % 2 ? b : a, 50 * i, 40 * i);
    f.draw();

    // Background 3 follows the pointer.
    l.backgroundState.movingIndex = 3;
    f.draw(); // the others are put aside once
    const qint64 before = f.renderer.stats().tileCopies;
    const int rebuilds = f.renderer.stats().fullRebuilds;
    for (int step = 1; step <= 10; ++step) {
        l.placedBackgrounds[3].x += 7;
        l.placedBackgrounds[3].y -= 5;
        f.draw();
    }
    EXPECT_EQ(f.renderer.stats().fullRebuilds, rebuilds);
    // Ten moves cause no full rebuild and copy at most one 20 x 20 map's 400 cells, yet the result
    // must still equal a fresh drawing.
    EXPECT_LE(f.renderer.stats().tileCopies - before, 400) << "at most one map of 400 cells composed once";
    EXPECT_EQ(f.picture, freshDrawing(f));

    // At rest, and then a new background on top and one hidden.
    l.backgroundState.movingIndex = 0;
    EXPECT_EQ(f.draw(), freshDrawing(f));
    placeBackground(l, a, 600, 600);
    EXPECT_EQ(f.draw(), freshDrawing(f));
    l.placedBackgrounds[2].visible = false;
    EXPECT_EQ(f.draw(), freshDrawing(f));
    // A move beyond the edges of the picture is drawn clipped.
    l.backgroundState.movingIndex = 1;
    l.placedBackgrounds[1].x = -150;
    l.placedBackgrounds[1].y = 900;
    EXPECT_EQ(f.draw(), freshDrawing(f));
}

TEST(LevelRender, UnreadablePicturesDrawPlaceholdersAndAreReportedOnce)
{
    RenderFixture f;
    Level &l = f.level();
    // No sea.png is written anywhere, so the tile picture is missing. hero.png exists but holds no
    // picture.
    const int sea = addBackground(l, QStringLiteral("sea"), 16, 16, 2, 2, {1, 1, 1, 1});
    placeBackground(l, sea, 10, 10);
    const int hero = addActive(l, QStringLiteral("hero"));
    const int a = placeActive(l, hero, 300, 300);
    QFile broken(f.projectObject(QStringLiteral("hero.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    const QImage pic = f.draw();
    EXPECT_NE(at(pic, 20, 25), kWhite) << "placeholder over the map";
    EXPECT_NE(at(pic, 305, 310), kWhite) << "placeholder where the active stands";
    // A picture-less active is given the 32 x 32 placeholder size, so a press can still hit it.
    EXPECT_EQ(l.placedActives[a].width, 32) << "a picture-less active can still be selected";
    const QStringList problems = f.renderer.takeProblems();
    // The problems list the backgrounds' picture before the actives' picture.
    ASSERT_EQ(problems.size(), 2) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("sea.png"))) << problems[0].toStdString();
    EXPECT_TRUE(problems[1].contains(QStringLiteral("hero.png"))) << problems[1].toStdString();

    ProblemLog log;
    // ProblemLog.fresh returns only the problems it has not returned before.
    EXPECT_EQ(log.fresh(problems), problems);
    for (int i = 0; i < 3; ++i) {
        f.draw();
        EXPECT_TRUE(log.fresh(f.renderer.takeProblems()).isEmpty()) << "no repeat while nothing changed";
    }
    // The unreadable file is decoded only once. The missing file leads to no decode at all.
    EXPECT_EQ(f.renderer.pictures().decodeCount(), 1) << "the broken file is not decoded again";

    // Fixed, then missing again: shown again.
    Folders::save(f.projectObject(QStringLiteral("hero.png")), solid(16, 16, Qt::red));
    f.draw();
    // Fixing hero.png leaves only the sea.png problem, which the log has already returned.
    EXPECT_TRUE(log.fresh(f.renderer.takeProblems()).isEmpty()) << "the missing tile picture was shown already";
    QFile::remove(f.projectObject(QStringLiteral("hero.png")));
    f.draw();
    // After hero.png disappears, its problem counts as new again.
    const QStringList again = log.fresh(f.renderer.takeProblems());
    ASSERT_EQ(again.size(), 1);
    EXPECT_TRUE(again[0].contains(QStringLiteral("hero.png")));
}

TEST(LevelRender, TilePictureFromTheProjectWhenMissingInTheProgramFolderAndBareNamesOnly)
{
    RenderFixture f;
    Folders::save(f.projectObject(QStringLiteral("sea.png")), solid(16, 16, Qt::cyan));
    Folders::save(f.root.filePath(QStringLiteral("outside.png")), solid(16, 16, Qt::red));
    Level &l = f.level();
    const int sea = addBackground(l, QStringLiteral("sea"), 16, 16, 1, 1, {1});
    placeBackground(l, sea, 10, 10);
    // With no sea.png in the program folder, the project's objects folder supplies the tile
    // picture.
    EXPECT_EQ(at(f.draw(), 15, 15), QColor(Qt::cyan));

    Folders::save(f.programObject(QStringLiteral("sea.png")), solid(16, 16, Qt::blue));
    EXPECT_EQ(at(f.draw(), 15, 15), QColor(Qt::blue)) << "the program folder comes first";

    // A tile picture name with folder parts is not followed outside the folders. The red file is
    // not shown, and the name is reported as a problem.
    l.backgroundKinds[sea].tilePicture = QStringLiteral("../../outside.png");
    EXPECT_NE(at(f.draw(), 15, 15), QColor(Qt::red));
    const QStringList problems = f.renderer.takeProblems();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("../../outside.png")));

    // Without a project nothing is read from a project folder.
    Project closed;
    PlacedActive orphan;
    orphan.picture = QStringLiteral("hero.png");
    orphan.visible = true;
    closed.current().placedActives.append(orphan, {});
    QImage pic;
    f.renderer.draw(closed, {}, pic);
    EXPECT_EQ(f.renderer.takeProblems().size(), 1);
}

// The designer's marks: movement badges on actives, obstacle badges on
// backgrounds; none without `marks`.
TEST(LevelRender, MarksShowMovementObstaclesAndTexts)
{
    RenderFixture f;
    Folders::save(f.projectObject(QStringLiteral("hero.png")), solid(16, 16, Qt::red));
    Folders::save(f.programObject(QStringLiteral("sea.png")), solid(16, 16, Qt::blue));
    Folders::save(f.image(QStringLiteral("text1.bmp")), solid(8, 8, Qt::darkMagenta));
    Level &l = f.level();
    const int sea = addBackground(l, QStringLiteral("sea"), 16, 16, 4, 4, QList<int>(16, 1));
    placeBackground(l, sea, 500, 500);
    l.backgroundKinds[sea].obstacle = 1;
    const int hero = addActive(l, QStringLiteral("hero"));
    const int types[] = {1, 2, 3};
    // Three actives of the hero kind, at x 100, 200 and 300.
    for (int i = 0; i < 3; ++i)
        placeActive(l, hero, 100 + 100 * i, 300);
    // Discarded to get past the start-up border.
    f.draw();
    const QImage plain = f.draw();
    EXPECT_EQ(at(plain, 501, 501), QColor(Qt::blue));

    Overlay marks;
    marks.marks = true;
    for (int i = 0; i < 3; ++i) {
        // Movement types are kept per kind, so every active of the hero kind shows the badge of
        // the type just set.
        l.activeState.movementType[hero] = types[i];
        const QImage pic = f.draw(marks);
        // The badge sits on the top right corner of every active of the kind.
        EXPECT_EQ(at(pic, 100 + 12, 300 - 4), kMovementBadgeColors[i]) << types[i];
        EXPECT_EQ(at(pic, 300 + 12, 300 - 4), kMovementBadgeColors[i]) << types[i];
        EXPECT_EQ(at(pic, 100 + 2, 300 + 8), QColor(Qt::red));
    }
    const QImage pic = f.draw(marks);
    // The obstacle badge sits near the top right of the 4 x 4 map of 16-pixel tiles, which spans
    // 500..563.
    EXPECT_EQ(at(pic, 552 + 2, 501 + 1), kObstacleBadgeColor);
    l.backgroundKinds[sea].obstacle = 0;
    // With obstacle 0 the badge goes and the map's blue shows.
    EXPECT_EQ(at(f.draw(marks), 554, 502), QColor(Qt::blue));
}

// The solid cells overlay tints the cells of solid tiles, every painted cell
// of an obstacle background, and nothing else.
TEST(LevelRender, SolidCellsAreTintedOnlyWhenAskedFor)
{
    RenderFixture f;
    Folders::save(f.programObject(QStringLiteral("sea.png")), tileSheet(3, 1, 16, 16));
    Level &l = f.level();
    // Tiles 1, 2, 3 and an empty cell in a row.
    const int sea = addBackground(l, QStringLiteral("sea"), 16, 16, 4, 1, {1, 2, 3, 0});
    placeBackground(l, sea, 100, 100);
    // Only tile 2 counts as solid for this kind.
    l.backgroundKinds[sea].solidTiles = {2};
    f.draw();
    const QImage plain = f.draw();
    Overlay solidCells;
    solidCells.solidCells = true;
    const struct {
        const char *name;
        int obstacle;
        bool tinted[4];
    } cases[] = {
        {"tile 2 solid", 0, {false, true, false, false}},
        {"obstacle", 1, {true, true, true, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        l.backgroundKinds[sea].obstacle = c.obstacle;
        const QImage pic = f.draw(solidCells);
        for (int i = 0; i < 4; ++i) {
            // Sample the middle of each 16-pixel cell of the row placed at x 100.
            const int x = 100 + 16 * i + 8;
            EXPECT_EQ(at(pic, x, 108) != at(plain, x, 108), c.tinted[i]) << "cell " << i + 1;
        }
        // A draw without solidCells leaves cell 2, at x 124, as in the plain picture.
        EXPECT_EQ(at(f.draw(), 124, 108), at(plain, 124, 108)) << "no tint without the overlay";
    }
}

TEST(LevelGeometry, ZoomStepsAndViewPointsToLevelPoints)
{
    const struct {
        int zoom, steps, expected;
    } steps[] = {{100, 1, 125}, {100, -1, 75}, {100, 0, 100}, {50, -1, 50}, {400, 1, 400}, {110, 1, 125},
                 {110, -1, 100}, {30, 1, 50}, {900, -1, 300}, {75, 3, 150}};
    for (const auto &s : steps)
        EXPECT_EQ(stepZoom(s.zoom, s.steps), s.expected) << s.zoom << " " << s.steps;
    const struct {
        QPointF view;
        int zoom;
        QPoint level;
    } points[] = {{{200, 100}, 200, {100, 50}}, {{201, 101}, 200, {100, 50}}, {{50, 20}, 50, {100, 40}},
                  {{399.9, 3}, 400, {99, 0}},   {{-1, 5}, 200, {-1, 2}},     {{333, 333}, 100, {333, 333}}};
    for (const auto &p : points)
        EXPECT_EQ(viewToLevel(p.view, p.zoom), p.level) << p.zoom;
    EXPECT_EQ(viewSide(50), 500);
    EXPECT_EQ(viewSide(400), 4000);
    // 50 gives 500 and 400 gives 4000, 1000 per 100 of zoom. 1000 also gives 4000.
    EXPECT_EQ(viewSide(1000), 4000);
}

TEST(LevelGeometry, ItemUnderThePointAndContentBounds)
{
    Folders f;
    Level &l = f.level();
    EXPECT_EQ(contentBounds(f.project), QRect(0, 0, 1000, 1000)) << "an empty level shows whole";
    const int sea = addBackground(l, QStringLiteral("sea"), 16, 16, 4, 4, QList<int>(16, 1));
    placeBackground(l, sea, 500, 500);
    // The placed width is one tile, 16. Hit tests go by the whole 4 x 4 map instead.
    l.placedBackgrounds[1].width = l.placedBackgrounds[1].height = 16;
    const int hero = addActive(l, QStringLiteral("hero"));
    placeActive(l, hero, 510, 510);
    l.placedActives[1].width = l.placedActives[1].height = 16;
    addText(l);
    l.textItems[1].x = 700;
    l.textItems[1].y = 700;
    const struct {
        QPoint p;
        LevelItem item;
    } cases[] = {
        {{505, 505}, {SlotSort::Background, 1}}, {{515, 515}, {SlotSort::Active, 1}},
        {{710, 710}, {SlotSort::Text, 1}},       {{400, 400}, {}},
        {{500, 500}, {}},                        {{563, 563}, {SlotSort::Background, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(itemAt(l, c.p), c.item) << c.p.x() << "," << c.p.y();
    l.placedActives[1].visible = false;
    EXPECT_EQ(itemAt(l, {515, 515}), (LevelItem{SlotSort::Background, 1})) << "hidden actives are not there";

    f.project.screenWidth = 240;
    f.project.screenHeight = 320;
    // With a screen size set, the bounds are no longer the whole 1000 x 1000 picture.
    EXPECT_EQ(contentBounds(f.project), QRect(0, 0, 808, 728));
}

TEST(LevelRender, ThumbnailOfAnyLevelShowsItsContentAndLeavesTheProjectAlone)
{
    RenderFixture f;
    Folders::save(f.programObject(QStringLiteral("sea.png")), tileSheet(10, 3, 16, 16));
    f.project.levelCount = 2;
    Level &second = f.project.level(2);
    const int k = addBackground(second, QStringLiteral("sea"), 16, 16, 2, 1, {1, 2});
    placeBackground(second, k, 300, 400);
    // Copied before the thumbnail is drawn, because drawing writes placed sizes into the level.
    const Level before = second;

    const QImage thumbnail = f.renderer.thumbnail(f.project, 2);
    EXPECT_EQ(f.project.currentLevel, 1);
    // The thumbnail of level 2 leaves level 1 current and puts level 2's placed sizes back.
    EXPECT_TRUE(second == before) << "placed sizes put back";
    // The level's content, not the whole 1000 x 1000 picture: both tiles show.
    EXPECT_LT(thumbnail.width(), 400);
    EXPECT_LT(thumbnail.height(), 400);
    int first = 0, secondTile = 0;
    for (int y = 0; y < thumbnail.height(); ++y) {
        for (int x = 0; x < thumbnail.width(); ++x) {
            first += at(thumbnail, x, y) == tileColor(1);
            secondTile += at(thumbnail, x, y) == tileColor(2);
        }
    }
    // Each tile appears whole at 16 x 16 pixels, so the content is cropped, not scaled down.
    EXPECT_EQ(first, 16 * 16);
    EXPECT_EQ(secondTile, 16 * 16);
    // Level 3 is beyond levelCount = 2 and gives a null image.
    EXPECT_TRUE(f.renderer.thumbnail(f.project, 3).isNull());
}

TEST(LevelRender, AMissingPictureIsAPaleNamedPlaceholderNotARedCross)
{
    EXPECT_EQ(placeholderText(QStringLiteral("hero.png")), QStringLiteral("нет рисунка hero.png"));
    RenderFixture f;
    // No hero picture is written, so the active gets the placeholder.
    placeActive(f.level(), addActive(f.level(), QStringLiteral("hero")), 300, 300);
    const QImage pic = f.draw();
    // Where a cross would run, corner to corner of the 32 x 32 field (no
    // letters here: a program without a GUI has no fonts).
    for (int d : {3, 10, 16, 28}) {
        EXPECT_EQ(at(pic, 300 + d, 300 + d), kPlaceholderFill) << d;
        EXPECT_EQ(at(pic, 331 - d, 300 + d), kPlaceholderFill) << d;
    }
    // A pixel on the field's left edge, at x 300, differs from the fill.
    EXPECT_NE(at(pic, 300, 302), kPlaceholderFill) << "an edge marks the field";
}

// A project with a layout of indicators: the screen frame keeps the layout's
// band (none here) and dots each indicator's place; the game's view has neither.
TEST(LevelRender, TheScreenFrameDotsThePlacesOfTheIndicators)
{
    RenderFixture f;
    f.project.screenWidth = 176;
    f.project.screenHeight = 208;
    hud::HudLayout layout;
    // 176 - 10 - 8 = 158 and 208 - 20 - 8 = 180 place the 8 x 8 square at the bottom right, 10 and
    // 20 pixels in from the edges.
    hud::Indicator weapon;                 // no picture: an 8 x 8 square
    weapon.kind = hud::IndicatorKind::Weapon;
    weapon.style = hud::IndicatorStyle::Picture;
    weapon.anchor = hud::Anchor::BottomRight;
    weapon.dx = 10;
    weapon.dy = 20;
    layout.indicators << weapon;
    f.project.hud = layout;
    const QImage drawn = f.draw();
    // With no band in the layout, the draw sets the first frame to the whole screen.
    EXPECT_EQ(f.project.current().firstFrame.rect, QRect(0, 0, 176, 208)) << "no band";
    // The square lies at x 158..165, y 180..187.
    int dots = 0;
    for (int x = 158; x <= 165; ++x)
        dots += at(drawn, x, 180) == kHudBandColor;
    EXPECT_GT(dots, 0);
    EXPECT_EQ(at(drawn, 161, 184), kWhite) << "the inside is left to the level";
    Overlay game;
    // gameView drops the indicator marks, leaving the square's top row white.
    game.gameView = true;
    const QImage gameView = f.draw(game);
    for (int x = 158; x <= 165; ++x)
        EXPECT_EQ(at(gameView, x, 180), kWhite);
}
