/*
 * Builds a playable two-level demo project entirely from code: pixel art drawn from rows of
 * characters, object files written through the editors, and a project assembled from those files.
 * writeProject is the entry point. It refuses a folder that already holds a project, has
 * writeObjects write every object into a temporary program folder, and then, for each level,
 * imports those files, renames and places the kinds, sets movement types and screen positions, and
 * adds event rows found in the catalogues. The picture helpers produce kTile-square frames, which
 * the strip functions join left to right for saveActive and saveBackground to hand to the editors.
 * The HUD layout, with its timer taken from kSeconds, and the title picture are saved last.
 */
#include "tests/game/demoproject.h"

#include "core/events/catalogue.h"
#include "core/events/valueexpr.h"
#include "core/level/objectproperties.h"
#include "core/model/error.h"
#include "core/model/filenames.h"
#include "core/model/objectimport.h"
#include "core/model/projectfile.h"
#include "core/objects/activeeditor.h"
#include "core/objects/backgroundeditor.h"
#include "core/objects/bareditor.h"
#include "core/model/objectfiles.h"
#include "core/objects/texteditor.h"
#include "core/shell/scenario.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include <initializer_list>

using namespace torvane;

namespace demo {

namespace {

// Turns the file's UTF-8 literals, which hold the Cyrillic captions and names, into QString.
QString u8(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A picture from rows of characters, one a pixel; '.' is transparent.
QImage art(std::initializer_list<const char *> rows, const QHash<char, QRgb> &palette)
{
    // The image starts fully transparent, so rows that are not given and '.' cells stay clear.
    // Each row is read up to its terminating zero or kTile characters, whichever comes first. A
    // character missing from the palette gets QHash's default 0, which is a fully transparent
    // pixel.
    QImage image(kTile, kTile, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    int y = 0;
    for (const char *row : rows) {
        for (int x = 0; row[x] && x < kTile; ++x) {
            if (row[x] != '.')
                image.setPixel(x, y, palette.value(row[x]));
        }
        ++y;
    }
    return image;
}

// Frames side by side.
QImage strip(const QList<QImage> &frames)
{
    // Frame f fills columns f*kTile to f*kTile+kTile-1, so the third frame (f = 2) starts at
    // 2*kTile. Only the kTile square of each frame is read.
    QImage out(kTile * int(frames.size()), kTile, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    for (int f = 0; f < frames.size(); ++f) {
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x)
                out.setPixel(f * kTile + x, y, frames[f].pixel(x, y));
        }
    }
    return out;
}

// `frame` with the rows from `from` on replaced by `rows`.
QImage withRows(QImage frame, int from, std::initializer_list<const char *> rows, const QHash<char, QRgb> &palette)
{
    const QImage part = art(rows, palette);
    // Frame row y takes row y-from of the new art, so rows from to kTile-1 are copied. The new
    // pixels replace the old ones outright, transparent ones included, so any row past those given
    // becomes clear. For from = 14 with two rows, frame rows 14 and 15 are replaced.
    for (int y = from; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x)
            frame.setPixel(x, y, part.pixel(x, y - from));
    }
    return frame;
}

QRgb opaque(int rgb)
{
    // Sets the alpha byte to 255 over a 0xRRGGBB value; without it the palette entries would have
    // alpha 0 and draw nothing.
    return 0xFF000000u | QRgb(rgb);
}

const QHash<char, QRgb> &heroColours()
{
    // Built once on the first call and shared by every hero frame, so all frames read the same
    // letters the same way.
    static const QHash<char, QRgb> c = {
        {'H', opaque(0x6B3E1E)}, {'S', opaque(0xF2C29B)}, {'K', opaque(0x1A1A1A)}, {'B', opaque(0x2F6BD8)},
        {'P', opaque(0x243A73)}, {'M', opaque(0xC0392B)}, {'W', opaque(0xFFFFFF)},
    };
    return c;
}

QImage heroFront(bool step, bool back)
{
    const auto &c = heroColours();
    // The top eight rows are the head, seen from behind when back is true and from the face
    // otherwise. Rows 8 onward, the body and legs, are the same in both cases.
    QImage f = back ? art({"......HHHH......",
                           "....HHHHHHHH....",
                           "...HHHHHHHHHH...",
                           "...HHHHHHHHHH...",
                           "...HHHHHHHHHH...",
                           "...SHHHHHHHHS...",
                           "....SSSSSSSS....",
                           ".....SSSSSS....."},
                          c)
                    : art({"......HHHH......",
                           "....HHHHHHHH....",
                           "...HHHHHHHHHH...",
                           "...HSSSSSSSSH...",
                           "...SSKSSSSKSS...",
                           "...SSSSSSSSSS...",
                           "....SSSMMSSS....",
                           ".....SSSSSS....."},
                          c);
    f = withRows(f, 8,
                 {"...BBBBBBBBBB...",
                  "..SBBBBBBBBBBS..",
                  "..SBBBBBBBBBBS..",
                  "...BBBBBBBBBB...",
                  "....PPPPPPPP....",
                  "....PPP..PPP....",
                  "....PPP..PPP....",
                  "...KKKK..KKKK..."},
                 c);
    // A step rewrites the last two rows so that one foot sits a row higher than the other.
    if (step)
        f = withRows(f, 14, {"...KKKK..PPP....", ".........KKKK..."}, c);
    return f;
}

QImage heroSide(bool step)
{
    const auto &c = heroColours();
    // A single profile; the frames facing the other way come from mirrored, so only this direction
    // is drawn.
    QImage f = art({".....HHHHH......",
                    "....HHHHHHHH....",
                    "...HHHHHHHHHH...",
                    "...HHHSSSSSS....",
                    "...HHSSSSKSS....",
                    "...HSSSSSSSSS...",
                    "....SSSSSSMM....",
                    ".....SSSSSS.....",
                    "....BBBBBBB.....",
                    "....BBBBBBBS....",
                    "...BBBBBBBBS....",
                    "....BBBBBBB.....",
                    ".....PPPPP......",
                    ".....PP.PP......",
                    "....PP...PP.....",
                    "...KKK...KKK...."},
                   c);
    // The stepping frame rewrites rows 13 to 15, drawing the legs together under the body.
    if (step)
        f = withRows(f, 13, {"......PPP.......", "......PPP.......", "......KKKK......"}, c);
    return f;
}

QImage mirrored(const QImage &image)
{
    // The copy keeps the source's size and format. Pixel x goes to width-1-x, so on a
    // 16-pixel-wide image columns 0 and 15 swap.
    QImage out(image.size(), image.format());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            out.setPixel(image.width() - 1 - x, y, image.pixel(x, y));
    }
    return out;
}

QImage portal(bool swapped)
{
    QHash<char, QRgb> c = {{'Y', opaque(0xF4D03F)}, {'G', opaque(0x7D6608)}, {'V', opaque(0x6C3483)},
                           {'U', opaque(0xA569BD)}, {'W', opaque(0xFFFFFF)}};
    // Swapping the two palette entries exchanges those rings' colours, so the two door frames
    // alternate. operator[] is usable here because c is a local, non-const hash.
    if (swapped)
        std::swap(c['U'], c['V']);
    return art({"....YYYYYYYY....",
                "...YGGGGGGGGY...",
                "..YGVVVVVVVVGY..",
                "..YGVUUUUUUVGY..",
                "..YGVUVVVVUVGY..",
                "..YGVUVWWVUVGY..",
                "..YGVUVWWVUVGY..",
                "..YGVUVVVVUVGY..",
                "..YGVUUUUUUVGY..",
                "..YGVVVVVVVVGY..",
                "..YGVVVVVVVVGY..",
                "..YGVVVVVVVVGY..",
                "..YGVVVVVVVVGY..",
                "..YGVVVVVVVVGY..",
                "..YGGGGGGGGGGY..",
                "..YYYYYYYYYYYY.."},
               c);
}

// Blends two colours: `part` of 255 of `b`.
QRgb mix(int a, int b, int part)
{
    // Each 8-bit channel is blended in integer arithmetic: part 0 gives a and part 255 gives b.
    // For channels of 0 and 255 with part 96, the result is 255*96/255 = 96. qRgb makes the result
    // fully opaque.
    auto ch = [&](int shift) { return (((a >> shift) & 0xFF) * (255 - part) + ((b >> shift) & 0xFF) * part) / 255; };
    return qRgb(ch(16), ch(8), ch(0));
}

QImage tile(Tile t)
{
    QImage image(kTile, kTile, QImage::Format_ARGB32);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            // Each pixel's colour depends only on the tile kind and its coordinates, so a given
            // tile always looks the same.
            int rgb = 0;
            switch (t) {
            case Grass:
                // Two modular patterns scatter two kinds of speck over the base colour; where both
                // hold, the first test wins.
                rgb = (x * 7 + y * 13) % 11 == 0 ? 0x2F7D2C : (x * 3 + y * 5) % 17 == 0 ? 0x5DBB4F : 0x3E9B3A;
                break;
            case Brick: {
                // Courses are four rows tall and odd courses shift by 4 columns. For y = 5 the
                // course is 1; with x = 3, (3 + 4) % 8 = 7, a mortar column. Rows with y % 4 == 3
                // are mortar all the way across. Neighbouring bricks alternate between two shades
                // by the parity of brick.
                const int course = y / 4;
                const bool mortar = y % 4 == 3 || (x + (course % 2) * 4) % 8 == 7;
                const int brick = (x + (course % 2) * 4) / 8 + course;
                rgb = mortar ? 0x9A9A9A : brick % 2 ? 0xA0522D : 0x8B4513;
                break;
            }
            case Sand:
                rgb = (x * 5 + y * 3) % 13 == 0 ? 0xC9A66B : 0xE3C58A;
                break;
            case Water:
                // Ripples appear only on rows where y % 6 == 2, in runs of three pixels out of
                // every eight along x + y.
                rgb = y % 6 == 2 && (x + y) % 8 < 3 ? 0x7FB2FF : 0x2A6FD6;
                break;
            }
            image.setPixel(x, y, opaque(rgb));
        }
    }
    return image;
}

// Where the actives stand in each level: kind and top-left corner.
struct Placement {
    // Active kind number, used by placeActive as the key into activeKinds.
    int kind;
    int x, y;
};

// Level 1 gets one active of each kind; any other level number gets the second layout, which has
// three slimes. Coordinates are in pixels.
QList<Placement> placements(int level)
{
    if (level == 1)
        return {{Hero, 32, 48}, {Slime, 208, 208}, {Door, 288, 32}, {Heart, 96, 48}};
    return {{Hero, 32, 32}, {Slime, 272, 64}, {Slime, 272, 176}, {Slime, 64, 160}, {Door, 288, 208}, {Heart, 160, 208}};
}

// Level editor steps.

void placeBackground(Level &level, int kind, int x, int y)
{
    // Copies the kind record's palette layer, kind index, picture and tile size into the placed
    // copy, and stores the kind number as text in kindRef. kind must already be a key in
    // backgroundKinds, so this runs only after the import. The message passed to append is for the
    // too-many-backgrounds case.
    const BackgroundKind &k = level.backgroundKinds[kind];
    PlacedBackground p;
    p.kindRef = QString::number(kind);
    p.x = x;
    p.y = y;
    p.layer = k.paletteIndex;
    p.kind = k.kindIndex;
    p.picture = k.bmpName;
    p.width = k.tileWidth;
    p.height = k.tileHeight;
    p.visible = true;
    level.placedBackgrounds.append(std::move(p), QStringLiteral("демо: слишком много фонов"));
}

void placeActive(Level &level, int kind, int x, int y)
{
    // Works like placeBackground for actives, but takes the size from the kind's frame width and
    // height instead of a tile size.
    const ActiveKind &k = level.activeKinds[kind];
    PlacedActive p;
    p.kindRef = QString::number(kind);
    p.x = x;
    p.y = y;
    p.layer = k.paletteIndex;
    p.kind = k.kindIndex;
    p.picture = k.bmpName;
    p.width = k.frameWidth;
    p.height = k.frameHeight;
    p.visible = true;
    level.placedActives.append(std::move(p), QStringLiteral("демо: слишком много объектов"));
}

ImportResult import(Project &project, const QString &programDir, const QString &file)
{
    // importObject reads the file named in project.importFile, so the name must be set before the
    // call. makeLevel uses the returned index to reach the imported record.
    project.importFile = file;
    return importObject(project, programDir);
}

// Events editor steps: a condition or action chosen from its menu.

QStringList path(std::initializer_list<const char *> captions)
{
    // Turns menu captions into the caption path that build passes to findEntry.
    QStringList l;
    for (const char *c : captions)
        l << u8(c);
    return l;
}

EventText build(const QList<EventEntry> &catalogue, const char *menu, const QStringList &itemPath,
                const EventInput &input = {})
{
    // Looks the entry up by menu name and caption path, then lets it turn input into event text. A
    // path missing from the catalogue throws Error naming both the menu and the path.
    const EventEntry *e = findEntry(catalogue, QLatin1String(menu), itemPath);
    if (!e)
        throw Error(QStringLiteral("демо: нет пункта %1 > %2").arg(QLatin1String(menu), itemPath.join(QStringLiteral(" > "))));
    return e->build(input);
}

EventText condition(const char *menu, const QStringList &itemPath, const EventInput &input = {})
{
    return build(conditionCatalogue(), menu, itemPath, input);
}

EventText collision(int object, int other)
{
    EventInput in;
    in.object = object;
    in.otherObject = other;
    // object is the first kind and otherObject the kind it touches; both are needed by the
    // collision entry.
    return condition("PopupMenu8", path({"столкновение", "с активным объектом"}), in);
}

// An action of column `column`: columns 1..7 are the fixed menus, column 7 + k
// the object menu of active kind k.
void action(Level &level, int row, int column, const QStringList &itemPath, EventInput input = {})
{
    // Columns from 8 up are object menus, so the menu is requested in its object form and the
    // object is the column minus seven: objectColumn(Slime) maps back to Slime. For columns 1 to
    // 7, input.object stays as the caller passed it. build takes a C string, hence the Latin-1
    // conversion of the menu name.
    const QString menu = actionMenuOfColumn(column, column >= 8);
    if (column >= 8)
        input.object = column - 7;
    placeAction(level, row, column, build(actionCatalogue(), menu.toLatin1().constData(), itemPath, input));
}

EventInput value(const char *typed)
{
    EventInput in;
    // enterValue parses the typed text, so it can be a plain number or an expression such as the
    // lives-minus-one used in commonRows.
    in.value = enterValue(u8(typed));
    return in;
}

EventInput target(int object)
{
    EventInput in;
    // Sets only otherObject, for actions that need a second object, such as the slimes pursuing
    // the hero in level 2.
    in.otherObject = object;
    return in;
}

// Three of the fixed action columns 1 to 7; object columns come after them.
constexpr int kPlayerColumn = 6;    // pmPlayer
constexpr int kScriptColumn = 3;    // pmScript
constexpr int kControlColumn = 5;   // pmControl

int objectColumn(int kind)
{
    // Inverse of action's column - 7: kind 2 gives column 9.
    return 7 + kind;
}

// Rows shared by both levels: taking a heart, touching a slime, reaching the
// door, losing the last life.
void commonRows(Level &level)
{
    // Taking a heart adds one life, then adds 100 points in the same row and column through
    // appendAction, then hides the heart.
    int r = addConditionRow(level, collision(Hero, Heart));
    action(level, r, kPlayerColumn, path({"число жизней", "добавить"}), value("1"));
    appendAction(level, r, kPlayerColumn, build(actionCatalogue(), "pmPlayer", path({"очки", "добавить"}), value("100")));
    action(level, r, objectColumn(Heart), path({"видимость", "невидимый"}));

    // Touching a slime sets lives to an expression one below the current count and hides that
    // slime.
    r = addConditionRow(level, collision(Hero, Slime));
    action(level, r, kPlayerColumn, path({"число жизней", "установить"}), value("жизни-1"));
    action(level, r, objectColumn(Slime), path({"видимость", "невидимый"}));

    r = addConditionRow(level, collision(Hero, Door));
    action(level, r, kScriptColumn, path({"следующий уровень"}));

    // At zero lives the hero switches to its death mode and player control is ignored.
    r = addConditionRow(level, condition("PopupMenu6", path({"Когда число жизней игрока равно нулю"})));
    action(level, r, objectColumn(Hero), path({"режим", "смерть"}));
    action(level, r, kControlColumn, path({"управление игроком", "игнорировать"}));

    // The countdown of the interface layout starts with each level.
    r = addConditionRow(level, condition("PopupMenu7", path({"Время вышло"})));
    // When the time runs out, lives are set to 0, the value the zero-lives row above tests for.
    action(level, r, kPlayerColumn, path({"число жизней", "установить"}), value("0"));
}

void levelEvents(Level &level, int number)
{
    // The level-start row is added before the common rows. Level 1 sets the player speed to 4; any
    // other level makes slimes pursue the hero, passed as the target object.
    const EventText start = condition("PopupMenu3", path({"Начало уровня"}));
    const int r = addConditionRow(level, start);
    if (number == 1)
        action(level, r, kPlayerColumn, path({"скорость", "установить"}), value("4"));
    else
        action(level, r, objectColumn(Slime), path({"режим", "преследование"}), target(Hero));
    commonRows(level);
}

void makeLevel(Project &project, const QString &programDir, int number)
{
    // Selected first, because every later step works on project.current().
    scenario::selectLevel(project, number);
    Level &level = project.current();

    // Floor first, walls over it: the palette order is the drawing order.
    const int floor = import(project, programDir, kBackgrounds[(number - 1) * 2]).index;
    const int walls = import(project, programDir, kBackgrounds[(number - 1) * 2 + 1]).index;
    // All actives are imported in kActives order and their indexes are not kept; the code below
    // refers to them by the kinds Hero to Heart.
    for (const QString &file : kActives)
        import(project, programDir, file);
    const int hint = import(project, programDir, kText).index;
    const int bar = import(project, programDir, kBar).index;

    // The designer's names, which the level view, the events and the check use.
    level::renameKind(level, true, floor, number == 1 ? u8("трава") : u8("песок"));
    level::renameKind(level, true, walls, u8("стены"));
    const char *names[] = {"герой", "слизень", "дверь", "сердце"};
    // names[kind - 1] requires the kinds from Hero to Heart to be numbered 1 to 4 in that order.
    for (int kind = Hero; kind <= Heart; ++kind)
        level::renameKind(level, false, kind, u8(names[kind - 1]));

    // Both backgrounds are placed at the origin, the floor first.
    placeBackground(level, floor, 0, 0);
    placeBackground(level, walls, 0, 0);
    // The obstacle dialog changes the kind record numbered like the placed background.
    level.backgroundKinds[level.placedBackgrounds.count()].obstacle = 1;

    for (const Placement &p : placements(number))
        placeActive(level, p.kind, p.x, p.y);
    // movementType is indexed by active kind; each value is the mode named in its trailing
    // comment.
    level.activeState.movementType[Hero] = 1;  // "8 направлений"
    level.activeState.movementType[Slime] = 2; // "Запланированное"
    level.activeState.movementType[Door] = 3;  // "Статический"
    level.activeState.movementType[Heart] = 3;

    // Texts and bars keep their place on the phone's screen: the hint at the
    // bottom left, the bar (which shows the lives) at the top right.
    level.textItems[hint].x = 4;
    level.textItems[hint].y = 170;
    level.barItems[bar].x = 120;
    level.barItems[bar].y = 4;

    // Events come last, after every kind has been renamed and placed.
    levelEvents(level, number);
}

BackgroundObject mapOf(const QStringList &rows, int fill)
{
    // The width comes from the first row, so all rows must be the same length; cells are stored
    // row by row. A nonzero fill gives every cell that tile whatever its character, which makes
    // the floor layer. With fill 0, '#' becomes Brick, '~' becomes Water and anything else 0, an
    // empty cell.
    BackgroundObject o;
    o.columns = int(rows.first().size());
    o.rows = int(rows.size());
    for (const QString &row : rows) {
        for (QChar ch : row)
            o.cells << (fill ? fill : ch == QLatin1Char('#') ? Brick : ch == QLatin1Char('~') ? Water : 0);
    }
    return o;
}

void saveBackground(const QString &programDir, const QString &file, const BackgroundObject &map)
{
    // The palette is cut from tileSheet into four frames in one row before the map size is set.
    // For each nonzero cell the palette tile is picked first and the map cell selected second.
    // Cells holding 0 are never touched. The file goes to programDir/objects.
    BackgroundEditor e;
    e.setPicture(tileSheet());
    e.setFrames(4, 1);
    e.recut();
    e.setMapSize(map.columns, map.rows);
    for (int r = 0; r < map.rows; ++r) {
        for (int c = 0; c < map.columns; ++c) {
            const int t = map.cells[r * map.columns + c];
            if (!t)
                continue;
            e.pickTile(e.paletteCell(t).x(), e.paletteCell(t).y());
            e.selectMapCell(c, r);
        }
    }
    e.save(joinPath(programDir, QStringLiteral("objects"), file));
}

// Frame table: `rest`, `walk` and `fallen` frames (from 1) for each direction 1..4.
void saveActive(const QString &programDir, const QString &file, const QImage &frames,
                const std::array<QList<int>, 4> &rest, const std::array<QList<int>, 4> &walk,
                const std::array<QList<int>, 4> &fallen)
{
    // The frame count is the strip width over kTile, so the hero's strip gives nine. For each
    // direction, chosen by its line end, every mode sets slots 1, 2 and so on to the listed
    // frames. Mode 3 is null in modes and is skipped, so the editor's own setting stays.
    ActiveEditor e;
    e.setStrip(frames);
    e.setFrameCount(frames.width() / kTile);
    const std::array<const std::array<QList<int>, 4> *, 4> modes = {&rest, &walk, nullptr, &fallen};
    for (int d = 1; d <= 4; ++d) {
        e.clickDirection(ActiveEditor::lineEnd(d));
        for (int m = 1; m <= 4; ++m) {
            if (!modes[size_t(m - 1)])
                continue;
            e.setMode(m);
            const QList<int> &list = (*modes[size_t(m - 1)])[size_t(d - 1)];
            for (int s = 0; s < list.size(); ++s)
                e.setSlotFrame(s + 1, list[s]);
        }
    }
    e.save(joinPath(programDir, QStringLiteral("objects"), file));
}

std::array<QList<int>, 4> same(const QList<int> &frames)
{
    // The same frame list for all four directions.
    return {frames, frames, frames, frames};
}

} // namespace

QImage tileSheet()
{
    // Tile t fills columns from (t - 1) * kTile, so the Tile values must run 1 to 4. This matches
    // the four frames in one row that saveBackground cuts.
    QImage sheet(kTile * 4, kTile, QImage::Format_ARGB32);
    for (Tile t : {Grass, Brick, Sand, Water}) {
        const QImage one = tile(t);
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x)
                sheet.setPixel((t - 1) * kTile + x, y, one.pixel(x, y));
        }
    }
    return sheet;
}

QImage heroStrip()
{
    const auto &c = heroColours();
    const QImage fallen = art({"................",
                               "..W.........W...",
                               ".WWW.......WWW..",
                               "..W.........W...",
                               "................",
                               "................",
                               "................",
                               "................",
                               "................",
                               "..HHH...........",
                               ".HHSSS.BBBBBPPP.",
                               "HHSKSSSBBBBBPPPK",
                               "HHSSSSSBBBBBPPPK",
                               ".HHSSS.BBBBBPPP.",
                               "..HHH...........",
                               "................"},
                              c);
    // Frames 1-2 face right, 3-4 are seen from behind, 5-6 face left, 7-8 are seen from the front
    // and 9 is fallen. writeObjects assigns them to right, up, left and down.
    return strip({heroSide(false), heroSide(true), heroFront(false, true), heroFront(true, true),
                  mirrored(heroSide(false)), mirrored(heroSide(true)), heroFront(false, false), heroFront(true, false),
                  fallen});
}

QImage slimeStrip()
{
    const QHash<char, QRgb> c = {{'R', opaque(0xC0392B)}, {'D', opaque(0x7B241C)}, {'W', opaque(0xFFFFFF)},
                                 {'K', opaque(0x1A1A1A)}, {'L', opaque(0xF1948A)}};
    // Three frames, each flatter than the last. writeObjects uses frame 1 at rest, frames 1 and 2
    // when moving and frame 3 as fallen.
    const QImage crawl = art({"................",
                              "................",
                              "................",
                              "................",
                              "......RRRR......",
                              "....RRRRRRRR....",
                              "...RLLRRRRRRR...",
                              "..RRLRRRRRRRRR..",
                              "..RRWWRRRRWWRR..",
                              "..RRWKRRRRWKRR..",
                              ".RRRRRRRRRRRRRR.",
                              ".RRRRRDDDDRRRRR.",
                              ".RRRRRRRRRRRRRR.",
                              "RRRRRRRRRRRRRRRR",
                              "DDRRDDRRRRDDRRDD",
                              "................"},
                             c);
    const QImage squeezed = art({"................",
                                 "................",
                                 "................",
                                 "................",
                                 "................",
                                 "................",
                                 ".....RRRRRR.....",
                                 "...RLLRRRRRRR...",
                                 "..RRLRRRRRRRRR..",
                                 ".RRRWWRRRRWWRRR.",
                                 ".RRRWKRRRRWKRRR.",
                                 "RRRRRRRRRRRRRRRR",
                                 "RRRRRRDDDDRRRRRR",
                                 "RRRRRRRRRRRRRRRR",
                                 "DRRDDRRRRRRDDRRD",
                                 "................"},
                                c);
    const QImage flat = art({"................",
                             "................",
                             "................",
                             "................",
                             "................",
                             "................",
                             "................",
                             "................",
                             "................",
                             "................",
                             "................",
                             "................",
                             "................",
                             "...RRRRRRRRRR...",
                             ".RRDRRRRRRRRDRR.",
                             "DDDDDDDDDDDDDDDD"},
                            c);
    return strip({crawl, squeezed, flat});
}

QImage doorStrip()
{
    // Two frames that differ only in the swapped ring colours.
    return strip({portal(false), portal(true)});
}

QImage heartStrip()
{
    const QHash<char, QRgb> c = {{'R', opaque(0xE74C3C)}, {'D', opaque(0x922B21)}, {'W', opaque(0xFFFFFF)}};
    // A large and a small heart. The rest list 1, 1, 1, 2 in writeObjects shows the large one for
    // three slots out of every four.
    const QImage big = art({"................",
                            "................",
                            "...DDD....DDD...",
                            "..DRRRD..DRRRD..",
                            ".DRWWRRDDRRRRRD.",
                            ".DRWRRRRRRRRRRD.",
                            ".DRRRRRRRRRRRRD.",
                            ".DRRRRRRRRRRRRD.",
                            "..DRRRRRRRRRRD..",
                            "...DRRRRRRRRD...",
                            "....DRRRRRRD....",
                            ".....DRRRRD.....",
                            "......DRRD......",
                            ".......DD.......",
                            "................",
                            "................"},
                           c);
    const QImage small = art({"................",
                              "................",
                              "................",
                              "................",
                              "....DD....DD....",
                              "...DRRD..DRRD...",
                              "..DRWRRDDRRRRD..",
                              "..DRRRRRRRRRRD..",
                              "..DRRRRRRRRRRD..",
                              "...DRRRRRRRRD...",
                              "....DRRRRRRD....",
                              ".....DRRRRD.....",
                              "......DRRD......",
                              ".......DD.......",
                              "................",
                              "................"},
                             c);
    return strip({big, small});
}

QImage titlePicture()
{
    // The four actives in a row on a strip of grass, over a clear background.
    QImage image(4 * kTile + 3 * 8, kTile + 4, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The first frame of each strip, drawn with an 8-pixel gap after each one, which gives the
    // width 4 * kTile + 3 * 8.
    const QImage frames[] = {heroStrip().copy(0, 0, kTile, kTile), heartStrip().copy(0, 0, kTile, kTile),
                             slimeStrip().copy(0, 0, kTile, kTile), doorStrip().copy(0, 0, kTile, kTile)};
    for (int i = 0; i < 4; ++i) {
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x) {
                const QRgb c = frames[i].pixel(x, y);
                // Only non-transparent pixels are written; the image starts clear, so the gaps and
                // the space around the figures stay transparent.
                if (qAlpha(c) != 0)
                    image.setPixel(i * (kTile + 8) + x, y, c);
            }
        }
    }
    // The four ground rows below the frames: the first gets one shade and the other three another.
    for (int y = kTile; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, opaque(y == kTile ? 0x58D68D : 0x239B56));
    }
    return image;
}

hud::HudLayout layout()
{
    hud::HudLayout l;
    // The timer is a copy of the score indicator, so it shares the 2, 2 offsets, number style and
    // small font. It then changes kind, corner, caption and colour, and counts down from kSeconds.
    l.band = 14;
    hud::Indicator score;
    score.kind = hud::IndicatorKind::Score;
    score.style = hud::IndicatorStyle::Number;
    score.anchor = hud::Anchor::BottomLeft;
    score.dx = 2;
    score.dy = 2;
    score.caption = u8("Очки: ");
    score.color = 0xFFFFFF;
    score.font = hud::FontSize::Small;
    hud::Indicator timer = score;
    timer.kind = hud::IndicatorKind::Timer;
    timer.anchor = hud::Anchor::BottomRight;
    timer.caption = u8("Время: ");
    timer.color = 0xF4D03F;
    timer.countDown = true;
    timer.seconds = kSeconds;
    l.indicators = {score, timer};
    l.title.picture = kTitlePicture;
    // The subtitle quotes kSeconds, so it always matches the timer length.
    l.title.subtitle = QStringLiteral("%1 %2 %3").arg(u8("Успей за"), QString::number(kSeconds), u8("секунд!"));
    return l;
}

QImage barPicture()
{
    // 48 by 8 pixels: a one-pixel border in the base colour around a gradient.
    constexpr int w = 48, h = 8;
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            QRgb rgb = opaque(0x1A1A1A);
            if (x > 0 && x < w - 1 && y > 0 && y < h - 1) {
                // part runs from 0 at x = 1 to 45 * 255 / 45 = 255 at x = 46, the last inner
                // column, so the gradient covers the whole inside.
                rgb = mix(0xE74C3C, 0xF5B041, (x - 1) * 255 / (w - 3));
                // Row 1, the top inner row, is lightened 96 of 255 towards white.
                if (y == 1)
                    rgb = mix(int(rgb & 0xFFFFFF), 0xFFFFFF, 96);
            }
            image.setPixel(x, y, rgb | 0xFF000000u);
        }
    }
    return image;
}

namespace {

// The screen follows the hero into the level beyond the rooms: solid brick
// on the right and at the bottom fills what it can show there.
QStringList padded(QStringList rows)
{
    // Three brick columns are added to each row and three solid rows below, all at the new width,
    // so a 20 by 15 map becomes 23 by 18.
    for (QString &row : rows)
        row += QStringLiteral("###");
    const QString solid(rows.first().size(), QLatin1Char('#'));
    return rows << solid << solid << solid;
}

} // namespace

QStringList wallRows(int level)
{
    // Level 1 is two rooms split by a wall at column 10, which opens in the two rows above the
    // bottom wall. Other levels get one room with a pool of '~' water and a short wall section.
    if (level == 1) {
        return padded({
            QStringLiteral("####################"), QStringLiteral("#.........#........#"),
            QStringLiteral("#.........#........#"), QStringLiteral("#.........#........#"),
            QStringLiteral("#.........#........#"), QStringLiteral("#.........#........#"),
            QStringLiteral("#.........#........#"), QStringLiteral("#.........#........#"),
            QStringLiteral("#.........#........#"), QStringLiteral("#.........#........#"),
            QStringLiteral("#.........#........#"), QStringLiteral("#.........#........#"),
            QStringLiteral("#..................#"), QStringLiteral("#..................#"),
            QStringLiteral("####################"),
        });
    }
    return padded({
        QStringLiteral("####################"), QStringLiteral("#..................#"),
        QStringLiteral("#..................#"), QStringLiteral("#..............#...#"),
        QStringLiteral("#..............#...#"), QStringLiteral("#.......~~~~...#...#"),
        QStringLiteral("#.......~~~~...#...#"), QStringLiteral("#.......~~~~.......#"),
        QStringLiteral("#.......~~~~.......#"), QStringLiteral("#.......~~~~.......#"),
        QStringLiteral("#..................#"), QStringLiteral("#..................#"),
        QStringLiteral("#..................#"), QStringLiteral("#..................#"),
        QStringLiteral("####################"),
    });
}

void writeObjects(const QString &programDir)
{
    // The objects folder is created first, because every file is written there. Each level gets a
    // floor file whose map is all one tile, then a walls file holding the bricks and water from
    // the same rows; kBackgrounds lists them in that order.
    QDir().mkpath(joinPath(programDir, QStringLiteral("objects")));
    saveBackground(programDir, kBackgrounds[0], mapOf(wallRows(1), Grass));
    saveBackground(programDir, kBackgrounds[1], mapOf(wallRows(1), 0));
    saveBackground(programDir, kBackgrounds[2], mapOf(wallRows(2), Sand));
    saveBackground(programDir, kBackgrounds[3], mapOf(wallRows(2), 0));

    // Directions: 1 right, 2 up, 3 left, 4 down.
    saveActive(programDir, kActives[0], heroStrip(), {QList<int>{1}, {3}, {5}, {7}},
               {QList<int>{1, 2}, {3, 4}, {5, 6}, {7, 8}}, same({9}));
    // The slime rests on frame 1, moves on 1 and 2 and lies on 3 in every direction.
    saveActive(programDir, kActives[1], slimeStrip(), same({1}), same({1, 2}), same({3}));
    // The door alternates both of its frames both at rest and when moving.
    saveActive(programDir, kActives[2], doorStrip(), same({1, 2}), same({1, 2}), same({1}));
    saveActive(programDir, kActives[3], heartStrip(), same({1, 1, 1, 2}), same({1, 2}), same({2}));

    BarEditor bar;
    bar.setPicture(barPicture());
    bar.setVertical(false);
    bar.save(joinPath(programDir, QStringLiteral("objects"), kBar));

    TextObject hint;
    hint.fontType = 0;
    hint.fontSize = 1;
    hint.bold = 1;
    hint.color = colorNumber(QColor(255, 255, 255));
    hint.lines = {u8("Собери сердце"), u8("и найди выход!")};
    writeTextObject(joinPath(programDir, QStringLiteral("objects"), kText), hint);
}

void writeProject(const QString &projectFolder)
{
    // Imports never replace a file already in the project's objects folder.
    const QDir target(projectFolder);
    // Either name in the folder stops the run before anything is written.
    if (target.exists(QString::fromLatin1(kProjectFileName)) || target.exists(QStringLiteral("objects")))
        throw Error(QStringLiteral("В папке %1 уже есть проект: удалите project.prg и objects").arg(projectFolder));

    // Objects are built in a temporary program folder, which is removed when program goes out of
    // scope, and are imported into the project from there.
    QTemporaryDir program;
    if (!program.isValid())
        throw Error(QStringLiteral("Не удалось создать временную папку программы"));
    writeObjects(program.path());

    Project project;
    // The project file goes in the target folder. Levels are built in order, level 1 and then a
    // newly added level 2, and level 1 is selected again before saving.
    newProject(project, QDir(projectFolder).absoluteFilePath(QString::fromLatin1(kProjectFileName)));
    makeLevel(project, program.path(), 1);
    scenario::addLevel(project);
    makeLevel(project, program.path(), 2);
    scenario::selectLevel(project, 1);
    // The HUD layout is set before saveProject so that it is written with the project.
    project.hud = layout();
    saveProject(project);
    // The title picture lies with the project's objects, where the layout names it.
    const QString title = joinPath(projectFolder, QStringLiteral("objects"), kTitlePicture);
    // A failed PNG write throws Error naming the path.
    if (!titlePicture().save(title, "PNG"))
        throw Error(QStringLiteral("Не удалось записать %1").arg(title));
}

} // namespace demo
