/*
 * Hosts the bar editor dialog: a menu bar, a small preview and two direction buttons that drive a
 * torvane::BarEditor through an EditorHistory. Each user change goes through edit(), which runs
 * the step in the history under runEditorCommand and then calls refresh(). That way the screen is
 * rebuilt from the editor after every step, undo and redo. refresh() raises m_refreshing while it
 * sets the buttons, so the toggled handlers do not record the refresh as a new step. Saving marks
 * the history clean, sets m_saved and accepts the dialog; reject() consults both before closing.
 */
#include "app/objects/bareditorwindow.h"

#include "core/model/filenames.h"
#include "app/objects/objectwindows.h"
#include "core/objects/pictures.h"
#include "app/common/standarddialogs.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Fixed size of the preview label; refresh() scales the picture into it less two pixels for the
// box frame, so a 62 x 20 picture is shown as 31 x 10.
constexpr QSize kPreviewSize{33, 33};

} // namespace

BarEditorWindow::BarEditorWindow(QString programDir, StandardDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_programDir(std::move(programDir)), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Полоса"));

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("Файл"));
    saveAction = file->addAction(QStringLiteral("сохранить"), this, &BarEditorWindow::saveClicked);
    QMenu *editMenu = menuBar->addMenu(QStringLiteral("Правка"));
    loadPictureAction = editMenu->addAction(QStringLiteral("Загрузить изображение"), this, &BarEditorWindow::loadPictureClicked);
    editMenu->addSeparator();
    const UndoActions undo = addUndoActions(editMenu, m_history.stack(), [this] { undoClick(); }, [this] { redoClick(); });
    undoAction = undo.undo;
    redoAction = undo.redo;

    previewLabel = new QLabel;
    previewLabel->setFixedSize(kPreviewSize);
    previewLabel->setAlignment(Qt::AlignCenter);
    previewLabel->setFrameShape(QFrame::Box);

    rbVertical = new QRadioButton(QStringLiteral("вертикальное"));
    rbHorizontal = new QRadioButton(QStringLiteral("горизонтальное"));
    auto *direction = new QGroupBox(QStringLiteral("Направление"));
    auto *directionLayout = new QVBoxLayout(direction);
    directionLayout->addWidget(rbVertical);
    directionLayout->addWidget(rbHorizontal);

    // Only the button turning on records a step; the other button's toggle-off and toggles made by
    // refresh() are ignored, so one click makes one history entry.
    connect(rbVertical, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_refreshing)
            edit(QStringLiteral("вертикальное направление"), [this] { m_editor.setVertical(true); });
    });
    connect(rbHorizontal, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_refreshing)
            edit(QStringLiteral("горизонтальное направление"), [this] { m_editor.setVertical(false); });
    });

    auto *body = new QHBoxLayout;
    body->addWidget(previewLabel, 0, Qt::AlignTop);
    body->addWidget(direction, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(body);
}

void BarEditorWindow::loadPictureClicked()
{
    const QString file =
        m_dialogs.openFile(this, QStringLiteral("Загрузить изображение"),
                           torvane::joinPath(m_programDir, QStringLiteral("images")), objectfilters::png);
    // A cancelled dialog keeps m_lastName, so the previous picture is loaded again as a new step;
    // with no name ever chosen nothing happens.
    if (!file.isEmpty())
        m_lastName = file;
    if (m_lastName.isEmpty())
        return;
    edit(QStringLiteral("загрузка изображения"), [&] { m_editor.loadPicture(m_lastName); });
}

void BarEditorWindow::edit(const QString &name, const std::function<void()> &change)
{
    // refresh() runs whether or not the command succeeded, so the screen always shows what the
    // editor now holds.
    runEditorCommand(this, m_dialogs, [&] { m_history.change(name, change); });
    refresh();
}

void BarEditorWindow::undoClick()
{
    m_history.undo();
    refresh();
}

void BarEditorWindow::redoClick()
{
    m_history.redo();
    refresh();
}

void BarEditorWindow::refresh()
{
    if (m_editor.pictureLoaded()) {
        previewLabel->setPixmap(QPixmap::fromImage(torvane::opaqueBitmap(m_editor.picture()))
                              .scaled(kPreviewSize - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        previewLabel->clear();
    }
    // With m_refreshing raised, the setChecked calls below reach the toggled handlers but are not
    // turned into history steps.
    m_refreshing = true;
    // No direction chosen shows neither button checked.
    for (QRadioButton *b : {rbVertical, rbHorizontal})
        b->setAutoExclusive(false);
    rbVertical->setChecked(m_editor.directionChosen() && m_editor.vertical());
    rbHorizontal->setChecked(m_editor.directionChosen() && !m_editor.vertical());
    // Auto-exclusive buttons cannot both be unchecked, so exclusivity was lifted above to let an
    // unchosen direction show neither; it is restored here so user clicks switch the pair again.
    for (QRadioButton *b : {rbVertical, rbHorizontal})
        b->setAutoExclusive(true);
    m_refreshing = false;
}

void BarEditorWindow::saveClicked()
{
    // The check and the writer go to saveObjectWithPictures with the "obl" extension; it reports
    // whether the file was written.
    if (saveObjectWithPictures(
            this, m_dialogs, m_programDir, objectfilters::bar, QStringLiteral("obl"),
            [this] { m_editor.requirePicture(); }, [this](const QString &file) { m_editor.save(file); })) {
        m_history.saved();
        // m_saved stays set, so a later reject() no longer treats the edits as unsaved.
        m_saved = true;
        accept();
    }
}

void BarEditorWindow::reject()
{
    // The question comes only with unsaved edits; its save answer runs saveClicked, which on
    // success has already accepted the dialog, so QDialog::reject() is called only when no save
    // took place.
    if (confirmClose(this, m_dialogs, !m_saved && m_history.isModified(), [this] {
            saveClicked();
            return m_saved;
        })) {
        if (!m_saved)
            QDialog::reject();
    }
}
