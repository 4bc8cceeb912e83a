#pragma once

#include <QColor>
#include <QDialog>

#include "core/objects/editorhistory.h"
#include "core/model/objectfiles.h"

#include <array>
#include <functional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QTimer;
class QFrame;
class QPlainTextEdit;
class QRadioButton;
class StandardDialogs;

// The text editor: font settings and the text of a text object, saved as ".obt".
class TextEditorWindow : public QDialog {
    Q_OBJECT
public:
    TextEditorWindow(QString programDir, StandardDialogs &dialogs, QWidget *parent = nullptr);

    // Click on the colour panel: a colour chosen in the colour dialog becomes
    // the text colour.
    void colourClicked();
    // "Сохранить": writes the ".obt" file, then closes. More lines than a level
    // holds are refused before the file dialog.
    void saveClicked();
    // Closing (close box, Esc) with unsaved edits asks "Сохранить изменения?".
    void reject() override;
    // The text object as the window shows it.
    torvane::TextObject object() const;

    // Type, size, style, colour and text, one step each; the text typed since
    // the memo was last committed becomes one step "текст" when the memo loses
    // the focus, after a pause in typing, and before any other step, undo,
    // redo, save or close. Clean when opened or saved.
    torvane::EditorHistory<torvane::TextObject> &history() { return m_history; }
    // The text object as last committed (what the history holds).
    const torvane::TextObject &committed() const { return m_object; }
    void commitText();

    // "Отменить", "Повторить" (also Ctrl+Z and Ctrl+Shift+Z, Ctrl+Y in the memo).
    void undoClick();
    void redoClick();

    // Chosen type 0..2 and size 0..2 (-1 when no size is chosen).
    int fontType() const;
    int fontSize() const;
    QColor color() const;

    QAction *saveAction = nullptr;
    QAction *undoAction = nullptr, *redoAction = nullptr;
    std::array<QRadioButton *, 3> rgType{};   // "Системный", "Равноширинный", "Пророрциональный"
    std::array<QRadioButton *, 3> rgSize{};   // "Маленький", "Средний", "Большой"
    QCheckBox *cbBold = nullptr, *cbItalic = nullptr, *cbUnderline = nullptr;
    QFrame *colourPanel = nullptr;
    QPlainTextEdit *linesEdit = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edit(const QString &name, const std::function<void()> &change);
    // Every control follows the text object.
    void refresh();

    QString m_programDir;
    StandardDialogs &m_dialogs;
    QButtonGroup *m_typeGroup = nullptr, *m_sizeGroup = nullptr;
    QTimer *m_typingPause = nullptr;
    torvane::TextObject m_object;    // as last committed
    torvane::EditorHistory<torvane::TextObject> m_history{m_object};
    bool m_refreshing = false;
    bool m_saved = false;
};
