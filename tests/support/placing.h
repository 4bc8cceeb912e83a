#pragma once

#include "model/project.h"

// Places kind `kind` of `level` at (x, y) the way a click of the level editor
// does: kindRef, kind, layer and picture come from the kind. Returns the
// number of the placed object.
inline int placeBackground(torvane::Level &level, int kind, int x, int y)
{
    torvane::Tfon2 b;
    b.kindRef = QString::number(kind);
    b.kind = kind;
    b.layer = level.fonKinds[kind].paletteIndex;
    b.picture = level.fonKinds[kind].bmpName;
    b.x = x;
    b.y = y;
    b.visible = true;
    level.fonPlaced.append(b, QStringLiteral("full"));
    return level.fonPlaced.count();
}

inline int placeActive(torvane::Level &level, int kind, int x, int y)
{
    torvane::Tactive2 a;
    a.kindRef = QString::number(kind);
    a.kind = kind;
    a.layer = level.activeKinds[kind].paletteIndex;
    a.picture = level.activeKinds[kind].bmpName;
    a.x = x;
    a.y = y;
    a.visible = true;
    level.activePlaced.append(a, QStringLiteral("full"));
    return level.activePlaced.count();
}
