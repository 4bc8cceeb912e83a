/*
 * Geometry of the level editor, all in level pixels: strict box hit tests for placed objects, the
 * topmost item under a point, the palette built from the current level and its slot hit test, zoom
 * steps and view conversion, and thumbnail bounds. No function here changes the Level or Project
 * it reads. A number the level does not hold counts as a miss or an empty size, never as an error.
 */
#include "core/level/levelgeometry.h"

#include "core/model/filenames.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace torvane::level {

bool hits(QPoint p, int x, int y, int w, int h)
{
    // Both ends are excluded, so a point on the box edge misses and a box 1 pixel wide or high
    // holds no integer point.
    return x < p.x() && p.x() < x + w && y < p.y() && p.y() < y + h;
}

QSize backgroundHitSize(const Level &level, int k, bool reduced)
{
    if (!level.placedBackgrounds.contains(k))
        return {};
    const PlacedBackground &b = level.placedBackgrounds[k];
    if (!level.backgroundKinds.contains(b.kind))
        return {};
    const BackgroundKind &kind = level.backgroundKinds[b.kind];
    // Example: tile 32 x 32 with a kind of 3 columns by 2 rows gives 96 x 64, reduced 84 x 56; a
    // tile of 4 pixels or less gives an empty size when reduced, which hitsBackground treats as a
    // miss.
    const int cut = reduced ? 4 : 0;
    return {(b.width - cut) * kind.columns, (b.height - cut) * kind.rows};
}

QPoint itemOrigin(const Level &level, ItemPlace place, QPoint position)
{
    return place == ItemPlace::Screen ? level.firstFrame.rect.topLeft() + position : position;
}

QRect stackBadgeRect(QPoint at, QSize size)
{
    constexpr int w = 17, h = 11;
    // A negative height counts as 0, so the badge never rises above `at`.
    return QRect(at.x(), at.y() + std::max(size.height(), 0), w, h);
}

bool hitsBackground(const Level &level, int k, QPoint p, bool reduced)
{
    const QSize s = backgroundHitSize(level, k, reduced);
    // Also covers an unknown placed number or kind, for which backgroundHitSize returns an invalid
    // and so empty size.
    if (s.isEmpty())
        return false;
    const PlacedBackground &b = level.placedBackgrounds[k];
    return hits(p, b.x, b.y, s.width(), s.height());
}

bool hitsActive(const Level &level, int k, QPoint p)
{
    if (!level.placedActives.contains(k))
        return false;
    const PlacedActive &a = level.placedActives[k];
    return hits(p, a.x, a.y, a.width, a.height);
}

bool hitsText(const Level &level, int k, QPoint p)
{
    if (!level.textItems.contains(k) || !level.textItems[k].placed)
        return false;
    const TextItem &t = level.textItems[k];
    const QPoint at = itemOrigin(level, t.place, {t.x, t.y});
    return hits(p, at.x(), at.y(), kItemHitWidth, kItemHitHeight);
}

bool hitsBar(const Level &level, int k, QPoint p)
{
    if (!level.barItems.contains(k))
        return false;
    const BarItem &b = level.barItems[k];
    const QPoint at = itemOrigin(level, b.place, {b.x, b.y});
    return hits(p, at.x(), at.y(), kItemHitWidth, kItemHitHeight);
}

QString sortWord(SlotSort sort)
{
    switch (sort) {
    case SlotSort::None: return {};
    case SlotSort::Background: return QStringLiteral("fon");
    case SlotSort::Active: return QStringLiteral("active");
    case SlotSort::Text: return QStringLiteral("text");
    case SlotSort::Bar: return QStringLiteral("line");
    }
    return {};
}

QRect slotRect(int n)
{
    return {kSlotLeft, (n - 1) * kSlotPitch, kSlotWidth, kSlotHeight};
}

QList<PaletteSlot> buildPalette(const Project &project, const QString &programDir)
{
    const Level &level = project.current();
    const QString objects = joinPath(project.projectDir, QStringLiteral("objects"));
    // Slots past paletteCount stay empty, and a kind whose paletteIndex lies above paletteCount
    // gets no slot.
    QList<PaletteSlot> palette(std::max(kEmptySlots, level.paletteCount));
    for (int p = 1; p <= level.paletteCount; ++p) {
        PaletteSlot &slot = palette[p - 1];
        // Every search runs; a later sort takes the slot over, as numbers are
        // never shared between sorts anyway.
        for (int k = 1; k <= level.backgroundKinds.count(); ++k) {
            if (level.backgroundKinds[k].paletteIndex == p)
                slot = {SlotSort::Background, k, objects, level.backgroundKinds[k].bmpName};
        }
        for (int k = 1; k <= level.activeKinds.count(); ++k) {
            if (level.activeKinds[k].paletteIndex == p)
                slot = {SlotSort::Active, k, objects, level.activeKinds[k].bmpName};
        }
        for (int k = 1; k <= level.textItems.count(); ++k) {
            if (level.textItems[k].paletteIndex == p)
                slot = {SlotSort::Text, k, joinPath(programDir, QStringLiteral("images")), QStringLiteral("text.bmp")};
        }
        for (int k = 1; k <= level.barItems.count(); ++k) {
            if (level.barItems[k].paletteIndex == p)
                slot = {SlotSort::Bar, k, objects, level.barItems[k].name};
        }
    }
    return palette;
}

int stepZoom(int zoom, int steps)
{
    static constexpr int kSteps[] = {50, 67, 75, 100, 125, 150, 200, 300, 400};
    constexpr int count = int(std::size(kSteps));
    int i = 0;
    // Stops on the first step not below zoom, or on the last; zoom 80 stops on 100.
    while (i < count - 1 && kSteps[i] < zoom)
        ++i;
    // Between two steps, a step up reaches the upper one first.
    if (steps > 0 && kSteps[i] > zoom)
        --steps;
    // Trace: zoom 80 with steps 1 lands on 100, steps drops to 0, result 100; with steps -1 the
    // result is 75. Zoom 100 with steps 1 gives 125; zoom 500 with steps 1 is held at 400.
    return kSteps[std::clamp(i + steps, 0, count - 1)];
}

QPoint viewToLevel(QPointF view, int zoom)
{
    const double scale = std::clamp(zoom, kMinZoom, kMaxZoom) / 100.0;
    // Flooring rather than truncating keeps points left of or above the origin negative: at zoom
    // 100, view -0.5 gives -1, not 0; at zoom 200, view 3.5 gives 1.
    return {int(std::floor(view.x() / scale)), int(std::floor(view.y() / scale))};
}

int viewSide(int zoom)
{
    return kPictureSide * std::clamp(zoom, kMinZoom, kMaxZoom) / 100;
}

LevelItem itemAt(const Level &level, QPoint p)
{
    // Each sort is searched from its highest number down, so the last drawn wins within a sort.
    for (int k = level.barItems.count(); k >= 1; --k) {
        const BarItem &b = level.barItems[k];
        // A bar with x or y at 0 counts as not on the level, the same test contentBounds uses.
        if (b.x != 0 && b.y != 0 && hitsBar(level, k, p))
            return {SlotSort::Bar, k};
    }
    for (int k = level.textItems.count(); k >= 1; --k) {
        if (hitsText(level, k, p))
            return {SlotSort::Text, k};
    }
    for (int k = level.placedActives.count(); k >= 1; --k) {
        if (level.placedActives[k].visible && hitsActive(level, k, p))
            return {SlotSort::Active, k};
    }
    LevelItem top;
    int topLayer = 0;
    for (int k = 1; k <= level.placedBackgrounds.count(); ++k) {
        const PlacedBackground &b = level.placedBackgrounds[k];
        // Ascending order with >= lets the later background win a tie of layers; the top.index
        // check lets the first hit win even with a negative layer.
        if (b.visible && hitsBackground(level, k, p, false) && (top.index == 0 || b.layer >= topLayer)) {
            top = {SlotSort::Background, k};
            topLayer = b.layer;
        }
    }
    return top;
}

QRect contentBounds(const Project &project)
{
    const Level &level = project.current();
    QRect r;
    if (project.screenWidth > 0 && project.screenHeight > 0)
        r = QRect(0, 0, project.screenWidth, project.screenHeight);
    for (int k = 1; k <= level.placedBackgrounds.count(); ++k) {
        const QSize s = backgroundHitSize(level, k, false);
        if (level.placedBackgrounds[k].visible && !s.isEmpty())
            r |= QRect(QPoint(level.placedBackgrounds[k].x, level.placedBackgrounds[k].y), s);
    }
    for (const PlacedActive &a : level.placedActives) {
        if (a.visible)
            r |= QRect(a.x, a.y, std::max(a.width, 1), std::max(a.height, 1));
    }
    for (const TextItem &t : level.textItems) {
        if (t.placed)
            r |= QRect(itemOrigin(level, t.place, {t.x, t.y}), QSize(kItemHitWidth, kItemHitHeight));
    }
    for (const BarItem &b : level.barItems) {
        if (b.x != 0 && b.y != 0)
            r |= QRect(itemOrigin(level, b.place, {b.x, b.y}), QSize(std::max(b.barWidth, 1), std::max(b.barHeight, 1)));
    }
    const QRect picture(0, 0, kPictureSide, kPictureSide);
    if (r.isEmpty())
        return picture;
    // Margin first, then the minimum size grown right and down from the top left, then the clip; a
    // clip that leaves nothing falls back to the whole picture.
    r.adjust(-8, -8, 8, 8);
    if (r.width() < 160)
        r.setWidth(160);
    if (r.height() < 120)
        r.setHeight(120);
    r = r.intersected(picture);
    return r.isEmpty() ? picture : r;
}

int slotAt(const QList<PaletteSlot> &palette, QPoint p)
{
    for (int n = 1; n <= palette.size(); ++n) {
        if (palette[n - 1].sort == SlotSort::None)
            continue;
        const QRect r = slotRect(n);
        // Slots 50 apart and 40 high, widened by 5 on each side, meet exactly, and by the strict
        // test of hits the shared edge row belongs to neither.
        if (hits(p, r.left() - 5, r.top() - 5, r.width() + 10, r.height() + 10))
            return n;
    }
    return 0;
}

} // namespace torvane::level
