/*
 * Finds, for one level, the condition and action fragments that javaFault() rejects, and turns
 * each fault into one Russian message line. fragmentFaults() walks the event rows in table order.
 * It skips rows that are not "event" and rows with no action in any column, then checks the
 * condition as a boolean expression and each action of each column as a block.
 * fragmentFaultMessage() formats one fault with its level number and shortened excerpts of caption
 * and code.
 */
#include "core/codegen/fragmentcheck.h"

#include "core/events/javacheck.h"
#include "core/model/textfile.h"

namespace torvane {

QList<FragmentFault> fragmentFaults(const Level &level)
{
    QList<FragmentFault> faults;
    for (int r = 1; r <= level.events.count(); ++r) {
        const EventRow &row = level.events[r];
        if (row.kind != QLatin1String("event"))
            continue;
        bool anyAction = false;
        // The loop stops at the first column that has an action. A row with no action at all goes
        // into no game, so even a broken condition in it is not reported.
        for (int a = 1; a <= limits::actionColumns && !anyAction; ++a)
            anyAction = row.hasAction(a);
        if (!anyAction)
            continue;
        const QString conditionFault = javaFault(row.condition, JavaForm::Condition);
        if (!conditionFault.isEmpty())
            faults.append({r, 0, row.caption, row.condition, conditionFault});
        for (int a = 1; a <= limits::actionColumns; ++a) {
            for (const CellAction &action : row.actions(a)) {
                const QString actionFault = javaFault(action.code, JavaForm::Block);
                if (!actionFault.isEmpty())
                    faults.append({r, a, action.caption, action.code, actionFault});
            }
        }
    }
    return faults;
}

QString fragmentFaultMessage(int levelNumber, const FragmentFault &fault)
{
    // Column 0 stands for the condition, so its message reads "условие" and not "действие 0".
    const QString part = fault.column == 0 ? QStringLiteral("условие") : QStringLiteral("действие %1").arg(fault.column);
    return QStringLiteral("Этап %1, событие %2, %3 «%4», текст «%5»: %6")
        .arg(levelNumber)
        .arg(fault.row)
        .arg(part, printableExcerpt(fault.caption, 60), printableExcerpt(fault.code, 200), fault.why);
}

} // namespace torvane
