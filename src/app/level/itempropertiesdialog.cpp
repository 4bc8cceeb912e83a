/*
 * Shows a modal form for one text or bar placed on a level, filled from the level's current
 * position, place and lines. Nothing is written to the level here. The caller reads position(),
 * lines() and place() after the dialog is accepted. The line editor exists only for texts.
 */
#include "app/level/itempropertiesdialog.h"

#include "app/common/hints.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

using torvane::level::ItemSort;

ItemPropertiesDialog::ItemPropertiesDialog(const torvane::Level &level, const torvane::level::ItemRef &item,
                                     QWidget *parent)
    : QDialog(parent)
{
    const bool text = item.sort == ItemSort::Text;
    setWindowTitle(text ? QStringLiteral("Свойства текста %1").arg(item.index)
                        : QStringLiteral("Свойства полосы %1").arg(item.index));
    auto *form = new QFormLayout(this);
    auto field = [this](int value) {
        auto *spin = new QSpinBox(this);
        // Both coordinates share one spin box range, from minus to plus limits::coordinate.
        spin->setRange(-torvane::limits::coordinate, torvane::limits::coordinate);
        spin->setValue(value);
        return spin;
    };
    const QPoint at = torvane::level::itemPosition(level, item);
    m_x = field(at.x());
    m_y = field(at.y());
    form->addRow(QStringLiteral("X:"), m_x);
    form->addRow(QStringLiteral("Y:"), m_y);
    // On the screen the position counts from the screen's corner and the item
    // never scrolls; on the level it scrolls with the level.
    m_place = new QComboBox(this);
    m_place->setObjectName(QStringLiteral("placeCombo"));
    m_place->addItem(QStringLiteral("на экране"));
    m_place->addItem(QStringLiteral("на уровне"));
    // Index 0 stands for the screen and 1 for the level; place() maps the index back the same way.
    m_place->setCurrentIndex(torvane::level::itemPlace(level, item) == torvane::ItemPlace::Screen ? 0 : 1);
    form->addRow(QStringLiteral("Показывать:"), m_place);
    if (text) {
        m_lines = new QPlainTextEdit(this);
        QStringList lines;
        for (const QString &line : level.textItems[item.index].lines)
            lines << line;
        // Each stored line becomes one row of the editor; lines() splits the text on the same
        // newline character.
        m_lines->setPlainText(lines.join(QLatin1Char('\n')));
        form->addRow(QStringLiteral("Текст (до %1 строк):").arg(torvane::limits::textLines), m_lines);
    }
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Да"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    hints::reserveTitleWidth(this);
}

QPoint ItemPropertiesDialog::position() const
{
    return {m_x->value(), m_y->value()};
}

QStringList ItemPropertiesDialog::lines() const
{
    // A bar has no line editor, so it always yields an empty list.
    if (!m_lines)
        return {};
    QStringList lines = m_lines->toPlainText().split(QLatin1Char('\n'));
    // Splitting an empty text gives one empty string, so the list is cleared to mean "no lines".
    // For example "a\nb" gives ["a","b"], and an empty editor gives [] rather than [""].
    if (m_lines->toPlainText().isEmpty())
        lines.clear();
    return lines;
}

torvane::ItemPlace ItemPropertiesDialog::place() const
{
    return m_place->currentIndex() == 0 ? torvane::ItemPlace::Screen : torvane::ItemPlace::Level;
}
