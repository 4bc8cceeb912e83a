#pragma once

#include "core/shell/displaysize.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class StandardDialogs;
namespace torvane {
class Project;
}

// Game properties: the phone screen size shown as a frame on the level, and
// what the built phone game is called: name, vendor, version and icon (empty
// fields take their defaults, shown greyed).
class GameSettingsDialog : public QDialog {
    Q_OBJECT
public:
    GameSettingsDialog(torvane::Project &project, StandardDialogs &dialogs, QWidget *parent = nullptr);

    // "размер: ": opens the screen size dialog; a confirmed choice becomes the
    // chosen size and the button shows it.
    void sizeClicked();
    // " Да": the chosen size (the project's size unless another was chosen)
    // becomes the screen size, and the game fields the project's game settings. Fields that cannot
    // go into a manifest are refused with a message; the window stays open.
    void confirmClicked();
    // "Значок...": a picture chosen with the file dialog is copied into the
    // project's "objects" folder (unless it is there) and becomes the icon.
    void iconButtonClick();

    torvane::ScreenSize chosen() const { return m_chosen; }
    QPushButton *sizeButton = nullptr;
    QPushButton *confirmButton = nullptr;
    QLineEdit *gameName = nullptr;
    QLineEdit *gameVendor = nullptr;
    QLineEdit *gameVersion = nullptr;
    QLineEdit *gameIcon = nullptr;       // read-only: the icon's file name
    QPushButton *iconButton = nullptr;

private:
    torvane::Project &m_project;
    StandardDialogs &m_dialogs;
    torvane::ScreenSize m_chosen;
};
