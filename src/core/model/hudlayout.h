#pragma once

#include <QList>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

namespace torvane::hud {

// What an indicator shows.
enum class IndicatorKind { Lives, Timer, Score, Ammo, Weapon };

// How a value is drawn: a bar made from a bar object's picture, a row of
// pictures (one per unit), a number, or one picture chosen by the value.
enum class IndicatorStyle { Bar, Pictures, Number, Picture };

// The point of the screen an indicator keeps its distance from, so that the
// layout holds at every screen size. The indicator's own matching corner or
// edge lies at that distance: a top-right indicator's right edge is `dx` from
// the screen's right edge, a centred one is centred `dx` right of the middle.
enum class Anchor { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };

// Font sizes of the game's texts (small, medium, large).
enum class FontSize { Small, Medium, Large };

struct Indicator {
    IndicatorKind kind = IndicatorKind::Lives;
    IndicatorStyle style = IndicatorStyle::Pictures;
    Anchor anchor = Anchor::TopLeft;
    int dx = 0, dy = 0;        // distance from the anchor, inwards
    QString picture;           // bar picture, unit picture or the weapons' strip (a PNG of the project's objects)
    QString caption;           // drawn before a number ("Очки: "); may be empty
    QRgb color = 0xFFFFFF;     // of the number and caption
    FontSize font = FontSize::Medium;
    bool countDown = false;    // timer: down from `seconds` to 0, else up from 0
    int seconds = 0;
    int maximum = 10;          // bar: the value at which it is full (lives: the most lives of the game instead)

    bool operator==(const Indicator &) const = default;
};

// The title screen: a picture (empty: a plain background), the game's name
// from the game settings, and a line under it.
struct TitleScreen {
    QString picture;
    QString subtitle;

    bool operator==(const TitleScreen &) const = default;
};

// Where the game draws its indicators: over the play area, or in a band of
// `band` pixels along the bottom of the screen that the level does not use.
struct HudLayout {
    int band = 0;
    QList<Indicator> indicators;
    TitleScreen title;

    bool operator==(const HudLayout &) const = default;
};

// The layout of a project without a layout file: the lives as today's band
// shows them, a picture per life from the bottom-left corner in a band of
// max(lives picture height, 8) + 4 pixels.
HudLayout defaultLayout(int livesPictureHeight);

// The screen sizes the interface window shows a layout at.
inline constexpr QSize kPreviewSizes[] = {{128, 160}, {176, 208}, {240, 320}, {320, 240}};

// The rectangle an indicator of `size` takes on a screen of `screen`.
QRect indicatorRect(const Indicator &indicator, QSize size, QSize screen);

// Captions of the kinds, styles and anchors for the window and messages.
QString kindCaption(IndicatorKind kind);
QString styleCaption(IndicatorStyle style);
QString anchorCaption(Anchor anchor);
// Whether a kind can be drawn in a style (a timer and a score are numbers,
// a weapon a picture, lives and ammunition a bar, pictures or a number).
bool styleFits(IndicatorKind kind, IndicatorStyle style);

// The layout file of a project folder.
inline constexpr const char *kLayoutFileName = "interface.cfg";
inline constexpr int kLayoutVersion = 1;
inline constexpr int kMaxIndicators = 32;
inline constexpr int kMaxBand = 100;
inline constexpr int kMaxSeconds = 99 * 60 + 59;
inline constexpr int kMaxMaximum = 9999;

// Writes the layout (Windows-1251, CR LF, one value per line, atomic save).
// Throws Error naming the file.
QByteArray layoutFileBytes(const HudLayout &layout);
void saveLayout(const HudLayout &layout, const QString &path);
// Reads a layout; throws Error naming the file and line for anything that is
// not a layout of a version this program knows, and leaves nothing half read.
HudLayout readLayout(const QByteArray &bytes, const QString &displayName);
HudLayout loadLayout(const QString &path);

} // namespace torvane::hud
