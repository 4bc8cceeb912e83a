/*
 * Builds the dialog that picks the condition of a new or changed events-table row. The constructor
 * lays out fixed icon places in four rows and builds the ten condition menus from the condition
 * catalogue. It then fills only the icons the level provides, recording each icon's menu name and
 * object number in m_slots. A press on such an icon goes to iconContextMenu, which stores the
 * object in m_menuObject before opening the menu. An item of that menu calls conditionItemClick,
 * which reads m_menuObject, asks for a value, builds the condition and closes the dialog.
 */
#include "app/events/conditionchooser.h"

#include "app/events/catalogmenus.h"
#include "core/events/eventstable.h"
#include "app/events/valuedialogs.h"
#include "core/model/error.h"
#include "app/common/hints.h"
#include "app/common/standarddialogs.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace table = torvane::eventstable;

namespace {

// Control names of the icons by row, as the form names them.
QString iconName(torvane::eventstable::EventObject object, int k)
{
    using torvane::eventstable::EventObject;
    // The first row's names differ in case: places 1 to 6 are "imEvent1".."imEvent6", but the
    // seventh is "imevent7". Active objects carry on from there, so active 1 is "imevent8" and
    // active 3 is "imevent10".
    switch (object) {
    case EventObject::None:
        return k <= 6 ? QStringLiteral("imEvent%1").arg(k) : QStringLiteral("imevent7");
    case EventObject::Active:
        return QStringLiteral("imevent%1").arg(7 + k);
    case EventObject::Text:
        return QStringLiteral("im_t%1").arg(k);
    case EventObject::Bar:
        return QStringLiteral("im_l%1").arg(k);
    }
    return {};
}

// An icon picture scaled into its 33 x 33 square; an empty framed square
// when the picture cannot be loaded (the events table reports missing files).
QPixmap iconPicture(const QString &folder, const QString &file)
{
    try {
        // loadPicture reports failure by throwing torvane::Error. The picture is stretched to the
        // cell square without keeping its aspect ratio.
        const QImage img = table::loadPicture(folder, file);
        return QPixmap::fromImage(img.scaled(table::cellSize, table::cellSize, Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation));
    } catch (const torvane::Error &) {
        // The frame is drawn with size cellSize - 1 so that its right and bottom edges fall inside
        // the pixmap.
        QPixmap blank(table::cellSize, table::cellSize);
        blank.fill(Qt::white);
        QPainter p(&blank);
        p.setPen(Qt::gray);
        p.drawRect(0, 0, table::cellSize - 1, table::cellSize - 1);
        return blank;
    }
}

// The hint of a chooser icon: the theme of its menu and its items, for an
// object icon the object's name first.
QString iconHint(const torvane::Level &level, const table::ChooserIcon &icon)
{
    using table::EventObject;
    // Each object lookup is guarded by contains, so a number the level lacks gives empty quotes «»
    // rather than failing. Text names are cut to 30 characters.
    const QString menu = hints::menuHint(torvane::conditionCatalogue(), icon.menu);
    const int k = icon.number;
    switch (icon.object) {
    case EventObject::None:
        return menu;
    case EventObject::Active:
        return QStringLiteral("Активный объект %1 «%2»\n").arg(k).arg(
                   level.activeKinds.contains(k) ? hints::kindName(level.activeKinds[k]) : QString())
            + menu;
    case EventObject::Text:
        return QStringLiteral("Текст %1 «%2»\n").arg(k).arg(
                   level.textItems.contains(k) ? hints::excerpt(hints::textName(level.textItems[k]), 30) : QString())
            + menu;
    case EventObject::Bar:
        return QStringLiteral("Индикатор %1 «%2»\n").arg(k).arg(
                   level.barItems.contains(k) ? hints::barName(level.barItems[k]) : QString())
            + menu;
    }
    return menu;
}

} // namespace

ConditionChooser::ConditionChooser(const torvane::Project &project, const QString &programDir, StandardDialogs &dialogs,
                         QWidget *parent)
    : QDialog(parent), m_project(project), m_dialogs(dialogs)
{
    using table::EventObject;
    setObjectName(QStringLiteral("conditionChooser"));
    setWindowTitle(QStringLiteral("Новое событие"));
    // The dialog has a fixed size, and every child below is placed at absolute coordinates within
    // it.
    setFixedSize(515, 315);

    auto *group = new QGroupBox(QStringLiteral("Выберите тип и название условия"), this);
    group->setObjectName(QStringLiteral("conditionGroup"));
    group->setGeometry(16, 16, 353, 257);
    const struct {
        const char *caption;
        int top;
    } rows[] = {{"Общие", 40}, {"активные объекты", 96}, {"текстовые объекты", 152}, {"объекты индикаторов", 208}};
    for (const auto &r : rows) {
        auto *label = new QLabel(QString::fromUtf8(r.caption), group);
        label->setGeometry(16, r.top - 17, 320, 16);
    }

    // Every icon place of the form, empty until the level fills it.
    auto place = [group](EventObject object, int k, int top) {
        auto *icon = new QLabel(group);
        icon->setObjectName(iconName(object, k));
        // Places are 48 points apart, starting at 16: the place with k = 1 is at x = 16, and k = 3
        // is at x = 112.
        icon->setGeometry(16 + 48 * (k - 1), top, table::cellSize, table::cellSize);
        icon->setContextMenuPolicy(Qt::CustomContextMenu);
    };
    // The general row always has seven places; the counts of the object rows come from the events
    // table's chooser limits.
    for (int k = 1; k <= 7; ++k)
        place(EventObject::None, k, 40);
    for (int k = 1; k <= table::chooserActives; ++k)
        place(EventObject::Active, k, 96);
    for (int k = 1; k <= table::chooserTexts; ++k)
        place(EventObject::Text, k, 152);
    for (int k = 1; k <= table::chooserBars; ++k)
        place(EventObject::Bar, k, 208);

    // All ten menus are built, whether or not an icon of this level opens them.
    for (int m = 1; m <= 10; ++m) {
        const QString name = QStringLiteral("PopupMenu%1").arg(m);
        auto *menu = new QMenu(this);
        menu->setObjectName(name);
        fillMenu(menu, torvane::conditionCatalogue(), name,
                 [this](const torvane::EventEntry &e) { conditionItemClick(e); });
        m_menus.insert(name, menu);
    }

    const torvane::Level &level = project.current();
    // Only icons the level provides get a picture and an entry in m_slots. A place that stays
    // empty therefore never opens a menu, and an icon name without a matching place is skipped.
    for (const table::ChooserIcon &i : table::chooserIcons(level, programDir, project.projectDir)) {
        QLabel *widget = icon(iconName(i.object, i.number));
        if (!widget)
            continue;
        widget->setPixmap(iconPicture(i.folder, i.file));
        m_slots.insert(widget, {i.menu, i.number});
        widget->setToolTip(iconHint(level, i));
        // A left press opens the menu too.
        widget->installEventFilter(this);
        connect(widget, &QWidget::customContextMenuRequested, this,
                [this, widget](QPoint pos) { iconContextMenu(widget, pos); });
    }
}

bool ConditionChooser::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    // Only a left press on an icon with a menu is taken here, and returning true stops the press
    // there. A right press goes on to the custom context menu request connected in the
    // constructor.
    if (label && event->type() == QEvent::MouseButtonPress && m_slots.contains(label)) {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton) {
            iconContextMenu(label, press->position().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QLabel *ConditionChooser::icon(const QString &name) const
{
    return findChild<QLabel *>(name);
}

void ConditionChooser::iconContextMenu(QLabel *icon, QPoint pos)
{
    const auto slot = m_slots.constFind(icon);
    if (slot == m_slots.constEnd())
        return;
    // The conditions of this menu name the object of this icon.
    m_menuObject = slot->object;
    // The position is given in icon coordinates, so it is mapped to global coordinates for the
    // popup.
    m_menus.value(slot->menu)->popup(icon->mapToGlobal(pos));
}

void ConditionChooser::conditionItemClick(const torvane::EventEntry &entry)
{
    torvane::EventInput input;
    // The object number is the one stored by the menu opened last; entries that do not name an
    // object get 0.
    input.object = entry.usesObject ? m_menuObject : 0;
    input.level = m_project.currentLevel;
    // Dismissing the value dialog rejects the whole chooser, so conditionChosen stays false and no
    // row is added.
    if (!askValue(entry, input, m_dialogs, this, activeChoices(m_project), placedActiveChoices(m_project))) {
        reject();
        return;
    }
    try {
        m_condition = entry.build(input);
    } catch (const torvane::Error &e) {
        m_dialogs.error(this, e.message());
        return;
    }
    // The flag is set before accept, so a caller reading conditionChosen after exec sees it.
    m_chosen = true;
    accept();
}
