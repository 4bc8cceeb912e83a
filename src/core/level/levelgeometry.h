#pragma once

#include "core/model/project.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

namespace torvane::level {

// The level picture: level coordinates are its pixels, origin top left.
constexpr int kPictureSide = 1000;

// Palette palette: slot n (from 1) lies at left 5, top (n - 1) * 50, 38 x 40.
constexpr int kSlotLeft = 5;
constexpr int kSlotPitch = 50;
constexpr int kSlotWidth = 38;
constexpr int kSlotHeight = 40;
constexpr int kEmptySlots = 40;     // palette the palette always has

// Hit size of texts and bars on the level.
constexpr int kItemHitWidth = 100;
constexpr int kItemHitHeight = 20;

// A rectangle as left, top, right, bottom (right and bottom exclusive), the way
// the selection is kept. All zero means none.
struct Ltrb {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool isNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool operator==(const Ltrb &) const = default;
};

// True when (p) lies strictly inside the box at (x, y) of size w x h:
// x < px < x + w and y < py < y + h.
bool hits(QPoint p, int x, int y, int w, int h);

// Hit size of placed background k of `level`: the tile size kept in the placed
// record times the map size of its kind; `reduced` takes 4 pixels off the tile
// size first (the release handler and "свойства"). Empty when its kind is unknown.
QSize backgroundHitSize(const Level &level, int k, bool reduced);

// Where a text or bar at `position` lies on the level picture: on the screen,
// relative to the level's firstFrame as last drawn; on the level, as it stands.
QPoint itemOrigin(const Level &level, ItemPlace place, QPoint position);

// Where the count of objects lying exactly on one another is shown for an
// object at `at` drawn `size` large: 17 x 11 just below its bottom left
// corner, so that it hides nothing of a small object.
QRect stackBadgeRect(QPoint at, QSize size);

bool hitsBackground(const Level &level, int k, QPoint p, bool reduced);
bool hitsActive(const Level &level, int k, QPoint p);
bool hitsText(const Level &level, int k, QPoint p);
bool hitsBar(const Level &level, int k, QPoint p);

// Sorts of palette palette, with the words the palette marks them by.
enum class SlotSort { None, Background, Active, Text, Bar };
QString sortWord(SlotSort sort); // "", "fon", "active", "text", "line"

// One palette slot: what it offers and where its picture comes from.
struct PaletteSlot {
    SlotSort sort = SlotSort::None;
    int kind = 0;              // number of the kind (or item) within its sort
    QString folder;            // folder of the picture, empty for an empty slot
    QString picture;           // file name of the picture
};

// Place of slot n (from 1) on the palette panel.
QRect slotRect(int n);

// The palette of the current level of `project`: at least kEmptySlots palette,
// slot p showing the kind or item whose paletteIndex is p (background kinds,
// then active kinds, texts, bars are searched in that order).
QList<PaletteSlot> buildPalette(const Project &project, const QString &programDir);

// Slot number under the panel point `p`, palette widened by 5 pixels on every
// side (strictly inside); 0 when none. Empty palette are never hit.
int slotAt(const QList<PaletteSlot> &palette, QPoint p);

// Zoom of the level view in percent: 50 to 400, 100 shows one pixel per level pixel.
constexpr int kMinZoom = 50;
constexpr int kMaxZoom = 400;
// The next zoom step from `zoom` in direction `steps` (positive: larger; each
// step one place along 50, 67, 75, 100, 125, 150, 200, 300, 400), held within
// kMinZoom..kMaxZoom.
int stepZoom(int zoom, int steps);
// The level point under point `view` of a view showing the level at `zoom`
// percent: each coordinate divided by the zoom, rounded toward minus infinity,
// so every hit test works in level pixels whatever the zoom.
QPoint viewToLevel(QPointF view, int zoom);
// The side of the level view at `zoom` percent.
int viewSide(int zoom);

// What lies at a point of the level: the sort and the number of the placed
// background or active, text or bar; sort None for nothing.
struct LevelItem {
    SlotSort sort = SlotSort::None;
    int index = 0;
    bool operator==(const LevelItem &) const = default;
};
// The topmost visible item at `p` as the picture shows it: bars, then texts,
// then actives (the last drawn first), then backgrounds (highest layer first).
LevelItem itemAt(const Level &level, QPoint p);

// The part of the level picture worth showing in a thumbnail: the phone
// screen and every placed object, with a margin of 8 pixels, at least
// 160 x 120 and within the picture; the whole picture when the level is empty.
QRect contentBounds(const Project &project);

} // namespace torvane::level
