/*
 * Implements StandardDialogs with Qt's own file, colour and message dialogs. openFile and saveFile
 * differ only in accept mode, file mode and default suffix. Both then share runFileDialog, which
 * applies the start folder and the ";;"-separated filters and returns the first selected file.
 * question builds its box from three role buttons and maps the clicked one back to an Answer,
 * while error and information use Qt's static boxes under the same title.
 */
#include "shell/standarddialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

const QString kTitle = QStringLiteral("Torvane");

QString runFileDialog(QFileDialog &dialog, const QString &folder, const QString &filter)
{
    dialog.setDirectory(folder);
    // An empty filter sets no name filters, so the dialog keeps its default of showing all files.
    if (!filter.isEmpty())
        dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    // An accepted dialog with no selection is treated like a cancel, so callers only need to test
    // for an empty result.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString QtStandardDialogs::openFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog, folder, filter);
}

QString QtStandardDialogs::saveFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter,
                                    const QString &defaultSuffix)
{
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    return runFileDialog(dialog, folder, filter);
}

std::optional<QColor> QtStandardDialogs::color(QWidget *parent, const QColor &initial)
{
    const QColor c = QColorDialog::getColor(initial, parent);
    // QColorDialog::getColor returns an invalid colour when cancelled, and that becomes nullopt.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

StandardDialogs::Answer QtStandardDialogs::question(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, kTitle, text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    // Escape clicks cancel; anything other than yes or no ends up as Cancel.
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (box.clickedButton() == no)
        return Answer::No;
    return Answer::Cancel;
}

void QtStandardDialogs::error(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, kTitle, text);
}

void QtStandardDialogs::information(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, kTitle, text);
}
