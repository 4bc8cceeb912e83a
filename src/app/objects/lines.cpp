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

constexpr QSize kPreviewSize{33, 33};

} // namespace

TfmLines::TfmLines(QString programDir, StandardDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_programDir(std::move(programDir)), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Полоса"));

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("Файл"));
    N3 = file->addAction(QStringLiteral("сохранить"), this, &TfmLines::N3Click);
    QMenu *edit = menuBar->addMenu(QStringLiteral("Правка"));
    N5 = edit->addAction(QStringLiteral("Загрузить изображение"), this, &TfmLines::N5Click);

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
    if (!file.isEmpty())
        m_lastName = file;
    if (m_lastName.isEmpty())
        return;
    if (!runEditorCommand(this, m_dialogs, [&] { m_editor.loadPicture(m_lastName); }))
        return;
    Image1->setPixmap(QPixmap::fromImage(torvane::opaqueBitmap(m_editor.picture()))
                          .scaled(kPreviewSize - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfmLines::N3Click()
{
    if (!runEditorCommand(this, m_dialogs, [&] { m_editor.requirePicture(); }))
        return;
    const QString file = m_dialogs.saveFile(this, QStringLiteral("Сохранить как"), torvane::objectsFolder(m_programDir),
                                            objectfilters::bar, QStringLiteral("obl"));
    if (file.isEmpty() || !confirmPictureOwners(this, m_dialogs, m_programDir, file))
        return;
    m_editor.setVertical(rbVertical->isChecked());
    if (runEditorCommand(this, m_dialogs, [&] { m_editor.save(file, m_programDir); })) {
        m_saved = true;
        accept();
    }
}

void TfmLines::reject()
{
    const bool edited = !m_saved && (m_editor.pictureLoaded() || rbVertical->isChecked() || rbHorizontal->isChecked());
    if (confirmClose(this, m_dialogs, edited, [this] {
            N3Click();
            return m_saved;
        })) {
        if (!m_saved)
            QDialog::reject();
    }
}
