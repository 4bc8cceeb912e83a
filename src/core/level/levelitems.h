#pragma once

#include "core/model/project.h"

#include <QPoint>
#include <QStringList>

namespace torvane::level {

// Texts and bars of a level: what lies under the pointer, their properties
// and deleting them. Each operation throws Error, changing nothing, for an
// item the level does not hold.

enum class ItemSort { None, Text, Bar };

struct ItemRef {
    ItemSort sort = ItemSort::None;
    int index = 0;
    bool operator==(const ItemRef &) const = default;
};

// The text or bar under `p` (the last one drawn wins, bars over texts).
ItemRef textOrBarAt(const Level &level, QPoint p);

// Position of the item.
QPoint itemPosition(const Level &level, const ItemRef &item);

// "свойства": the item moves to `position`; a text also takes `lines` (at
// most 10, each storable in the project file).
void setItemProperties(Level &level, const ItemRef &item, QPoint position, const QStringList &lines = {});

// Where the item is shown: on the screen or on the level.
ItemPlace itemPlace(const Level &level, const ItemRef &item);
// "свойства": the item goes to `place`; its position stays as it is, now
// counted from the screen's corner or from the level's.
void setItemPlace(Level &level, const ItemRef &item, ItemPlace place);

// "удалить": a text leaves the level but stays in the palette with its
// number (TextItem::placed), so that it can be put on the level again. A bar
// leaves the level and its palette; later bars take the numbers of their new
// places, and the level's events that name a later bar follow it
// (renumberAfterDeletion); those naming the deleted one keep its number.
void deleteItem(Level &level, const ItemRef &item);

} // namespace torvane::level
