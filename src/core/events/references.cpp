#include "core/events/references.h"

namespace torvane {

void addReference(References &list, const QString &v)
{
    for (int i = 1; i <= References::size; ++i) {
        if (!list[i].isEmpty())
            continue;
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
