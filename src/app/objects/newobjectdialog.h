#pragma once

#include <QDialog>

class QPushButton;
class StandardDialogs;

// The object kind chooser of "Объекты" > "Создать": each of its four buttons
// closes it, and the editor of the chosen sort opens next.
class NewObjectDialog : public QDialog {
    Q_OBJECT
public:
    enum class Sort { None, Background, Active, Bar, Text };

    NewObjectDialog(QString programDir, StandardDialogs &dialogs, QWidget *parent = nullptr);

    // Shows the chooser modally, then the editor of the chosen sort modally.
    static void execute(const QString &programDir, StandardDialogs &dialogs, QWidget *parent);

    void backgroundClicked(); // "фоновый"
    void activeClicked();    // "активный"
    void barClicked();       // "индикатор"
    void textClicked();      // "текст"

    Sort chosen() const { return m_chosen; }
    // Opens a new editor of `sort` modally; nothing for Sort::None.
    static void openEditor(Sort sort, const QString &programDir, StandardDialogs &dialogs, QWidget *parent);

    QPushButton *backgroundButton = nullptr, *activeButton = nullptr, *barButton = nullptr, *textButton = nullptr;

private:
    void choose(Sort sort);

    QString m_programDir;
    StandardDialogs &m_dialogs;
    Sort m_chosen = Sort::None;
};
