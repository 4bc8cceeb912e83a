#pragma once

#include "core/events/catalogue.h"
#include "core/model/project.h"

#include <QDialog>
#include <QMap>

class QLabel;
class QMenu;
class StandardDialogs;

// The condition chooser of "новая строка": one icon per condition family and
// per object of the current level (at most five active kinds, three texts and
// three bars); the context menu of an icon lists its conditions. Choosing one
// asks for its value when it needs one, builds the condition for the icon's
// object and closes the chooser as accepted. Dismissing a value dialog closes
// the chooser as rejected: no row is added.
class ConditionChooser : public QDialog {
    Q_OBJECT
public:
    ConditionChooser(const torvane::Project &project, const QString &programDir, StandardDialogs &dialogs,
                QWidget *parent = nullptr);

    // Whether a condition was chosen; condition() then holds it.
    bool conditionChosen() const { return m_chosen; }
    const torvane::EventText &condition() const { return m_condition; }

    // The icon named `name` ("imEvent1", "imevent8", "im_t1", "im_l3", ...),
    // or nullptr.
    QLabel *icon(const QString &name) const;
    // "PopupMenu1" .. "PopupMenu10".
    QMenu *popupMenu(const QString &name) const { return m_menus.value(name); }

    // Context click or left press on `icon` at `pos` (icon coordinates):
    // opens the icon's menu, whose conditions are then built for the icon's object. Icons
    // without a picture have no menu.
    void iconContextMenu(QLabel *icon, QPoint pos);
    // A condition item of the menu opened last.
    void conditionItemClick(const torvane::EventEntry &entry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct IconSlot {
        QString menu;
        int object = 0;
    };

    const torvane::Project &m_project;
    StandardDialogs &m_dialogs;
    QMap<QString, QMenu *> m_menus;
    QMap<QLabel *, IconSlot> m_slots;   // icons that have a menu
    int m_menuObject = 0;               // object of the icon whose menu opened last
    bool m_chosen = false;
    torvane::EventText m_condition;
};
