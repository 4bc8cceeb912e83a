/*
 * Implements the interface window's layout edits: creating indicators with default placement,
 * listing drawable styles, turning a pointer position back into anchor distances, and nudging a
 * new indicator off existing ones. It also covers hit-testing, preview values and taking a picture
 * into the project. movedTo inverts indicatorRect from hudpaint. placedApart moves a rectangle in
 * screen coordinates and stores the result as anchor-relative distances through movedTo.
 */
#include "core/hud/hudediting.h"

#include "core/model/error.h"
#include "core/model/objectimport.h"
#include "core/model/textfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace torvane::hud {

namespace {

constexpr int kMaxDistance = 1000;   // as far as the layout file keeps a distance
// Gap in pixels that new indicators keep from the screen edge, and that placedApart leaves past an
// overlapped rectangle.
constexpr int kMargin = 2;

} // namespace

Indicator newIndicator(IndicatorKind kind)
{
    Indicator i;
    i.kind = kind;
    // Falls back to the number style when no style fits the kind.
    i.style = fittingStyles(kind).value(0, IndicatorStyle::Number);
    i.dx = kMargin;
    i.dy = kMargin;
    switch (kind) {
    case IndicatorKind::Lives:
        i.anchor = Anchor::BottomLeft;
        i.caption = QStringLiteral("Жизни: ");
        break;
    case IndicatorKind::Timer:
        i.anchor = Anchor::Bottom;
        // The timer sits flush at the bottom middle, so the margins set above are reset to zero.
        i.dx = 0;
        i.dy = 0;
        i.caption = QStringLiteral("Время: ");
        i.countDown = true;
        i.seconds = 60;
        break;
    case IndicatorKind::Score:
        i.anchor = Anchor::TopRight;
        i.caption = QStringLiteral("Очки: ");
        break;
    case IndicatorKind::Ammo:
        i.anchor = Anchor::BottomRight;
        i.caption = QStringLiteral("Патроны: ");
        break;
    case IndicatorKind::Weapon:
        // No caption is set for the weapon.
        i.anchor = Anchor::TopLeft;
        break;
    }
    return i;
}

QList<IndicatorStyle> fittingStyles(IndicatorKind kind)
{
    QList<IndicatorStyle> styles;
    for (IndicatorStyle s : {IndicatorStyle::Bar, IndicatorStyle::Pictures, IndicatorStyle::Number, IndicatorStyle::Picture}) {
        if (styleFits(kind, s))
            styles << s;
    }
    return styles;
}

Indicator movedTo(const Indicator &indicator, QPoint topLeft, QSize size, QSize screen)
{
    // Anchors are read as a 3x3 grid numbered row by row. For example, a value of 5 is column 2,
    // row 1: right middle.
    const int column = int(indicator.anchor) % 3; // 0 left, 1 middle, 2 right
    const int row = int(indicator.anchor) / 3;    // 0 top, 1 middle, 2 bottom
    // Measures the distance from the anchored side. A middle anchor measures from the centred
    // position, and a far anchor from the right or bottom. For example, on a 240-wide screen, a
    // 40-wide right-anchored indicator at x 190 gets 240 - 40 - 190 = 10.
    auto distance = [](int place, int part, int screenSide, int side) {
        switch (part) {
        case 1: return place - (screenSide - side) / 2;
        case 2: return screenSide - side - place;
        default: return place;
        }
    };
    Indicator moved = indicator;
    moved.dx = std::clamp(distance(topLeft.x(), column, screen.width(), size.width()), -kMaxDistance, kMaxDistance);
    moved.dy = std::clamp(distance(topLeft.y(), row, screen.height(), size.height()), -kMaxDistance, kMaxDistance);
    return moved;
}

Indicator placedApart(const Indicator &fresh, QSize size, const QList<QRect> &taken, QSize screen)
{
    // Bottom-row anchors move up; all others move down.
    const bool upwards = int(fresh.anchor) / 3 == 2;
    const QRect onScreen(QPoint(0, 0), screen);
    QRect place = indicatorRect(fresh, size, screen);
    // Each step passes one rectangle, so as many steps as there are
    // rectangles reach a clear place if one lies in that direction.
    for (int step = 0; step <= taken.size(); ++step) {
        const auto in = std::find_if(taken.begin(), taken.end(), [&](const QRect &r) { return r.intersects(place); });
        if (in == taken.end())
            return step == 0 ? fresh : movedTo(fresh, place.topLeft(), size, screen);
        // QRect::bottom is top + height - 1, hence the + 1 to start just below the rectangle.
        place.moveTop(upwards ? in->top() - kMargin - place.height() : in->bottom() + 1 + kMargin);
        // Gives up as soon as the candidate place leaves the screen.
        if (!onScreen.contains(place))
            break;
    }
    return fresh;
}

int indicatorAt(const QList<QRect> &rects, QPoint point)
{
    // Searches from the end so that, of overlapping rectangles, the one drawn last wins.
    for (int i = int(rects.size()) - 1; i >= 0; --i) {
        if (rects[i].contains(point))
            return i;
    }
    return -1;
}

HudValues previewValues(const HudLayout &layout)
{
    HudValues v;
    v.lives = 3;
    v.mostLives = 3;
    v.points = 1250;
    v.ammo = 12;
    v.weapon = 0;
    v.seconds = 0;
    for (const Indicator &i : layout.indicators) {
        if (i.kind == IndicatorKind::Timer) {
            v.seconds = i.countDown ? i.seconds : 0;
            break;
        }
    }
    return v;
}

QString takeLayoutPicture(const QString &projectDir, const QString &file)
{
    try {
        // Encodes only the file name, as a test whose result is discarded. A failure is rethrown
        // with the full path before anything is copied.
        encode1251(QFileInfo(file).fileName());
    } catch (const Error &e) {
        throw Error(QStringLiteral("Имя рисунка %1 нельзя записать в файл интерфейса: %2. Переименуйте файл")
                        .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()), e.message()));
    }
    return takePictureIntoObjects(projectDir, file);
}

} // namespace torvane::hud
