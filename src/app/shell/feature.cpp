/*
 * Builds and runs the game properties dialog for a project: a button that opens the screen size
 * dialog and a group of fields naming the phone game and its icon. A size confirmed in the size
 * dialog is held in m_chosen until " Да" is pressed. BitBtn2Click checks the game fields against
 * their effective values and only then writes the fields and m_chosen into the referenced project
 * and accepts. The icon button copies a picked PNG into the project's "objects" folder before
 * showing its name.
 */
#include "shell/feature.h"

#include "model/project.h"
#include "shell/display.h"

#include "build/phonebuild.h"
#include "model/error.h"
#include "model/filenames.h"
#include "shell/standarddialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmFeature::TfmFeature(torvane::Project &project, StandardDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_project(project), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Свойства игры"));
    BitBtn1 = new QPushButton(QStringLiteral("размер: "), this);
    BitBtn1->setMinimumWidth(180);
    BitBtn2 = new QPushButton(QStringLiteral(" Да"), this);
    BitBtn2->setDefault(true);

    // The phone game: the project's values, its defaults as placeholders.
    const torvane::GameSettings defaults = torvane::effectiveGameSettings(torvane::Project());
    auto *game = new QGroupBox(QStringLiteral("Игра для телефона"), this);
    gameName = new QLineEdit(project.game.name, game);
    // The name placeholder is the project folder's last component, for example "race" for a
    // projectDir of "/home/u/race".
    gameName->setPlaceholderText(QFileInfo(project.projectDir).fileName());
    gameVendor = new QLineEdit(project.game.vendor, game);
    gameVendor->setPlaceholderText(defaults.vendor);
    gameVersion = new QLineEdit(project.game.version, game);
    gameVersion->setPlaceholderText(defaults.version);
    gameIcon = new QLineEdit(project.game.icon, game);
    gameIcon->setReadOnly(true);
    gameIcon->setPlaceholderText(QStringLiteral("значок программы"));
    iconButton = new QPushButton(QStringLiteral("Значок..."), game);
    auto *iconRow = new QHBoxLayout;
    iconRow->addWidget(gameIcon, 1);
    iconRow->addWidget(iconButton);
    auto *form = new QFormLayout(game);
    form->addRow(QStringLiteral("Название:"), gameName);
    form->addRow(QStringLiteral("Автор:"), gameVendor);
    form->addRow(QStringLiteral("Версия:"), gameVersion);
    form->addRow(QStringLiteral("Значок:"), iconRow);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(BitBtn1);
    layout->addSpacing(12);
    layout->addWidget(game);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    connect(iconButton, &QPushButton::clicked, this, &TfmFeature::iconButtonClick);

    connect(BitBtn1, &QPushButton::clicked, this, &TfmFeature::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfmFeature::BitBtn2Click);
    // The width is fixed at 360 and the height is what the layout asks for.
    resize(360, sizeHint().height());
}

void TfmFeature::BitBtn1Click()
{
    TfmDisplay display(m_dialogs, this);
    // Cancelling the size dialog keeps m_chosen and the button caption as they were.
    if (display.exec() != QDialog::Accepted)
        return;
    // An accepted dialog with nothing chosen keeps the earlier m_chosen, but the caption is still
    // refreshed from it.
    if (display.chosen())
        m_chosen = *display.chosen();
    BitBtn1->setText(torvane::screenSizeCaption(m_chosen));
}

void TfmFeature::iconButtonClick()
{
    const QString objects = torvane::joinPath(m_project.projectDir, QStringLiteral("objects"));
    const QString file = m_dialogs.openFile(this, QStringLiteral("Значок игры"), objects,
                                            QStringLiteral("рисунок PNG (*.png)"));
    if (file.isEmpty())
        return;
    const QString name = QFileInfo(file).fileName();
    const QString target = torvane::joinPath(objects, name);
    // The canonical paths match only when the picked file already is the one in "objects"; then
    // nothing is copied. A target that does not exist has an empty canonical path, so it never
    // matches and the copy is made.
    if (QFileInfo(file).canonicalFilePath() != QFileInfo(target).canonicalFilePath()) {
        // A different file with the same name is refused rather than overwritten.
        if (QFileInfo::exists(target)) {
            m_dialogs.error(this, QStringLiteral("В папке objects проекта уже есть другой файл %1").arg(name));
            return;
        }
        if (!QFile::copy(file, target)) {
            m_dialogs.error(this, QStringLiteral("Не удалось скопировать %1 в %2").arg(file, objects));
            return;
        }
    }
    gameIcon->setText(name);
}

void TfmFeature::BitBtn2Click()
{
    // The icon is not trimmed because its field is read-only and only this class writes it.
    torvane::GameSettings game{gameName->text().trimmed(), gameVendor->text().trimmed(), gameVersion->text().trimmed(),
                               gameIcon->text()};
    // A scratch project carrying only the folder and these fields lets empty fields be judged by
    // the defaults they would become.
    torvane::Project check;
    check.projectDir = m_project.projectDir;
    check.game = game;
    if (const QString why = torvane::gameSettingsError(torvane::effectiveGameSettings(check)); !why.isEmpty()) {
        m_dialogs.error(this, why);
        return;
    }
    // The project changes only after the check passes; on an error the window stays open with
    // nothing written.
    m_project.game = game;
    // m_chosen is written whether or not a size was chosen while this window was open.
    m_project.screenWidth = m_chosen.width;
    m_project.screenHeight = m_chosen.height;
    accept();
}
