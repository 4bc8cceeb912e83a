#pragma once

#include "core/model/project.h"

#include <QString>

namespace torvane {

// Adds object reference `v` to a five-slot reference list: walks slots 1..5 and
// stores `v` in the first empty slot i whose predecessor (if any) is filled and
// differs from `v`. At most one slot changes; a full list drops `v`; adding the
// reference held by the last filled slot changes nothing.
void addReference(References &list, const QString &v);

// The list that adding `refs` in order to an empty list gives.
References referenceList(const QStringList &refs);

// The converter runs each action of a row inside one loop per object group
// ("kr" + N) that the row's condition and that action name, and the reference
// lists hold limits::references groups. Throws Error, naming the groups, when
// `condition` and `action` together name more.
void requireLoopRoom(const QString &condition, const QString &action = QString());

} // namespace torvane
