#include "core/model/error.h"
#include "core/model/textfile.h"
#include "core/model/objectfiles.h"
#include "tests/support/testsupport.h"

#include <QDir>

using namespace torvane;

namespace {

QString fixture(const char *name) { return QStringLiteral(TORVANE_TEST_DATA "/objects/") + QLatin1String(name); }

template <typename T>
T readAs(const char *name)
{
    auto obj = readObjectFile(fixture(name));
    EXPECT_TRUE(obj.has_value());
    EXPECT_TRUE(std::holds_alternative<T>(*obj));
    return std::get<T>(*obj);
}

} // namespace

TEST(ObjectFiles, BackgroundReadsRowByRowAndWritesTheSameBytes)
{
    const auto o = readAs<BackgroundObject>("map.obf");
    EXPECT_EQ(o.picture, QStringLiteral("map.png"));
    EXPECT_EQ(o.tileWidth, 16);
    EXPECT_EQ(o.columns, 3);
    EXPECT_EQ(o.rows, 2);
    EXPECT_EQ(o.cells, (QList<int>{1, 2, 0, 0, 3, 4}));
    // The picture line follows the object file's name, not the field.
    EXPECT_EQ(backgroundObjectBytes(QStringLiteral("/elsewhere/map.obf"), o), readAll(fixture("map.obf")));
}

TEST(ObjectFiles, ActiveHas96FrameNumbersInSlotDirectionModeOrder)
{
    const auto o = readAs<ActiveObject>("hero.oba");
    EXPECT_EQ(o.frameCount, 4);
    EXPECT_EQ(o.frameWidth, 25);
    EXPECT_EQ(o.frameHeight, 40);
    // Line 6 + 16(s-1) + 4(d-1) + (m-1) holds slot s, direction d, mode m: the
    // fixture puts (i % 4) + 1 on every 7th of those lines (i counted from 1).
    for (int s = 1; s <= 6; ++s)
        for (int d = 1; d <= 4; ++d)
            for (int m = 1; m <= 4; ++m) {
                const int i = 16 * (s - 1) + 4 * (d - 1) + m;
                EXPECT_EQ(o.animation.at(s, d, m), i % 7 == 0 ? (i % 4) + 1 : 0) << s << d << m;
            }
    EXPECT_EQ(activeObjectBytes(QStringLiteral("hero.oba"), o), readAll(fixture("hero.oba")));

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
    writeBackgroundObject(path, o);
    const auto back = std::get<BackgroundObject>(*readObjectFile(path));
    EXPECT_EQ(back.picture, QStringLiteral("лес.png"));
    EXPECT_EQ(back.cells, o.cells);

    TextObject t;
    for (int i = 0; i < 11; ++i)
        t.lines << QStringLiteral("строка");
    EXPECT_ERROR_CONTAINS(writeTextObject(QDir(f.objects()).filePath(QStringLiteral("t.obt")), t), QStringLiteral("10"));
}

TEST(ObjectFiles, UnknownKeywordIsNoObject)
{
    for (const char *first : {"Fon", "", "background"}) {
        TextReader in(QByteArray(first) + "\r\nmap.png\r\n", QStringLiteral("x"));
        EXPECT_FALSE(readObjectFile(in).has_value()) << first;
    }
}

TEST(ObjectFiles, RefusesWhatALevelCannotHoldOrUnsafeNames)
{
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
    };
    for (const auto &c : cases) {
        TextReader in(crlf(c.lines), QStringLiteral("bad.ob"));
        EXPECT_ERROR_CONTAINS(readObjectFile(in), c.message);
    }
}
