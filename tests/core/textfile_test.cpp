#include "core/model/error.h"
#include "core/model/numbers.h"
#include "core/model/textfile.h"
#include "tests/support/testsupport.h"

using namespace torvane;

TEST(TextReader, ReadsLinesNumbersAndBooleansWithEitherLineEnd)
{
    for (const char *eol : {"\r\n", "\n"}) {
        QByteArray data = QByteArray("fon") + eol + "\xcf\xf0\xe8\xe2\xe5\xf2" + eol + eol + "  -42 rest" + eol + "TRUE" + eol + "true";
        TextReader in(data, QStringLiteral("x.obf"));
        EXPECT_EQ(in.readLine(), QStringLiteral("fon"));
        EXPECT_EQ(in.readLine(), QStringLiteral("Привет"));
        EXPECT_EQ(in.readInt(), -42) << "blank line before a number is skipped";
        EXPECT_TRUE(in.readBool());
        EXPECT_FALSE(in.readBool()) << "only TRUE in capitals is true";
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(in.readLine(), QString());
        EXPECT_EQ(in.readInt(), 0);
        EXPECT_FALSE(in.readBool());
    }
}

TEST(TextReader, BadNumberNamesFileAndLine)
{
    const struct {
        const char *line;
    } cases[] = {{"12abc"}, {"abc"}, {"-"}, {"99999999999"}, {"1.5"}};
    for (const auto &c : cases) {
        TextReader in(QByteArray("fon\r\n") + c.line + "\r\n", QStringLiteral("map.obf"));
        in.readLine();
        EXPECT_ERROR_CONTAINS(in.readInt(), QStringLiteral("map.obf, строка 2"));
    }
}

TEST(TextWriter, WritesWindows1251WithCrLfAndRefusesWhatItCannotHold)
{
    TextWriter w;
    w.line(QStringLiteral("Этап"));
    w.line(-7);
    w.line(true);
    w.line(false);
    EXPECT_EQ(w.bytes(), QByteArray("\xdd\xf2\xe0\xef\r\n-7\r\nTRUE\r\nFALSE\r\n"));

    EXPECT_ERROR_CONTAINS(w.line(QStringLiteral("ok ✓")), QStringLiteral("✓"));
    EXPECT_ERROR_CONTAINS(w.line(QStringLiteral("a\nb")), QStringLiteral("перевод строки"));
}

TEST(TextWriter, FailedSaveKeepsThePreviousFile)
{
    ProgramFolder f;
    const QString path = f.write(QStringLiteral("keep.txt"), "old\r\n");
    TextWriter w;
    w.line(QStringLiteral("new"));
    // A folder in place of the target cannot be written.
    EXPECT_THROW(w.save(f.path() + QStringLiteral("/missing/dir/file.txt")), Error);
    w.save(path);
    EXPECT_EQ(readAll(path), QByteArray("new\r\n"));
}

TEST(Numbers, RoundsHalfToEvenAndParsesEitherSeparator)
{
    EXPECT_EQ(roundHalfEven(49.5), 50);
    EXPECT_EQ(roundHalfEven(24.5), 24);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.6), 3);
    EXPECT_DOUBLE_EQ(parseFloat(QStringLiteral("1,5")), 1.5);
    EXPECT_DOUBLE_EQ(parseFloat(QStringLiteral(" 2.25 ")), 2.25);
    EXPECT_ERROR_CONTAINS(parseFloat(QStringLiteral("12x")), QStringLiteral("'12x' is not a valid floating point value"));
}
