#pragma once

// How the game draws a level, one rule per thing. The level view
// (levelrenderer) draws by these rules, and the game follows the same rules in
// draft/MyGameCanvas.java (class Level), under the names given in brackets;
// a change here is a change there. The game tests compare the level view with
// the game's first frame pixel by pixel.

#include "core/model/project.h"

#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>

namespace torvane::level {

// Screen: the size chosen in the game settings, else the player's 176 x 208.
constexpr int kDefaultScreenWidth = 176;
constexpr int kDefaultScreenHeight = 208;
QSize gameScreen(const Project &project);

// Tiles [wholeCells, buildBackground]: a sheet holds its whole tiles only,
// sheetSide / tileSide rounded down along each side; tile t (from 1) is the
// t-th of them row by row. 0 for a tile side of 0 or less.
int wholeTiles(int sheetSide, int tileSide);

// The level [MIN_LEVEL_SIZE, levelWidth, levelHeight]: from (0, 0) to at
// least 1000 x 1000, further where visible backgrounds reach. Inside it the
// level is white where nothing is drawn; outside it (only seen when the screen
// is larger than the level) the surround is dark.
constexpr int kMinLevelSide = 1000;
constexpr QRgb kLevelColor = 0xFFFFFF;
constexpr QRgb kSurroundColor = 0x202020;   // [OUTSIDE]
QSize levelExtent(const Level &level);

// HUD band [strip, drawLives]: a black band along the bottom of the screen
// that shows the lives, max(lives picture height, 8) + 4 pixels high; none when
// the level has a placed bar (bars show the lives then). The play area is the
// screen above it. A project with a layout of its indicators has the band the
// layout gives instead [hud_band] (0: the indicators lie over the play area).
constexpr QRgb kHudColor = 0x000000;
constexpr int kDefaultLivesHeight = 7;      // the converter's default heart
bool livesOnBar(const Level &level);        // [livesOnBar]
int hudHeight(const Level &level, int livesPictureHeight);
// The band of `level` in a project whose layout is `layout` (none: hudHeight).
int hudHeight(const Level &level, int livesPictureHeight, const std::optional<hud::HudLayout> &layout);
// Height of the lives picture the converter gives the game ("lives.png" of
// the project's objects, else of its res folder, else the default heart).
int livesPictureHeight(const Project &project);
// The indicators the game draws on the current level: the project's layout,
// else the lives strip as hud::defaultLayout lays it out, or nothing at all
// when the level shows its lives on a placed bar.
hud::HudLayout layoutShown(const Project &project, int livesPictureHeight);

// Sprites [buildObject]: an active is drawn, with its transparency, as the
// first frame of its kind's standing animation looking right (frame 0 when
// that has none), cut from the kind's PNG strip in frames of the kind's frame
// size (the whole strip when no size is set), numbered row by row.
// The kind of a placed active, as the converter reads it: its kindRef; 0 when none.
int activeKindOf(const Level &level, const PlacedActive &placed);
QSize frameSize(const ActiveKind &kind, QSize strip);
// The source rectangle in the strip; empty when the strip holds no frame.
QRect firstFrameRect(const ActiveKind &kind, QSize strip);

// Player [player]: the first visible placed active whose kind moves as the
// player (movement type 1); 0 when none.
int playerOf(const Level &level);

// Camera [follow, clampCamera]: the first frame starts at (0, 0) of the level,
// then follows the player: the player is kept in the middle half of the play
// area (a quarter of its width and height from each edge), and the play area
// stays inside the level; a level smaller than the play area shows it from
// (0, 0), never centred.
QPoint followPlayer(QPoint camera, QSize play, const QRect &player);
QPoint clampCamera(QPoint camera, QSize play, QSize level);

// Texts [buildItems, drawText]: lines from the text's origin (top left corner
// of the first line) downwards, one font height apart, in the font of the
// text's face, style and size: small, medium (also when no size was chosen) or
// large, of these pixel sizes.
constexpr int kTextSmallPixels = 9;
constexpr int kTextMediumPixels = 11;
constexpr int kTextLargePixels = 14;
int textPixelSize(int fontSize);

// Bars [drawBar]: a one-pixel outline of the picture's size in this colour,
// then the picture with its transparency, filled in proportion to the lives
// (the whole picture at the start): from the left, or from the bottom when
// vertical. A bar at x 0 or y 0 is not placed and not drawn.
constexpr QRgb kBarOutlineColor = 0x404040;

// The game's first frame of a level: where the screen lies on the level.
struct GameFrame {
    QSize screen;
    int hud = 0;
    QPoint camera;             // [delraspx, delraspy] level position of the screen's top left corner

    QSize play() const { return {screen.width(), std::max(1, screen.height() - hud)}; }
    QRect playRect() const { return {camera, play()}; }
    QRect screenRect() const { return {camera, screen}; }
    QRect hudRect() const { return {camera.x(), camera.y() + play().height(), screen.width(), screen.height() - play().height()}; }
};

// The first frame of `level` on a screen of `screen` with a lives picture
// `livesHeight` high, in a project whose layout of the indicators is `layout`
// [begin: setScreen, follow].
GameFrame firstFrame(const Level &level, QSize screen, int livesHeight,
                     const std::optional<hud::HudLayout> &layout = std::nullopt);
// ... of the current level of `project`.
GameFrame firstFrame(const Project &project);

// Items [drawText, drawBar]: a text or bar on the level is drawn at its
// position; one on the screen at the first frame's corner plus its position,
// kept inside the play area (`size` is the item's size).
QPoint itemLevelPosition(ItemPlace place, QPoint position, QSize size, const QRect &play);

} // namespace torvane::level
