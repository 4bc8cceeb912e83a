// Blocking cells as the game finds them when it moves objects, and the walk
// of a path through them.

#include "core/level/blocking.h"

#include <gtest/gtest.h>

using namespace torvane;
using namespace torvane::level;

namespace {

// A level with one 4 x 3 map of 10 x 10 tiles at (100, 50):
//   1 1 1 1
//   1 2 3 1
//   1 1 1 1
// tile 2 solid unless the background is an obstacle; tile 3 beyond a
// 2-tile sheet when `sheetTiles` says so.
Level mapLevel(int obstacle, bool visible = true)
{
    Level level;
    BackgroundKind kind;
    kind.tileWidth = 10;
    kind.tileHeight = 10;
    kind.columns = 4;
    kind.rows = 3;
    kind.cells = {1, 1, 1, 1, 1, 2, 3, 1, 1, 1, 1, 1};
    kind.obstacle = obstacle;
    if (!obstacle)
        kind.solidTiles = {2, 3};
    kind.kindIndex = 1;
    level.backgroundKinds.append(kind, {});
    PlacedBackground placed;
    placed.kind = 1;
    placed.kindRef = QStringLiteral("1");
    placed.x = 100;
    placed.y = 50;
    placed.visible = visible;
    level.placedBackgrounds.append(placed, {});
    return level;
}

} // namespace

TEST(Blocking, CellsUnderARectangleFollowTheSolidTilesOrTheObstacleFlag)
{
    const struct {
        const char *what;
        int obstacle;
        bool visible;
        int sheetTiles;        // -1 unknown
        QRect object;
        QRect cell;            // the blocking cell found; null for none
    } cases[] = {
        {"solid tile 2 in the middle", 0, true, -1, {112, 62, 4, 4}, {110, 60, 10, 10}},
        {"tile 1 is free", 0, true, -1, {101, 51, 8, 8}, {}},
        {"touching the cell's edge is not on it", 0, true, -1, {100, 60, 10, 10}, {}},
        {"solid tile 3, first in row order after 2", 0, true, -1, {121, 61, 5, 5}, {120, 60, 10, 10}},
        {"tile 3 is not on a 2-tile sheet", 0, true, 2, {121, 61, 5, 5}, {}},
        {"an obstacle blocks every painted cell", 1, true, -1, {101, 51, 8, 8}, {100, 50, 10, 10}},
        {"a hidden background blocks nothing", 1, false, -1, {101, 51, 8, 8}, {}},
        {"outside the map", 1, true, -1, {0, 0, 99, 49}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Level level = mapLevel(c.obstacle, c.visible);
        const BlockingMap map(level, [&](const BackgroundKind &) { return c.sheetTiles; });
        EXPECT_EQ(map.blockingCellUnder(c.object), c.cell);
    }
}

TEST(Blocking, AStepEntersNoNewBlockingCellButLeavesOneItStandsOn)
{
    const Level level = mapLevel(0);
    const BlockingMap map(level);
    EXPECT_EQ(map.levelSize(), QSize(1000, 1000));
    const QSize size(8, 8);
    bool refused = false;
    // From the free cell left of tile 2, rightwards: held at the cell's edge.
    EXPECT_EQ(map.step({102, 61}, size, 2, 0, &refused), QPoint(102, 61));
    EXPECT_TRUE(refused);
    // x refused, y still taken.
    refused = false;
    EXPECT_EQ(map.step({102, 61}, size, 2, -2, &refused), QPoint(102, 59));
    EXPECT_TRUE(refused);
    // Standing on tile 2, it may step within it and off it.
    refused = false;
    EXPECT_EQ(map.step({111, 61}, size, -2, 0, &refused), QPoint(109, 61));
    EXPECT_FALSE(refused);
    // The level's edge holds without a refusal.
    refused = false;
    EXPECT_EQ(map.step({1, 0}, size, -2, -2, &refused), QPoint(0, 0));
    EXPECT_FALSE(refused);
}

TEST(Blocking, APathIsWalkedAsTheGameWalksIt)
{
    const Level level = mapLevel(0);
    const BlockingMap map(level);
    const QSize size(6, 6);
    // Points are where the centre goes. Along the top row: free, both ways.
    EXPECT_EQ(blockedPathPoint(map, {101, 51}, size, {{104, 54}, {136, 54}}), 0);
    // Through the middle row: the way to the second point meets tile 2.
    EXPECT_EQ(blockedPathPoint(map, {101, 61}, size, {{104, 64}, {136, 64}}), 2);
    // Round the map's right edge and back: the way home to the first point
    // cuts across tile 3.
    EXPECT_EQ(blockedPathPoint(map, {101, 51}, size, {{104, 54}, {144, 54}, {144, 74}, {136, 64}}), 1);
    EXPECT_EQ(blockedPathPoint(map, {101, 51}, size, {{104, 54}, {144, 54}, {144, 74}, {136, 64}, {136, 54}}), 0);
    // One point is no path.
    EXPECT_EQ(blockedPathPoint(map, {101, 61}, size, {{136, 64}}), 0);
}
