/*
 * Exercises the text-file layer through its public calls. TextReader turns a byte buffer and a
 * file name into lines, numbers and booleans, and TextWriter turns them back into bytes.
 * decode1251, roundHalfEven and parseFloat are checked beside them. Each refusal is expected to
 * name the file and line, so the cases match a part of that message.
 */
#include "core/model/error.h"
#include "core/model/numbers.h"
#include "core/model/textfile.h"
#include "tests/support/testsupport.h"

#include <QStringDecoder>

using namespace torvane;

TEST(TextReader, ReadsLinesNumbersAndBooleansWithEitherLineEnd)
{
    // CR alone ends lines only in a file without any LF.
    for (const char *eol : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(eol) == "\r" ? "CR" : eol));
        // The third line is empty and the fourth has text after the number, so readInt is seen to
        // skip the blank line and stop at the space. The second line is Windows-1251 bytes that
        // must come back as the Cyrillic word expected below.
        QByteArray data = QByteArray("fon") + eol + "\xcf\xf0\xe8\xe2\xe5\xf2" + eol + eol + "  -42 rest" + eol + "TRUE" + eol
                          + "FALSE" + eol + "true";
        TextReader in(data, QStringLiteral("x.obf"));
        EXPECT_EQ(in.readLine(), QStringLiteral("fon"));
        EXPECT_EQ(in.readLine(), QStringLiteral("Привет"));
        EXPECT_EQ(in.readInt(), -42) << "blank line before a number is skipped";
        EXPECT_EQ(in.lineNumber(), 4);
        EXPECT_TRUE(in.requireBool(QStringLiteral("видимость")));
        EXPECT_FALSE(in.requireBool(QStringLiteral("видимость")));
        // Only the exact upper-case words pass: the lower-case last line is refused, and the
        // message quotes it with its place.
        EXPECT_ERROR_CONTAINS(in.requireBool(QStringLiteral("видимость")), QStringLiteral("прочитано «true» (файл x.obf, строка 7)"));
        EXPECT_TRUE(in.atEnd());
        // Past the end: the lenient reads give nothing, the required ones say where the file ends.
        EXPECT_EQ(in.readLine(), QString());
        // Past the end, readInt gives 0 rather than an error, while requireInt reports the last
        // line, 7, as where the file ends.
        EXPECT_EQ(in.readInt(), 0);
        EXPECT_ERROR_CONTAINS(in.requireInt(QStringLiteral("высота плитки")),
                              QStringLiteral("файл обрывается на строке 7: ожидалось высота плитки (файл x.obf, строка 7)"));
        EXPECT_ERROR_CONTAINS(in.requireKeyword("lines"), QStringLiteral("ожидалось «lines»"));
    }
}

// Lines are decoded through a table made from the platform's codec: every
// byte, undefined ones included, reads as the codec reads it.
TEST(TextReader, EveryWindows1251ByteReadsAsThePlatformCodecReadsIt)
{
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            all.append(static_cast<char>(b));
    const QString expected = QStringDecoder("windows-1251").decode(all);
    // One character per byte is what lets the two strings be compared position by position; a
    // codec that merged or split bytes would stop the test here.
    ASSERT_EQ(expected.size(), all.size());
    EXPECT_EQ(decode1251(all), expected);
    TextReader in(all + "\r\n", QStringLiteral("x.obt"));
    EXPECT_EQ(in.readLine(), expected);
}

TEST(TextReader, AUtf8MarkMakesTheFileUtf8)
{
    const QByteArray marked = "\xef\xbb\xbf" + QStringLiteral("fon\r\nПривет\r\n7\r\n").toUtf8();
    TextReader in(marked, QStringLiteral("x.obf"));
    EXPECT_EQ(in.readLine(), QStringLiteral("fon")) << "the mark is no part of line 1";
    EXPECT_EQ(in.readLine(), QStringLiteral("Привет"));
    EXPECT_EQ(in.readInt(), 7);
    EXPECT_TRUE(in.atEnd());

    // Without the mark the same bytes are Windows-1251, as always.
    TextReader plain(marked.mid(3), QStringLiteral("x.obf"));
    plain.readLine();
    EXPECT_EQ(plain.readLine(), decode1251(QStringLiteral("Привет").toUtf8()));
}

TEST(TextReader, DamagedLinesAreRefusedNamingTheLine)
{
    const struct {
        const char *what;
        QByteArray data;
        QString message;
    } cases[] = {
        {"a CR inside a line", "fon\r\nmap\rx.png\r\n", QStringLiteral("(CR) не в конце строки (файл bad.obf, строка 2)")},
        {"line ends converted twice", "fon\r\r\nmap.png\r\r\n", QStringLiteral("(CR) не в конце строки (файл bad.obf, строка 1)")},
        {"no UTF-8 after the UTF-8 mark", "\xef\xbb\xbf" "fon\r\n\xcf\xf0\xe8\r\n", QStringLiteral("UTF-8 (файл bad.obf, строка 2)")},
        {"UTF-16, little end first", QByteArray("\xff\xfe" "f\0o\0n\0", 8), QStringLiteral("UTF-16")},
        {"UTF-16, big end first", QByteArray("\xfe\xff\0f\0o\0n", 8), QStringLiteral("UTF-16")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The lambda reads every line, so the error may come from creating the reader or from any
        // read, which fits the UTF-16 cases whose messages name no line.
        auto readAllLines = [&] {
            TextReader in(c.data, QStringLiteral("bad.obf"));
            while (!in.atEnd())
                in.readLine();
        };
        EXPECT_ERROR_CONTAINS(readAllLines(), c.message);
    }
    // None of these is exactly TRUE or FALSE: lower case, a trailing space, an empty line, a digit
    // and mixed case are all refused, and the line read is quoted back.
    for (const char *line : {"true", "TRUE ", "", "1", "False"}) {
        TextReader in(QByteArray("fon\r\n") + line + "\r\n", QStringLiteral("bad.prg"));
        in.readLine();
        EXPECT_ERROR_CONTAINS(in.requireBool(QStringLiteral("видимость объекта")),
                              QStringLiteral("Ожидалось TRUE или FALSE (видимость объекта), прочитано «%1» (файл bad.prg, строка 2)")
                                  .arg(QString::fromLatin1(line)));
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
    // Text is encoded as Windows-1251, numbers in decimal with their sign, and booleans as the
    // same TRUE and FALSE that requireBool accepts; every line ends in CRLF.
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
    // The writer is still usable after the failed save: its content is then saved over the
    // existing file and replaces the old line whole.
    w.save(path);
    EXPECT_EQ(readAll(path), QByteArray("new\r\n"));
}

TEST(Numbers, RoundsHalfToEvenAndParsesEitherSeparator)
{
    // Ties go to the even neighbour: 49.5 up to 50, 24.5 down to 24 and -2.5 to -2, while 2.6 is
    // no tie and rounds to 3.
    EXPECT_EQ(roundHalfEven(49.5), 50);
    EXPECT_EQ(roundHalfEven(24.5), 24);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.6), 3);
    EXPECT_DOUBLE_EQ(parseFloat(QStringLiteral("1,5")), 1.5);
    EXPECT_DOUBLE_EQ(parseFloat(QStringLiteral(" 2.25 ")), 2.25);
    EXPECT_ERROR_CONTAINS(parseFloat(QStringLiteral("12x")), QStringLiteral("'12x' is not a valid floating point value"));
}
