#pragma once

#include "core/level/levelitems.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPlainTextEdit;
class QSpinBox;

// "свойства" of a text or a bar on the level: its position and, for a text,
// its lines, and whether it is shown on the screen or on the level. Read after it closes with "Да".
class ItemPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    ItemPropertiesDialog(const torvane::Level &level, const torvane::level::ItemRef &item, QWidget *parent = nullptr);

    QPoint position() const;
    QStringList lines() const;
    torvane::ItemPlace place() const;

    QSpinBox *xField() const { return m_x; }
    QSpinBox *yField() const { return m_y; }
    QPlainTextEdit *linesField() const { return m_lines; }   // null for a bar
    QComboBox *placeField() const { return m_place; }

private:
    QSpinBox *m_x = nullptr;
    QSpinBox *m_y = nullptr;
    QPlainTextEdit *m_lines = nullptr;
    QComboBox *m_place = nullptr;
};
