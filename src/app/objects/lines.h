#pragma once

#include "objects/bareditor.h"

#include <QDialog>

class QAction;
class QLabel;
class QRadioButton;
class StandardDialogs;

// The bar editor: a bar picture and its direction, saved as ".obl".
class TfmLines : public QDialog {
    Q_OBJECT
public:
    TfmLines(QString programDir, StandardDialogs &dialogs, QWidget *parent = nullptr);

    const torvane::BarEditor &editor() const { return m_editor; }

    // "Загрузить изображение": a chosen file becomes the last chosen name; the
    // picture of the last chosen name is then (re)loaded, also after a
    // cancelled dialog.
    void N5Click();
    // "сохранить": writes the ".obl" file and its pictures (asking first when
    // they belong to another object), then closes.
    void N3Click();
    // Closing (close box, Esc) with unsaved edits asks "Сохранить изменения?".
    void reject() override;

    QAction *N3 = nullptr, *N5 = nullptr;
    QLabel *Image1 = nullptr;                  // preview
    QRadioButton *rbVertical = nullptr;        // "вертикальное"
    QRadioButton *rbHorizontal = nullptr;      // "горизонтальное"

private:
    QString m_programDir;
    StandardDialogs &m_dialogs;
    torvane::BarEditor m_editor;
    QString m_lastName;
    bool m_saved = false;
};
