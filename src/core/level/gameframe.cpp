/*
 * Computes the geometry of a level's first game frame: the screen size, the level's extent, the
 * height of the HUD band, the player's sprite rectangle and the camera position, and also where
 * texts and bars go. firstFrame ties these together. It takes the band from the layout or from the
 * lives picture and finds the player. followPlayer then moves the camera from (0, 0) until the
 * player's rectangle lies within the margins, and clampCamera keeps the play area inside the
 * level. Every function here is free and keeps no state; none of them changes the project or the
 * level.
 */
#include "core/level/gameframe.h"

#include "core/model/filenames.h"
#include "core/model/numbers.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace torvane::level {

namespace {

int clampAxis(int v, int lo, int hi)
{
    // When the range is empty, hi is raised to lo. A level 1000 wide seen through a play area 1200
    // wide gives hi -200, so the camera stays at 0 and the level is never centred.
    if (hi < lo)
        hi = lo;
    return std::clamp(v, lo, hi);
}

} // namespace

QSize gameScreen(const Project &project)
{
    // A zero or negative side in either setting drops both, and the default size is used.
    if (project.screenWidth > 0 && project.screenHeight > 0)
        return {project.screenWidth, project.screenHeight};
    return {kDefaultScreenWidth, kDefaultScreenHeight};
}

int wholeTiles(int sheetSide, int tileSide)
{
    // Only whole tiles count: a 100-pixel sheet of 16-pixel tiles holds 6.
    return tileSide > 0 && sheetSide > 0 ? sheetSide / tileSide : 0;
}

QSize levelExtent(const Level &level)
{
    // Start from the minimum side and widen for each background that reaches further: a background
    // at x 900 with 10 columns of 32 gives 1220.
    int w = kMinLevelSide, h = kMinLevelSide;
    for (const PlacedBackground &b : level.placedBackgrounds) {
        if (!b.visible || !level.backgroundKinds.contains(b.kind))
            continue;
        const BackgroundKind &kind = level.backgroundKinds[b.kind];
        // A kind with no grid or no tile size adds no size, so it cannot stretch the level.
        if (kind.columns <= 0 || kind.rows <= 0 || kind.tileWidth <= 0 || kind.tileHeight <= 0)
            continue;
        w = std::max(w, b.x + kind.columns * kind.tileWidth);
        h = std::max(h, b.y + kind.rows * kind.tileHeight);
    }
    return {w, h};
}

bool livesOnBar(const Level &level)
{
    // A bar at x 0 or y 0 counts as not placed, so it does not take over the lives.
    return std::any_of(level.barItems.begin(), level.barItems.end(), [](const BarItem &b) { return b.x != 0 && b.y != 0; });
}

int hudHeight(const Level &level, int livesPictureHeight)
{
    // With a 7-pixel lives picture the band is max(7, 8) + 4 = 12 pixels; with a 20-pixel one it
    // is 24.
    return livesOnBar(level) ? 0 : std::max(livesPictureHeight, 8) + 4;
}

int hudHeight(const Level &level, int livesPictureHeight, const std::optional<hud::HudLayout> &layout)
{
    // A layout's band is used even when the level shows its lives on a placed bar.
    return layout ? layout->band : hudHeight(level, livesPictureHeight);
}

hud::HudLayout layoutShown(const Project &project, int livesPictureHeight)
{
    if (project.hud)
        return *project.hud;
    if (livesOnBar(project.current()))
        return {};
    return hud::defaultLayout(livesPictureHeight);
}

int livesPictureHeight(const Project &project)
{
    if (project.isOpen()) {
        // The first folder that holds the file decides. If its size cannot be read, the default is
        // used, and the res folder is not tried.
        for (const char *folder : {"objects", "res"}) {
            const QString path = joinPath(project.projectDir, QLatin1String(folder), QStringLiteral("lives.png"));
            if (!QFileInfo(path).isFile())
                continue;
            const QSize size = QImageReader(path, "png").size();
            return size.isValid() ? size.height() : kDefaultLivesHeight;
        }
    }
    return kDefaultLivesHeight;
}

int activeKindOf(const Level &level, const PlacedActive &placed)
{
    try {
        // A kindRef that does not parse, or that names a kind the level lacks, gives 0.
        const int kind = roundHalfEven(parseFloat(placed.kindRef));
        return level.activeKinds.contains(kind) ? kind : 0;
    } catch (const Error &) {
        return 0;
    }
}

QSize frameSize(const ActiveKind &kind, QSize strip)
{
    if (kind.frameWidth > 0 && kind.frameHeight > 0)
        return {kind.frameWidth, kind.frameHeight};
    // The strip is used only when it has a valid, non-empty size; an empty strip, such as the {}
    // that firstFrame passes, gives 16 x 16.
    return strip.isValid() && !strip.isEmpty() ? strip : QSize(16, 16);
}

QRect firstFrameRect(const ActiveKind &kind, QSize strip)
{
    const QSize frame = frameSize(kind, strip);
    const int columns = wholeTiles(strip.width(), frame.width());
    const int count = columns * wholeTiles(strip.height(), frame.height());
    if (count <= 0)
        return {};
    // The standing animation looking right: slot 1 first, empty slots skipped,
    // frames beyond the strip skipped [frameList].
    int first = 0;
    // Slot values count frames from 1. A value below 1, or one past the frames the strip holds, is
    // skipped. When every slot is skipped, frame 0 is used.
    for (int s = 1; s <= limits::animationSlots; ++s) {
        const int v = kind.animation.at(s, 1, 1);
        if (v >= 1 && v - 1 < count) {
            first = v - 1;
            break;
        }
    }
    // Frames are numbered row by row: a 64 x 32 strip of 16 x 16 frames has 4 columns, so frame 5
    // is cut at (16, 16).
    return {(first % columns) * frame.width(), (first / columns) * frame.height(), frame.width(), frame.height()};
}

int playerOf(const Level &level)
{
    for (int k = 1; k <= level.placedActives.count(); ++k) {
        const PlacedActive &a = level.placedActives[k];
        // Kinds are checked against 1..limits::kinds before movementType is indexed by them. The
        // player is the first match by placed index.
        if (a.visible && a.kind >= 1 && a.kind <= limits::kinds && level.activeState.movementType[a.kind] == 1)
            return k;
    }
    return 0;
}

QPoint followPlayer(QPoint camera, QSize play, const QRect &player)
{
    // The margins are a quarter of the play area.
    const int mx = play.width() / 4, my = play.height() / 4;
    int x = camera.x(), y = camera.y();
    if (player.x() < x + mx)
        x = player.x() - mx;
    if (player.x() + player.width() > x + play.width() - mx)
        x = player.x() + player.width() - play.width() + mx;
    if (player.y() < y + my)
        y = player.y() - my;
    if (player.y() + player.height() > y + play.height() - my)
        y = player.y() + player.height() - play.height() + my;
    return {x, y};
}

QPoint clampCamera(QPoint camera, QSize play, QSize level)
{
    return {clampAxis(camera.x(), 0, level.width() - play.width()), clampAxis(camera.y(), 0, level.height() - play.height())};
}

int textPixelSize(int fontSize)
{
    return fontSize == 0 ? kTextSmallPixels : fontSize == 2 ? kTextLargePixels : kTextMediumPixels;
}

GameFrame firstFrame(const Level &level, QSize screen, int livesHeight, const std::optional<hud::HudLayout> &layout)
{
    GameFrame f;
    f.screen = screen;
    f.hud = hudHeight(level, livesHeight, layout);
    QPoint camera(0, 0);
    if (const int p = playerOf(level)) {
        const PlacedActive &a = level.placedActives[p];
        const int kind = activeKindOf(level, a);
        const QSize size = kind ? frameSize(level.activeKinds[kind], {}) : QSize(16, 16);
        camera = followPlayer(camera, f.play(), QRect(QPoint(a.x, a.y), size));
    }
    // Clamped after following, so a player near the level's edge pulls the camera only as far as
    // the level allows.
    f.camera = clampCamera(camera, f.play(), levelExtent(level));
    return f;
}

GameFrame firstFrame(const Project &project)
{
    return firstFrame(project.current(), gameScreen(project), livesPictureHeight(project), project.hud);
}

QPoint itemLevelPosition(ItemPlace place, QPoint position, QSize size, const QRect &play)
{
    if (place == ItemPlace::Level)
        return position;
    // A screen item is clamped so that it fits inside the play area, then moved by the play area's
    // corner. A play area smaller than the item keeps it at 0.
    return play.topLeft()
        + QPoint(clampAxis(position.x(), 0, play.width() - size.width()), clampAxis(position.y(), 0, play.height() - size.height()));
}

} // namespace torvane::level
