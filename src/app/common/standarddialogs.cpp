/*
 * Implements the editor's dialogs with Qt and keeps the user's recent folders and projects. The
 * two file dialogs share runFileDialog, and the error and information boxes pass their text
 * through hints::userMessage first. When RecentPlaces is persistent, its constructor reads the
 * "folders" group and the "recentProjects" list from QSettings. After that, every change calls
 * store, which writes both back. Without settings, store returns at once, so the lists last only
 * for this run.
 */
#include "app/common/standarddialogs.h"

#include "app/common/hints.h"

#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

const QString kTitle = QStringLiteral("Torvane");

// The folder is set before the filters; an empty filter sets none, so the dialog keeps its own
// default. "a (*.prg);;b (*.obj)" becomes two name filters. Cancelling, or accepting with nothing
// selected, gives an empty text; otherwise the first selected file is returned.
QString runFileDialog(QFileDialog &dialog, const QString &folder, const QString &filter)
{
    dialog.setDirectory(folder);
    if (!filter.isEmpty())
        dialog.setNameFilters(filter.split(QStringLiteral(";;")));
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
    // An invalid colour is how the colour dialog reports cancelling.
    const QColor c = QColorDialog::getColor(initial, parent);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

StandardDialogs::Answer QtStandardDialogs::question(QWidget *parent, const QString &text)
{
    // The box starts with no standard buttons, so only the three added ones exist, and the answer
    // comes from comparing clickedButton. Escape presses "Отмена"; any other outcome that is
    // neither "Да" nor "Нет" also falls through to Cancel.
    QMessageBox box(QMessageBox::Question, kTitle, text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (box.clickedButton() == no)
        return Answer::No;
    return Answer::Cancel;
}

void QtStandardDialogs::error(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, kTitle, hints::userMessage(text));
}

void QtStandardDialogs::information(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, kTitle, hints::userMessage(text));
}

RecentPlaces::RecentPlaces(bool persistent)
{
    if (!persistent)
        return;
    // Each child key of the "folders" group is a kind of file, and its value is that kind's
    // folder.
    m_settings = std::make_unique<QSettings>(QStringLiteral("Torvane"), QStringLiteral("Torvane"));
    m_settings->beginGroup(QStringLiteral("folders"));
    for (const QString &kind : m_settings->childKeys())
        m_folders.insert(kind, m_settings->value(kind).toString());
    m_settings->endGroup();
    // The stored list is filtered on reading: empty names are dropped, a repeated name is kept
    // once, and reading stops adding once maxRecent entries are held.
    for (const QString &file : m_settings->value(QStringLiteral("recentProjects")).toStringList()) {
        if (!file.isEmpty() && !m_recent.contains(file) && m_recent.size() < maxRecent)
            m_recent << file;
    }
}

RecentPlaces::~RecentPlaces() = default;

QString RecentPlaces::folder(const QString &kind, const QString &fallback) const
{
    const QString dir = m_folders.value(kind);
    // A folder that is no longer a directory, for example one deleted since, gives the fallback
    // just as a missing one does.
    return !dir.isEmpty() && QFileInfo(dir).isDir() ? dir : fallback;
}

void RecentPlaces::remember(const QString &kind, const QString &file)
{
    if (file.isEmpty())
        return;
    // Only the folder is kept, as an absolute path: a chosen "/games/a/level.prg" makes "/games/a"
    // the start folder of that kind.
    m_folders.insert(kind, QFileInfo(file).absolutePath());
    store();
}

void RecentPlaces::addRecentProject(const QString &file)
{
    if (file.isEmpty())
        return;
    // The absolute path is removed first and then prepended, so a project added again moves to the
    // front instead of appearing twice. With eight entries held, adding a ninth new one drops the
    // oldest from the end.
    const QString path = QFileInfo(file).absoluteFilePath();
    m_recent.removeAll(path);
    m_recent.prepend(path);
    while (m_recent.size() > maxRecent)
        m_recent.removeLast();
    store();
}

void RecentPlaces::removeRecentProject(const QString &file)
{
    // The absolute path is used here, like in addRecentProject, so a relative name still matches
    // the stored entry.
    m_recent.removeAll(QFileInfo(file).absoluteFilePath());
    store();
}

void RecentPlaces::store()
{
    // Every folder is written on each store; entries of m_folders are only ever inserted, so no
    // key needs removing.
    if (!m_settings)
        return;
    m_settings->beginGroup(QStringLiteral("folders"));
    for (auto i = m_folders.cbegin(); i != m_folders.cend(); ++i)
        m_settings->setValue(i.key(), i.value());
    m_settings->endGroup();
    m_settings->setValue(QStringLiteral("recentProjects"), m_recent);
}
