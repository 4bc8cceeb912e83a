#pragma once

#include <QDialog>

class QPushButton;
class StandardDialogs;

// The object kind chooser of "Объекты" > "Создать": each of its four buttons
// closes it, and the editor of the chosen sort opens next.
class TFmNewObject : public QDialog {
    Q_OBJECT
public:
    enum class Sort { None, Background, Active, Bar, Text };

    TFmNewObject(QString programDir, StandardDialogs &dialogs, QWidget *parent = nullptr);

    // Shows the chooser modally, then the editor of the chosen sort modally.
    static void execute(const QString &programDir, StandardDialogs &dialogs, QWidget *parent);

    void sbFonCreateClick();     // "фоновый"
    void sbActiveCreateClick();  // "активный"
    void SpeedButton3Click();    // "индикатор"
    void SpeedButton1Click();    // "текст"

    Sort chosen() const { return m_chosen; }
    // Opens a new editor of `sort` modally; nothing for Sort::None.
    static void openEditor(Sort sort, const QString &programDir, StandardDialogs &dialogs, QWidget *parent);

    QPushButton *sbFonCreate = nullptr, *sbActiveCreate = nullptr, *SpeedButton3 = nullptr,
                *SpeedButton1 = nullptr;

private:
    void choose(Sort sort);

    QString m_programDir;
    StandardDialogs &m_dialogs;
    Sort m_chosen = Sort::None;
};
