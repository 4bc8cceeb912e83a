/*
 * Counts the object groups that an event's Java loops over, and refuses an event that names more
 * than the reference lists can hold. It also fills the five-slot reference lists. loopGroups
 * collects group numbers for requireLoopRoom, while addReference and referenceList build the lists
 * on their own.
 */
#include "core/events/references.h"

#include "core/model/error.h"

#include <QStringList>

namespace torvane {

namespace {

// The distinct group numbers N of the loop variables "kr" + N in `java`.
void loopGroups(const QString &java, QStringList &groups)
{
    const qsizetype n = java.size();
    // Collects a "kr" only when it starts a word and is followed by at least one digit and then no
    // letter or underscore. For example, "kr12.x+akr3+kr4b" yields only "12".
    for (qsizetype i = 0; i + 2 < n; ++i) {
        if (java[i] != QLatin1Char('k') || java[i + 1] != QLatin1Char('r'))
            continue;
        if (i > 0 && (java[i - 1].isLetterOrNumber() || java[i - 1] == QLatin1Char('_')))
            continue;
        qsizetype j = i + 2;
        while (j < n && java[j].isDigit())
            ++j;
        if (j == i + 2 || (j < n && (java[j].isLetter() || java[j] == QLatin1Char('_'))))
            continue;
        const QString g = java.mid(i + 2, j - i - 2);
        if (!groups.contains(g))
            groups.append(g);
        // Resumes the scan after the digits, so the same group's digits are not scanned again.
        i = j - 1;
    }
}

} // namespace

void requireLoopRoom(const QString &condition, const QString &action)
{
    QStringList groups;
    // The condition and the action share one list, so a group named in both counts once.
    loopGroups(condition, groups);
    loopGroups(action, groups);
    if (groups.size() > limits::references)
        throw Error(QStringLiteral("Событие называет %1 групп объектов (%2), а одно событие может перебирать не больше %3: "
                                   "разделите его на несколько событий")
                        .arg(groups.size())
                        .arg(groups.join(QStringLiteral(", ")))
                        .arg(limits::references));
}

void addReference(References &list, const QString &v)
{
    for (int i = 1; i <= References::size; ++i) {
        if (!list[i].isEmpty())
            continue;
        // A slot is filled only right after a filled one, so filled slots stay contiguous from
        // slot 1. Only immediate repeats are dropped, so adding "a", "a", "b", "a" gives a, b, a.
        if (i == 1 || (!list[i - 1].isEmpty() && list[i - 1] != v)) {
            list[i] = v;
            return;
        }
    }
}

References referenceList(const QStringList &refs)
{
    References list;
    for (const QString &r : refs)
        addReference(list, r);
    return list;
}

} // namespace torvane
