/*
 * Offers four object sorts as buttons and, once one is picked, runs the editor window for it.
 * execute runs the chooser modally in its own scope. A button's slot passes its Sort to choose,
 * which stores it and accepts, so exec returns. The stored Sort then goes to openEditor, which
 * switches to BackgroundEditorWindow, ActiveEditorWindow, BarEditorWindow or TextEditorWindow. It
 * runs that window modally with the same program folder, dialogs and parent.
 */
#include "app/objects/newobjectdialog.h"

#include "app/objects/activeeditorwindow.h"
#include "app/objects/texteditorwindow.h"
#include "app/objects/bareditorwindow.h"
#include "app/objects/backgroundeditorwindow.h"

#include <QHBoxLayout>
#include <QPushButton>

NewObjectDialog::NewObjectDialog(QString programDir, StandardDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_programDir(std::move(programDir)), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Выберите тип создаваемого объекта"));
    auto *layout = new QHBoxLayout(this);
    // Each button calls its own member slot through the pointer-to-member handler, and the minimum
    // size keeps all four at least 96 by 48.
    auto button = [&](const QString &text, void (NewObjectDialog::*handler)()) {
        auto *b = new QPushButton(text);
        b->setMinimumSize(96, 48);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        layout->addWidget(b);
        return b;
    };
    backgroundButton = button(QStringLiteral("фоновый"), &NewObjectDialog::backgroundClicked);
    activeButton = button(QStringLiteral("активный"), &NewObjectDialog::activeClicked);
    barButton = button(QStringLiteral("индикатор"), &NewObjectDialog::barClicked);
    textButton = button(QStringLiteral("текст"), &NewObjectDialog::textClicked);
}

void NewObjectDialog::choose(Sort sort)
{
    m_chosen = sort;
    accept();
}

void NewObjectDialog::backgroundClicked() { choose(Sort::Background); }
void NewObjectDialog::activeClicked() { choose(Sort::Active); }
void NewObjectDialog::barClicked() { choose(Sort::Bar); }
void NewObjectDialog::textClicked() { choose(Sort::Text); }

void NewObjectDialog::openEditor(Sort sort, const QString &programDir, StandardDialogs &dialogs, QWidget *parent)
{
    switch (sort) {
    case Sort::Background: {
        // Each editor lives only inside its case block, so it is destroyed as soon as its exec
        // returns.
        BackgroundEditorWindow editor(programDir, dialogs, parent);
        editor.exec();
        break;
    }
    case Sort::Active: {
        ActiveEditorWindow editor(programDir, dialogs, parent);
        editor.exec();
        break;
    }
    case Sort::Bar: {
        BarEditorWindow editor(programDir, dialogs, parent);
        editor.exec();
        break;
    }
    case Sort::Text: {
        TextEditorWindow editor(programDir, dialogs, parent);
        editor.exec();
        break;
    }
    case Sort::None:
        break;
    }
}

void NewObjectDialog::execute(const QString &programDir, StandardDialogs &dialogs, QWidget *parent)
{
    Sort sort = Sort::None;
    {
        NewObjectDialog chooser(programDir, dialogs, parent);
        chooser.exec();
        // If the chooser was closed with the close box or Esc, choose never ran, so this stays
        // Sort::None and openEditor does nothing.
        sort = chooser.chosen();
    }
    // The chooser is closed and gone before the editor opens.
    openEditor(sort, programDir, dialogs, parent);
}
