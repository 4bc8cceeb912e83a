/*
 * Lets the user pick one of two fixed screen sizes or type a width and height, and keeps the
 * confirmed size for the caller. The constructor builds the radio buttons, the two edits and the
 * confirm button as children of the dialog, and wires each radio button so that the edits are
 * switched on only for the custom choice. confirmClicked turns the checked button into a
 * DisplayChoice and hands it, with both edit texts, to torvane::chosenScreenSize. The dialog
 * closes with accept only when that call does not throw.
 */
#include "app/shell/screensizedialog.h"

#include "core/model/error.h"
#include "app/common/standarddialogs.h"
#include "app/common/hints.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ScreenSizeDialog::ScreenSizeDialog(StandardDialogs &dialogs, QWidget *parent) : QDialog(parent), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Размер экрана"));
    size128x128Button = new QRadioButton(QStringLiteral("128 x 128"), this);
    size128x176Button = new QRadioButton(QStringLiteral("128 x 176"), this);
    customSizeButton = new QRadioButton(this);
    customWidthEdit = new QLineEdit(QStringLiteral("100"), this);
    customHeightEdit = new QLineEdit(QStringLiteral("100"), this);
    // Both edits start disabled because no radio button is checked yet; only a click on
    // customSizeButton turns them on.
    for (QLineEdit *e : {customWidthEdit, customHeightEdit}) {
        e->setFixedWidth(56);
        e->setEnabled(false);
    }
    confirmButton = new QPushButton(QStringLiteral("Да"), this);
    confirmButton->setDefault(true);

    auto *custom = new QHBoxLayout;
    custom->addWidget(customSizeButton);
    custom->addWidget(customWidthEdit);
    custom->addWidget(new QLabel(QStringLiteral("x"), this));
    custom->addWidget(customHeightEdit);
    custom->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirmButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(size128x128Button);
    layout->addWidget(size128x176Button);
    layout->addLayout(custom);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(size128x128Button, &QRadioButton::clicked, this, [this] { setCustomEnabled(false); });
    connect(size128x176Button, &QRadioButton::clicked, this, [this] { setCustomEnabled(false); });
    connect(customSizeButton, &QRadioButton::clicked, this, [this] { setCustomEnabled(true); });
    connect(confirmButton, &QPushButton::clicked, this, &ScreenSizeDialog::confirmClicked);
    resize(240, sizeHint().height());
    hints::reserveTitleWidth(this);
}

void ScreenSizeDialog::setCustomEnabled(bool on)
{
    customWidthEdit->setEnabled(on);
    customHeightEdit->setEnabled(on);
}

void ScreenSizeDialog::confirmClicked()
{
    using torvane::DisplayChoice;
    // With no button checked, None is passed on and chosenScreenSize decides what that means.
    DisplayChoice choice = DisplayChoice::None;
    if (size128x128Button->isChecked())
        choice = DisplayChoice::Size128x128;
    else if (size128x176Button->isChecked())
        choice = DisplayChoice::Size128x176;
    else if (customSizeButton->isChecked())
        choice = DisplayChoice::Custom;
    try {
        m_chosen = torvane::chosenScreenSize(choice, customWidthEdit->text(), customHeightEdit->text());
    } catch (const torvane::Error &e) {
        // A torvane::Error is shown through the injected dialogs and the dialog stays open;
        // m_chosen keeps whatever it held before.
        m_dialogs.error(this, e.message());
        return;
    }
    accept();
}
