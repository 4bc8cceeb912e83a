/*
 * Reads and changes the properties of objects placed on a level by going through each object's
 * kind. The name, movement type and obstacle flag are stored per kind, so a change reaches every
 * object of that kind. objectsAt lists the visible objects under a point, actives before
 * backgrounds. setObjectProperties checks the object and the name first. It then compares against
 * objectProperties and writes only the fields that differ, passing the name through renameKind.
 * Bad input throws Error before anything is written.
 */
#include "core/level/objectproperties.h"

#include "core/model/error.h"

#include <algorithm>
#include <utility>

namespace torvane::level {

namespace {

void requireObject(const Level &level, const LevelItem &object)
{
    // An active counts as held only when both its slot and the kind that slot names exist; a
    // background is checked the same way. Any other sort is never held, so asking for its
    // properties throws.
    const bool held = object.sort == SlotSort::Active ? level.placedActives.contains(object.index)
        && level.activeKinds.contains(level.placedActives[object.index].kind)
        : object.sort == SlotSort::Background && level.placedBackgrounds.contains(object.index)
            && level.backgroundKinds.contains(level.placedBackgrounds[object.index].kind);
    if (!held)
        throw Error(QStringLiteral("На уровне нет объекта %1").arg(object.index));
}

void requireName(const QString &name)
{
    // A non-empty result from kindNameError is both the refusal and the message thrown.
    const QString why = kindNameError(name);
    if (!why.isEmpty())
        throw Error(why);
}

} // namespace

QList<LevelItem> objectsAt(const Level &level, QPoint p)
{
    QList<LevelItem> out;
    // Actives are walked from the highest index down, so the last drawn, which is topmost, comes
    // first; hidden ones are skipped.
    for (int k = level.placedActives.count(); k >= 1; --k) {
        if (level.placedActives[k].visible && hitsActive(level, k, p))
            out << LevelItem{SlotSort::Active, k};
    }
    // Backgrounds by layer, the later of one layer first, as itemAt picks them.
    QList<int> backgrounds;
    for (int k = 1; k <= level.placedBackgrounds.count(); ++k) {
        if (level.placedBackgrounds[k].visible && hitsBackground(level, k, p, false))
            backgrounds << k;
    }
    // Sorts by layer, highest first, and within one layer by higher index first. For example,
    // backgrounds 2 (layer 1), 5 (layer 3) and 7 (layer 1) come out as 5, 7, 2.
    std::stable_sort(backgrounds.begin(), backgrounds.end(), [&level](int a, int b) {
        return level.placedBackgrounds[a].layer > level.placedBackgrounds[b].layer
            || (level.placedBackgrounds[a].layer == level.placedBackgrounds[b].layer && a > b);
    });
    for (int k : backgrounds)
        out << LevelItem{SlotSort::Background, k};
    return out;
}

ObjectProperties objectProperties(const Level &level, const LevelItem &object)
{
    requireObject(level, object);
    ObjectProperties p;
    if (object.sort == SlotSort::Active) {
        const int kind = level.placedActives[object.index].kind;
        p.name = level.activeKinds[kind].name;
        // The movement type is kept per kind in the level's active edit state, not in the kind
        // table.
        p.movementType = level.activeState.movementType[kind];
    } else {
        const int kind = level.placedBackgrounds[object.index].kind;
        p.name = level.backgroundKinds[kind].name;
        p.obstacle = level.backgroundKinds[kind].obstacle;
    }
    return p;
}

void setObjectProperties(Level &level, const LevelItem &object, const ObjectProperties &properties)
{
    requireObject(level, object);
    requireName(properties.name);
    // Only what differs is written: the tables are shared with the history.
    if (objectProperties(level, object) == properties)
        return;
    // Reads go through this const reference so that they do not take the non-const access used for
    // writes, leaving the tables shared with the history untouched until something really changes.
    const Level &shown = level;
    if (object.sort == SlotSort::Active) {
        const int kind = shown.placedActives[object.index].kind;
        // renameKind checks the name again and writes it only when it differs, so an unchanged
        // name leaves the kind table as it is.
        renameKind(level, false, kind, properties.name);
        if (shown.activeState.movementType[kind] != properties.movementType)
            level.activeState.movementType[kind] = properties.movementType;
    } else {
        const int kind = shown.placedBackgrounds[object.index].kind;
        renameKind(level, true, kind, properties.name);
        if (shown.backgroundKinds[kind].obstacle != properties.obstacle)
            level.backgroundKinds[kind].obstacle = properties.obstacle;
    }
}

void renameKind(Level &level, bool background, int kind, const QString &name)
{
    requireName(name);
    if (background) {
        if (!level.backgroundKinds.contains(kind))
            throw Error(QStringLiteral("На уровне нет фонового объекта %1").arg(kind));
        // std::as_const keeps the comparison on const access; the table is written only when the
        // name really changes.
        if (std::as_const(level.backgroundKinds)[kind].name != name)
            level.backgroundKinds[kind].name = name;
    } else {
        if (!level.activeKinds.contains(kind))
            throw Error(QStringLiteral("На уровне нет активного объекта %1").arg(kind));
        if (std::as_const(level.activeKinds)[kind].name != name)
            level.activeKinds[kind].name = name;
    }
}

} // namespace torvane::level
