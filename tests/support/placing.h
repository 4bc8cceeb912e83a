#pragma once

#include "core/model/project.h"

// Places kind `kind` of `level` at (x, y) the way a click of the level editor
// does: kindRef, kind, layer and picture come from the kind. Returns the
// number of the placed object.
inline int placeBackground(torvane::Level &level, int kind, int x, int y)
{
    torvane::PlacedBackground b;
    b.kindRef = QString::number(kind);
    b.kind = kind;
    b.layer = level.backgroundKinds[kind].paletteIndex;
    b.picture = level.backgroundKinds[kind].bmpName;
    b.x = x;
    b.y = y;
    b.visible = true;
    level.placedBackgrounds.append(b, QStringLiteral("full"));
    return level.placedBackgrounds.count();
}

inline int placeActive(torvane::Level &level, int kind, int x, int y)
{
    torvane::PlacedActive a;
    a.kindRef = QString::number(kind);
    a.kind = kind;
    a.layer = level.activeKinds[kind].paletteIndex;
    a.picture = level.activeKinds[kind].bmpName;
    a.x = x;
    a.y = y;
    a.visible = true;
    level.placedActives.append(a, QStringLiteral("full"));
    return level.placedActives.count();
}
