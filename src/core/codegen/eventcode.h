#pragma once

#include "model/project.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace torvane {

// Expands the level template for the level class "Etap<n>": each line loses
// every leading character of code 32 or less (so blank lines vanish), keeps the
// rest up to its line end, and has "etap0" replaced by "etap<n>", then "Etap0" by
// "Etap<n>". Every line is written with CR LF. Bytes pass through unchanged
// otherwise (the template is Windows-1251 text).
QByteArray expandTemplate(const QByteArray &templ, int n);

// The Java line of action `column` of an event row: a loop over "kr<r>" for each
// object reference r of the condition and then of the action, a reference
// already looped over in the line opening no second loop, around
// "if(<condition>){<action>};".
QString eventLine(const TEvent &row, int column);

// One line per action of every "event" row of `level`, rows and columns in order.
QStringList eventLines(const Level &level);

// The behaviour class of level `levelNumber` (1-based): the expanded template,
// the event lines and "}}". Throws Error naming the level, row and column of a
// fragment that cannot be written as one Windows-1251 line.
QByteArray behaviourClass(const QByteArray &templ, const Level &level, int levelNumber);

} // namespace torvane
