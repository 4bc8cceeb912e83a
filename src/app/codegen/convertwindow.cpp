/*
 * Runs a conversion in a modal window and shows its outcome: a bold line, coloured by result, and
 * below it either the failure text or, after a success, notes. convert() must come first, because
 * showNotes() does nothing unless m_succeeded was set by a conversion. Both size the text label
 * between the outcome line's width and 560 pixels and then resize the window. A left click
 * anywhere in the window accepts it.
 */
#include "app/codegen/convertwindow.h"

#include "core/model/error.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

ConvertWindow::ConvertWindow(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Конвертирование проекта"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    outcomeLabel = new QLabel(this);
    QFont font = outcomeLabel->font();
    font.setBold(true);
    font.setPixelSize(16);
    outcomeLabel->setFont(font);
    reason = new QLabel(this);
    reason->setWordWrap(true);
    reason->hide();
    layout->addWidget(outcomeLabel);
    layout->addWidget(reason);
}

// m_succeeded becomes true only once conversion() returns. Exceptions of other types than these
// two are not caught here and leave this call.
void ConvertWindow::convert(const std::function<QStringList()> &conversion)
{
    QString why;
    try {
        m_files = conversion();
        m_succeeded = true;
    } catch (const torvane::Error &e) {
        why = e.message();
    } catch (const std::exception &e) {
        why = QString::fromLocal8Bit(e.what());
    }
    QPalette pal = outcomeLabel->palette();
    if (m_succeeded) {
        outcomeLabel->setText(QStringLiteral("Конвертирование успешно завершено"));
        pal.setColor(QPalette::WindowText, QColor(0, 0, 128)); // navy
        reason->hide();
    } else {
        // A failed conversion leaves m_files as it was before, so it is cleared and files() is
        // empty after a failure.
        m_files.clear();
        outcomeLabel->setText(QStringLiteral("Конвертирование не выполнено"));
        pal.setColor(QPalette::WindowText, QColor(160, 0, 0));
        reason->setText(why);
        reason->show();
    }
    outcomeLabel->setPalette(pal);
    if (!m_succeeded) {
        // Wide enough for a usual message on one line; longer ones wrap.
        const int natural = reason->fontMetrics().horizontalAdvance(why) + 8;
        // The width is clamped between the outcome line and 560: a 300-pixel message gives 308,
        // and a 900-pixel one is held to 560 and wraps.
        reason->setMinimumWidth(std::clamp(natural, outcomeLabel->sizeHint().width(), 560));
    }
    adjustSize();
}

void ConvertWindow::showNotes(const QStringList &notes)
{
    if (!m_succeeded || notes.isEmpty())
        return;
    const QString text = notes.join(QLatin1Char('\n'));
    reason->setText(text);
    // Only the first note sets the width; the later lines wrap within it.
    reason->setMinimumWidth(std::clamp(reason->fontMetrics().horizontalAdvance(notes.first()) + 8,
                                       outcomeLabel->sizeHint().width(), 560));
    reason->show();
    adjustSize();
}

void ConvertWindow::mousePressEvent(QMouseEvent *event)
{
    // Clicks on the labels reach the window too: either closes it.
    if (event->button() == Qt::LeftButton)
        accept();
    // The base handler still receives the event after the window is accepted.
    QDialog::mousePressEvent(event);
}
