/*
 * Builds and runs the game properties dialog: a screen size button and the phone game's name,
 * vendor, version and icon. The window starts from the project's current values: m_chosen takes
 * its screen size and the fields take its game settings. The size button runs ScreenSizeDialog and
 * keeps its choice in m_chosen; the icon button brings a PNG into the project's "objects" folder
 * through takePictureIntoObjects. confirmClicked validates the fields as they would take effect
 * and, only if they pass, writes them and m_chosen into the referenced project and accepts the
 * dialog.
 */
#include "app/shell/gamesettingsdialog.h"

#include "core/model/project.h"
#include "app/shell/screensizedialog.h"

#include "core/build/phonebuild.h"
#include "core/model/error.h"
#include "core/model/filenames.h"
#include "core/model/objectimport.h"
#include "app/common/standarddialogs.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

GameSettingsDialog::GameSettingsDialog(torvane::Project &project, StandardDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_project(project), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Свойства игры"));
    // The size set now is shown and kept unless another is chosen: confirming
    // the window for its other fields must not lose it.
    m_chosen = torvane::ScreenSize{project.screenWidth, project.screenHeight};
    // A size shows its caption only when both sides are positive; a 0 x 176 size, for example,
    // shows the plain "размер: " label.
    sizeButton = new QPushButton(m_chosen.width > 0 && m_chosen.height > 0 ? torvane::screenSizeCaption(m_chosen)
                                                                             : QStringLiteral("размер: "),
                                 this);
    sizeButton->setMinimumWidth(180);
    confirmButton = new QPushButton(QStringLiteral(" Да"), this);
    confirmButton->setDefault(true);

    // The phone game: the project's values, its defaults as placeholders.
    const torvane::GameSettings defaults = torvane::effectiveGameSettings(torvane::Project());
    auto *game = new QGroupBox(QStringLiteral("Игра для телефона"), this);
    gameName = new QLineEdit(project.game.name, game);
    // The name placeholder is the last component of the project folder, for example "race" for
    // "/home/u/race".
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
    buttons->addWidget(confirmButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sizeButton);
    layout->addSpacing(12);
    layout->addWidget(game);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    connect(iconButton, &QPushButton::clicked, this, &GameSettingsDialog::iconButtonClick);

    connect(sizeButton, &QPushButton::clicked, this, &GameSettingsDialog::sizeClicked);
    connect(confirmButton, &QPushButton::clicked, this, &GameSettingsDialog::confirmClicked);
    // The width is fixed at 360 and the height comes from the layout's size hint.
    resize(360, sizeHint().height());
}

void GameSettingsDialog::sizeClicked()
{
    ScreenSizeDialog display(m_dialogs, this);
    // A cancelled size dialog leaves m_chosen and the button caption unchanged.
    if (display.exec() != QDialog::Accepted)
        return;
    // An accepted dialog that chose nothing keeps the previous size, and the caption is redrawn
    // from it.
    if (display.chosen())
        m_chosen = *display.chosen();
    sizeButton->setText(torvane::screenSizeCaption(m_chosen));
}

void GameSettingsDialog::iconButtonClick()
{
    const QString objects = torvane::joinPath(m_project.projectDir, QStringLiteral("objects"));
    const QString file = m_dialogs.openFile(this, QStringLiteral("Значок игры"), objects,
                                            QStringLiteral("рисунок PNG (*.png)"));
    // An empty result means the file dialog was cancelled; the icon stays as it was.
    if (file.isEmpty())
        return;
    try {
        // takePictureIntoObjects returns the text the icon field shows; only when it succeeds is
        // the field changed.
        gameIcon->setText(torvane::takePictureIntoObjects(m_project.projectDir, file));
    } catch (const torvane::Error &e) {
        // A torvane::Error is shown and the icon field keeps its previous name; other exceptions
        // are not caught here.
        m_dialogs.error(this, e.message());
    }
}

void GameSettingsDialog::confirmClicked()
{
    torvane::GameSettings game{gameName->text().trimmed(), gameVendor->text().trimmed(), gameVersion->text().trimmed(),
                               gameIcon->text()};
    // A scratch project holding only the folder and these fields lets effectiveGameSettings fill
    // empty fields with their defaults, so what is validated is what the build would use.
    torvane::Project check;
    check.projectDir = m_project.projectDir;
    check.game = game;
    if (const QString why = torvane::gameSettingsError(torvane::effectiveGameSettings(check)); !why.isEmpty()) {
        m_dialogs.error(this, why);
        return;
    }
    // Nothing in the project changes until the check passes; a refused field leaves the window
    // open and the project untouched.
    m_project.game = game;
    m_project.screenWidth = m_chosen.width;
    m_project.screenHeight = m_chosen.height;
    accept();
}
