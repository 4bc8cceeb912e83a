/*
 * Asks for the screen size: 128 x 128, 128 x 176, or a custom size typed into two fields on either
 * side of an "x". The fields are enabled only after a click on the custom choice. BitBtn1Click
 * turns the checked button into a DisplayChoice and passes it, with both field texts, to
 * chosenScreenSize. An Error from that call shows a message and keeps the dialog open. Otherwise
 * the result is kept in m_chosen and the dialog is accepted.
 */
#include "shell/display.h"

#include "model/error.h"
#include "shell/standarddialogs.h"
#include "shell/hints.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfmDisplay::TfmDisplay(StandardDialogs &dialogs, QWidget *parent) : QDialog(parent), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Размер экрана"));
    RadioButton1 = new QRadioButton(QStringLiteral("128 x 128"), this);
    RadioButton2 = new QRadioButton(QStringLiteral("128 x 176"), this);
    RadioButton6 = new QRadioButton(this);
    Edit1 = new QLineEdit(QStringLiteral("100"), this);
    Edit2 = new QLineEdit(QStringLiteral("100"), this);
    for (QLineEdit *e : {Edit1, Edit2}) {
        e->setFixedWidth(56);
        e->setEnabled(false);
    }
    BitBtn1 = new QPushButton(QStringLiteral("Да"), this);
    BitBtn1->setDefault(true);

    auto *custom = new QHBoxLayout;
    custom->addWidget(RadioButton6);
    custom->addWidget(Edit1);
    custom->addWidget(new QLabel(QStringLiteral("x"), this));
    custom->addWidget(Edit2);
    custom->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton2);
    layout->addLayout(custom);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // These use clicked rather than toggled, so only user clicks switch the custom fields, and the
    // fields keep their text while disabled.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { setCustomEnabled(false); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { setCustomEnabled(false); });
    connect(RadioButton6, &QRadioButton::clicked, this, [this] { setCustomEnabled(true); });
    connect(BitBtn1, &QPushButton::clicked, this, &TfmDisplay::BitBtn1Click);
    resize(240, sizeHint().height());
    hints::reserveTitleWidth(this);
}

void TfmDisplay::setCustomEnabled(bool on)
{
    Edit1->setEnabled(on);
    Edit2->setEnabled(on);
}

void TfmDisplay::BitBtn1Click()
{
    using torvane::DisplayChoice;
    // No radio button starts checked, so without a choice None is passed on like the others.
    DisplayChoice choice = DisplayChoice::None;
    if (RadioButton1->isChecked())
        choice = DisplayChoice::Size128x128;
    else if (RadioButton2->isChecked())
        choice = DisplayChoice::Size128x176;
    else if (RadioButton6->isChecked())
        choice = DisplayChoice::Custom;
    try {
        m_chosen = torvane::chosenScreenSize(choice, Edit1->text(), Edit2->text());
    } catch (const torvane::Error &e) {
        m_dialogs.error(this, e.message());
        return;
    }
    accept();
}
