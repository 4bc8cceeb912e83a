/*
 * Builds the names the editor shows for object kinds, placed objects and event captions of a
 * level. A kind's label is the designer's name, else the base name of its object file or picture,
 * followed by the kind's number. Placed objects take the label of their kind. namedCaption tries a
 * fixed list of numbered-caption patterns and swaps each number for a kind label when the event's
 * Java uses that group; for detection and target-mode captions it pulls the groups out of the Java
 * instead.
 */
#include "core/events/objectnames.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace torvane {

namespace {

QString fileBaseName(const QString &objectFile, const QString &picture)
{
    // The object file wins over the picture; completeBaseName drops only the last suffix, so
    // "a.b.oba" gives "a.b".
    return QFileInfo(objectFile.isEmpty() ? picture : objectFile).completeBaseName();
}

QString label(const QString &name, int number)
{
    // A kind with no name still gets a label, just its number: "7".
    return name.isEmpty() ? QString::number(number) : name + QLatin1Char(' ') + QString::number(number);
}

// Whether `java` names object group `group` (its instance "gr_obj[N]...").
bool javaNamesGroup(const QString &java, int group)
{
    // The closing bracket in the searched text keeps group 1 from matching inside "gr_obj[12]".
    return java.contains(QStringLiteral("gr_obj[%1]").arg(group));
}

// The captions the catalogue builds with bare group numbers, each number a
// captured "n" group (the rest of the caption is kept as it is).
const QList<QRegularExpression> &numberedCaptions()
{
    // Built once, on the first call, and shared by every later call; the patterns accept group
    // numbers of one to three digits.
    static const QList<QRegularExpression> list = [] {
        QList<QRegularExpression> l;
        const auto add = [&l](const char *pattern) {
            l << QRegularExpression(QString::fromUtf8(pattern), QRegularExpression::UseUnicodePropertiesOption);
        };
        add("^столкновение (?<n>\\d{1,3}) с (?<m>\\d{1,3})$");
        add("^(?:спокойствие|перемещение|атака|смерть) объекта (?<n>\\d{1,3})$");
        add("^объект (?<n>\\d{1,3}) (?:видимый|невидимый)$");
        // A comparison: the head and the number are written without a space.
        add("^(?:Х-координата объекта|Y-координата объекта|номер кадра) ?(?<n>\\d{1,3})(?: |$)");
        return l;
    }();
    return list;
}

// A group the Java of a detection or a target mode names though its caption does not.
int capturedGroup(const QString &java, const char *pattern)
{
    const QRegularExpression re(QString::fromLatin1(pattern));
    const QRegularExpressionMatch m = re.match(java);
    // No match gives 0, which the callers treat as no group found.
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

QString kindName(const ActiveKind &kind)
{
    return kind.name.isEmpty() ? fileBaseName(kind.objectFile, kind.bmpName) : kind.name;
}

QString kindName(const BackgroundKind &kind)
{
    return kind.name.isEmpty() ? fileBaseName(kind.objectFile, kind.bmpName) : kind.name;
}

QString activeKindLabel(const Level &level, int kind)
{
    // An unknown kind number still gets a label rather than an empty string.
    if (!level.activeKinds.contains(kind))
        return QStringLiteral("объект %1").arg(kind);
    return label(kindName(level.activeKinds[kind]), kind);
}

QString backgroundKindLabel(const Level &level, int kind)
{
    if (!level.backgroundKinds.contains(kind))
        return QStringLiteral("фон %1").arg(kind);
    return label(kindName(level.backgroundKinds[kind]), kind);
}

QString placedActiveLabel(const Level &level, int placed)
{
    return level.placedActives.contains(placed) ? activeKindLabel(level, level.placedActives[placed].kind) : QString();
}

QString placedBackgroundLabel(const Level &level, int placed)
{
    return level.placedBackgrounds.contains(placed) ? backgroundKindLabel(level, level.placedBackgrounds[placed].kind)
                                                    : QString();
}

namespace {

template <typename Table>
int stacked(const Table &placed, int k)
{
    // Hidden or unknown objects give 0 rather than 1.
    if (!placed.contains(k) || !placed[k].visible)
        return 0;
    const auto &one = placed[k];
    int count = 0;
    // The loop meets `placed` itself, so a visible object always counts at least 1.
    for (const auto &other : placed)
        count += other.visible && other.kind == one.kind && other.x == one.x && other.y == one.y ? 1 : 0;
    return count;
}

} // namespace

int activesStackedWith(const Level &level, int placed)
{
    return stacked(level.placedActives, placed);
}

int backgroundsStackedWith(const Level &level, int placed)
{
    return stacked(level.placedBackgrounds, placed);
}

QString namedCaption(const Level &level, const QString &caption, const QString &java)
{
    // Only the first pattern that matches is used, and its result is returned even when no number
    // was replaced.
    for (const QRegularExpression &re : numberedCaptions()) {
        const QRegularExpressionMatch m = re.match(caption);
        if (!m.hasMatch())
            continue;
        // Replaced from the end, so that the earlier offsets stay right.
        QString out = caption;
        // "m" goes before "n" because it stands later in the collision caption, so replacing it
        // leaves the offset of "n" valid. Patterns without an "m" group give a negative start, and
        // that group is skipped.
        for (const char *group : {"m", "n"}) {
            const QString name = QLatin1String(group);
            if (m.capturedStart(name) < 0)
                continue;
            const int number = m.captured(name).toInt();
            // A number is replaced only when the Java uses that group; otherwise the bare number
            // stays.
            if (!javaNamesGroup(java, number))
                continue;
            const qsizetype at = m.capturedStart(name);
            // A comparison caption such as "номер кадра5" has no space before the number, so one
            // is inserted: "номер кадра Призрак 5".
            const bool spaced = at > 0 && caption.at(at - 1) == QLatin1Char(' ');
            out.replace(at, m.capturedLength(name), (spaced ? QString() : QStringLiteral(" ")) + activeKindLabel(level, number));
        }
        return out;
    }
    if (caption.startsWith(QStringLiteral("обнаружение от "))) {
        const int watcher = capturedGroup(java, "objtip\\[gr_obj\\[(\\d{1,3})\\]");
        const int watched = capturedGroup(java, "present\\(gr_obj\\[(\\d{1,3})\\]");
        // Both groups must be found. The caption after "обнаружение " is kept, so "обнаружение от
        // …" becomes "обнаружение <watched> объектом <watcher> от …".
        if (watcher > 0 && watched > 0)
            return QStringLiteral("обнаружение %1 объектом %2 %3")
                .arg(activeKindLabel(level, watched), activeKindLabel(level, watcher),
                     caption.mid(QStringLiteral("обнаружение ").size()));
    }
    if (caption == QStringLiteral("режим: преследование") || caption == QStringLiteral("режим: атака")) {
        // The target is the group assigned to an element of tar_obj, so "tar_obj[i]=gr_obj[3]"
        // gives 3.
        const int target = capturedGroup(java, "tar_obj\\[[^=]*\\]=gr_obj\\[(\\d{1,3})\\]");
        if (target > 0)
            return caption + QLatin1Char(' ') + activeKindLabel(level, target);
    }
    return caption;
}

} // namespace torvane
