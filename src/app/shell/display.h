#pragma once

#include "shell/displaysize.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class StandardDialogs;

// The screen size dialog: 128 x 128, 128 x 176 or a size typed as width x height.
class TfmDisplay : public QDialog {
    Q_OBJECT
public:
    explicit TfmDisplay(StandardDialogs &dialogs, QWidget *parent = nullptr);

    // The size confirmed with "Да"; nullopt when none was chosen.
    const std::optional<torvane::ScreenSize> &chosen() const { return m_chosen; }

    // "Да": reads the choice and closes; a custom field that is not a number is
    // reported and the dialog stays open with nothing chosen.
    void BitBtn1Click();

    QRadioButton *RadioButton1 = nullptr; // 128 x 128
    QRadioButton *RadioButton2 = nullptr; // 128 x 176
    QRadioButton *RadioButton6 = nullptr; // custom size
    QLineEdit *Edit1 = nullptr;           // custom width
    QLineEdit *Edit2 = nullptr;           // custom height
    QPushButton *BitBtn1 = nullptr;

private:
    void setCustomEnabled(bool on);

    StandardDialogs &m_dialogs;
    std::optional<torvane::ScreenSize> m_chosen;
};
