#pragma once

#include "core/model/project.h"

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

// The Java line of action `index` (from 1) of cell `column` of an event row: a
// loop over "kr<r>" for each object reference r of the condition and then of
// the action, a reference already looped over in the line opening no second
// loop, around "if(<condition>){<action>};".
QString eventLine(const EventRow &row, int column, int index = 1);

// One line per action of every "event" row of `level`: rows and columns in
// order, the actions of one cell in theirs.
QStringList eventLines(const Level &level);

// Throws Error when action `index` of cell `column` of `row` would not compile:
// a reference that is not a group number 0..100 (written plainly), or a loop
// variable "kr<g>" in the condition or the action whose group is not among the
// row's references (more groups than the five reference slots hold).
void checkReferences(const EventRow &row, int column, int index = 1);

// The lines around each event line in the behaviour class: what one action
// throws is kept in the level's error, with the row and the action column
// (both from 1) it came from, and the next action runs (the next of the same
// cell too).
inline constexpr char kEventTry[] = "try{";
QString eventCatch(int row, int column);

// The behaviour class of level `levelNumber` (1-based): the expanded template,
// the event lines, each between the lines kEventTry and eventCatch(), and "}}".
// When the lines would not fit into one method, the line
// "events<k>();}void events<k>(){" continues them in a new method called at
// the end of the previous one. Throws Error naming the level, row and column
// of a fragment that cannot be written as one Windows-1251 line or whose
// references fail checkReferences. With `members` (a line of further methods
// of the class), the last line is "}", then `members`, then "}".
QByteArray behaviourClass(const QByteArray &templ, const Level &level, int levelNumber,
                          const QByteArray &members = {});

} // namespace torvane
