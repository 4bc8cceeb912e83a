#pragma once

#include <QString>

namespace torvane {

// Rounds to the nearest integer, halves to the even neighbour (49.5 -> 50, 24.5 -> 24).
int roundHalfEven(double value);

// Reads a number typed by a user or stored as text. Accepts "," or "." as the
// decimal separator and surrounding blanks. Throws Error with
// "'<text>' is not a valid floating point value" otherwise.
double parseFloat(const QString &text);

} // namespace torvane
