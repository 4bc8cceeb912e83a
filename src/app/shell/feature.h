#pragma once

#include "shell/displaysize.h"

#include <QDialog>

class QPushButton;
class StandardDialogs;
namespace torvane {
class Project;
}

// Game properties: the phone screen size shown as a frame on the level.
class TfmFeature : public QDialog {
    Q_OBJECT
public:
    TfmFeature(torvane::Project &project, StandardDialogs &dialogs, QWidget *parent = nullptr);

    // "размер: ": opens the screen size dialog; a confirmed choice becomes the
    // chosen size and the button shows it.
    void BitBtn1Click();
    // " Да": the chosen size (0 x 0 unless one was chosen) becomes the screen size.
    void BitBtn2Click();

    torvane::ScreenSize chosen() const { return m_chosen; }
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    torvane::Project &m_project;
    StandardDialogs &m_dialogs;
    torvane::ScreenSize m_chosen;
};
