#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

namespace torvane {

// Colour number of a text object: red + 256 x green + 65536 x blue.
int colorNumber(const QColor &color);
// The colour of a colour number (its lowest three bytes).
QColor colorOfNumber(int number);

// The lines of a memo's text: none for an empty text; a line break at the very
// end starts no further line.
QStringList memoLines(const QString &text);
// A memo text whose memoLines are `lines`.
QString memoText(const QStringList &lines);

// Throws Error saying how many lines a level holds when `lines` has more.
void requireTextFits(const QStringList &lines);

} // namespace torvane
