#pragma once

#include "core/level/levelgeometry.h"
#include "core/model/project.h"

#include <QList>
#include <QPoint>
#include <QString>

namespace torvane::level {

// The placed actives and backgrounds at `p` that the picture shows, topmost
// first: actives (the last drawn first), then backgrounds (highest layer
// first). Deleted objects are not there.
QList<LevelItem> objectsAt(const Level &level, QPoint p);

// What the properties of a placed active or background show and set. Name,
// movement type and obstacle belong to its kind, and so to every object of
// that kind; the path to the placed active itself.
struct ObjectProperties {
    QString name;              // the kind's own name; empty: its object file's name
    int movementType = 0;      // actives: 1 player, 2 path, 3 static, 0 none set
    int obstacle = 0;          // backgrounds: 1 blocks actives in every cell
    bool operator==(const ObjectProperties &) const = default;
};

// The properties of `object` (SlotSort Active or Background). Throws Error
// for an object the level does not hold.
ObjectProperties objectProperties(const Level &level, const LevelItem &object);

// Gives `object`'s kind `properties`. Throws Error, changing nothing, for an
// object the level does not hold or a name kindNameError refuses.
void setObjectProperties(Level &level, const LevelItem &object, const ObjectProperties &properties);

// Gives active kind `kind` (or background kind, `background`) of `level` the
// name `name` (empty: its object file's name). Throws Error, changing nothing,
// for a kind the level does not hold or a name kindNameError refuses.
void renameKind(Level &level, bool background, int kind, const QString &name);

} // namespace torvane::level
