#pragma once

#include "core/events/catalogue.h"
#include "core/events/eventstable.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;
class EditorContext;

// The events editor pane: the events table of the current level. A picture
// (eventsSurface) shows one row per event with its number and condition caption
// and a mark in every cell that holds an action (with their number when it
// holds several); over it lie the column header icons, the row buttons and the
// row labels. "новая строка" adds a row through the condition chooser; a press
// on a cell opens the menu of its column, and the chosen action is added to
// the cell. "Новое событие…" (the context
// menu of the table where a press opens no menu, the condition column menu of
// a row) and a double click on the condition cell of an empty row add a row
// as "новая строка" does.
class EventsEditorPane : public QWidget {
    Q_OBJECT
public:
    EventsEditorPane(EditorContext &context, QWidget *parent = nullptr);

    // Once at start-up: loads the action mark, creates the header buttons,
    // row buttons and row labels (rows hidden) with the fixed column icons.
    void start();
    // Each time the pane is shown: the object columns of the current level
    // (its active kinds, texts, then bars) and their icons. Throws Error
    // naming the first picture that cannot be loaded, after setting the rest.
    void reloadObjects();
    // Redraws the table of the current level. Never throws.
    void redraw();
    // Project reset: forgets the pressed cell, hides the row controls and
    // redraws. The model itself is emptied by the project reset of the core.
    void clear();
    // Shows the row button and row label of the last row.
    void showLastRow();
    // Puts `action` into the clicked cell: after the actions it holds, or in
    // the place of the one "Заменить…" (or "Изменить" of an action that asks
    // for nothing) chose. One step.
    void placeClickedAction(const torvane::EventText &action);
    // Adds reference `v` to the clicked cell's reference list by the
    // reference list rule, as a change of the project's history: part of the
    // step that is open (the action adding it), or a step of its own
    // ("ссылка на объект") when none is and the list changed. Throws Error,
    // changing nothing, when the clicked cell lies outside the table.
    void addReference(const QString &v);
    // "новая строка": refused with a message when the level holds its 20
    // rows; otherwise opens the condition chooser and appends the chosen
    // condition as a new row. Closing the chooser without a choice changes
    // nothing.
    void newRowClicked();

    // Row menu of row `row`: "Изменить условие" (the condition chooser again,
    // the actions stay), "Удалить строку", "Вверх", "Вниз". Each is one step.
    void changeCondition(int row);
    void deleteRow(int row);
    void moveRow(int row, int delta);
    // Cell menu of a cell holding actions (for a cell of several, a submenu
    // "k. <caption>" per action holds these items): "Изменить" reopens the
    // value dialog of action `index` with its value (or the column's menu when
    // the action asks for nothing, as "Заменить…" does), "Заменить…" offers
    // the column's actions and the one chosen takes the place of action
    // `index`, "Удалить" removes that action. A choice among the column's
    // actions otherwise adds to the cell.
    void changeAction(torvane::eventstable::Cell cell, int index = 1);
    void replaceAction(torvane::eventstable::Cell cell, int index = 1);
    void deleteAction(torvane::eventstable::Cell cell, int index = 1);
    // The Delete key: removes the last action of the last clicked cell.
    void deleteKey();
    // The row whose button opened the row menu last; 0 for "Все события".
    int menuRow() const { return m_menuRow; }

    // Pointer handlers of the table picture, in picture coordinates.
    void tablePressed(QPoint pos);
    void tableReleased(QPoint pos);
    void tableMoved(QPoint pos);
    // Context click on the table: "Новое событие…" at `pos`, unless the press
    // before it opened the menu of its cell.
    void tableContextMenu(QPoint pos);
    // Double click: on the condition cell of a row the table does not hold yet,
    // "новая строка"; elsewhere a press.
    void tableDoubleClicked(QPoint pos);
    // Press on "Все события": the row menu at `pos` (button coordinates).
    void allEventsPressed(QPoint pos);

    // The picture height follows the main window.
    void setTableHeight(int height);

    // Controls and state, for the main window and tests.
    QWidget *eventsSurface() const;
    const QImage &picture() const { return m_picture; }
    QPushButton *allEventsButton() const { return m_allEventsButton; }
    QToolButton *headerButton(int column) const;   // 1..20
    QPushButton *rowButton(int row) const;         // 1..20
    QLabel *rowLabel(int row) const;               // 1..20
    // "PopupMenu1", "PopupMenu2", "pmSpecial", "pmSound", "pmScript",
    // "pmObject", "pmControl", "pmPlayer", "pmObjects", and "pmTable" (the
    // context menu of the table).
    QMenu *popupMenu(const QString &name) const { return m_menus.value(name); }
    const QList<torvane::eventstable::Column> &columns() const { return m_columns; }
    torvane::eventstable::Cell clickedCell() const { return m_clicked; }
    // The hint of the table at the last pointer move: the caption of the
    // action under the pointer, or the condition caption over a row's
    // condition; empty elsewhere.
    const QString &hint() const { return m_hint; }
    // The hint for pointer position `pos` of the table picture.
    QString hintAt(QPoint pos) const;
    // The details pane under the table: the condition and every action of the
    // row last pointed at, added to or changed, in full.
    QLabel *details() const { return m_details; }
    QString rowDetails(int row) const;
    QScrollArea *tableArea() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Surface;

    torvane::Level &level();
    const torvane::Level &level() const;
    void actionItemClick(const torvane::EventEntry &entry);
    // The cell items of `menu` for a cell holding actions with `captions`.
    void showCellItems(QMenu *menu, const QStringList &captions);
    // Opens the menu of `cell`'s column without cell items; the action chosen
    // there replaces action `replacing` of the cell.
    void offerActions(torvane::eventstable::Cell cell, int replacing);
    // Loads the icons of m_columns; returns the first failure, if any.
    QString loadColumnIcons();

    EditorContext &m_context;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_details = nullptr;
    int m_detailsRow = 0; // the row the details pane shows; 0 none
    void showDetails(int row);
    QWidget *m_tableArea = nullptr;
    Surface *m_imEvents = nullptr;
    QPushButton *m_allEventsButton = nullptr;
    QList<QToolButton *> m_headers;   // column c at c - 1
    QList<QPushButton *> m_rowButtons;
    QList<QLabel *> m_rowLabels;
    QMap<QString, QMenu *> m_menus;
    QList<torvane::eventstable::Column> m_columns;
    QImage m_mark;
    QString m_markError;
    QImage m_picture;
    int m_tableHeight = 700;
    torvane::eventstable::Cell m_clicked;
    torvane::eventstable::Cell m_menuCell;   // the cell whose menu opened last
    int m_menuRow = 0;
    QList<QAction *> m_rowItems;             // row menu items that need a row
    QList<QAction *> m_cellItems;            // "Изменить", "Заменить…", "Удалить" of every action menu
    QMap<QMenu *, QAction *> m_cellSeparators; // below them, in each action menu
    QList<QMenu *> m_actionMenus;            // one per action of a cell of several
    int m_replacing = 0;                     // action of m_menuCell the next choice replaces; 0 adds
    QString m_hint;
};
