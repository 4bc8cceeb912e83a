#pragma once

#include "core/model/project.h"

#include <QList>
#include <QString>

namespace torvane {

// A condition or action of an event row that is not whole Java of its form.
struct FragmentFault {
    int row = 0;    // 1-based row of the level's events table
    int column = 0; // 0 the condition, 1..20 an action
    QString caption; // what the designer sees in the cell
    QString code;    // the stored Java
    QString why;     // javaFault()'s words
};

// The fragments of `level` that would go into the game and are not whole Java
// of their form: the compiler would name some other line for them, or read two
// fragments as one. Only what goes into the game is checked: the condition of
// an "event" row with an action, and its actions. In table order.
QList<FragmentFault> fragmentFaults(const Level &level);

// "Этап 2, событие 3, действие 1 «caption», текст «code»: why".
QString fragmentFaultMessage(int levelNumber, const FragmentFault &fault);

} // namespace torvane
