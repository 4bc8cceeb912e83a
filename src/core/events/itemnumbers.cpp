/*
 * Keeps the text and bar numbers that conditions and actions mention in step with the level's
 * lists. Regular expressions find "vis_text[N]" and "vis_bar[N]" in Java, and "текст N" and
 * "индикатор N" in captions. eventsNaming() counts the fragments that mention a number.
 * renumberAfterDeletion() shifts every number above a deleted one down by one: first in the Java
 * with rewrite(), then in the caption with rewriteCaption(), but only for the numbers that
 * actually moved in the Java.
 */
#include "core/events/itemnumbers.h"

#include <QRegularExpression>

#include <functional>
#include <utility>

namespace torvane {

namespace {

const QRegularExpression &javaPattern(NumberedItem sort)
{
    // The lookbehind stops longer names that end in "vis_text" from matching, and the limit of six
    // digits keeps toInt() within int.
    static const QRegularExpression text(QStringLiteral("(?<![A-Za-z0-9_])vis_text\\[(\\d{1,6})\\]"));
    static const QRegularExpression bar(QStringLiteral("(?<![A-Za-z0-9_])vis_bar\\[(\\d{1,6})\\]"));
    return sort == NumberedItem::Text ? text : bar;
}

// An item number in a caption: "текст 2 видимый", "индикатор 3 невидимый".
const QRegularExpression &captionPattern(NumberedItem sort)
{
    // Unicode properties make Cyrillic letters word characters, so "контекст 2" does not match;
    // (?!\d) refuses numbers of more than six digits.
    static const QRegularExpression text(QStringLiteral("(?<!\\w)текст (\\d{1,6})(?!\\d)"),
                                                 QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression bar(QStringLiteral("(?<!\\w)индикатор (\\d{1,6})(?!\\d)"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    return sort == NumberedItem::Text ? text : bar;
}

bool names(const QString &java, NumberedItem sort, int number)
{
    auto it = javaPattern(sort).globalMatch(java);
    while (it.hasNext()) {
        // One matching occurrence is enough, so a fragment that names the item twice still counts
        // once.
        if (it.next().captured(1).toInt() == number)
            return true;
    }
    return false;
}

// Rewrites the item numbers in `java` by `newNumber`; returns the old numbers
// that changed.
QList<int> rewrite(QString &java, NumberedItem sort, const std::function<int(int)> &newNumber)
{
    QList<int> changed;
    QString out;
    qsizetype last = 0;
    auto it = javaPattern(sort).globalMatch(java);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int old = m.captured(1).toInt();
        const int moved = newNumber(old);
        // Unchanged matches stay in the span not yet copied, so the text between changes is copied
        // only once.
        if (moved == old)
            continue;
        out += java.mid(last, m.capturedStart(1) - last) + QString::number(moved);
        last = m.capturedEnd(1);
        changed.append(old);
    }
    // The captured number always follows "vis_text[" or "vis_bar[", so last is above 0 exactly
    // when some number changed; otherwise `java` is left untouched.
    if (last > 0)
        java = out + java.mid(last);
    return changed;
}

// The caption follows the Java: only the numbers the Java named and that moved.
void rewriteCaption(QString &caption, NumberedItem sort, const QList<int> &changed,
                    const std::function<int(int)> &newNumber)
{
    // When no number moved in the Java, the caption is left as it is, even if it shows item
    // numbers.
    if (changed.isEmpty())
        return;
    QString out;
    qsizetype last = 0;
    auto it = captionPattern(sort).globalMatch(caption);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int old = m.captured(1).toInt();
        // A caption number is rewritten only if the Java held that old number and it moved. For
        // example, with item 2 deleted, "текст 3" becomes "текст 2" only when the Java held
        // "vis_text[3]".
        if (!changed.contains(old))
            continue;
        out += caption.mid(last, m.capturedStart(1) - last) + QString::number(newNumber(old));
        last = m.capturedEnd(1);
    }
    if (last > 0)
        caption = out + caption.mid(last);
}

} // namespace

int eventsNaming(const Level &level, NumberedItem sort, int number)
{
    int count = 0;
    for (const EventRow &e : level.events) {
        // Each condition and each action counts once, however often it names the number.
        count += names(e.condition, sort, number) ? 1 : 0;
        for (int c = 1; c <= limits::actionColumns; ++c) {
            for (const CellAction &a : e.actions(c))
                count += names(a.code, sort, number) ? 1 : 0;
        }
    }
    return count;
}

void renumberAfterDeletion(Level &level, NumberedItem sort, int deleted)
{
    // With item 2 deleted, 1 stays 1, 2 stays 2 and 3 becomes 2.
    const std::function<int(int)> newNumber = [deleted](int n) { return n > deleted ? n - 1 : n; };
    for (int r = 1; r <= level.events.count(); ++r) {
        // Rows that name no item are left alone: the table is implicitly shared.
        const EventRow &row = std::as_const(level.events)[r];
        // Any mention of the item sort, with any number, makes the row a candidate. Rows whose
        // numbers are all at or below `deleted` pass through with their text unchanged.
        bool any = javaPattern(sort).match(row.condition).hasMatch();
        for (int c = 1; c <= limits::actionColumns && !any; ++c) {
            for (const CellAction &a : row.actions(c))
                any = any || javaPattern(sort).match(a.code).hasMatch();
        }
        if (!any)
            continue;
        EventRow &e = level.events[r];
        rewriteCaption(e.caption, sort, rewrite(e.condition, sort, newNumber), newNumber);
        for (int c = 1; c <= limits::actionColumns; ++c) {
            // Cells without actions are skipped. A cell's actions are edited as a copy and written
            // back with setActions().
            if (!e.hasAction(c))
                continue;
            QList<CellAction> actions = e.actions(c);
            for (CellAction &a : actions)
                rewriteCaption(a.caption, sort, rewrite(a.code, sort, newNumber), newNumber);
            e.setActions(c, actions);
        }
    }
}

} // namespace torvane
