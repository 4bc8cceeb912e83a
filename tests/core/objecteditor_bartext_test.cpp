/*
 * Checks BarEditor's save together with the colour and memo helpers that come with the text
 * editor. A bar is refused without a picture; otherwise it is written as a five-line object file
 * whose direction word follows setVertical, beside a PNG that keeps transparency and an opaque
 * BMP. colorNumber packs a colour as red + 256 * green + 65536 * blue, and memoLines and memoText
 * convert between text and lines.
 */
#include "core/model/error.h"
#include "core/objects/bareditor.h"
#include "core/objects/texteditor.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

using namespace torvane;

TEST(BarEditor, SaveWritesSizeAndDirectionAndBothPictures)
{
    ProgramFolder program;
    QTemporaryDir elsewhere;
    BarEditor e;
    const QString file = QDir(elsewhere.path()).filePath(QStringLiteral("жизнь.obl"));
    // Without a picture the save is refused and the folder stays empty.
    EXPECT_ERROR_CONTAINS(e.save(file), QStringLiteral("загрузите изображение"));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());

    QImage picture(64, 8, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixelColor(3, 3, Qt::red);
    e.setPicture(picture);
    e.save(file);
    EXPECT_EQ(readAll(file), crlf({"lines", "жизнь.png", "64", "8", "gor"}));
    e.setVertical(true);
    e.save(file);
    EXPECT_EQ(readAll(file), crlf({"lines", "жизнь.png", "64", "8", "vert"}));

    const QImage png(QDir(elsewhere.path()).filePath(QStringLiteral("жизнь.png")));
    EXPECT_EQ(png.pixelColor(0, 0).alpha(), 0);
    const QImage bmp(QDir(elsewhere.path()).filePath(QStringLiteral("жизнь.bmp")));
    ASSERT_EQ(bmp.size(), QSize(64, 8));
    EXPECT_EQ(bmp.pixelColor(0, 0), QColor(Qt::white)); // opaque: transparency becomes white
    EXPECT_EQ(bmp.pixelColor(3, 3), QColor(Qt::red));
}

TEST(TextEditor, ColourNumbersAndMemoLines)
{
    EXPECT_EQ(colorNumber(QColor(255, 0, 0)), 255);
    EXPECT_EQ(colorNumber(QColor(0, 255, 0)), 65280);
    EXPECT_EQ(colorNumber(QColor(1, 2, 3)), 1 + 512 + 196608);
    EXPECT_EQ(colorNumber(Qt::black), 0);
    EXPECT_EQ(colorOfNumber(1 + 512 + 196608), QColor(1, 2, 3));

    // memoLines splits at LF or CRLF and keeps spaces. It yields nothing for empty text and drops
    // only the final line break, so "a\n\n" keeps one empty line. Every case must also survive a
    // trip through memoText.
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"Привет", {"Привет"}},
        {"a\nb", {"a", "b"}},
        {"a\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"\n", {""}},
        {" x \r\ny", {" x ", "y"}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(memoLines(c.text), c.lines) << c.text.toStdString();
        EXPECT_EQ(memoLines(memoText(c.lines)), c.lines) << c.text.toStdString();
    }
}
