/*
 * Paints the game's indicators and title screen into a QPainter for the designer's preview, and
 * reports each indicator's size for layout. Sizing and drawing share the same helpers: measure for
 * text, pictureOf for images and pictureRow for picture rows. As a result, indicatorSize agrees
 * with where drawHud places things through indicatorRect. Pictures come by name from a
 * caller-supplied PictureSource, and a missing one is replaced by a plain filled shape. Without a
 * GUI application, no text is drawn and text sizes are only estimated.
 */
#include "core/hud/hudpaint.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace torvane::hud {

namespace {

constexpr QRgb kBarOutline = 0x404040;
constexpr QRgb kNoPictureFill = 0xD00000;
// Side of the square drawn where a picture is missing.
constexpr int kNoPictureSide = 8;
constexpr int kPictureGap = 2;
constexpr QSize kNoBarPicture(16, 4);
constexpr QRgb kTitleFill = 0x102040;

// Fonts need a GUI application; command-line tools have none.
bool haveFonts()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

int pixelSize(FontSize size)
{
    // Pixel sizes are small 9, large 14, and any other size 11.
    return size == FontSize::Small ? 9 : size == FontSize::Large ? 14 : 11;
}

// The system font of the game's texts: not smoothed, as phone fonts are.
QFont gameFont(FontSize size, bool bold)
{
    QFont f;
    f.setFamily(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize(size));
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// A line of text as the player's fonts measure it: ascent, and descent plus
// leading, each in whole pixels (rounded up unless within 0.05 of the pixel
// below); the width in whole pixels of advance.
struct Line {
    int width = 0, ascent = 0, height = 0;
};

Line measure(const QString &text, FontSize size, bool bold)
{
    Line l;
    if (!haveFonts()) {
        // Without fonts only an estimate can be given: digits of DejaVu Sans
        // are about 0.64 of the pixel size wide, lines 1.17 of it high.
        const int px = pixelSize(size);
        // For example, three characters at size 11 give ceil(21.12) = 22 wide, ascent ceil(10.23)
        // = 11 and height ceil(12.87) = 13.
        l.width = int(std::ceil(0.64 * px * double(text.size())));
        l.ascent = int(std::ceil(0.93 * px));
        l.height = int(std::ceil(1.17 * px));
        return l;
    }
    const QFont f = gameFont(size, bold);
    const QFontMetricsF m(f);
    // Adding 0.95 before truncating rounds up except within 0.05 of the pixel below: an ascent of
    // 10.04 gives 10, and 10.2 gives 11.
    l.ascent = int(0.95 + m.ascent());
    l.height = l.ascent + int(0.95 + m.descent() + m.leading());
    // The width is rounded to the nearest pixel, unlike the heights.
    l.width = int(std::lround(m.horizontalAdvance(text)));
    return l;
}

void writeLine(QPainter &p, const QString &text, FontSize size, bool bold, QRgb color, QPoint topLeft)
{
    // Draws nothing without fonts, matching measure, which then only estimates.
    if (!haveFonts() || text.isEmpty())
        return;
    p.setFont(gameFont(size, bold));
    p.setPen(QColor::fromRgb(color));
    // drawText takes a baseline, so adding the ascent puts the text's top at topLeft.y.
    p.drawText(topLeft.x(), topLeft.y() + measure(text, size, bold).ascent, text);
}

int valueOf(const Indicator &ind, const HudValues &v)
{
    switch (ind.kind) {
    case IndicatorKind::Lives: return v.lives;
    case IndicatorKind::Timer: return v.seconds;
    case IndicatorKind::Score: return v.points;
    case IndicatorKind::Ammo: return v.ammo;
    case IndicatorKind::Weapon: return v.weapon;
    }
    // Reached only for a kind value outside the five listed.
    return 0;
}

// The value at which a bar is full.
int fullAt(const Indicator &ind, const HudValues &v)
{
    // Never below 1, so the fill division in drawHud cannot divide by zero. Lives use the current
    // most lives; other kinds use the indicator's own maximum.
    return std::max(1, ind.kind == IndicatorKind::Lives ? v.mostLives : ind.maximum);
}

QString numberText(const Indicator &ind, const HudValues &v)
{
    return ind.caption + QString::number(valueOf(ind, v));
}

QImage pictureOf(const PictureSource &pictures, const QString &name)
{
    if (name.isEmpty() || !pictures)
        return {};
    QImage image = pictures(name);
    // A zero-sized image counts as no picture.
    return image.width() > 0 && image.height() > 0 ? image : QImage();
}

QString countText(int n)
{
    return QStringLiteral("x ") + QString::number(n);
}

// How a row of pictures is laid out: `count` pictures of `unit`, or, when
// `collapsed`, one and the "x N".
struct Row {
    QSize unit;
    int count = 0;
    bool collapsed = false;
    Line countLine;

    // For example, 3 pictures 10 wide give 3*10 + 2*2 = 34. A collapsed row is one picture, a gap,
    // then the count text.
    QSize size() const
    {
        if (count <= 0)
            return {0, 0};
        if (collapsed)
            return {unit.width() + kPictureGap + countLine.width, std::max(unit.height(), countLine.height)};
        return {count * unit.width() + (count - 1) * kPictureGap, unit.height()};
    }
};

Row pictureRow(const Indicator &ind, int value, const QImage &picture, QSize screen)
{
    Row r;
    r.unit = picture.isNull() ? QSize(kNoPictureSide, kNoPictureSide) : picture.size();
    r.count = std::max(0, value);
    // Zero or one picture never needs collapsing.
    if (r.count <= 1)
        return r;
    // More pictures than the screen has pixels never fit (and their row's width could overflow).
    const bool fits = r.count <= screen.width() && [&] {
        const QRect whole = indicatorRect(ind, r.size(), screen);
        // Only the horizontal fit is tested; the row may still run off the top or bottom.
        return whole.left() >= 0 && whole.left() + whole.width() <= screen.width();
    }();
    if (!fits) {
        r.collapsed = true;
        r.countLine = measure(countText(r.count), FontSize::Small, false);
    }
    return r;
}

// The frames of a strip of square frames: as wide as the strip is high.
int stripFrames(const QImage &strip)
{
    // Integer division drops a partial last frame; for example, a 50x16 strip holds 3 frames.
    return strip.isNull() ? 0 : strip.width() / strip.height();
}

} // namespace

QSize indicatorSize(const Indicator &ind, const HudValues &values, const PictureSource &pictures, QSize screen)
{
    switch (ind.style) {
    case IndicatorStyle::Number: {
        const Line l = measure(numberText(ind, values), ind.font, false);
        return {l.width, l.height};
    }
    case IndicatorStyle::Bar: {
        const QImage picture = pictureOf(pictures, ind.picture);
        return picture.isNull() ? kNoBarPicture : picture.size();
    }
    case IndicatorStyle::Pictures:
        return pictureRow(ind, valueOf(ind, values), pictureOf(pictures, ind.picture), screen).size();
    case IndicatorStyle::Picture: {
        const QImage strip = pictureOf(pictures, ind.picture);
        if (stripFrames(strip) < 1)
            return strip.isNull() ? QSize(kNoPictureSide, kNoPictureSide) : QSize(0, 0);
        return {strip.height(), strip.height()};
    }
    }
    return {};
}

void drawHud(QPainter &painter, const HudLayout &layout, QSize screen, const HudValues &values,
             const PictureSource &pictures)
{
    painter.save();
    // The clip keeps indicators placed partly off the screen from painting outside it.
    painter.setClipRect(QRect(QPoint(0, 0), screen));
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The band runs across the bottom of the screen, capped at the screen height.
    if (layout.band > 0) {
        const int band = std::min(layout.band, screen.height());
        painter.fillRect(0, screen.height() - band, screen.width(), band, QColor::fromRgb(kBandColor));
    }
    for (const Indicator &ind : layout.indicators) {
        const int value = valueOf(ind, values);
        const QImage picture = pictureOf(pictures, ind.picture);
        switch (ind.style) {
        case IndicatorStyle::Number: {
            const QString text = numberText(ind, values);
            const Line l = measure(text, ind.font, false);
            const QRect r = indicatorRect(ind, {l.width, l.height}, screen);
            writeLine(painter, text, ind.font, false, ind.color, r.topLeft());
            break;
        }
        case IndicatorStyle::Bar: {
            const QSize size = picture.isNull() ? kNoBarPicture : picture.size();
            const QRect r = indicatorRect(ind, size, screen);
            const int full = fullAt(ind, values);
            // For example, a 40-pixel bar at 2 of 3 lives fills 40*2/3 = 26 pixels. The 64-bit
            // product keeps a wide bar with a large part from overflowing.
            const int part = std::clamp(value, 0, full);
            const int filled = int(qint64(size.width()) * part / full);
            painter.setPen(QPen(QColor::fromRgb(kBarOutline), 0));
            painter.setBrush(Qt::NoBrush);
            // One is subtracted from each side because a zero-width pen's outline reaches one
            // pixel past the given width and height.
            painter.drawRect(r.x(), r.y(), size.width() - 1, size.height() - 1);
            if (filled <= 0)
                break;
            if (picture.isNull())
                painter.fillRect(r.x(), r.y(), filled, size.height(), QColor::fromRgb(kNoPictureFill));
            else
                painter.drawImage(r.topLeft(), picture, QRect(0, 0, filled, size.height()));
            break;
        }
        case IndicatorStyle::Pictures: {
            const Row row = pictureRow(ind, value, picture, screen);
            if (row.count <= 0)
                break;
            const QRect r = indicatorRect(ind, row.size(), screen);
            // A collapsed row shows one picture, followed by the "x N" count.
            const int shown = row.collapsed ? 1 : row.count;
            for (int n = 0; n < shown; ++n) {
                const QPoint at(r.x() + n * (row.unit.width() + kPictureGap), r.y());
                if (picture.isNull())
                    painter.fillRect(QRect(at, row.unit), QColor::fromRgb(kNoPictureFill));
                else
                    painter.drawImage(at, picture);
            }
            if (row.collapsed)
                writeLine(painter, countText(row.count), FontSize::Small, false, 0xFFFFFF,
                          {r.x() + row.unit.width() + kPictureGap, r.y()});
            break;
        }
        case IndicatorStyle::Picture: {
            const int frames = stripFrames(picture);
            if (picture.isNull()) {
                const QRect r = indicatorRect(ind, {kNoPictureSide, kNoPictureSide}, screen);
                // Without a picture, any value of 0 or more shows the square, and a negative value
                // hides it.
                if (value >= 0)
                    painter.fillRect(r, QColor::fromRgb(kNoPictureFill));
                break;
            }
            if (frames < 1)
                break;
            const int side = picture.height();
            const QRect r = indicatorRect(ind, {side, side}, screen);
            // The value selects the frame; a value outside 0..frames-1 draws nothing.
            if (value >= 0 && value < frames)
                painter.drawImage(r.topLeft(), picture, QRect(value * side, 0, side, side));
            break;
        }
        }
    }
    painter.restore();
}

void drawTitle(QPainter &painter, const TitleScreen &title, const QString &gameName, QSize screen,
               const PictureSource &pictures)
{
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), screen));
    painter.fillRect(QRect(QPoint(0, 0), screen), QColor::fromRgb(kTitleFill));
    const QImage picture = pictureOf(pictures, title.picture);
    // A picture larger than the screen gets a negative offset and is clipped.
    if (!picture.isNull())
        painter.drawImage((screen.width() - picture.width()) / 2, (screen.height() - picture.height()) / 2, picture);
    // An empty subtitle falls back to a fixed prompt.
    const QString line = title.subtitle.isEmpty() ? QStringLiteral("Нажмите клавишу") : title.subtitle;
    // Centred as the phone centres a line: its left edge half its width left of the middle.
    const Line name = measure(gameName, FontSize::Large, true);
    // For example, on a 176-wide screen, a 60-wide name starts at 88 - 30 = 58, a third of the way
    // down. The prompt sits two thirds down.
    writeLine(painter, gameName, FontSize::Large, true, 0xFFFFFF, {screen.width() / 2 - name.width / 2, screen.height() / 3});
    const Line under = measure(line, FontSize::Small, false);
    writeLine(painter, line, FontSize::Small, false, 0xFFFFFF,
              {screen.width() / 2 - under.width / 2, screen.height() * 2 / 3});
    painter.restore();
}

} // namespace torvane::hud
