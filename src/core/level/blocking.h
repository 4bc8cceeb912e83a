#pragma once

#include "core/model/project.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

namespace torvane::level {

// The pixels an object moves each tick at the start of a level: objects of
// the level and the player alike [skorobj1, speed].
constexpr int kStartStep = 2;

// The cells that block actives in a level, as the game finds them when it
// moves an object [buildBackgrounds, tryMove, entersObstacle]: the painted
// cells of visible placed backgrounds that are obstacles, and the cells of
// solid tiles of the others. A cell whose tile the sheet does not hold is
// empty in the game; `tileCount` gives the number of whole tiles of a kind's
// sheet (-1 when unknown: every tile is taken as held).
class BlockingMap {
public:
    explicit BlockingMap(const Level &level, std::function<int(const BackgroundKind &)> tileCount = {});

    QSize levelSize() const { return m_level; }
    bool empty() const { return m_layers.isEmpty(); }

    // The first blocking cell (in level pixels) under `r`; null when none.
    QRect blockingCellUnder(const QRect &r) const;
    // Every blocking cell under `r`, background by background, row by row.
    QList<QRect> blockingCellsUnder(const QRect &r) const;
    // Whether `to` meets a blocking cell that `from` does not [entersObstacle].
    bool enters(const QRect &to, const QRect &from) const;
    // Where an object of `size` at `at` ends after one tick moving by
    // (dx, dy): first along x, then along y, each only when it does not enter
    // a blocking cell, kept inside the level [tryMove]. `refused` is set when
    // a blocking cell stopped either step.
    QPoint step(QPoint at, QSize size, int dx, int dy, bool *refused = nullptr) const;

private:
    struct Layer {
        QPoint origin;
        const BackgroundKind *kind = nullptr;
        int tiles = -1;
    };
    bool blocksAt(const Layer &l, int row, int col) const;
    template<class F> bool forEachCell(const QRect &r, F &&f) const;

    QList<Layer> m_layers;
    QSize m_level;
};

// A path as the game walks it [moveObjects]: from the object's place towards
// each point in turn (a point is where the object's centre goes), then back
// to the first, kStartStep pixels a tick. Returns the index (from 1) of the
// point whose way is blocked by a solid cell first; 0 when none is.
int blockedPathPoint(const BlockingMap &map, QPoint start, QSize size, const QList<QPoint> &points);

} // namespace torvane::level
