/*
 * Shows and edits the events table of the current level. The table is drawn as one picture on the
 * Surface, with real widgets placed over it: header tool buttons, row buttons, row caption labels
 * and the "Все события" button. The Surface passes pointer events to tablePressed, tableMoved,
 * tableDoubleClicked and related methods. The named popup menus are built once in the constructor.
 * Before one pops up, the row or cell it acts on is stored in m_menuRow, m_menuCell or m_clicked,
 * and its items read those fields when triggered. Edits run through the context's step or
 * runCommand, and redraw then rebuilds the picture and the overlay widgets. The buttons and labels
 * exist only after start.
 */
#include "app/events/eventseditorpane.h"

#include "core/events/objectnames.h"

#include "app/events/catalogmenus.h"
#include "app/events/conditionchooser.h"
#include "core/events/references.h"
#include "core/events/rowediting.h"
#include "app/events/valuedialogs.h"
#include "core/model/error.h"
#include "core/model/filenames.h"
#include "app/common/editorcontext.h"
#include "app/common/hints.h"
#include "app/common/standarddialogs.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QToolTip>

namespace table = torvane::eventstable;

namespace {

// The details label below the table gets this much height; redraw gives the rest of the pane to
// the scroll area.
constexpr int kDetailsHeight = 84;
const QString kNoDetails = QStringLiteral("Наведите указатель на строку таблицы, чтобы прочитать её условие и действия целиком.");

} // namespace

// eventsSurface: shows the table picture and passes the pointer to the pane.
class EventsEditorPane::Surface : public QWidget {
public:
    // Mouse tracking lets moves without a pressed button reach tableMoved, so the details follow
    // the pointer.
    Surface(EventsEditorPane &pane, QWidget *parent) : QWidget(parent), m_pane(pane)
    {
        setObjectName(QStringLiteral("eventsSurface"));
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // m_picture is rebuilt by redraw, which then calls update on this surface.
        p.drawImage(0, 0, m_pane.m_picture);
    }
    void mousePressEvent(QMouseEvent *e) override { m_pane.tablePressed(e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent *e) override { m_pane.tableReleased(e->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent *e) override { m_pane.tableMoved(e->position().toPoint()); }
    // A double click with any other button counts as a press, so the second press of a right
    // double click is not lost.
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_pane.tableDoubleClicked(e->position().toPoint());
        else
            m_pane.tablePressed(e->position().toPoint());
    }
    void contextMenuEvent(QContextMenuEvent *e) override { m_pane.tableContextMenu(e->pos()); }
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::ToolTip)
            return QWidget::event(e);
        // The hint belongs to the cell under the pointer and goes when the
        // pointer leaves that cell.
        auto *help = static_cast<QHelpEvent *>(e);
        const QString text = m_pane.hintAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
            return true;
        }
        // The hint area is one row high: for the caption column it spans from 0 to
        // firstColumnLeft, and for an action column it spans that column's header width. The
        // tooltip hides once the pointer leaves that rectangle; row 3's area starts at 3 ×
        // cellSize.
        const table::Cell cell = table::cellAt(help->pos(), false);
        const QRect area = cell.column < 1
            ? QRect(0, table::cellSize * cell.row, table::firstColumnLeft, table::cellSize)
            : QRect(table::headerButton(cell.column).left(), table::cellSize * cell.row, table::cellSize,
                    table::cellSize);
        QToolTip::showText(help->globalPos(), text, this, area);
        return true;
    }

private:
    EventsEditorPane &m_pane;
};

EventsEditorPane::EventsEditorPane(EditorContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("eventsEditorPane"));
    // The table area is the scrolled widget; its white background shows wherever the table picture
    // does not reach.
    m_tableArea = new QWidget(this);
    m_tableArea->setObjectName(QStringLiteral("tableArea"));
    m_tableArea->setAutoFillBackground(true);
    QPalette pal = m_tableArea->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_tableArea->setPalette(pal);

    // The table scrolls inside the pane; below it the details of a row.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("eventsScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area does not resize its widget, because redraw sizes the table area itself.
    m_scroll->setWidgetResizable(false);
    m_scroll->setWidget(m_tableArea);
    m_details = new QLabel(this);
    m_details->setObjectName(QStringLiteral("details"));
    m_details->setWordWrap(true);
    m_details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_details->setFrameShape(QFrame::StyledPanel);
    m_details->setMargin(4);
    m_details->setText(kNoDetails);

    // The Surface starts at the initial table height; setTableHeight resizes it later.
    m_imEvents = new Surface(*this, m_tableArea);
    m_imEvents->setGeometry(0, 0, table::tableWidth, m_tableHeight);

    m_allEventsButton = new QPushButton(QStringLiteral("Все события"), m_tableArea);
    m_allEventsButton->setObjectName(QStringLiteral("allEventsButton"));
    // The button covers the top-left corner cell. The event filter takes its presses, so it opens
    // the row menu instead of acting as a push button.
    m_allEventsButton->setGeometry(0, 0, table::firstColumnLeft, table::cellSize);
    m_allEventsButton->setFocusPolicy(Qt::NoFocus);
    m_allEventsButton->setToolTip(QStringLiteral("Строки таблицы: «новая строка» добавляет событие с выбранным условием"));
    m_allEventsButton->installEventFilter(this);

    // Each menu is kept in m_menus under its object name, and those names are what table::menuAt
    // returns.
    auto menu = [this](const QString &name) {
        auto *m = new QMenu(this);
        m->setObjectName(name);
        m_menus.insert(name, m);
        return m;
    };
    QMenu *rows = menu(QStringLiteral("PopupMenu1"));
    rows->addAction(QStringLiteral("новая строка"), this, [this] { newRowClicked(); });
    rows->addAction(QStringLiteral("Группа событий"))->setEnabled(false);
    rows->addAction(QStringLiteral("комментарий"))->setEnabled(false);
    // m_rowItems are the entries that need a row. A row button's context menu enables them, and
    // the "Все события" button disables them.
    m_rowItems << rows->addSeparator();
    m_rowItems << rows->addAction(QStringLiteral("Изменить условие"), this, [this] { changeCondition(m_menuRow); });
    m_rowItems << rows->addAction(QStringLiteral("Удалить строку"), this, [this] { deleteRow(m_menuRow); });
    m_rowItems << rows->addAction(QStringLiteral("Вверх"), this, [this] { moveRow(m_menuRow, -1); });
    m_rowItems << rows->addAction(QStringLiteral("Вниз"), this, [this] { moveRow(m_menuRow, +1); });
    const QString newEvent = QStringLiteral("Новое событие…");
    QMenu *condition = menu(QStringLiteral("PopupMenu2"));
    condition->addAction(QStringLiteral("Добавить условие"), this, [this] { changeCondition(m_menuCell.row); });
    condition->addSeparator();
    condition->addAction(newEvent, this, [this] { newRowClicked(); });
    menu(QStringLiteral("pmTable"))->addAction(newEvent, this, [this] { newRowClicked(); });
    // The seven action menus are filled from the action catalogue. Choosing an item calls
    // actionItemClick, which acts on m_menuCell.
    for (const char *name : {"pmSpecial", "pmSound", "pmScript", "pmObject", "pmControl", "pmPlayer", "pmObjects"}) {
        QMenu *m = menu(QLatin1String(name));
        fillMenu(m, torvane::actionCatalogue(), QLatin1String(name),
                 [this](const torvane::EventEntry &e) { actionItemClick(e); });
        // What a cell holding an action offers, above the actions of its
        // column (which add to the cell); a cell of several actions shows a
        // submenu for each instead (see tablePressed).
        QAction *first = m->actions().value(0);
        auto *change = new QAction(QStringLiteral("Изменить"), m);
        connect(change, &QAction::triggered, this, [this] { changeAction(m_menuCell); });
        auto *replace = new QAction(QStringLiteral("Заменить…"), m);
        connect(replace, &QAction::triggered, this, [this] { replaceAction(m_menuCell); });
        auto *remove = new QAction(QStringLiteral("Удалить"), m);
        connect(remove, &QAction::triggered, this, [this] { deleteAction(m_menuCell); });
        QAction *separator = m->insertSeparator(first);
        m->insertAction(separator, change);
        m->insertAction(separator, replace);
        m->insertAction(separator, remove);
        // The cell items of all seven menus are kept together; showCellItems shows them only for a
        // cell that holds exactly one action.
        m_cellItems << change << replace << remove;
        m_cellSeparators.insert(m, separator);
    }
    auto *del = new QAction(this);
    // With this shortcut context, the Delete key works while the focus is anywhere inside the
    // pane.
    del->setShortcut(QKeySequence::Delete);
    del->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(del, &QAction::triggered, this, &EventsEditorPane::deleteKey);
    addAction(del);
}

torvane::Level &EventsEditorPane::level()
{
    return m_context.project().current();
}

const torvane::Level &EventsEditorPane::level() const
{
    return m_context.project().current();
}

QWidget *EventsEditorPane::eventsSurface() const
{
    return m_imEvents;
}

QToolButton *EventsEditorPane::headerButton(int column) const
{
    // Columns and rows are counted from 1; before start, the lists are empty, so every number
    // gives nullptr.
    return column >= 1 && column <= m_headers.size() ? m_headers[column - 1] : nullptr;
}

QPushButton *EventsEditorPane::rowButton(int row) const
{
    return row >= 1 && row <= m_rowButtons.size() ? m_rowButtons[row - 1] : nullptr;
}

QLabel *EventsEditorPane::rowLabel(int row) const
{
    return row >= 1 && row <= m_rowLabels.size() ? m_rowLabels[row - 1] : nullptr;
}

void EventsEditorPane::start()
{
    const QString images = torvane::joinPath(m_context.programDir(), QStringLiteral("images"));
    try {
        // A missing mark picture does not stop start-up; the message waits in m_markError.
        m_mark = table::loadPicture(images, QStringLiteral("labelEvent.bmp"));
    } catch (const torvane::Error &e) {
        // Reported when the pane is shown (reloadObjects): start-up goes on.
        m_markError = e.message();
    }

    // One header button per action column and one row button and caption label per possible row
    // are created once. The row widgets stay hidden until redraw shows the rows the level has.
    for (int c = 1; c <= torvane::limits::actionColumns; ++c) {
        auto *b = new QToolButton(m_tableArea);
        b->setObjectName(QStringLiteral("header%1").arg(c));
        b->setGeometry(table::headerButton(c));
        b->setIconSize(QSize(table::cellSize - 4, table::cellSize - 4));
        b->setFocusPolicy(Qt::NoFocus);
        m_headers.append(b);
    }
    for (int r = 1; r <= torvane::limits::eventRows; ++r) {
        auto *b = new QPushButton(QString::number(r), m_tableArea);
        b->setObjectName(QStringLiteral("row%1").arg(r));
        b->setGeometry(table::rowButton(r));
        b->setFocusPolicy(Qt::NoFocus);
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        // Each row button sets m_menuRow to its own number and enables the row items before the
        // shared row menu opens.
        connect(b, &QWidget::customContextMenuRequested, this, [this, b, r](QPoint at) {
            m_menuRow = r;
            for (QAction *a : m_rowItems)
                a->setEnabled(true);
            m_menus.value(QStringLiteral("PopupMenu1"))->popup(b->mapToGlobal(at));
        });
        b->hide();
        m_rowButtons.append(b);

        auto *label = new QLabel(m_tableArea);
        label->setObjectName(QStringLiteral("label%1").arg(r));
        // Presses on a caption reach the table under it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->hide();
        m_rowLabels.append(label);
    }

    // The columns are first built for a default-constructed Level, and the error text of
    // loadColumnIcons is not used here; reloadObjects rebuilds them for the current level.
    m_columns = table::columns(torvane::Level(), m_context.programDir(), m_context.project().projectDir);
    loadColumnIcons();
    redraw();
}

// The loop stops at the smaller of the header and column counts. An icon that fails to load leaves
// its header with an empty icon. Every header's tooltip is still set, and only the first failure
// is returned.
QString EventsEditorPane::loadColumnIcons()
{
    QString firstError;
    for (int c = 1; c <= m_headers.size() && c <= m_columns.size(); ++c) {
        const table::Column &col = m_columns[c - 1];
        QIcon icon;
        try {
            const QImage img = table::loadPicture(col.iconFolder, col.iconFile);
            icon = QIcon(QPixmap::fromImage(
                img.scaled(table::cellSize, table::cellSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        } catch (const torvane::Error &e) {
            if (firstError.isEmpty())
                firstError = e.message();
        }
        m_headers[c - 1]->setIcon(icon);
        m_headers[c - 1]->setToolTip(hints::columnHint(level(), m_columns, c));
    }
    return firstError;
}

void EventsEditorPane::reloadObjects()
{
    const torvane::Project &project = m_context.project();
    // Columns and icons are applied before anything is thrown, so the pane is already updated when
    // the error is reported. A column icon error is reported before the mark error.
    m_columns = table::columns(level(), m_context.programDir(), project.projectDir);
    QString error = loadColumnIcons();
    // The mark is loaded again only while it is still missing, so a later load can clear an error
    // from start.
    if (m_mark.isNull()) {
        try {
            m_mark = table::loadPicture(torvane::joinPath(m_context.programDir(), QStringLiteral("images")),
                                        QStringLiteral("labelEvent.bmp"));
            m_markError.clear();
        } catch (const torvane::Error &e) {
            m_markError = e.message();
        }
    }
    if (error.isEmpty())
        error = m_markError;
    if (!error.isEmpty())
        throw torvane::Error(error);
}

void EventsEditorPane::redraw()
{
    // Panel1 fills the scrolling area, at least as large as the table; a group
    // row is as wide as it.
    m_scroll->setGeometry(0, 0, width(), std::max(height() - kDetailsHeight, table::cellSize * 2));
    m_details->setGeometry(0, m_scroll->height(), width(), height() - m_scroll->height());
    const torvane::Level &lvl = level();
    // The picture holds every row even when the pane shows fewer.
    const int rowsHeight = table::cellSize * (torvane::limits::eventRows + 1);
    m_tableArea->resize(std::max(table::tableWidth, m_scroll->viewport()->width()),
                     std::max(rowsHeight, m_scroll->viewport()->height()));
    // The painter lives in its own block, so painting has ended before the surface is asked to
    // repaint.
    m_picture = QImage(table::tableWidth, std::max(rowsHeight, m_tableHeight), QImage::Format_RGB32);
    {
        QPainter p(&m_picture);
        table::draw(p, lvl, m_picture.width(), m_mark);
    }
    m_imEvents->update();

    // Every row widget is hidden and emptied first, so rows removed since the last redraw vanish.
    for (int r = 1; r <= m_rowButtons.size(); ++r) {
        m_rowButtons[r - 1]->hide();
        m_rowLabels[r - 1]->hide();
        m_rowLabels[r - 1]->clear();
    }
    // Rows beyond the number of row buttons are not shown; level rows are indexed from 1.
    const int rows = std::min<int>(lvl.rowCount(), m_rowButtons.size());
    for (int r = 1; r <= rows; ++r) {
        const torvane::EventRow &e = lvl.events[r];
        QPushButton *button = m_rowButtons[r - 1];
        QLabel *label = m_rowLabels[r - 1];
        QPalette pal = button->palette();
        // A group or comment row's button spans the full width of the table area and shows its
        // caption in red or green instead of a number.
        if (e.kind == QLatin1String("group") || e.kind == QLatin1String("comment")) {
            // A heading across the whole row, without a number.
            button->setGeometry(0, table::cellSize * r, m_tableArea->width(), table::cellSize);
            pal.setColor(QPalette::ButtonText, e.kind == QLatin1String("group") ? QColor(255, 0, 0) : QColor(0, 255, 0));
            button->setText(e.caption);
        } else {
            button->setGeometry(table::rowButton(r));
            pal.setColor(QPalette::ButtonText, Qt::black);
            button->setText(QString::number(r));
            if (e.kind == QLatin1String("event")) {
                // The caption ends where the action columns begin; the hint
                // shows it whole.
                const QPoint at = table::rowLabel(r);
                const int width = table::firstColumnLeft - at.x() - 4;
                const QString caption = torvane::namedCaption(lvl, e.caption, e.condition);
                // Names make captions long: one that does not fit takes two
                // smaller lines of its row, so that rows naming other objects
                // still differ.
                label->setFont(QFont());
                label->setWordWrap(false);
                // A caption that fits in the normal font takes a single line at the row's label
                // position.
                if (label->fontMetrics().horizontalAdvance(caption) <= width) {
                    label->setGeometry(at.x(), at.y(), width, label->sizeHint().height());
                    label->setText(caption);
                } else {
                    QFont small = label->font();
                    small.setPixelSize(11);
                    label->setFont(small);
                    const QFontMetrics m(small);
                    // The first line breaks at a word; the second is cut if it must be.
                    int cut = caption.size();
                    while (cut > 0 && m.horizontalAdvance(caption.left(cut)) > width)
                        cut = caption.lastIndexOf(QLatin1Char(' '), cut - 1);
                    if (cut <= 0)
                        cut = caption.size();
                    const QString first = m.elidedText(caption.left(cut), Qt::ElideRight, width);
                    const QString second = m.elidedText(caption.mid(cut).trimmed(), Qt::ElideRight, width);
                    // The two small lines fill the row's cell height, less a small margin.
                    label->setGeometry(at.x(), table::cellSize * r + 2, width, table::cellSize - 3);
                    label->setText(second.isEmpty() ? first : first + QLatin1Char('\n') + second);
                }
            }
        }
        button->setPalette(pal);
        button->show();
        label->show();
    }
    for (QToolButton *h : m_headers)
        h->show();
    // Raising the button keeps it above the header buttons and row labels created after it in
    // start.
    m_allEventsButton->raise();
    // The row shown below may have changed or gone (an undo, another level).
    m_details->setText(rowDetails(m_detailsRow));
}

// Row 0, or a row the level lacks, shows the general instruction text.
void EventsEditorPane::showDetails(int row)
{
    m_detailsRow = row;
    m_details->setText(rowDetails(row));
}

void EventsEditorPane::clear()
{
    // The remembered cells and hint are reset along with the details, so no menu item acts on a
    // cell of the project that was reset.
    showDetails(0);
    m_clicked = {};
    m_menuCell = {};
    m_hint.clear();
    redraw();
}

void EventsEditorPane::showLastRow()
{
    const int r = level().rowCount();
    // Nothing is shown when the level has no rows or more rows than there are buttons, because
    // rowButton then gives nullptr.
    if (QPushButton *b = rowButton(r)) {
        b->show();
        m_rowLabels[r - 1]->show();
    }
}

void EventsEditorPane::placeClickedAction(const torvane::EventText &action)
{
    const torvane::eventstable::Cell cell = m_clicked;
    // m_replacing is reset before the step, so the next choice from an action menu appends unless
    // offerActions sets it again. When replacing is 2, the cell's second action is changed rather
    // than a new one added.
    const int replacing = m_replacing;
    m_replacing = 0;
    if (replacing > 0)
        m_context.step(QStringLiteral("замена действия"),
                       [&] { torvane::changeAction(level(), cell.row, cell.column, action, replacing); });
    else
        m_context.step(QStringLiteral("действие"), [&] { torvane::appendAction(level(), cell.row, cell.column, action); });
    redraw();
    showDetails(m_clicked.row);
}

void EventsEditorPane::addReference(const QString &v)
{
    const table::Cell cell = m_clicked;
    // Inside the step of the action that adds the reference it becomes part of
    // that step; alone it is a step of its own.
    m_context.document().change(QStringLiteral("ссылка на объект"), [&](torvane::Project &) {
        torvane::Level &lvl = level();
        if (!lvl.events.contains(cell.row) || cell.column < 1 || cell.column > torvane::limits::actionColumns)
            throw torvane::Error(
                QStringLiteral("Ячейка (%1, %2) вне таблицы событий").arg(cell.row).arg(cell.column));
        torvane::addReference(lvl.events[cell.row].actionRefs[cell.column], v);
    });
}

void EventsEditorPane::newRowClicked()
{
    m_context.runCommand([this] {
        // The room for a new row is checked before the chooser opens.
        torvane::requireRoomForRow(level());
        ConditionChooser chooser(m_context.project(), m_context.programDir(), m_context.dialogs(), this);
        chooser.exec();
        if (!chooser.conditionChosen())
            return;
        int row = 0;
        // addConditionRow returns the number of the new row, and the details then show that row.
        m_context.step(QStringLiteral("новая строка"), [&] { row = torvane::addConditionRow(level(), chooser.condition()); });
        showLastRow();
        redraw();
        showDetails(row);
    });
}

void EventsEditorPane::tablePressed(QPoint pos)
{
    // m_clicked is updated on every press, even where no menu opens.
    m_clicked = table::cellAt(pos, true);
    const QString name = table::menuAt(m_clicked, level().rowCount(), m_columns);
    if (name.isEmpty())
        return;
    // The menu acts on the cell fixed at the press, because the release that follows overwrites
    // m_clicked.
    m_menuCell = m_clicked;
    m_replacing = 0;
    showCellItems(m_menus.value(name), table::actionCaptionsAt(level(), m_clicked));
    m_menus.value(name)->popup(m_imEvents->mapToGlobal(pos));
}

void EventsEditorPane::showCellItems(QMenu *menu, const QStringList &captions)
{
    // A submenu may be the one whose item called this: it goes later.
    for (QMenu *sub : std::as_const(m_actionMenus)) {
        if (auto *parent = qobject_cast<QMenu *>(sub->parent()))
            parent->removeAction(sub->menuAction());
        sub->deleteLater();
    }
    m_actionMenus.clear();
    // The single Change, Replace and Delete items show only for a cell with one action, and the
    // separators show whenever the cell holds any action. From two actions on, each action gets
    // its own submenu, "1. …", "2. …" and so on, inserted above the separator.
    for (QAction *a : m_cellItems)
        a->setVisible(captions.size() == 1);
    for (QAction *separator : std::as_const(m_cellSeparators))
        separator->setVisible(!captions.isEmpty());
    if (captions.size() < 2 || !menu)
        return;
    // One submenu per action, in the order they run.
    QAction *separator = m_cellSeparators.value(menu);
    for (int k = 1; k <= captions.size(); ++k) {
        auto *sub = new QMenu(QStringLiteral("%1. %2").arg(k).arg(captions[k - 1]), menu);
        sub->setObjectName(QStringLiteral("action%1").arg(k));
        sub->addAction(QStringLiteral("Изменить"), this, [this, k] { changeAction(m_menuCell, k); });
        sub->addAction(QStringLiteral("Заменить…"), this, [this, k] { replaceAction(m_menuCell, k); });
        sub->addAction(QStringLiteral("Удалить"), this, [this, k] { deleteAction(m_menuCell, k); });
        menu->insertMenu(separator, sub);
        m_actionMenus << sub;
    }
}

void EventsEditorPane::offerActions(table::Cell cell, int replacing)
{
    // An empty captions list hides the cell items, and m_replacing is set only after that. The
    // menu then opens at the cell's mark position rather than at the pointer.
    const QString menuName = table::menuAt(cell, level().rowCount(), m_columns);
    QMenu *m = m_menus.value(menuName);
    if (!m)
        return;
    m_menuCell = cell;
    showCellItems(m, {});
    m_replacing = replacing;
    m->popup(m_imEvents->mapToGlobal(table::markPosition(cell)));
}

void EventsEditorPane::replaceAction(table::Cell cell, int index)
{
    // The index must name an existing action of the cell, counted from 1.
    if (index < 1 || index > table::actionCaptionsAt(level(), cell).size())
        return;
    offerActions(cell, index);
}

void EventsEditorPane::tableReleased(QPoint pos)
{
    // The release position is read with the other flag of cellAt; the Delete key acts on the cell
    // stored here.
    m_clicked = table::cellAt(pos, false);
}

void EventsEditorPane::tableMoved(QPoint pos)
{
    // The details follow the pointer only over existing rows; elsewhere the last row shown stays.
    m_hint = hintAt(pos);
    const int row = table::cellAt(pos, true).row;
    if (row >= 1 && row <= level().rowCount())
        showDetails(row);
}

QString EventsEditorPane::rowDetails(int row) const
{
    const torvane::Level &lvl = level();
    if (!lvl.events.contains(row))
        return kNoDetails;
    const torvane::EventRow &e = lvl.events[row];
    // A group or comment row shows only its caption.
    if (e.kind != QLatin1String("event"))
        return QStringLiteral("Строка %1: %2").arg(row).arg(e.caption);
    QStringList actions;
    for (int c = 1; c <= torvane::limits::actionColumns; ++c) {
        QStringList captions;
        for (const torvane::CellAction &a : e.actions(c))
            captions << torvane::namedCaption(lvl, a.caption, a.code);
        // Each column that holds actions becomes "column name — A, затем B", and the columns are
        // joined with "; ".
        if (!captions.isEmpty())
            actions << QStringLiteral("%1 — %2").arg(hints::columnName(lvl, m_columns, c),
                                                    captions.join(QStringLiteral(", затем ")));
    }
    return QStringLiteral("Строка %1. Условие: %2\nДействия: %3")
        .arg(row)
        .arg(torvane::namedCaption(lvl, e.caption, e.condition))
        .arg(actions.isEmpty() ? QStringLiteral("нет (нажмите на клетку столбца, чтобы добавить)")
                               : actions.join(QStringLiteral("; ")));
}

QString EventsEditorPane::hintAt(QPoint pos) const
{
    const table::Cell cell = table::cellAt(pos, true);
    const torvane::Level &lvl = level();
    // In the caption column, an existing row gives its condition. The first row after the last
    // gives the double-click hint, as long as the table still has room for it.
    if (cell.column == 0) {
        if (lvl.events.contains(cell.row))
            return torvane::namedCaption(lvl, lvl.events[cell.row].caption, lvl.events[cell.row].condition);
        // The first empty row tells how a row is added there.
        if (cell.row == lvl.rowCount() + 1 && cell.row <= torvane::limits::eventRows)
            return QStringLiteral("Двойной щелчок: новое событие");
        return {};
    }
    if (!lvl.events.contains(cell.row) || cell.column < 1 || cell.column > torvane::limits::actionColumns)
        return {};
    QStringList captions;
    for (const torvane::CellAction &a : lvl.events[cell.row].actions(cell.column))
        captions << torvane::namedCaption(lvl, a.caption, a.code);
    // No action gives an empty hint and one gives its caption; two or more give numbered lines in
    // the order they run.
    if (captions.size() < 2)
        return captions.value(0);
    QStringList lines;
    for (int k = 1; k <= captions.size(); ++k)
        lines << QStringLiteral("%1. %2").arg(k).arg(captions[k - 1]);
    return lines.join(QLatin1Char('\n'));
}

void EventsEditorPane::tableContextMenu(QPoint pos)
{
    // The press that came before may have opened the menu of its cell: that
    // menu is the context menu there.
    for (QMenu *m : std::as_const(m_menus)) {
        if (m->isVisible())
            return;
    }
    m_menus.value(QStringLiteral("pmTable"))->popup(m_imEvents->mapToGlobal(pos));
}

void EventsEditorPane::tableDoubleClicked(QPoint pos)
{
    const table::Cell cell = table::cellAt(pos, true);
    // A double click in the caption column below the last row starts a new row; anywhere else it
    // acts as a press.
    if (cell.column == 0 && cell.row > level().rowCount()) {
        m_clicked = cell;
        newRowClicked();
        return;
    }
    tablePressed(pos);
}

void EventsEditorPane::allEventsPressed(QPoint pos)
{
    // Row 0 with the row items disabled leaves only the entries that add rows usable.
    m_menuRow = 0;
    for (QAction *a : m_rowItems)
        a->setEnabled(false);
    m_menus.value(QStringLiteral("PopupMenu1"))->popup(m_allEventsButton->mapToGlobal(pos));
}

void EventsEditorPane::actionItemClick(const torvane::EventEntry &entry)
{
    m_context.runCommand([this, &entry] {
        const table::Cell cell = m_menuCell;
        torvane::EventInput input;
        // Action columns after the seventh act on objects numbered from 1: column 8 is object 1,
        // and column 9 is object 2.
        input.object = entry.usesObject ? cell.column - 7 : 0;
        input.level = m_context.project().currentLevel;
        // A cancelled value dialog ends the command without any change.
        if (!askValue(entry, input, m_context.dialogs(), this, activeChoices(m_context.project()),
                      placedActiveChoices(m_context.project())))
            return;
        const torvane::EventText action = entry.build(input);
        // placeClickedAction places the action in m_clicked, so the cell of the menu is copied
        // there first.
        m_clicked = cell;
        placeClickedAction(action);
    });
}

void EventsEditorPane::changeCondition(int row)
{
    // The row may have been deleted since the menu opened; the redraw after runCommand also runs
    // when nothing changed.
    m_context.runCommand([this, row] {
        if (!level().events.contains(row))
            return;
        ConditionChooser chooser(m_context.project(), m_context.programDir(), m_context.dialogs(), this);
        chooser.exec();
        if (!chooser.conditionChosen())
            return;
        m_context.step(QStringLiteral("изменение условия"),
                    [&] { torvane::replaceCondition(level(), row, chooser.condition()); });
    });
    redraw();
}

void EventsEditorPane::deleteRow(int row)
{
    m_context.step(QStringLiteral("удаление строки"), [&] { torvane::deleteRow(level(), row); });
    // The details row follows the deletion: deleting row 3 while row 5 is shown shows row 4
    // afterwards, and deleting row 3 itself clears the details.
    if (m_detailsRow == row)
        m_detailsRow = 0;
    else if (m_detailsRow > row)
        --m_detailsRow;
    redraw();
}

void EventsEditorPane::moveRow(int row, int delta)
{
    // The details row is swapped only when the row count is unchanged and the other row exists.
    // Moving row 2 down makes details on row 2 show row 3, and details on row 3 show row 2.
    const int before = level().rowCount();
    m_context.step(QStringLiteral("перемещение строки"), [&] { torvane::moveRow(level(), row, delta); });
    const int other = row + delta;
    if (level().rowCount() == before && other >= 1 && other <= before) {
        if (m_detailsRow == row)
            m_detailsRow = other;
        else if (m_detailsRow == other)
            m_detailsRow = row;
    }
    redraw();
}

void EventsEditorPane::changeAction(table::Cell cell, int index)
{
    m_context.runCommand([this, cell, index] {
        const QStringList captions = table::actionCaptionsAt(level(), cell);
        if (index < 1 || index > captions.size())
            return;
        const QString menuName = table::menuAt(cell, level().rowCount(), m_columns);
        const int object = cell.column - 7;
        // The catalogue entry that builds this action is looked up from its menu, object, caption
        // and code. Only an entry that takes an action value can be edited in place.
        const torvane::BuiltFrom found =
            torvane::findBuilder(torvane::actionCatalogue(), menuName, object, captions[index - 1],
                                 level().events[cell.row].action(cell.column, index).code);
        if (!found.entry || found.entry->value != torvane::ValueKind::ActionValue) {
            // Nothing to ask again: the column's actions are offered, and the
            // one chosen takes this action's place.
            offerActions(cell, index);
            return;
        }
        ValueDialog dialog(m_context.dialogs(), this);
        // The value dialog starts with the value the action was built from.
        if (auto *edit = dialog.findChild<QLineEdit *>())
            edit->setText(found.value);
        if (dialog.exec() != QDialog::Accepted)
            return;
        torvane::EventInput input;
        input.object = found.entry->usesObject ? object : 0;
        input.level = m_context.project().currentLevel;
        input.value = dialog.result();
        const torvane::EventText action = found.entry->build(input);
        m_context.step(QStringLiteral("изменение действия"),
                    [&] { torvane::changeAction(level(), cell.row, cell.column, action, index); });
    });
    redraw();
}

void EventsEditorPane::deleteAction(table::Cell cell, int index)
{
    m_context.step(QStringLiteral("удаление действия"),
                   [&] { torvane::deleteAction(level(), cell.row, cell.column, index); });
    redraw();
}

void EventsEditorPane::deleteKey()
{
    // Delete removes the last action of the cell clicked last; a cell without actions is left
    // alone.
    const int count = table::actionCaptionsAt(level(), m_clicked).size();
    if (count == 0)
        return;
    deleteAction(m_clicked, count);
}

void EventsEditorPane::setTableHeight(int height)
{
    m_tableHeight = height;
    // Every row stays reachable, however low the pane.
    m_imEvents->setGeometry(0, 0, table::tableWidth,
                            std::max(height, table::cellSize * (torvane::limits::eventRows + 1)));
    redraw();
}

void EventsEditorPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    redraw();
}

bool EventsEditorPane::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the "Все события" button opens the row menu at the pointer instead of clicking
    // the button.
    if (watched == m_allEventsButton && event->type() == QEvent::MouseButtonPress) {
        allEventsPressed(static_cast<QMouseEvent *>(event)->position().toPoint());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
