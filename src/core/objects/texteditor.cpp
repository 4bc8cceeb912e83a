/*
 * Converts text-object colours to and from one packed integer, splits a memo's text into lines and
 * joins them back, and checks a line count against the level's limit.
 */
#include "core/objects/texteditor.h"

#include "core/model/error.h"
#include "core/model/project.h"

namespace torvane {

int colorNumber(const QColor &color)
{
    // Example: red 10, green 20, blue 30 gives 10 + 5120 + 1966080 = 1971210.
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

QColor colorOfNumber(int number)
{
    return QColor(number & 0xff, (number >> 8) & 0xff, (number >> 16) & 0xff);
}

QStringList memoLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a\r\nb\n" splits to "a\r", "b" and ""; the empty last piece is dropped and the "\r"
    // chopped, giving "a" and "b".
    if (lines.constLast().isEmpty())
        lines.removeLast();
    for (QString &l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    }
    return lines;
}

QString memoText(const QStringList &lines)
{
    QString text = lines.join(QLatin1Char('\n'));
    // An empty last line needs its own break: a break at the very end starts none.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        text += QLatin1Char('\n');
    return text;
}

void requireTextFits(const QStringList &lines)
{
    if (lines.size() > limits::textLines)
        throw Error(QStringLiteral("Текст из %1 строк не поместится в уровень: допускается не более %2 строк")
                        .arg(lines.size())
                        .arg(limits::textLines));
}

} // namespace torvane
