#pragma once

#include "core/shell/displaysize.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class StandardDialogs;

// The screen size dialog: 128 x 128, 128 x 176 or a size typed as width x height.
class ScreenSizeDialog : public QDialog {
    Q_OBJECT
public:
    explicit ScreenSizeDialog(StandardDialogs &dialogs, QWidget *parent = nullptr);

    // The size confirmed with "Да"; nullopt when none was chosen.
    const std::optional<torvane::ScreenSize> &chosen() const { return m_chosen; }

    // "Да": reads the choice and closes; a custom field that is not a number is
    // reported and the dialog stays open with nothing chosen.
    void confirmClicked();

    QRadioButton *size128x128Button = nullptr; // 128 x 128
    QRadioButton *size128x176Button = nullptr; // 128 x 176
    QRadioButton *customSizeButton = nullptr; // custom size
    QLineEdit *customWidthEdit = nullptr;           // custom width
    QLineEdit *customHeightEdit = nullptr;           // custom height
    QPushButton *confirmButton = nullptr;

private:
    void setCustomEnabled(bool on);

    StandardDialogs &m_dialogs;
    std::optional<torvane::ScreenSize> m_chosen;
};
