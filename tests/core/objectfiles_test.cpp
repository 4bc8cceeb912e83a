/*
 * Tests reading and writing four object file kinds: background (fon), active, bar (lines) and
 * text. Each is a CRLF text file that opens with a keyword. readObjectFile returns a variant of
 * the object structs, returns nothing for an unknown keyword, or raises an error naming the line
 * at fault. The *ObjectBytes writers must reproduce the fixture files byte for byte. A separate
 * layout reader checks that solid tiles come after the cells, and table-driven cases check the
 * limits on counts, sizes, picture names and truncated files.
 */
#include "core/model/error.h"
#include "core/model/textfile.h"
#include "core/model/objectfiles.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QImage>

using namespace torvane;

namespace {

// Builds a path to a fixture in the test data's objects folder.
QString fixture(const char *name) { return QStringLiteral(TORVANE_TEST_DATA "/objects/") + QLatin1String(name); }

template <typename T>
T readAs(const char *name)
{
    // EXPECT checks do not stop the test, so a wrongly typed object still reaches std::get, which
    // then throws std::bad_variant_access.
    auto obj = readObjectFile(fixture(name));
    EXPECT_TRUE(obj.has_value());
    EXPECT_TRUE(std::holds_alternative<T>(*obj));
    return std::get<T>(*obj);
}

// A background file read as its layout alone says: keyword, picture, tile
// width and height, columns C, rows R, then R x C cells row by row; the lines
// it does not read are left in `rest`.
struct LayoutBackground {
    QString keyword, picture;
    int tileWidth = 0, tileHeight = 0, columns = 0, rows = 0;
    QList<int> cells;
    QStringList rest;
};

LayoutBackground readBackgroundLayout(const QByteArray &bytes)
{
    // Splitting on CRLF leaves an empty last element after the final line break; it is checked and
    // then removed.
    QStringList lines = decode1251(bytes).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().isEmpty());
    lines.removeLast();
    LayoutBackground o;
    qsizetype at = 0;
    // Past the end, next returns an empty string, which toInt turns into 0, so a short file yields
    // zeros instead of reading out of range.
    auto next = [&] { return at < lines.size() ? lines[at++] : QString(); };
    o.keyword = next();
    o.picture = next();
    o.tileWidth = next().toInt();
    o.tileHeight = next().toInt();
    o.columns = next().toInt();
    o.rows = next().toInt();
    for (int r = 1; r <= o.rows; ++r)
        for (int c = 1; c <= o.columns; ++c)
            o.cells.append(next().toInt());
    // Whatever follows the rows * columns cells is kept unparsed in rest.
    o.rest = lines.mid(at);
    return o;
}

} // namespace

// Solid tiles follow the cells, so that a reader of the specified lines reads
// every value it knows and stops before them; a file without them is written
// as before, byte for byte.
TEST(ObjectFiles, SolidTilesFollowTheCellsAndRoundTrip)
{
    BackgroundObject o;
    o.picture = QStringLiteral("walls.png");
    o.tileWidth = 8;
    o.tileHeight = 12;
    o.columns = 3;
    o.rows = 2;
    o.cells = {1, 2, 3, 0, 400, 2};
    o.solidTiles = {2, 400};
    // Tile 400 appears both as a cell and as a solid tile, so 400 is an accepted tile number.
    const QByteArray bytes = backgroundObjectBytes(QStringLiteral("/x/walls.obf"), o);

    const LayoutBackground layout = readBackgroundLayout(bytes);
    EXPECT_EQ(layout.keyword, QStringLiteral("fon"));
    EXPECT_EQ(layout.picture, o.picture);
    EXPECT_EQ(layout.tileWidth, o.tileWidth);
    EXPECT_EQ(layout.tileHeight, o.tileHeight);
    EXPECT_EQ(layout.columns, o.columns);
    EXPECT_EQ(layout.rows, o.rows);
    EXPECT_EQ(layout.cells, o.cells);
    // The solid block is the keyword, a count, then that many tile numbers: here 2 tiles, 2 and
    // 400.
    EXPECT_EQ(layout.rest, (QStringList{"solid", "2", "2", "400"}));

    TextReader in(bytes, QStringLiteral("walls.obf"));
    const auto read = readObjectFile(in);
    ASSERT_TRUE(read && std::holds_alternative<BackgroundObject>(*read));
    const auto &back = std::get<BackgroundObject>(*read);
    EXPECT_EQ(back.cells, o.cells);
    EXPECT_EQ(back.solidTiles, o.solidTiles);
    // Writing what was read gives identical bytes.
    EXPECT_EQ(backgroundObjectBytes(QStringLiteral("/x/walls.obf"), back), bytes);

    // Without solid tiles the file ends with the cells.
    o.solidTiles.clear();
    EXPECT_TRUE(readBackgroundLayout(backgroundObjectBytes(QStringLiteral("/x/walls.obf"), o)).rest.isEmpty());

    // Read sorted and once each; other lines after the cells are left unread.
    const struct {
        QStringList tail;
        QList<int> solid;
    } tails[] = {
        {{"solid", "3", "5", "1", "5"}, {1, 5}},
        {{"something else", "7"}, {}},
        {{""}, {}},
    };
    for (const auto &t : tails) {
        TextReader tailIn(crlf(QStringList{"fon", "m.png", "8", "8", "1", "1", "1"} + t.tail), QStringLiteral("t.obf"));
        const auto tailRead = readObjectFile(tailIn);
        ASSERT_TRUE(tailRead.has_value()) << t.tail.join(',').toStdString();
        EXPECT_EQ(std::get<BackgroundObject>(*tailRead).solidTiles, t.solid) << t.tail.join(',').toStdString();
    }
}

TEST(ObjectFiles, BackgroundReadsRowByRowAndWritesTheSameBytes)
{
    const auto o = readAs<BackgroundObject>("map.obf");
    EXPECT_EQ(o.picture, QStringLiteral("map.png"));
    EXPECT_EQ(o.tileWidth, 16);
    EXPECT_EQ(o.columns, 3);
    EXPECT_EQ(o.rows, 2);
    EXPECT_EQ(o.cells, (QList<int>{1, 2, 0, 0, 3, 4}));
    EXPECT_TRUE(o.solidTiles.isEmpty());
    // The picture line follows the object file's name, not the field.
    EXPECT_EQ(backgroundObjectBytes(QStringLiteral("/elsewhere/map.obf"), o), readAll(fixture("map.obf")));
}

TEST(ObjectFiles, ActiveHas96FrameNumbersInSlotDirectionModeOrder)
{
    // The fixture has 4 frames of 25 x 40.
    const auto o = readAs<ActiveObject>("hero.oba");
    EXPECT_EQ(o.frameCount, 4);
    EXPECT_EQ(o.frameWidth, 25);
    EXPECT_EQ(o.frameHeight, 40);
    // Line 6 + 16(s-1) + 4(d-1) + (m-1) holds slot s, direction d, mode m: the
    // fixture puts (i % 4) + 1 on every 7th of those lines (i counted from 1).
    for (int s = 1; s <= 6; ++s)
        for (int d = 1; d <= 4; ++d)
            for (int m = 1; m <= 4; ++m) {
                // i is the 1-based position among the 96 numbers. For example, slot 2, direction
                // 3, mode 1 gives 16 + 8 + 1 = 25.
                const int i = 16 * (s - 1) + 4 * (d - 1) + m;
                EXPECT_EQ(o.animation.at(s, d, m), i % 7 == 0 ? (i % 4) + 1 : 0) << s << d << m;
            }
    EXPECT_EQ(activeObjectBytes(QStringLiteral("hero.oba"), o), readAll(fixture("hero.oba")));

    // A default object still writes all 101 lines: five header lines and 96 zeros.
    const QByteArray blank = activeObjectBytes(QStringLiteral("x.oba"), ActiveObject{});
    EXPECT_EQ(blank.count("\r\n"), 101);
    EXPECT_TRUE(blank.endsWith(QByteArray("0\r\n").repeated(96)));
}

TEST(ObjectFiles, BarAndCyrillicTextRoundTrip)
{
    const auto bar = readAs<BarObject>("life.obl");
    EXPECT_EQ(bar.picture, QStringLiteral("life.png"));
    EXPECT_EQ(bar.width, 60);
    EXPECT_EQ(bar.height, 8);
    EXPECT_EQ(bar.direction, QStringLiteral("gor"));
    EXPECT_EQ(barObjectBytes(QStringLiteral("life.obl"), bar), readAll(fixture("life.obl")));

    const auto text = readAs<TextObject>("hello.obt");
    EXPECT_EQ(text.fontType, 1);
    EXPECT_EQ(text.fontSize, 2);
    EXPECT_EQ(text.bold, 1);
    EXPECT_EQ(text.italic, 0);
    EXPECT_EQ(text.underline, 1);
    EXPECT_EQ(text.color, 255);
    EXPECT_EQ(text.lines, (QStringList{QStringLiteral("Счёт:"), QStringLiteral("Жизни всего")}));
    EXPECT_EQ(textObjectBytes(text), readAll(fixture("hello.obt")));

    // A default TextObject writes the keyword, seven number lines and no text lines.
    EXPECT_EQ(textObjectBytes(TextObject{}), QByteArray("text\r\n0\r\n-1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"));
}

TEST(ObjectFiles, WritersSaveFilesThatReadBack)
{
    ProgramFolder f;
    const QString path = QDir(f.objects()).filePath(QStringLiteral("лес.obf"));
    BackgroundObject o;
    o.tileWidth = 8;
    o.tileHeight = 8;
    o.columns = 2;
    o.rows = 1;
    o.cells = {5, 0};
    // o.picture is left empty, yet the file reads back with the picture named after the object
    // file.
    writeBackgroundObject(path, o);
    const auto back = std::get<BackgroundObject>(*readObjectFile(path));
    EXPECT_EQ(back.picture, QStringLiteral("лес.png"));
    EXPECT_EQ(back.cells, o.cells);

    TextObject t;
    for (int i = 0; i < 11; ++i)
        t.lines << QStringLiteral("строка");
    // Eleven lines of text are refused, with a message naming the limit 10.
    EXPECT_ERROR_CONTAINS(writeTextObject(QDir(f.objects()).filePath(QStringLiteral("t.obt")), t), QStringLiteral("10"));
}

TEST(ObjectFiles, UnknownKeywordIsNoObject)
{
    // The keyword must match exactly, case included. An unknown one gives no object, not an error.
    for (const char *first : {"Fon", "", "background"}) {
        TextReader in(QByteArray(first) + "\r\nmap.png\r\n", QStringLiteral("x"));
        EXPECT_FALSE(readObjectFile(in).has_value()) << first;
    }
}

TEST(ObjectFiles, RefusesWhatALevelCannotHoldOrUnsafeNames)
{
    // Each refusal names its fault: 101 columns, negative rows, a picture path that leaves the
    // folder or is absolute, an empty picture, 11 text lines, a non-number, a solid count of 401,
    // solid tile 0 or 401, and a count of 2 with only one tile after it. That last one is reported
    // as the file ending early.
    const struct {
        QStringList lines;
        QString message;
    } cases[] = {
        {{"fon", "m.png", "16", "16", "101", "1"}, QStringLiteral("строка 5")},
        {{"fon", "m.png", "16", "16", "2", "-1"}, QStringLiteral("строка 6")},
        {{"fon", "../m.png", "16", "16", "1", "1", "0"}, QStringLiteral("../m.png")},
        {{"lines", "C:\\pics\\bar.png", "1", "1", "gor"}, QStringLiteral("строка 2")},
        {{"active", "", "1"}, QStringLiteral("строка 2")},
        {{"text", "0", "0", "0", "0", "0", "0", "11"}, QStringLiteral("строка 8")},
        {{"fon", "m.png", "16", "x16"}, QStringLiteral("строка 4")},
        {{"fon", "m.png", "8", "8", "1", "1", "1", "solid", "401"}, QStringLiteral("строка 9")},
        {{"fon", "m.png", "8", "8", "1", "1", "1", "solid", "2", "3", "0"}, QStringLiteral("строка 11")},
        {{"fon", "m.png", "8", "8", "1", "1", "1", "solid", "1", "401"}, QStringLiteral("строка 10")},
        {{"fon", "m.png", "8", "8", "1", "1", "1", "solid", "2", "3"}, QStringLiteral("строке 10")},
    };
    for (const auto &c : cases) {
        TextReader in(crlf(c.lines), QStringLiteral("bad.ob"));
        EXPECT_ERROR_CONTAINS(readObjectFile(in), c.message);
    }
}

// Every line an object file lists must be there: a file cut after any line is
// refused, naming the line it ends at.
TEST(ObjectFiles, AFileCutShortIsRefusedAtTheLineItEnds)
{
    // Each fixture is cut after k whole lines, from 1 up to one short of the whole, and must be
    // refused at line k. Splitting at '\n' keeps each '\r', so the prefixes keep their CRLF
    // endings.
    for (const char *name : {"map.obf", "hero.oba", "life.obl", "hello.obt"}) {
        const QByteArray whole = readAll(fixture(name));
        const QList<QByteArray> lines = whole.split('\n');
        ASSERT_TRUE(lines.last().isEmpty()) << name;
        const int count = static_cast<int>(lines.size()) - 1;
        for (int k = 1; k < count; ++k) {
            SCOPED_TRACE(testing::Message() << name << ", " << k << " lines");
            TextReader in(lines.mid(0, k).join('\n') + '\n', QLatin1String(name));
            EXPECT_ERROR_CONTAINS(readObjectFile(in), QStringLiteral("файл обрывается на строке %1: ожидалось ").arg(k));
        }
        // The whole file still reads.
        TextReader in(whole, QLatin1String(name));
        EXPECT_TRUE(readObjectFile(in).has_value()) << name;
    }
}

// Tile, frame and bar sizes: at least one point, and no larger than the
// picture beside the file when there is one that can be read (for kinds the
// picture named after the object file, for bars the one on line 2).
TEST(ObjectFiles, SizesMustFitTheirPictures)
{
    ProgramFolder f;
    // Saves a red w x h PNG into the objects folder, for the sizes to be checked against.
    auto picture = [&](const char *name, int w, int h) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(QDir(f.objects()).filePath(QLatin1String(name)), "PNG"));
    };
    picture("map.png", 32, 16);
    picture("hero.png", 100, 40);
    picture("life.png", 60, 8);
    picture("small.png", 10, 10);
    // Builds an active file with the given count, frame width and height, and 96 empty frame
    // numbers.
    auto frames = [](const char *count, const char *w, const char *h) {
        QStringList l = {"active", "hero.png", QLatin1String(count), QLatin1String(w), QLatin1String(h)};
        for (int i = 0; i < 96; ++i)
            l << "0";
        return l;
    };
    // Background and active sizes are checked against the picture named after the object file, and
    // bars against the picture they name. A size is compared only when that picture exists:
    // nopicture.obf has none, so a 400-pixel tile passes, while small.png limits a bar to width
    // 10. Sizes must lie in 1..100000, and a bar direction must be vert or gor.
    const struct {
        const char *file;
        QStringList lines;
        QString refusal;   // empty: read
    } cases[] = {
        {"map.obf", {"fon", "map.png", "16", "16", "1", "1", "1"}, {}},
        {"map.obf", {"fon", "map.png", "32", "16", "1", "1", "1"}, {}},
        {"map.obf", {"fon", "map.png", "40", "16", "1", "1", "1"}, QStringLiteral("ширина плитки 40 больше ширины рисунка map.png (32)")},
        {"map.obf", {"fon", "map.png", "16", "17", "1", "1", "1"}, QStringLiteral("высота плитки 17 больше высоты рисунка map.png (16)")},
        {"map.obf", {"fon", "map.png", "0", "16", "1", "1", "1"}, QStringLiteral("Ширина плитки 0 вне допустимого диапазона 1..100000")},
        {"nopicture.obf", {"fon", "nopicture.png", "400", "16", "1", "1", "1"}, {}},
        {"hero.oba", frames("4", "25", "40"), {}},
        {"hero.oba", frames("1", "101", "40"), QStringLiteral("ширина кадра 101 больше ширины рисунка hero.png (100)")},
        {"hero.oba", frames("4", "25", "41"), QStringLiteral("высота кадра 41 больше высоты рисунка hero.png (40)")},
        {"hero.oba", frames("0", "25", "40"), QStringLiteral("Число кадров 0 вне допустимого диапазона 1..100000")},
        {"life.obl", {"lines", "life.png", "60", "8", "gor"}, {}},
        {"life.obl", {"lines", "life.png", "61", "8", "vert"}, QStringLiteral("ширина полосы 61 больше ширины рисунка life.png (60)")},
        {"life.obl", {"lines", "small.png", "60", "8", "gor"}, QStringLiteral("ширина полосы 60 больше ширины рисунка small.png (10)")},
        {"life.obl", {"lines", "life.png", "60", "0", "gor"}, QStringLiteral("Высота полосы 0 вне допустимого диапазона 1..100000")},
        {"life.obl", {"lines", "life.png", "60", "8", "vertical"}, QStringLiteral("Направление полосы «vertical»: ожидалось «vert» или «gor» (файл")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.mid(0, 5).join(QLatin1Char(' ')).toStdString());
        const QString path = f.write(QStringLiteral("objects/") + QLatin1String(c.file), crlf(c.lines));
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(readObjectFile(path).has_value());
        } else {
            EXPECT_ERROR_CONTAINS(readObjectFile(path), c.refusal);
            // Every refusal also names the object file by its native path.
            EXPECT_ERROR_CONTAINS(readObjectFile(path), QDir::toNativeSeparators(path));
        }
    }
}
