#pragma once

#include "core/build/projectcheck.h"

#include <QDialog>
#include <QList>

#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The list of a project's problems, one line each with its kind, place and
// text. "Собрать" (when offered) accepts the window; a double-click on a line
// closes it with that problem chosen, for the caller to go there.
class CheckWindow : public QDialog {
    Q_OBJECT
public:
    // `offerBuild`: the window is asked before a build, which goes on with
    // "Собрать" unless a problem is an error.
    CheckWindow(const QList<torvane::Problem> &problems, bool offerBuild, QWidget *parent = nullptr);

    // The problem of the line double-clicked, if any.
    const std::optional<torvane::Problem> &chosen() const { return m_chosen; }

    // Double-click on the line of problem `index` (0-based).
    void itemDoubleClicked(int index);

    QTreeWidget *list = nullptr;
    QLabel *summary = nullptr;
    QPushButton *buildButton = nullptr;   // null unless offered
    QPushButton *closeButton = nullptr;

private:
    QList<torvane::Problem> m_problems;
    std::optional<torvane::Problem> m_chosen;
};
