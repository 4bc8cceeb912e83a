// The drawing of the indicators and the title screen: what lands on which
// pixel for each style, at the edges of its values.

#include "tests/support/testsupport.h"
#include "core/hud/hudpaint.h"

#include <QHash>
#include <QPainter>

#include <gtest/gtest.h>

using namespace torvane::hud;

namespace {

constexpr QRgb kBackground = 0xFF00FF; // no indicator draws this

QImage solid(int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(QColor::fromRgb(color));
    return image;
}

// Pictures by name, as the project's objects would give them.
struct Pictures {
    QHash<QString, QImage> images;
    PictureSource source() const
    {
        return [this](const QString &name) { return images.value(name); };
    }
};

QImage drawn(const HudLayout &layout, QSize screen, const HudValues &values, const Pictures &pictures)
{
    QImage image(screen, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(kBackground));
    QPainter p(&image);
    drawHud(p, layout, screen, values, pictures.source());
    return image;
}

QRgb at(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

// The bounding box of the pixels that are not the background.
QRect ink(const QImage &image, QRgb color = 0)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = at(image, x, y);
            if (c != kBackground && (color == 0 || c == color))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

Indicator indicator(IndicatorKind kind, IndicatorStyle style, Anchor anchor, int dx, int dy, const QString &picture = {})
{
    Indicator i;
    i.kind = kind;
    i.style = style;
    i.anchor = anchor;
    i.dx = dx;
    i.dy = dy;
    i.picture = picture;
    return i;
}

} // namespace

// A bar is filled from the left in proportion to its value out of its full
// value (the most lives for lives, else its maximum), clamped, inside an
// outline; without a picture a red 16 x 4.
TEST(HudPaint, ABarFillsInProportionToItsValue)
{
    Pictures pics;
    pics.images[QStringLiteral("bar.png")] = solid(20, 4, 0x00C000);
    const QSize screen(64, 48);
    const struct {
        const char *what;
        IndicatorKind kind;
        bool picture;
        int value, most, maximum;
        int filled;            // columns of fill from the left
    } cases[] = {
        {"lives 2 of 4", IndicatorKind::Lives, true, 2, 4, 99, 10},
        {"lives over the most", IndicatorKind::Lives, true, 7, 4, 99, 20},
        {"no lives", IndicatorKind::Lives, true, 0, 4, 99, 0},
        {"ammo 3 of 12, rounded down", IndicatorKind::Ammo, true, 3, 3, 12, 5},
        {"negative ammo", IndicatorKind::Ammo, true, -5, 3, 12, 0},
        {"no picture, ammo 1 of 2", IndicatorKind::Ammo, false, 1, 3, 2, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Indicator bar = indicator(c.kind, IndicatorStyle::Bar, Anchor::TopLeft, 3, 5,
                                  c.picture ? QStringLiteral("bar.png") : QString());
        bar.maximum = c.maximum;
        HudValues v;
        v.lives = c.value;
        v.ammo = c.value;
        v.mostLives = c.most;
        HudLayout layout;
        layout.indicators = {bar};
        const QImage image = drawn(layout, screen, v, pics);
        const QSize size = c.picture ? QSize(20, 4) : QSize(16, 4);
        EXPECT_EQ(indicatorSize(bar, v, pics.source(), screen), size);
        EXPECT_EQ(ink(image), QRect(QPoint(3, 5), size));
        const QRgb fill = c.picture ? 0x00C000 : 0xD00000;
        for (int x = 0; x < size.width(); ++x) {
            // The middle row: fill, or the inside of the outline (its ends are the outline).
            const QRgb want = x < c.filled ? fill : (x == 0 || x == size.width() - 1) ? 0x404040 : kBackground;
            EXPECT_EQ(at(image, 3 + x, 6), want) << "column " << x;
            if (x >= c.filled) {
                EXPECT_EQ(at(image, 3 + x, 5), 0x404040u) << "outline above column " << x;
            }
        }
    }
}

// A row of pictures, one a unit, 2 pixels apart; anchored at the bottom
// right it ends at its distance from the corner. When the row would leave the
// screen's width, one picture and "x N" in white.
TEST(HudPaint, ARowOfPicturesAndItsCountWhenItDoesNotFit)
{
    ensureGuiApplication();
    Pictures pics;
    pics.images[QStringLiteral("heart.png")] = solid(5, 6, 0x0000E0);
    const QSize screen(64, 48);
    const Indicator row = indicator(IndicatorKind::Lives, IndicatorStyle::Pictures, Anchor::BottomRight, 2, 1,
                                    QStringLiteral("heart.png"));
    HudLayout layout;
    layout.indicators = {row};
    HudValues v;
    v.lives = 3;
    QImage image = drawn(layout, screen, v, pics);
    EXPECT_EQ(indicatorSize(row, v, pics.source(), screen), QSize(19, 6));
    EXPECT_EQ(ink(image), QRect(64 - 2 - 19, 48 - 1 - 6, 19, 6));
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(at(image, 43 + n * 7, 42), 0x0000E0u);
    EXPECT_EQ(at(image, 48, 42), kBackground) << "the gap between two pictures";

    v.lives = 0;
    EXPECT_TRUE(ink(drawn(layout, screen, v, pics)).isEmpty()) << "no lives, no pictures";

    // Ten pictures take 68 pixels: more than the screen's 64.
    v.lives = 10;
    image = drawn(layout, screen, v, pics);
    const QSize collapsed = indicatorSize(row, v, pics.source(), screen);
    const QRect where = QRect(QPoint(64 - 2 - collapsed.width(), 48 - 1 - collapsed.height()), collapsed);
    EXPECT_EQ(ink(image, 0x0000E0), QRect(where.topLeft(), QSize(5, 6))) << "one picture";
    const QRect count = ink(image, 0xFFFFFF);
    EXPECT_FALSE(count.isEmpty()) << "the count";
    EXPECT_GE(count.left(), where.left() + 5 + 2);
    EXPECT_TRUE(where.contains(count));

    // Without a picture: red 8 x 8 squares.
    layout.indicators[0].picture.clear();
    v.lives = 2;
    EXPECT_EQ(ink(drawn(layout, screen, v, pics), 0xD00000), QRect(64 - 2 - 18, 48 - 1 - 8, 18, 8));
}

// A picture chosen by the value: frame N of a strip of square frames; a value
// outside the strip draws nothing, and the size stays one frame.
TEST(HudPaint, APictureChosenByTheValue)
{
    QImage strip(18, 6, QImage::Format_ARGB32);
    const QRgb frames[] = {0xE00000, 0x00E000, 0x0000E0};
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 18; ++x)
            strip.setPixel(x, y, 0xFF000000 | frames[x / 6]);
    }
    Pictures pics;
    pics.images[QStringLiteral("weapons.png")] = strip;
    const QSize screen(40, 30);
    const Indicator weapon = indicator(IndicatorKind::Weapon, IndicatorStyle::Picture, Anchor::Centre, 0, 0,
                                       QStringLiteral("weapons.png"));
    HudLayout layout;
    layout.indicators = {weapon};
    for (int value : {-1, 0, 1, 2, 3}) {
        SCOPED_TRACE(value);
        HudValues v;
        v.weapon = value;
        EXPECT_EQ(indicatorSize(weapon, v, pics.source(), screen), QSize(6, 6));
        const QImage image = drawn(layout, screen, v, pics);
        if (value < 0 || value > 2) {
            EXPECT_TRUE(ink(image).isEmpty());
            continue;
        }
        EXPECT_EQ(ink(image), QRect(17, 12, 6, 6));
        EXPECT_EQ(ink(image, frames[value]), QRect(17, 12, 6, 6));
    }
}

// A number: the caption and the value in the indicator's colour, inside the
// rectangle of its size at its anchor; the width follows the value.
TEST(HudPaint, ANumberWithItsCaptionAtItsAnchor)
{
    ensureGuiApplication();
    const QSize screen(128, 60);
    Indicator score = indicator(IndicatorKind::Score, IndicatorStyle::Number, Anchor::TopRight, 3, 2);
    score.caption = QStringLiteral("Очки: ");
    score.color = 0xFFCC00;
    Indicator timer = indicator(IndicatorKind::Timer, IndicatorStyle::Number, Anchor::BottomLeft, 1, 1);
    timer.font = FontSize::Large;
    timer.color = 0x00FFFF;
    HudLayout layout;
    layout.indicators = {score, timer};
    HudValues v;
    v.points = 7;
    v.seconds = 59;
    const QImage image = drawn(layout, screen, v, {});
    const QSize scoreSize = indicatorSize(score, v, {}, screen);
    const QRect scoreRect(QPoint(128 - 3 - scoreSize.width(), 2), scoreSize);
    const QRect scoreInk = ink(image, 0xFFCC00);
    EXPECT_FALSE(scoreInk.isEmpty());
    EXPECT_TRUE(scoreRect.contains(scoreInk)) << "ink inside the indicator's rectangle";
    EXPECT_GE(scoreInk.right(), scoreRect.right() - 2) << "the value ends at the right edge";
    EXPECT_LE(scoreInk.left(), scoreRect.left() + 2);
    const QSize timerSize = indicatorSize(timer, v, {}, screen);
    EXPECT_GT(timerSize.height(), scoreSize.height()) << "the large font";
    const QRect timerInk = ink(image, 0x00FFFF);
    EXPECT_FALSE(timerInk.isEmpty());
    EXPECT_TRUE(QRect(QPoint(1, 60 - 1 - timerSize.height()), timerSize).contains(timerInk));

    HudValues more = v;
    more.points = 12345;
    EXPECT_GT(indicatorSize(score, more, {}, screen).width(), scoreSize.width());
    EXPECT_EQ(indicatorSize(score, more, {}, screen).height(), scoreSize.height());
}

// The band: black along the bottom, and the indicators over it.
TEST(HudPaint, TheBandLiesAlongTheBottom)
{
    HudLayout layout;
    layout.band = 10;
    layout.indicators = {indicator(IndicatorKind::Lives, IndicatorStyle::Pictures, Anchor::BottomLeft, 2, 1)};
    HudValues v;
    v.lives = 1;
    const QImage image = drawn(layout, {50, 40}, v, {});
    EXPECT_EQ(ink(image), QRect(0, 30, 50, 10));
    EXPECT_EQ(at(image, 0, 30), 0x000000u);
    EXPECT_EQ(at(image, 49, 39), 0x000000u);
    EXPECT_EQ(ink(image, 0xD00000), QRect(2, 31, 8, 8));
    layout.band = 100;
    EXPECT_EQ(ink(drawn(layout, {50, 40}, v, {}), 0x000000), QRect(0, 0, 50, 40)) << "never past the screen";
}

// The title: filled, the picture in the middle, the name a third down and the
// line under it two thirds down, both centred and white.
TEST(HudPaint, TheTitleScreen)
{
    ensureGuiApplication();
    Pictures pics;
    pics.images[QStringLiteral("title.png")] = solid(30, 10, 0x20A020);
    const QSize screen(120, 90);
    for (const bool withPicture : {true, false}) {
        QImage image(screen, QImage::Format_RGB32);
        image.fill(QColor::fromRgb(kBackground));
        QPainter p(&image);
        TitleScreen title;
        if (withPicture)
            title = {QStringLiteral("title.png"), QStringLiteral("Жми")};
        drawTitle(p, title, QStringLiteral("Игра"), screen, pics.source());
        p.end();
        EXPECT_EQ(at(image, 0, 0), 0x102040u);
        EXPECT_EQ(ink(image, 0x20A020), withPicture ? QRect(45, 40, 30, 10) : QRect());
        const QRect white = ink(image, 0xFFFFFF);
        ASSERT_FALSE(white.isEmpty());
        EXPECT_GE(white.top(), 30);
        EXPECT_LT(white.top(), 30 + 6) << "the name's top a third down";
        EXPECT_GE(white.bottom(), 60) << "the line two thirds down";
        EXPECT_NEAR(white.center().x(), 60, 3) << "centred";
        // The default line is longer than "Жми".
        const QRect lower = ink(image.copy(0, 60, 120, 30), 0xFFFFFF);
        EXPECT_EQ(lower.width() > 40, !withPicture) << lower.width();
    }
}
