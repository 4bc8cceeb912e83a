/*
 * Shows a project's problems in a dialog and reports how it was closed. The constructor copies the
 * list and fills one tree row per problem in the same order, so a row's index is that problem's
 * index in m_problems. A double-click on a row stores that problem and rejects the dialog;
 * "Собрать" accepts it. The caller reads the dialog's result together with chosen() to tell a
 * build from a jump to a problem's place.
 */
#include "app/codegen/checkwindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using torvane::Problem;

CheckWindow::CheckWindow(const QList<Problem> &problems, bool offerBuild, QWidget *parent)
    : QDialog(parent), m_problems(problems)
{
    setWindowTitle(QStringLiteral("Проверка проекта"));
    // A bool adds as 0 or 1, so this counts the errors: 3 problems with 1 error give "Найдено
    // проблем: 3 (ошибок: 1)".
    int errors = 0;
    for (const Problem &p : problems)
        errors += p.severity == Problem::Severity::Error;

    summary = new QLabel(this);
    summary->setWordWrap(true);
    if (problems.isEmpty())
        summary->setText(QStringLiteral("Проблем не найдено."));
    else
        summary->setText(QStringLiteral("Найдено проблем: %1 (ошибок: %2). Двойной щелчок по строке открывает это "
                                        "место в редакторе.")
                             .arg(problems.size())
                             .arg(errors));

    list = new QTreeWidget(this);
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("Вид"), QStringLiteral("Где"), QStringLiteral("Что")});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setWordWrap(true);
    const QIcon errorIcon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const Problem &p : problems) {
        const bool error = p.severity == Problem::Severity::Error;
        auto *item = new QTreeWidgetItem(
            list, {error ? QStringLiteral("ошибка") : QStringLiteral("предупреждение"), torvane::problemPlace(p), p.text});
        item->setIcon(0, error ? errorIcon : warningIcon);
        item->setToolTip(2, p.text);
    }
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(true);
    // indexOfTopLevelItem gives the row, which matches m_problems because rows are added in list
    // order and the list is never sorted; it gives -1 for an item that is not a top-level row.
    connect(list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) { itemDoubleClicked(list->indexOfTopLevelItem(item)); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    if (offerBuild) {
        buildButton = new QPushButton(QStringLiteral("Собрать"), this);
        // Any error disables the build, and the button is the default only when there are no
        // errors, so Enter builds only then.
        buildButton->setEnabled(errors == 0);
        buildButton->setDefault(errors == 0);
        buttons->addWidget(buildButton);
        connect(buildButton, &QPushButton::clicked, this, &QDialog::accept);
    }
    // When a build is offered, closing means not building, hence "Отмена"; either way the dialog
    // is rejected.
    closeButton = new QPushButton(offerBuild ? QStringLiteral("Отмена") : QStringLiteral("Закрыть"), this);
    buttons->addWidget(closeButton);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    resize(820, 360);
}

// Out-of-range indexes, including the -1 from a missing row, leave chosen() empty and the dialog
// open.
void CheckWindow::itemDoubleClicked(int index)
{
    if (index < 0 || index >= m_problems.size())
        return;
    m_chosen = m_problems[index];
    // Reject rather than accept, so a window asked before a build does not go on with the build
    // when a line is chosen.
    reject();
}
