/*
 * Builds the Russian texts the editor shows for a level: hints for palette slots, placed items,
 * event-table columns and action menus, plus short names derived from those hints. Each lookup
 * first checks that the level holds the index, so a missing kind, item, text or bar gives an empty
 * string rather than an error. excerpt() caps the length of any quoted name or message and
 * replaces characters that cannot be printed. userMessage() rewrites one known parse error and
 * trims long messages. The last two functions widen a window so its whole title fits.
 */
#include "app/common/hints.h"

#include "core/events/objectnames.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLayout>
#include <QSpacerItem>
#include <QRegularExpression>
#include <QStringList>

namespace hints {

namespace {

QString baseName(const QString &file)
{
    // completeBaseName drops only the last suffix and the folder: "img/bar.red.png" gives
    // "bar.red".
    return QFileInfo(file).completeBaseName();
}

// What the status line adds for objects lying exactly on one another.
QString stackedNote(int count)
{
    // Counts of 1 or less add nothing; 3 adds "; одинаковых объектов в этом месте: 3".
    return count > 1 ? QStringLiteral("; одинаковых объектов в этом месте: %1").arg(count) : QString();
}

QString quoted(const QString &name)
{
    // The leading space lets callers append the result straight after a number, as in "Текст 2
    // «Очки»"; an empty name adds nothing.
    return name.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(excerpt(name, 30));
}

} // namespace

QString kindName(const torvane::ActiveKind &kind)
{
    return torvane::kindName(kind);
}

QString kindName(const torvane::BackgroundKind &kind)
{
    return torvane::kindName(kind);
}

QString textName(const torvane::TextItem &text)
{
    return text.lines.count() > 0 ? text.lines[1] : QString();
}

QString barName(const torvane::BarItem &bar)
{
    return baseName(bar.name);
}

// Only 1, 2 and 3 have names; 0 or any other value reads "не задан".
QString movementName(int movementType)
{
    switch (movementType) {
    case 1: return QStringLiteral("игрок");
    case 2: return QStringLiteral("путь");
    case 3: return QStringLiteral("статический");
    default: return QStringLiteral("не задан");
    }
}

QString slotHint(const torvane::Level &level, const torvane::level::PaletteSlot &slot)
{
    using torvane::level::SlotSort;
    // k is a kind number for backgrounds and actives, and an item number for texts and bars.
    const int k = slot.kind;
    switch (slot.sort) {
    case SlotSort::None:
        return {};
    case SlotSort::Background: {
        if (!level.backgroundKinds.contains(k))
            return {};
        const torvane::BackgroundKind &kind = level.backgroundKinds[k];
        // The name goes in last: a "%" in it is no place marker.
        return QStringLiteral("%6 — фоновый объект\nкарта %1 x %2 клеток по %3 x %4 пикселей\n%5")
            .arg(kind.columns)
            .arg(kind.rows)
            .arg(kind.tileWidth)
            .arg(kind.tileHeight)
            .arg(kind.obstacle == 1 ? QStringLiteral("препятствие для активных объектов")
                                    : QStringLiteral("не препятствие"))
            .arg(torvane::backgroundKindLabel(level, k));
    }
    case SlotSort::Active: {
        if (!level.activeKinds.contains(k))
            return {};
        const torvane::ActiveKind &kind = level.activeKinds[k];
        return QStringLiteral("%5 — активный объект\nкадр %1 x %2, кадров %3\nтип движения: %4")
            .arg(kind.frameWidth)
            .arg(kind.frameHeight)
            .arg(kind.frameCount)
            .arg(movementName(level.activeState.movementType[k]))
            .arg(torvane::activeKindLabel(level, k));
    }
    case SlotSort::Text:
        if (!level.textItems.contains(k))
            return {};
        return QStringLiteral("Текст %1%2").arg(k).arg(quoted(textName(level.textItems[k])));
    case SlotSort::Bar:
        // The direction "vert" is the only one named vertical; any other value, including an empty
        // one, reads as horizontal.
        if (!level.barItems.contains(k))
            return {};
        return QStringLiteral("Индикатор %1%2\n%3")
            .arg(k)
            .arg(quoted(barName(level.barItems[k])))
            .arg(level.barItems[k].direction == QLatin1String("vert") ? QStringLiteral("вертикальный")
                                                                       : QStringLiteral("горизонтальный"));
    }
    return {};
}

QString itemHint(const torvane::Level &level, const torvane::level::LevelItem &item)
{
    using torvane::level::SlotSort;
    // Here k is the index of a placed item, and its kind is looked up from it.
    const int k = item.index;
    switch (item.sort) {
    case SlotSort::None:
        return {};
    case SlotSort::Background: {
        if (!level.placedBackgrounds.contains(k))
            return {};
        const int kind = level.placedBackgrounds[k].kind;
        // A kind missing from the level counts as no obstacle.
        const bool obstacle = level.backgroundKinds.contains(kind) && level.backgroundKinds[kind].obstacle == 1;
        return QStringLiteral("%4 (фоновый объект %1), %2%3")
            .arg(k)
            .arg(obstacle ? QStringLiteral("препятствие") : QStringLiteral("не препятствие"))
            .arg(stackedNote(torvane::backgroundsStackedWith(level, k)))
            .arg(torvane::placedBackgroundLabel(level, k));
    }
    case SlotSort::Active: {
        if (!level.placedActives.contains(k))
            return {};
        const int kind = level.placedActives[k].kind;
        return QStringLiteral("%4 (активный объект %1), тип движения: %2%3")
            .arg(k)
            .arg(movementName(kind >= 1 && kind <= torvane::limits::kinds ? level.activeState.movementType[kind] : 0))
            .arg(stackedNote(torvane::activesStackedWith(level, k)))
            .arg(torvane::placedActiveLabel(level, k));
    }
    case SlotSort::Text:
        return level.textItems.contains(k) ? QStringLiteral("текст %1%2").arg(k).arg(quoted(textName(level.textItems[k])))
                                           : QString();
    case SlotSort::Bar:
        return level.barItems.contains(k) ? QStringLiteral("индикатор %1%2").arg(k).arg(quoted(barName(level.barItems[k])))
                                           : QString();
    }
    return {};
}

QString menuTheme(const QString &menu)
{
    static const QHash<QString, QString> themes = {
        {QStringLiteral("PopupMenu1"), QStringLiteral("Общие условия")},
        {QStringLiteral("PopupMenu2"), QStringLiteral("Резерв")},
        {QStringLiteral("PopupMenu3"), QStringLiteral("Уровень и игра")},
        {QStringLiteral("PopupMenu4"), QStringLiteral("Число объектов")},
        {QStringLiteral("PopupMenu5"), QStringLiteral("Клавиши телефона")},
        {QStringLiteral("PopupMenu6"), QStringLiteral("Игрок")},
        {QStringLiteral("PopupMenu7"), QStringLiteral("Таймер")},
        {QStringLiteral("PopupMenu8"), QStringLiteral("Активный объект")},
        {QStringLiteral("PopupMenu9"), QStringLiteral("Текст")},
        {QStringLiteral("PopupMenu10"), QStringLiteral("Индикатор")},
        {QStringLiteral("pmSpecial"), QStringLiteral("Край экрана")},
        {QStringLiteral("pmSound"), QStringLiteral("Звук")},
        {QStringLiteral("pmScript"), QStringLiteral("Уровни")},
        {QStringLiteral("pmObject"), QStringLiteral("Создание объектов")},
        {QStringLiteral("pmControl"), QStringLiteral("Управление игроком")},
        {QStringLiteral("pmPlayer"), QStringLiteral("Игрок: жизни и скорость")},
        {QStringLiteral("pmObjects"), QStringLiteral("Действия с объектом")},
    };
    // value() returns an empty string for a menu that has no theme, so its hint starts with an
    // empty first line.
    return themes.value(menu);
}

// Lists the distinct first path steps of the menu's entries in catalogue order, skipping "---"
// separators. Entries with paths "Жизни/Добавить", "Жизни/Убрать" and "Скорость" give "• Жизни"
// and "• Скорость". Disabled entries are listed as well when at least one entry is enabled; when
// none is, only the theme and a note remain.
QString menuHint(const QList<torvane::EventEntry> &catalogue, const QString &menu)
{
    QStringList items;
    bool anyEnabled = false;
    for (const torvane::EventEntry &e : catalogue) {
        if (e.menu != menu || e.path.isEmpty() || e.path.first().startsWith(QLatin1String("---")))
            continue;
        anyEnabled = anyEnabled || e.enabled;
        if (!items.contains(e.path.first()))
            items << e.path.first();
    }
    QString hint = menuTheme(menu);
    if (!anyEnabled)
        return hint + QStringLiteral("\n(пока нет доступных пунктов)");
    for (QString &i : items)
        i = QStringLiteral("• ") + i;
    return hint + QLatin1Char('\n') + items.join(QLatin1Char('\n'));
}

QString columnHint(const torvane::Level &level, const QList<torvane::eventstable::Column> &columns, int column)
{
    using torvane::eventstable::EventObject;
    // Columns are 1-based; 0 or a number past the end gives an empty hint.
    if (column < 1 || column > columns.size())
        return {};
    const torvane::eventstable::Column &col = columns[column - 1];
    // The place of the column's object within its sort: columns run through
    // the active kinds, then the texts, then the bars.
    int nth = 0;
    // For columns Active, Active, Text counted from the first object column, the Text column gets
    // nth 1 and the second Active column gets 2.
    for (int c = torvane::eventstable::firstObjectColumn; c <= column; ++c) {
        if (columns[c - 1].object == col.object)
            ++nth;
    }
    const QString menu = torvane::actionMenuOfColumn(column, col.object == EventObject::Active);
    const QString actions = menu.isEmpty() ? QStringLiteral("\n(действий нет)")
                                           : QLatin1Char('\n') + menuHint(torvane::actionCatalogue(), menu);
    switch (col.object) {
    case EventObject::None:
        // Columns before the first object column hold no object, so they are described by their
        // action menu alone.
        if (column < torvane::eventstable::firstObjectColumn)
            return QStringLiteral("Столбец %1: %2").arg(column).arg(menuHint(torvane::actionCatalogue(), menu));
        return QStringLiteral("Столбец %1: свободен (объектов на уровне меньше)").arg(column);
    case EventObject::Active:
        return QStringLiteral("Столбец %1: активный объект %2%3%4")
            .arg(column)
            .arg(nth)
            .arg(level.activeKinds.contains(nth) ? quoted(hints::kindName(level.activeKinds[nth])) : QString())
            .arg(actions);
    case EventObject::Text:
        return QStringLiteral("Столбец %1: текст %2%3%4")
            .arg(column)
            .arg(nth)
            .arg(level.textItems.contains(nth) ? quoted(textName(level.textItems[nth])) : QString())
            .arg(actions);
    case EventObject::Bar:
        return QStringLiteral("Столбец %1: индикатор %2%3%4")
            .arg(column)
            .arg(nth)
            .arg(level.barItems.contains(nth) ? quoted(barName(level.barItems[nth])) : QString())
            .arg(actions);
    }
    return {};
}

QString columnName(const torvane::Level &level, const QList<torvane::eventstable::Column> &columns, int column)
{
    // The name is the first line of the hint after its first ": ": "Столбец 5: текст 2 «Очки»"
    // gives "текст 2 «Очки»". An out-of-range column gives an empty name.
    const QString first = columnHint(level, columns, column).section(QLatin1Char('\n'), 0, 0);
    const int colon = first.indexOf(QStringLiteral(": "));
    return colon < 0 ? first : first.mid(colon + 2);
}

QString excerpt(const QString &text, int max)
{
    QString out;
    for (const QChar c : text) {
        // The ellipsis is added only when characters remain: with max 3, "abcd" gives "abc…",
        // while "abc" stays "abc".
        if (out.size() >= max) {
            out += QChar(0x2026);
            break;
        }
        // Line breaks and other characters that cannot be printed become a middle dot, so the
        // excerpt stays on one line.
        out += c.isPrint() ? c : QChar(0x00B7);
    }
    return out;
}

QString userMessage(const QString &message)
{
    // DotMatchesEverything lets the quoted value contain line breaks and still match.
    static const QRegularExpression number(QStringLiteral("^'(.*)' is not a valid floating point value$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = number.match(message);
    if (m.hasMatch())
        return QStringLiteral("«%1» — не число. Введите число, например 12 или 2,5.").arg(excerpt(m.captured(1)));
    // Lines stay readable whatever the message quotes.
    QStringList lines = message.split(QLatin1Char('\n'));
    constexpr int maxLines = 20;
    // A 25-line message keeps 20 lines plus a line holding only "…".
    if (lines.size() > maxLines) {
        lines = lines.mid(0, maxLines);
        lines << QString(QChar(0x2026));
    }
    for (QString &line : lines)
        line = excerpt(line, 300);
    return lines.join(QLatin1Char('\n'));
}

int titleWindowWidth(const QString &title, const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    // The title is measured in the bold form of the given font, with a fixed 110 pixels added.
    return QFontMetrics(bold).horizontalAdvance(title) + 110;
}

void reserveTitleWidth(QWidget *window)
{
    const int width = titleWindowWidth(window->windowTitle(), window->font());
    if (QLayout *layout = window->layout()) {
        const QMargins m = layout->contentsMargins();
        // The spacer is as wide as the title width less the layout's side margins, so the layout's
        // minimum width reaches that width: 400 with margins of 11 each gives a 378-pixel spacer.
        layout->addItem(new QSpacerItem(width - m.left() - m.right(), 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
    } else {
        window->setMinimumWidth(width);
    }
}

} // namespace hints
