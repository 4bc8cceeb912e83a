/*
 * Exercises BackgroundEditor end to end. A picture is cut into a grid of tiles numbered from 1
 * across then down, and the palette mirrors that grid, so a palette click picks a tile. Map cells
 * are painted or erased with the picked tile, and the map is previewed, saved as an object file
 * beside a PNG and a BMP, and opened again. Each test sets the tile counts with setFrames and then
 * calls recut. Cells hidden by shrinking the map survive until clearMap or open, and solid marks
 * on tiles go through save, open and an EditorHistory undo stack.
 */
#include "core/model/error.h"
#include "core/objects/backgroundeditor.h"
#include "core/objects/editorhistory.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace torvane;

namespace {

// A tile sheet of `across` x `down` tiles of `tile` pixels, tile t filled with
// colours[t - 1].
QImage sheet(int across, int down, QSize tile, const QList<QColor> &colours)
{
    QImage image(across * tile.width(), down * tile.height(), QImage::Format_ARGB32);
    // The sheet is filled black first, so tiles beyond colours.size() stay black.
    image.fill(Qt::black);
    QPainter p(&image);
    // Tile t sits at column (t - 1) % across and row (t - 1) / across: with across 5, tile 7 is
    // column 1, row 1.
    for (int t = 1; t <= across * down && t <= colours.size(); ++t)
        p.fillRect(QRect(QPoint(((t - 1) % across) * tile.width(), ((t - 1) / across) * tile.height()), tile),
                   colours[t - 1]);
    return image;
}

// Returns an editor already cut from a plain grey picture into across x down tiles, for tests that
// need only the geometry.
BackgroundEditor cutEditor(QSize picture, int across, int down)
{
    BackgroundEditor e;
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::gray);
    e.setPicture(image);
    e.setFrames(across, down);
    e.recut();
    return e;
}

// Picks tile `t` by clicking its palette cell.
void pick(BackgroundEditor &e, int t)
{
    // paletteCell gives (-1, -1) for a tile the cut lacks, so picking such a tile clicks outside
    // the palette.
    const QPoint cell = e.paletteCell(t);
    e.pickTile(cell.x(), cell.y());
}

QString savePng(const QString &folder, const QString &name, const QImage &image)
{
    // Writes the image as a PNG into the folder, failing the test if Qt cannot save it, and
    // returns the path.
    const QString path = QDir(folder).filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

} // namespace

TEST(BackgroundEditor, CutNumbersTilesAcrossThenDownAndLaysThePaletteOutLikeTheSheet)
{
    // A 100 x 40 picture cut 5 x 2 gives 20 x 20 tiles. Tile 5 ends the first row at x 80, and
    // tile 6 starts the second row at y 20.
    BackgroundEditor e = cutEditor({100, 40}, 5, 2);
    EXPECT_EQ(e.tileWidth(), 20);
    EXPECT_EQ(e.tileHeight(), 20);
    ASSERT_EQ(e.tileCount(), 10);
    EXPECT_EQ(e.tileRect(1), QRect(0, 0, 20, 20));
    EXPECT_EQ(e.tileRect(5), QRect(80, 0, 20, 20));
    EXPECT_EQ(e.tileRect(6), QRect(0, 20, 20, 20));
    EXPECT_EQ(e.tileRect(10), QRect(80, 20, 20, 20));
    // Tile numbers start at 1, so 0 and anything past the last tile give an empty rectangle.
    EXPECT_TRUE(e.tileRect(0).isEmpty());
    EXPECT_TRUE(e.tileRect(11).isEmpty());
    // A map cell has the size of one tile.
    EXPECT_EQ(e.mapCellSize(), QSize(20, 20));

    // The palette is laid out like the sheet: 5 x 2 cells, tiles in the
    // order of the cut; cells beyond it are empty.
    EXPECT_EQ(e.paletteColumns(), 5);
    EXPECT_EQ(e.paletteRows(), 2);
    // The loops run one column and one row past the palette, so the empty cells beyond it are
    // checked too.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 6; ++c) {
            const int expected = c < 5 && r < 2 ? r * 5 + c + 1 : 0;
            EXPECT_EQ(e.paletteTile(c, r), expected) << c << "," << r;
            if (expected) {
                EXPECT_EQ(e.paletteCell(expected), QPoint(c, r));
            }
        }
    }
    // Tiles outside 1..10 have no palette cell.
    EXPECT_EQ(e.paletteCell(0), QPoint(-1, -1));
    EXPECT_EQ(e.paletteCell(11), QPoint(-1, -1));
}

TEST(BackgroundEditor, TileSizesRoundHalfToEven)
{
    const struct {
        QSize picture;
        int across, down;
        QSize tile;
    } cases[] = {
        {{99, 10}, 2, 1, {50, 10}},   // 49.5 -> 50
        {{98, 98}, 4, 4, {24, 24}},   // 24.5 -> 24
        {{101, 15}, 2, 2, {50, 8}},   // 50.5 -> 50, 7.5 -> 8
        {{10, 10}, 3, 3, {3, 3}},     // 3.33 -> 3
    };
    for (const auto &c : cases) {
        const BackgroundEditor e = cutEditor(c.picture, c.across, c.down);
        EXPECT_EQ(QSize(e.tileWidth(), e.tileHeight()), c.tile) << c.picture.width() << "/" << c.across;
        // The last tile starts at (across - 1) rounded tile widths, so positions use the rounded
        // size as well: with 101 / 2 the second tile starts at x 50.
        EXPECT_EQ(e.tileRect(c.across * c.down).topLeft(),
                  QPoint(c.tile.width() * (c.across - 1), c.tile.height() * (c.down - 1)));
    }
}

TEST(BackgroundEditor, TileSizeInPointsGivesTheFrameCountAndBack)
{
    // framesForTileSize truncates the quotient and keeps it within 1..20. cutTile is what a cut
    // with that count actually produces, which differs from the requested size whenever the
    // division is not exact.
    const struct {
        int picture, tile;
        int frames, cutTile;
    } cases[] = {
        {160, 16, 10, 16},   // exact
        {100, 16, 6, 17},    // 6.25 frames -> 6, the cut rounds 16.7 to 17
        {400, 10, 20, 20},   // 40 frames wanted, 20 at most
        {10, 100, 1, 10},    // a tile larger than the sheet: the whole sheet
        {48, 0, 1, 48},      // nonsense sizes give one frame
    };
    for (const auto &c : cases) {
        const int frames = BackgroundEditor::framesForTileSize(c.picture, c.tile);
        EXPECT_EQ(frames, c.frames) << c.picture << "/" << c.tile;
        const BackgroundEditor e = cutEditor({c.picture, 8}, frames, 1);
        EXPECT_EQ(e.tileWidth(), c.cutTile) << c.picture << "/" << c.tile;
    }
    // Only the divisors of the width whose frame count fits the cap of 20 are listed. 160 also
    // divides by 1, 2, 4 and 5, but those would need 32 or more frames. A width of 0 has none.
    EXPECT_EQ(BackgroundEditor::exactTileSizes(160), (QList<int>{8, 10, 16, 20, 32, 40, 80, 160}));
    EXPECT_EQ(BackgroundEditor::exactTileSizes(7), (QList<int>{1, 7}));
    EXPECT_TRUE(BackgroundEditor::exactTileSizes(0).isEmpty());
}

TEST(BackgroundEditor, EveryTileOfALargeSheetHasAPaletteCell)
{
    // The palette grows to the sheet's 20 x 20 grid, so cell (c, r) shows tile r * 20 + c + 1: (0,
    // 5) shows 101.
    const BackgroundEditor e = cutEditor({400, 400}, 20, 20);
    ASSERT_EQ(e.tileCount(), 400);
    EXPECT_EQ(e.paletteColumns(), 20);
    EXPECT_EQ(e.paletteRows(), 20);
    EXPECT_EQ(e.paletteTile(5, 0), 6);
    EXPECT_EQ(e.paletteTile(0, 5), 101);
    EXPECT_EQ(e.paletteTile(19, 19), 400);
    EXPECT_EQ(e.paletteTile(20, 0), 0);
    EXPECT_EQ(e.paletteTile(0, 20), 0);
}

TEST(BackgroundEditor, CutWithoutPictureDoesNothingAndFramesStayInRange)
{
    BackgroundEditor e;
    // setFrames keeps each count within 1..kMaxFrames, so 0 becomes 1 and 50 becomes the maximum.
    e.setFrames(0, 50);
    EXPECT_EQ(e.framesAcross(), 1);
    EXPECT_EQ(e.framesDown(), BackgroundEditor::kMaxFrames);
    // Without a picture, recut leaves no tiles, the map cell size falls back to 10 x 10, and a
    // palette click picks nothing.
    e.recut();
    EXPECT_EQ(e.tileCount(), 0);
    EXPECT_EQ(e.mapCellSize(), QSize(10, 10));
    e.pickTile(0, 0);
    EXPECT_EQ(e.currentTile(), 0);
}

TEST(BackgroundEditor, SelectingACellPaintsItAndSelectingItAgainErasesIt)
{
    BackgroundEditor e = cutEditor({100, 40}, 5, 2);
    e.setMapSize(3, 2);

    // Before any pick the current tile is 0: the cell stays empty.
    EXPECT_EQ(e.selectMapCell(0, 0), 0);
    EXPECT_EQ(e.mapTile(0, 0), 0);

    pick(e, 7);
    EXPECT_EQ(e.currentTile(), 7);
    // Selecting a cell paints the current tile and returns what the cell now holds. Selecting the
    // same cell again erases it to 0.
    EXPECT_EQ(e.selectMapCell(2, 1), 7);
    EXPECT_EQ(e.mapTile(2, 1), 7);
    EXPECT_EQ(e.selectMapCell(2, 1), 0);
    EXPECT_EQ(e.mapTile(2, 1), 0);

    // A painted cell is erased whatever tile is current.
    e.selectMapCell(1, 0);
    pick(e, 2);
    EXPECT_EQ(e.selectMapCell(1, 0), 0);

    // Cells outside the map are not painted.
    EXPECT_EQ(e.selectMapCell(3, 0), 0);
    EXPECT_EQ(e.mapTile(3, 0), 0);
    // Both 3, which equals the column count, and -1 lie outside the 3-column map.
    EXPECT_EQ(e.selectMapCell(-1, 0), 0);
}

TEST(BackgroundEditor, HiddenCellsComeBackWhenTheMapGrowsButNotAfterClearing)
{
    BackgroundEditor e = cutEditor({100, 40}, 5, 2);
    e.setMapSize(4, 4);
    pick(e, 3);
    e.selectMapCell(3, 3);
    // Shrinking to 2 x 2 hides (3, 3) instead of dropping it. The exported object has only the
    // four visible, empty cells, and growing back shows tile 3 again.
    e.setMapSize(2, 2);
    EXPECT_EQ(e.object(QStringLiteral("m.obf")).cells, (QList<int>{0, 0, 0, 0}));
    e.setMapSize(4, 4);
    EXPECT_EQ(e.mapTile(3, 3), 3);

    e.setMapSize(2, 2);
    // clearMap empties the hidden cells too, so growing again finds nothing.
    e.clearMap();
    e.setMapSize(4, 4);
    EXPECT_EQ(e.mapTile(3, 3), 0);

    // Map sizes are clamped: 1000 columns become 100 and 0 rows become 1.
    e.setMapSize(1000, 0);
    EXPECT_EQ(e.mapColumns(), 100);
    EXPECT_EQ(e.mapRows(), 1);
}

TEST(BackgroundEditor, PreviewKeepsTheMapProportionsWithinThePreview)
{
    // The map's pixel size, tile size times columns and rows, is scaled to the largest rectangle
    // within 137 x 129 that has the same ratio. It is anchored at the top left and rounded half to
    // even, so a map smaller than the area is enlarged.
    const struct {
        QSize picture;      // cut 1 x 1: one tile of this size
        int columns, rows;
        QRect expected;
    } cases[] = {
        {{20, 20}, 5, 2, {0, 0, 137, 55}},    // 100 x 40: 54.8 -> 55
        {{20, 20}, 2, 1, {0, 0, 137, 68}},    // 40 x 20: 68.5 -> 68
        {{137, 5}, 2, 1, {0, 0, 137, 2}},     // 274 x 5: 2.5 -> 2
        {{20, 20}, 1, 4, {0, 0, 32, 129}},    // 20 x 80: 32.25 -> 32
        {{20, 20}, 3, 3, {0, 0, 129, 129}},   // a square fits the lower side
        {{10, 10}, 1, 1, {0, 0, 129, 129}},   // small maps are enlarged
    };
    for (const auto &c : cases) {
        BackgroundEditor e = cutEditor(c.picture, 1, 1);
        e.setMapSize(c.columns, c.rows);
        EXPECT_EQ(e.previewRect(), c.expected) << c.columns << "x" << c.rows;
    }
}

TEST(BackgroundEditor, PreviewShowsPaintedTilesOnTheSurfaceColourInsideWhite)
{
    BackgroundEditor e;
    // There are two 20 x 20 tiles, red then blue. The 2 x 1 map is 40 x 20 pixels, so its preview
    // rectangle is 137 x 68.
    e.setPicture(sheet(2, 1, {20, 20}, {Qt::red, Qt::blue}));
    e.setFrames(2, 1);
    e.recut();
    e.setMapSize(2, 1);
    e.pickTile(2, 0); // beyond the two tiles of the cut: empty
    EXPECT_EQ(e.currentTile(), 0);
    pick(e, 2);
    e.selectMapCell(0, 0);

    // Inside the 137 x 68 rectangle, the left half shows painted cell 0 in blue and the right half
    // the empty cell in the surface colour. y 100 lies below the map and stays white.
    const QImage preview = e.preview();
    ASSERT_EQ(preview.size(), QSize(137, 129));
    EXPECT_EQ(preview.pixelColor(30, 30), QColor(Qt::blue));
    EXPECT_EQ(preview.pixelColor(100, 30), BackgroundEditor::surfaceColor());
    EXPECT_EQ(preview.pixelColor(60, 100), QColor(Qt::white));
}

TEST(BackgroundEditor, PreviewOfAMapLargerThanTheSurfaceShowsItsFarCorner)
{
    BackgroundEditor e;
    e.setPicture(sheet(2, 1, {20, 20}, {Qt::red, Qt::green}));
    e.setFrames(2, 1);
    e.recut();
    e.setMapSize(100, 100); // 2000 x 2000 pixels
    pick(e, 2);
    for (int c = 90; c < 100; ++c)
        for (int r = 90; r < 100; ++r)
            e.selectMapCell(c, r);
    // The 2000 x 2000 map is fitted to 129 x 129, so the painted cells 90 to 99 land at the bottom
    // right near (126, 126). The unpainted top left shows the surface colour, and x 133 lies past
    // the width of 129 and stays white.
    const QImage preview = e.preview();
    EXPECT_EQ(preview.pixelColor(126, 126), QColor(Qt::green));
    EXPECT_EQ(preview.pixelColor(10, 10), BackgroundEditor::surfaceColor());
    EXPECT_EQ(preview.pixelColor(133, 10), QColor(Qt::white));
}

TEST(BackgroundEditor, SaveWritesTheObjectFileAndBothPicturesBesideIt)
{
    ProgramFolder program;
    // The object file goes to a temporary folder apart from the program, which shows that both
    // pictures follow the object file.
    QTemporaryDir elsewhere;
    BackgroundEditor e;
    // The sheet is 100 x 40, ten 20 x 20 tiles, with only tiles 1 to 3 coloured.
    e.setPicture(sheet(5, 2, {20, 20}, {Qt::red, Qt::green, Qt::blue}));
    e.setFrames(5, 2);
    e.recut();
    e.setMapSize(3, 2);
    pick(e, 1);
    e.selectMapCell(0, 0);
    pick(e, 3);
    e.selectMapCell(2, 0);
    pick(e, 10);
    e.selectMapCell(1, 1);

    const QString file = QDir(elsewhere.path()).filePath(QStringLiteral("луг.obf"));
    e.save(file);
    // After the keyword, picture, tile width and height, 3 columns and 2 rows, the cells follow
    // row by row: 1, 0, 3, then 0, 10, 0.
    EXPECT_EQ(readAll(file), crlf({"fon", "луг.png", "20", "20", "3", "2", "1", "0", "3", "0", "10", "0"}));

    const QImage png(QDir(elsewhere.path()).filePath(QStringLiteral("луг.png")));
    EXPECT_EQ(png.size(), QSize(100, 40));
    // The PNG is the sheet itself, and x 50 falls in tile 3 (x 40 to 59), which is blue.
    EXPECT_EQ(png.pixelColor(50, 10), QColor(Qt::blue));
    const QImage bmp(QDir(elsewhere.path()).filePath(QStringLiteral("луг.bmp")));
    // The BMP has the preview's 137 x 129 size.
    EXPECT_EQ(bmp.size(), QSize(137, 129));
    EXPECT_EQ(bmp.pixelColor(10, 10), QColor(Qt::red)); // cell (0, 0) of a 60 x 40 map
    EXPECT_TRUE(QDir(program.objects()).isEmpty()) << "nothing reads copies in the program's objects folder";
}

TEST(BackgroundEditor, SaveWithoutPictureIsRefusedAndWritesNothing)
{
    ProgramFolder program;
    BackgroundEditor e;
    const QString file = QDir(program.objects()).filePath(QStringLiteral("m.obf"));
    EXPECT_ERROR_CONTAINS(e.save(file), QStringLiteral("загрузите изображение"));
    EXPECT_TRUE(QDir(program.objects()).isEmpty());
}

TEST(BackgroundEditor, OpenReadsASavedMapBack)
{
    ProgramFolder program;
    BackgroundEditor saved;
    saved.setPicture(sheet(4, 3, {16, 16}, {Qt::red, Qt::green, Qt::blue}));
    saved.setFrames(4, 3);
    saved.recut();
    saved.setMapSize(5, 2);
    pick(saved, 12);
    saved.selectMapCell(4, 1);
    const QString file = QDir(program.objects()).filePath(QStringLiteral("m.obf"));
    saved.save(file);

    BackgroundEditor e;
    // This editor is uncut, so picking tile 1 finds no palette cell and leaves the current tile at
    // 0. Its 8 x 8 map must give way to the file's 5 x 2.
    e.setMapSize(8, 8);
    pick(e, 1);
    EXPECT_EQ(e.currentTile(), 0);
    // open returns true for a background object and takes the tile counts, tile size, map and
    // picture from the file and its PNG.
    ASSERT_TRUE(e.open(file, program.path()));
    EXPECT_EQ(e.framesAcross(), 4);
    EXPECT_EQ(e.framesDown(), 3);
    EXPECT_EQ(e.tileCount(), 12);
    EXPECT_EQ(QSize(e.tileWidth(), e.tileHeight()), QSize(16, 16));
    EXPECT_EQ(e.mapColumns(), 5);
    EXPECT_EQ(e.mapRows(), 2);
    EXPECT_EQ(e.object(file).cells, saved.object(file).cells);
    // 64 x 48 is the saved 4 x 3 sheet of 16-pixel tiles.
    EXPECT_EQ(e.picture().size(), QSize(64, 48));
}

TEST(BackgroundEditor, OpenReplacesTheWholeOldMap)
{
    ProgramFolder program;
    savePng(program.objects(), QStringLiteral("m.png"), sheet(2, 1, {8, 8}, {Qt::red, Qt::blue}));
    // The file is written by hand: 8 x 8 tiles and a 2 x 1 map holding tile 2, then tile 1.
    const QString file =
        program.write(QStringLiteral("objects/m.obf"), crlf({"fon", "m.png", "8", "8", "2", "1", "2", "1"}));
    BackgroundEditor e = cutEditor({16, 8}, 2, 1);
    e.setMapSize(6, 6);
    pick(e, 1);
    // Cell (5, 5) is painted in the old 6 x 6 map. After open, growing the map back to 6 x 6 shows
    // it empty, so open drops hidden cells as well.
    e.selectMapCell(5, 5);
    ASSERT_TRUE(e.open(file, program.path()));
    EXPECT_EQ(e.mapTile(0, 0), 2);
    EXPECT_EQ(e.mapTile(1, 0), 1);
    e.setMapSize(6, 6);
    EXPECT_EQ(e.mapTile(5, 5), 0);
}

TEST(BackgroundEditor, OpenOfOtherFilesChangesNothing)
{
    ProgramFolder program;
    savePng(program.objects(), QStringLiteral("m.png"), sheet(2, 1, {8, 8}, {Qt::red, Qt::blue}));
    // The candidates are an active object, a background whose keyword differs only in case, one
    // naming a picture that does not exist, one with tile width 0, and a file that is not there.
    QStringList activeLines = {"active", "m.png", "2", "8", "8"};
    for (int i = 0; i < 96; ++i)
        activeLines << QStringLiteral("0");
    const QString active = program.write(QStringLiteral("objects/a.oba"), crlf(activeLines));
    const QString noObject = program.write(QStringLiteral("objects/x.obf"), crlf({"Fon", "m.png"}));
    const QString noPicture =
        program.write(QStringLiteral("objects/n.obf"), crlf({"fon", "nowhere.png", "8", "8", "1", "1", "1"}));
    const QString zeroTile =
        program.write(QStringLiteral("objects/z.obf"), crlf({"fon", "m.png", "0", "8", "1", "1", "1"}));

    BackgroundEditor e = cutEditor({100, 40}, 5, 2);
    e.setMapSize(3, 3);
    pick(e, 5);
    e.selectMapCell(1, 1);
    const auto before = e.object(QStringLiteral("s.obf"));

    // A file of another kind or with an unknown keyword gives false without an error. A missing
    // picture, a bad tile size or a missing file raise errors naming the picture or the object
    // file.
    EXPECT_FALSE(e.open(active, program.path()));
    EXPECT_FALSE(e.open(noObject, program.path()));
    EXPECT_ERROR_CONTAINS(e.open(noPicture, program.path()), QStringLiteral("nowhere.png"));
    EXPECT_ERROR_CONTAINS(e.open(zeroTile, program.path()), QStringLiteral("z.obf"));
    EXPECT_ERROR_CONTAINS(e.open(QDir(program.objects()).filePath(QStringLiteral("gone.obf")), program.path()),
                          QStringLiteral("gone.obf"));

    // None of the five attempts changed the map, the tile width or the picture.
    const auto after = e.object(QStringLiteral("s.obf"));
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(after.tileWidth, 20);
    EXPECT_EQ(e.picture().size(), QSize(100, 40));
}

// Solid marks belong to tiles of the sheet: a click on a palette cell toggles
// its tile, one undo step each; a cut with fewer tiles keeps the marks of the
// others but saves none of them, and a saved file opens with its marks.
TEST(BackgroundEditor, PaletteClicksMarkTilesSolidAndTheMarksAreSavedAndUndone)
{
    ProgramFolder program;
    BackgroundEditor e;
    e.setPicture(sheet(4, 3, {16, 16}, {Qt::red, Qt::green, Qt::blue}));
    e.setFrames(4, 3);
    e.recut();
    // Each toggle runs inside history.change, which records one step per change that altered
    // something.
    EditorHistory<BackgroundEditor> history(e);
    auto toggle = [&](int t) {
        const QPoint cell = e.paletteCell(t);
        history.change(QStringLiteral("непроходимые плитки"), [&] { e.toggleSolid(cell.x(), cell.y()); });
    };
    toggle(12);
    toggle(2);
    toggle(7);
    // Toggling 7 twice leaves it unmarked but records two steps.
    toggle(7);
    EXPECT_EQ(e.solidTiles(), (QList<int>{2, 12}));
    EXPECT_TRUE(e.tileSolid(12));
    EXPECT_FALSE(e.tileSolid(7));
    EXPECT_FALSE(e.tileSolid(0));
    // A click on an empty palette cell changes nothing and adds no step, so the stack holds just
    // the four toggles.
    history.change(QStringLiteral("x"), [&] { e.toggleSolid(9, 9); }); // an empty palette cell
    EXPECT_EQ(history.stack().count(), 4);
    // Undo walks back through the steps: first the second toggle of 7, which marks 7 again, then
    // the first toggle of 7 and the mark of 2, which leaves 12. Redo restores 2.
    history.undo();
    EXPECT_EQ(e.solidTiles(), (QList<int>{2, 7, 12}));
    history.undo();
    history.undo();
    EXPECT_EQ(e.solidTiles(), (QList<int>{12}));
    history.redo();
    EXPECT_EQ(e.solidTiles(), (QList<int>{2, 12}));

    const QString file = QDir(program.objects()).filePath(QStringLiteral("m.obf"));
    e.setFrames(2, 3); // 6 tiles: the mark of tile 12 is not saved but kept
    e.recut();
    EXPECT_EQ(e.object(file).solidTiles, (QList<int>{2}));
    e.setFrames(4, 3);
    e.recut();
    EXPECT_EQ(e.object(file).solidTiles, (QList<int>{2, 12}));
    e.setMapSize(2, 1);
    pick(e, 12);
    e.selectMapCell(1, 0);
    e.save(file);

    // The target starts with tile 1 marked through palette cell (0, 0). open replaces all marks
    // with the file's, so that mark is gone.
    BackgroundEditor opened = cutEditor({64, 48}, 4, 3);
    opened.toggleSolid(0, 0);
    ASSERT_TRUE(opened.open(file, program.path()));
    EXPECT_EQ(opened.solidTiles(), (QList<int>{2, 12}));
    const BackgroundObject a = opened.object(file), b = e.object(file);
    EXPECT_EQ(a.cells, b.cells);
    EXPECT_EQ(a.solidTiles, b.solidTiles);
}
