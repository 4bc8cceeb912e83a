#include "codegen/convertwindow.h"

#include "model/error.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

TfmConvert::TfmConvert(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Конвертирование проекта"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    Label1 = new QLabel(this);
    QFont font = Label1->font();
    font.setBold(true);
    font.setPixelSize(16);
    Label1->setFont(font);
    reason = new QLabel(this);
    reason->setWordWrap(true);
    reason->hide();
    layout->addWidget(Label1);
    layout->addWidget(reason);
}

void TfmConvert::convert(const std::function<QStringList()> &conversion)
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
    QPalette pal = Label1->palette();
    if (m_succeeded) {
        Label1->setText(QStringLiteral("Конвертирование успешно завершено"));
        pal.setColor(QPalette::WindowText, QColor(0, 0, 128)); // navy
        reason->hide();
    } else {
        m_files.clear();
        Label1->setText(QStringLiteral("Конвертирование не выполнено"));
        pal.setColor(QPalette::WindowText, QColor(160, 0, 0));
        reason->setText(why);
        reason->show();
    }
    Label1->setPalette(pal);
    if (!m_succeeded) {
        // Wide enough for a usual message on one line; longer ones wrap.
        const int natural = reason->fontMetrics().horizontalAdvance(why) + 8;
        reason->setMinimumWidth(std::clamp(natural, Label1->sizeHint().width(), 560));
    }
    adjustSize();
}

void TfmConvert::showNotes(const QStringList &notes)
{
    if (!m_succeeded || notes.isEmpty())
        return;
    const QString text = notes.join(QLatin1Char('\n'));
    reason->setText(text);
    reason->setMinimumWidth(std::clamp(reason->fontMetrics().horizontalAdvance(notes.first()) + 8,
                                       Label1->sizeHint().width(), 560));
    reason->show();
    adjustSize();
}

void TfmConvert::mousePressEvent(QMouseEvent *event)
{
    // Clicks on the labels reach the window too: either closes it.
    if (event->button() == Qt::LeftButton)
        accept();
    QDialog::mousePressEvent(event);
}
