/*
 * Builds nested Qt menus from the entries of an event catalogue and finds their items again by
 * their text path. fillMenu takes only the entries of one menu name and turns each entry's path
 * into submenus plus a final item. submenu reuses an existing submenu of the same title, so
 * entries that share a path prefix end up in one submenu. menuItem walks the same text path down
 * through the submenus.
 */
#include "app/events/catalogmenus.h"

#include <QAction>
#include <QMenu>

namespace {

// Only actions that carry a submenu match; a plain item whose text equals the title does not stop
// a submenu of that name from being created.
QMenu *submenu(QMenu *menu, const QString &title)
{
    for (QAction *a : menu->actions()) {
        if (a->menu() && a->text() == title)
            return a->menu();
    }
    return menu->addMenu(title);
}

} // namespace

void fillMenu(QMenu *menu, const QList<torvane::EventEntry> &catalogue, const QString &menuName,
              const std::function<void(const torvane::EventEntry &)> &chosen)
{
    for (const torvane::EventEntry &e : catalogue) {
        if (e.menu != menuName || e.path.isEmpty())
            continue;
        QMenu *into = menu;
        // Every path element but the last names a submenu, and the last is the item text: the path
        // {"A","B","C"} gives the submenu A, then B inside it, then the item C.
        for (qsizetype i = 0; i + 1 < e.path.size(); ++i)
            into = submenu(into, e.path[i]);
        QAction *item = into->addAction(e.path.last());
        item->setEnabled(e.enabled);
        if (e.enabled && e.builds()) {
            // The lambda keeps a pointer into the catalogue, which relies on catalogue entries
            // living for the whole run. Using `menu` as the context object ends the connection
            // when the menu is destroyed.
            const torvane::EventEntry *entry = &e;
            QObject::connect(item, &QAction::triggered, menu, [chosen, entry] { chosen(*entry); });
        }
    }
}

QAction *menuItem(const QMenu *menu, const QStringList &path)
{
    // A null menu or an empty path gives nullptr. When a middle element names a plain item, menu
    // becomes null and the loop ends with nullptr; a repeated text matches only its first action.
    for (qsizetype i = 0; menu && i < path.size(); ++i) {
        QAction *found = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->text() == path[i]) {
                found = a;
                break;
            }
        }
        if (!found)
            return nullptr;
        if (i + 1 == path.size())
            return found;
        menu = found->menu();
    }
    return nullptr;
}
