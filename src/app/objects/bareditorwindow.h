#pragma once

#include "core/objects/bareditor.h"
#include "core/objects/editorhistory.h"

#include <QDialog>

class QAction;
class QLabel;
class QRadioButton;
class StandardDialogs;

// The bar editor: a bar picture and its direction, saved as ".obl".
class BarEditorWindow : public QDialog {
    Q_OBJECT
public:
    BarEditorWindow(QString programDir, StandardDialogs &dialogs, QWidget *parent = nullptr);

    const torvane::BarEditor &editor() const { return m_editor; }
    // Loading a picture and choosing the direction, one step each; clean when
    // opened or saved.
    torvane::EditorHistory<torvane::BarEditor> &history() { return m_history; }

    // "Отменить", "Повторить".
    void undoClick();
    void redoClick();

    // "Загрузить изображение": a chosen file becomes the last chosen name; the
    // picture of the last chosen name is then (re)loaded, also after a
    // cancelled dialog.
    void loadPictureClicked();
    // "сохранить": writes the ".obl" file and its pictures (asking first when
    // they belong to another object), then closes.
    void saveClicked();
    // Closing (close box, Esc) with unsaved edits asks "Сохранить изменения?".
    void reject() override;

    QAction *saveAction = nullptr, *loadPictureAction = nullptr;
    QAction *undoAction = nullptr, *redoAction = nullptr;
    QLabel *previewLabel = nullptr;                  // preview
    QRadioButton *rbVertical = nullptr;        // "вертикальное"
    QRadioButton *rbHorizontal = nullptr;      // "горизонтальное"

private:
    void edit(const QString &name, const std::function<void()> &change);
    // Preview and direction buttons follow the editor.
    void refresh();

    QString m_programDir;
    StandardDialogs &m_dialogs;
    torvane::BarEditor m_editor;
    torvane::EditorHistory<torvane::BarEditor> m_history{m_editor};
    bool m_refreshing = false;
    QString m_lastName;
    bool m_saved = false;
};
