#pragma once

// What the interface window does to a layout, apart from its widgets: new
// indicators, the styles a kind offers, moving one with the pointer, finding
// the one under the pointer and the values the preview shows.

#include "core/model/hudlayout.h"
#include "core/hud/hudpaint.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace torvane::hud {

// A new indicator of `kind` as the window adds it: in the first style that
// fits the kind, at a corner or edge of its own (weapon top left, score top
// right, lives bottom left, timer bottom middle, ammunition bottom right; so
// that none covers another on the smallest screen) 2 pixels in (the timer 0),
// white, medium font, with a caption before a number ("Очки: ", "Время: ",
// "Патроны: ", "Жизни: "); a timer counts down from 60 seconds.
Indicator newIndicator(IndicatorKind kind);

// The styles `kind` can be drawn in (styleFits), in the order of the enum.
QList<IndicatorStyle> fittingStyles(IndicatorKind kind);

// `indicator` moved so that its rectangle of `size` on a screen of `screen`
// has its top-left corner at `topLeft`: its anchor stays and its distances
// from it change (the inverse of indicatorRect), held within the -1000..1000
// that the layout file keeps.
Indicator movedTo(const Indicator &indicator, QPoint topLeft, QSize size, QSize screen);

// `fresh`, whose rectangle is of `size` on a screen of `screen`, moved clear
// of the rectangles in `taken` (the indicators already laid out): while it
// overlaps one it moves away from its anchor's edge (down from a top or middle
// anchor, up from a bottom one) to 2 pixels past the one it overlaps. It stays
// where it was when no clear place on the screen is found that way.
Indicator placedApart(const Indicator &fresh, QSize size, const QList<QRect> &taken, QSize screen);

// Index of the last of `rects` (drawn last, so lying on top) that contains
// `point`; -1 when none does.
int indicatorAt(const QList<QRect> &rects, QPoint point);

// The values the window shows the layout with: three lives of three, 1250
// points, 12 rounds, weapon 0, and the seconds of the first timer (its start
// when it counts down, 0 when it counts up).
HudValues previewValues(const HudLayout &layout);

// The picture `file`, chosen by the designer anywhere, taken into the project
// in `projectDir` for the layout (takePictureIntoObjects); returns its name
// there. Throws Error naming the file, and copies nothing, also when its name
// cannot be written in the layout file (Windows-1251).
QString takeLayoutPicture(const QString &projectDir, const QString &file);

} // namespace torvane::hud
