/*
 * Finds the cells of a level's backgrounds that stop a moving object, and moves objects against
 * them. The constructor keeps one layer per visible placed background whose kind has solid cells
 * and a usable tile grid. forEachCell walks the blocking cells of those layers under a rectangle
 * and lets a callback end the walk; blockingCellUnder, blockingCellsUnder and enters are built on
 * it. step moves an object by one tick using enters, and blockedPathPoint replays a whole path
 * through step. Each layer keeps a pointer to a kind of the level, so the map must not outlive the
 * level or see its kinds change.
 */
#include "core/level/blocking.h"

#include "core/level/gameframe.h"

#include <algorithm>

namespace torvane::level {

// The level's extent is taken once, here; step keeps objects inside it. Without tileCount each
// layer gets -1, and every tile number counts as held.
BlockingMap::BlockingMap(const Level &level, std::function<int(const BackgroundKind &)> tileCount)
    : m_level(levelExtent(level))
{
    for (const PlacedBackground &b : level.placedBackgrounds) {
        if (!b.visible || !level.backgroundKinds.contains(b.kind))
            continue;
        const BackgroundKind &kind = level.backgroundKinds[b.kind];
        // A kind with no solid cells, or with a zero or negative tile size or grid side, adds no
        // layer, because none of its cells can block.
        if (!kind.hasSolidCells() || kind.tileWidth < 1 || kind.tileHeight < 1 || kind.columns < 1 || kind.rows < 1)
            continue;
        m_layers.append({QPoint(b.x, b.y), &kind, tileCount ? tileCount(kind) : -1});
    }
}

bool BlockingMap::blocksAt(const Layer &l, int row, int col) const
{
    // Cells of a kind are numbered from 1, so grid row 0, column 0 is cell(1, 1).
    const int tile = l.kind->cell(row + 1, col + 1);
    // A tile number past the sheet's whole tiles is empty in the game: with 6 tiles held, tile 7
    // never blocks.
    if (l.tiles >= 0 && tile > l.tiles)
        return false;
    return l.kind->blocks(tile);
}

// Calls f(cell rectangle) for each blocking cell under r until f returns true.
template<class F> bool BlockingMap::forEachCell(const QRect &r, F &&f) const
{
    if (r.width() < 1 || r.height() < 1)
        return false;
    for (const Layer &l : m_layers) {
        const int cw = l.kind->tileWidth, ch = l.kind->tileHeight;
        const int left = std::max(r.x(), l.origin.x());
        const int top = std::max(r.y(), l.origin.y());
        // Clip r to the layer's area, with right and bottom edges exclusive: r = (20, 0, 16, 16)
        // gives right 36.
        const int right = std::min(r.x() + r.width(), l.origin.x() + l.kind->columns * cw);
        const int bottom = std::min(r.y() + r.height(), l.origin.y() + l.kind->rows * ch);
        if (left >= right || top >= bottom)
            continue;
        // Divide the clipped edges by the tile size to get the cells touched: with 16-pixel tiles
        // at origin 0, x from 20 to 35 gives columns 1 and 2.
        for (int row = (top - l.origin.y()) / ch; row <= (bottom - 1 - l.origin.y()) / ch; ++row) {
            for (int col = (left - l.origin.x()) / cw; col <= (right - 1 - l.origin.x()) / cw; ++col) {
                if (blocksAt(l, row, col) && f(QRect(l.origin.x() + col * cw, l.origin.y() + row * ch, cw, ch)))
                    return true;
            }
        }
    }
    return false;
}

QRect BlockingMap::blockingCellUnder(const QRect &r) const
{
    QRect found;
    forEachCell(r, [&](const QRect &cell) {
        found = cell;
        return true;
    });
    return found;
}

QList<QRect> BlockingMap::blockingCellsUnder(const QRect &r) const
{
    QList<QRect> cells;
    forEachCell(r, [&](const QRect &cell) {
        cells.append(cell);
        return false;
    });
    return cells;
}

bool BlockingMap::enters(const QRect &to, const QRect &from) const
{
    // Cells that `from` already overlaps are ignored, so an object standing in a solid cell can
    // still move out of it.
    return forEachCell(to, [&](const QRect &cell) { return !cell.intersects(from); });
}

QPoint BlockingMap::step(QPoint at, QSize size, int dx, int dy, bool *refused) const
{
    const QRect from(at, size);
    int x = at.x(), y = at.y();
    // The target is clamped to the level first. Being held by the level's edge alone does not set
    // refused.
    const int nx = std::clamp(x + dx, 0, std::max(0, m_level.width() - size.width()));
    if (nx != x) {
        if (enters(QRect(QPoint(nx, y), size), from)) {
            if (refused)
                *refused = true;
        } else {
            x = nx;
        }
    }
    // The y step starts from the x already reached, while `from` stays the rectangle from before
    // either step.
    const int ny = std::clamp(y + dy, 0, std::max(0, m_level.height() - size.height()));
    if (ny != y) {
        if (enters(QRect(QPoint(x, ny), size), from)) {
            if (refused)
                *refused = true;
        } else {
            y = ny;
        }
    }
    return {x, y};
}

int blockedPathPoint(const BlockingMap &map, QPoint start, QSize size, const QList<QPoint> &points)
{
    if (points.size() < 2 || map.empty())
        return 0;
    QPoint at = start;
    // Every point, then the first again: the game goes round.
    for (qsizetype n = 0; n <= points.size(); ++n) {
        // n runs one past the last point, so the final leg goes back to index 0.
        const qsizetype index = n % points.size();
        // The goal is the top-left corner that puts the object's centre on the point: size 16 x 16
        // and point (100, 50) give (92, 42).
        const QPoint goal = points[index] - QPoint(size.width() / 2, size.height() / 2);
        // Each tick moves at least one pixel or ends this leg, so no leg takes
        // longer than the level is wide and high.
        for (int ticks = 0; at != goal && ticks <= map.levelSize().width() + map.levelSize().height(); ++ticks) {
            const int dx = std::clamp(goal.x() - at.x(), -kStartStep, kStartStep);
            const int dy = std::clamp(goal.y() - at.y(), -kStartStep, kStartStep);
            bool refused = false;
            const QPoint next = map.step(at, size, dx, dy, &refused);
            // The index is returned from 1, so that 0 can mean no leg was blocked.
            if (refused)
                return int(index) + 1;
            if (next == at)
                break; // the level's edge holds it: the game goes on to the next point
            at = next;
        }
    }
    return 0;
}

} // namespace torvane::level
