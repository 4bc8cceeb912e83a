/*
 * Checks and builds file names and paths. It tests whether a string is a single name with no
 * folder part, throws Error with a shortened copy of it when not, swaps extensions, and joins
 * folders and names through QDir.
 */
#include "core/model/filenames.h"

#include "core/model/error.h"
#include "core/model/textfile.h"

#include <QDir>

namespace torvane {

bool isBareFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        // Both separators are refused on every platform, as are control characters below 32 and
        // DEL.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32 || c.unicode() == 127)
            return false;
    }
    return true;
}

void requireBareFileName(const QString &name, const QString &where)
{
    if (isBareFileName(name))
        return;
    QString msg = QStringLiteral("Недопустимое имя файла \"%1\": ожидается имя без папки").arg(printableExcerpt(name, 60));
    if (!where.isEmpty())
        msg += QStringLiteral(" (%1)").arg(where);
    throw Error(msg);
}

QString changeExtension(const QString &name, const QString &ext)
{
    // A dot before the last separator belongs to a folder, so "a.d/file" gets the extension
    // appended: "a.d/file.png".
    const int slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > slash)
        return name.left(dot) + ext;
    return name + ext;
}

QString joinPath(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

QString joinPath(const QString &folder, const QString &sub, const QString &name)
{
    return QDir(QDir(folder).filePath(sub)).filePath(name);
}

} // namespace torvane
