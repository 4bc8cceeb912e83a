#pragma once

#include "core/events/catalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;

// Fills `menu` with the items of the catalogue menu `menuName`: items sharing
// a path prefix go into one submenu, items listed as disabled are shown
// disabled, and triggering an item that builds something calls `chosen` with
// its entry (entries of the catalogues live for the whole run).
void fillMenu(QMenu *menu, const QList<torvane::EventEntry> &catalogue, const QString &menuName,
              const std::function<void(const torvane::EventEntry &)> &chosen);

// The item at `path` of `menu`, through its submenus, or nullptr.
QAction *menuItem(const QMenu *menu, const QStringList &path);
