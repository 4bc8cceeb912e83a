#pragma once

#include <QColor>
#include <QDialog>

#include "objects/objectfiles.h"

#include <array>

class QAction;
class QCheckBox;
class QFrame;
class QPlainTextEdit;
class QRadioButton;
class StandardDialogs;

// The text editor: font settings and the text of a text object, saved as ".obt".
class TfrmFont : public QDialog {
    Q_OBJECT
public:
    TfrmFont(QString programDir, StandardDialogs &dialogs, QWidget *parent = nullptr);

    // Click on the colour panel: a colour chosen in the colour dialog becomes
    // the text colour.
    void pcolorClick();
    // "Сохранить": writes the ".obt" file, then closes. More lines than a level
    // holds are refused before the file dialog.
    void N2Click();
    // Closing (close box, Esc) with unsaved edits asks "Сохранить изменения?".
    void reject() override;
    // The text object as the window shows it.
    torvane::TextObject object() const;

    // Chosen type 0..2 and size 0..2 (-1 when no size is chosen).
    int fontType() const;
    int fontSize() const;
    QColor color() const { return m_color; }

    QAction *N2 = nullptr;
    std::array<QRadioButton *, 3> rgType{};   // "Системный", "Равноширинный", "Пророрциональный"
    std::array<QRadioButton *, 3> rgSize{};   // "Маленький", "Средний", "Большой"
    QCheckBox *cbBold = nullptr, *cbItalic = nullptr, *cbUnderline = nullptr;
    QFrame *pcolor = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showColor();

    QString m_programDir;
    StandardDialogs &m_dialogs;
    QColor m_color = Qt::black;
    torvane::TextObject m_initial;   // as the window opened
    bool m_saved = false;
};
