/*
 * Runs the bar-object dialog around a BarEditor that holds the picture and its direction. Every
 * user change goes through edit(), which records it in m_history and then redraws. refresh() is
 * the only place that copies editor state back to the preview and the radio buttons. m_refreshing
 * keeps those programmatic button changes from recording new history steps. Undo and redo also end
 * in refresh(); a successful save marks the history as saved and accepts the dialog.
 */
#include "objects/lines.h"

#include "model/filenames.h"
#include "objects/objectwindows.h"
#include "objects/pictures.h"
#include "shell/standarddialogs.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Size of the preview label. Pictures are scaled 2 px smaller so they fit inside the one-pixel box
// frame on each side.
constexpr QSize kPreviewSize{33, 33};

} // namespace

TfmLines::TfmLines(QString programDir, StandardDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_programDir(std::move(programDir)), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Полоса"));

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("Файл"));
    N3 = file->addAction(QStringLiteral("сохранить"), this, &TfmLines::N3Click);
    QMenu *editMenu = menuBar->addMenu(QStringLiteral("Правка"));
    N5 = editMenu->addAction(QStringLiteral("Загрузить изображение"), this, &TfmLines::N5Click);
    editMenu->addSeparator();
    // Undo and redo are bound to the history stack and routed through undoClick/redoClick, so the
    // view is refreshed after each step.
    const UndoActions undo = addUndoActions(editMenu, m_history.stack(), [this] { undoClick(); }, [this] { redoClick(); });
    undoAction = undo.undo;
    redoAction = undo.redo;

    Image1 = new QLabel;
    Image1->setFixedSize(kPreviewSize);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::Box);

    rbVertical = new QRadioButton(QStringLiteral("вертикальное"));
    rbHorizontal = new QRadioButton(QStringLiteral("горизонтальное"));
    auto *direction = new QGroupBox(QStringLiteral("Направление"));
    auto *directionLayout = new QVBoxLayout(direction);
    directionLayout->addWidget(rbVertical);
    directionLayout->addWidget(rbHorizontal);

    // toggled also fires for the button being turned off. Only the button turned on records a
    // step, and nothing is recorded while refresh() sets the buttons.
    connect(rbVertical, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_refreshing)
            edit(QStringLiteral("вертикальное направление"), [this] { m_editor.setVertical(true); });
    });
    connect(rbHorizontal, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_refreshing)
            edit(QStringLiteral("горизонтальное направление"), [this] { m_editor.setVertical(false); });
    });

    auto *body = new QHBoxLayout;
    body->addWidget(Image1, 0, Qt::AlignTop);
    body->addWidget(direction, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(body);
}

void TfmLines::N5Click()
{
    const QString file =
        m_dialogs.openFile(this, QStringLiteral("Загрузить изображение"),
                           torvane::joinPath(m_programDir, QStringLiteral("images")), objectfilters::png);
    // A newly chosen name replaces the remembered one. After a cancelled dialog the last name is
    // loaded again; if no name was ever chosen, nothing happens.
    if (!file.isEmpty())
        m_lastName = file;
    if (m_lastName.isEmpty())
        return;
    edit(QStringLiteral("загрузка изображения"), [&] { m_editor.loadPicture(m_lastName); });
}

void TfmLines::edit(const QString &name, const std::function<void()> &change)
{
    // The change is recorded through the history inside runEditorCommand. refresh follows whether
    // it succeeded or not, so the view always matches the editor.
    runEditorCommand(this, m_dialogs, [&] { m_history.change(name, change); });
    refresh();
}

void TfmLines::undoClick()
{
    m_history.undo();
    refresh();
}

void TfmLines::redoClick()
{
    m_history.redo();
    refresh();
}

void TfmLines::refresh()
{
    if (m_editor.pictureLoaded()) {
        // The picture is drawn opaque and scaled to 31 x 31, keeping its aspect ratio. For
        // example, a 64 x 16 bar becomes 31 x 7.
        Image1->setPixmap(QPixmap::fromImage(torvane::opaqueBitmap(m_editor.picture()))
                              .scaled(kPreviewSize - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        Image1->clear();
    }
    // Raised while the buttons change, so their toggled handlers skip recording.
    m_refreshing = true;
    // No direction chosen shows neither button checked.
    for (QRadioButton *b : {rbVertical, rbHorizontal})
        b->setAutoExclusive(false);
    // With auto-exclusivity on, Qt refuses to uncheck the checked radio button, so exclusivity is
    // off during these two calls. After an undo back to no direction, both buttons end up
    // unchecked.
    rbVertical->setChecked(m_editor.directionChosen() && m_editor.vertical());
    rbHorizontal->setChecked(m_editor.directionChosen() && !m_editor.vertical());
    for (QRadioButton *b : {rbVertical, rbHorizontal})
        b->setAutoExclusive(true);
    m_refreshing = false;
}

void TfmLines::N3Click()
{
    // The picture is required before the save dialog; the writer then gets the chosen file name
    // and the program folder.
    if (saveObjectWithPictures(
            this, m_dialogs, m_programDir, objectfilters::bar, QStringLiteral("obl"),
            [this] { m_editor.requirePicture(); }, [this](const QString &file) { m_editor.save(file, m_programDir); })) {
        // Marks the current history position as saved before the dialog closes.
        m_history.saved();
        m_saved = true;
        accept();
    }
}

void TfmLines::reject()
{
    // Asks only when the history holds unsaved modifications; the callback saves and reports the
    // result through m_saved.
    if (confirmClose(this, m_dialogs, !m_saved && m_history.isModified(), [this] {
            N3Click();
            return m_saved;
        })) {
        // A successful save has already accepted the dialog.
        if (!m_saved)
            QDialog::reject();
    }
}
