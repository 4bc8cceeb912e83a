#pragma once

#include "core/events/catalogue.h"
#include "core/events/eventstable.h"
#include "core/level/levelgeometry.h"
#include "core/model/project.h"

#include <QFont>
#include <QWidget>
#include <QString>

// Plain Russian names and hints of what the editor shows: objects of a level,
// the themes of the condition and action menus, movement types, and the
// messages of the core as the user reads them.
namespace hints {

// The name a designer gave an object: its object file without extension for
// kinds ("hero" for "hero.oba"), the first line of a text, the picture name of
// a bar without extension.
QString kindName(const torvane::ActiveKind &kind);
QString kindName(const torvane::BackgroundKind &kind);
QString textName(const torvane::TextItem &text);
QString barName(const torvane::BarItem &bar);

// "игрок", "путь", "статический", or "не задан" for a movement type 1, 2, 3 or other.
QString movementName(int movementType);

// The hint of palette slot `slot` of `level`: sort, name, and for an active
// kind its movement type, for a background kind whether it is an obstacle.
// Empty for an empty slot.
QString slotHint(const torvane::Level &level, const torvane::level::PaletteSlot &slot);

// What the status bar says about `item` of `level` (placed background or
// active, text or bar): sort, number, name, and the movement type of an active
// or the obstacle state of a background. Empty for nothing.
QString itemHint(const torvane::Level &level, const torvane::level::LevelItem &item);

// The theme of a condition menu ("PopupMenu1".."PopupMenu10") or action menu
// ("pmSpecial".."pmObjects"), e.g. "Таймер".
QString menuTheme(const QString &menu);
// The theme followed by the top level items of the menu in `catalogue`.
QString menuHint(const QList<torvane::EventEntry> &catalogue, const QString &menu);

// The hint of header column `column` (1..20) of the events table of `level`:
// what its actions act on and the items of its menu.
QString columnHint(const torvane::Level &level, const QList<torvane::eventstable::Column> &columns, int column);

// The short name of that column: "Игрок: жизни и скорость", "активный объект 1 «hero»".
QString columnName(const torvane::Level &level, const QList<torvane::eventstable::Column> &columns, int column);

// At most `max` characters of `text`, control characters shown as "·", cut
// with "…": how the editor quotes input that it refuses.
QString excerpt(const QString &text, int max = 40);

// The least width of a window whose title bar shows `title` whole under the
// usual window managers (their buttons and icon take about 110 points).
int titleWindowWidth(const QString &title, const QFont &font);
// Makes `window` at least titleWindowWidth wide: through its layout, which
// keeps sizing the window by its contents, or as its minimum width when it has
// none. Called once its layout is built.
void reserveTitleWidth(QWidget *window);

// A message of the core as the user sees it: Russian throughout (the number
// conversion message is translated) and without unprintable characters or
// overlong lines.
QString userMessage(const QString &message);

} // namespace hints
