/*
 * Lets the user pick which sort of object to create, then opens that sort's editor. execute builds
 * the chooser on the stack and runs it modally. Each of the four buttons records its Sort through
 * choose and accepts the dialog. After the chooser is destroyed, openEditor maps the Sort to one
 * editor class and runs that editor modally. Closing the chooser any other way leaves Sort::None,
 * so no editor opens.
 */
#include "objects/newobject.h"

#include "objects/createactive.h"
#include "objects/font.h"
#include "objects/lines.h"
#include "objects/newfon.h"

#include <QHBoxLayout>
#include <QPushButton>

TFmNewObject::TFmNewObject(QString programDir, StandardDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_programDir(std::move(programDir)), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Выберите тип создаваемого объекта"));
    auto *layout = new QHBoxLayout(this);
    // The buttons are made without a parent, and addWidget hands them to the dialog's layout,
    // which reparents them. With auto-default off, none of them becomes the dialog's default
    // button when it gets focus.
    auto button = [&](const QString &text, void (TFmNewObject::*handler)()) {
        auto *b = new QPushButton(text);
        b->setMinimumSize(96, 48);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        layout->addWidget(b);
        return b;
    };
    sbFonCreate = button(QStringLiteral("фоновый"), &TFmNewObject::sbFonCreateClick);
    sbActiveCreate = button(QStringLiteral("активный"), &TFmNewObject::sbActiveCreateClick);
    SpeedButton3 = button(QStringLiteral("индикатор"), &TFmNewObject::SpeedButton3Click);
    SpeedButton1 = button(QStringLiteral("текст"), &TFmNewObject::SpeedButton1Click);
}

void TFmNewObject::choose(Sort sort)
{
    // The sort is stored before accept, so chosen() already holds it when exec returns in execute.
    m_chosen = sort;
    accept();
}

void TFmNewObject::sbFonCreateClick() { choose(Sort::Background); }
void TFmNewObject::sbActiveCreateClick() { choose(Sort::Active); }
void TFmNewObject::SpeedButton3Click() { choose(Sort::Bar); }
void TFmNewObject::SpeedButton1Click() { choose(Sort::Text); }

void TFmNewObject::openEditor(Sort sort, const QString &programDir, StandardDialogs &dialogs, QWidget *parent)
{
    switch (sort) {
    case Sort::Background: {
        TfmNewFon editor(programDir, dialogs, parent);
        editor.exec();
        break;
    }
    case Sort::Active: {
        TfmCreateActive editor(programDir, dialogs, parent);
        editor.exec();
        break;
    }
    case Sort::Bar: {
        TfmLines editor(programDir, dialogs, parent);
        editor.exec();
        break;
    }
    case Sort::Text: {
        TfrmFont editor(programDir, dialogs, parent);
        editor.exec();
        break;
    }
    case Sort::None:
        break;
    }
}

void TFmNewObject::execute(const QString &programDir, StandardDialogs &dialogs, QWidget *parent)
{
    Sort sort = Sort::None;
    {
        TFmNewObject chooser(programDir, dialogs, parent);
        chooser.exec();
        sort = chooser.chosen();
    }
    // The chooser is closed and gone before the editor opens.
    openEditor(sort, programDir, dialogs, parent);
}
