/*
 * Turns values typed in the game's Russian value vocabulary into Java integer expressions, and
 * builds the caption and code that the comparison, action-value and time dialogs return.
 * translateValue does the token-by-token translation, and checkedValue adds the empty check and
 * the Java-form check. The dialog functions join checked values with the operator text from the
 * relation table. Failures are thrown as Error with the typed text quoted.
 */
#include "core/events/valueexpr.h"

#include "core/events/javacheck.h"
#include "core/model/error.h"
#include "core/model/numbers.h"
#include "core/model/textfile.h"

namespace torvane {

namespace {

struct Word {
    const char16_t *text;
    const char *java;
};

// Words are matched as plain prefixes with no separator needed. "скорость5" therefore translates
// to "speed5", which checkJava then rejects.
const Word kWords[] = {
    {u"часы", "obtime_hour"},   {u"минуты", "obtime_minute"}, {u"секунды", "obtime_second"},
    {u"сотые", "obtime_hundred"}, {u"скорость", "speed"},     {u"жизни", "life"},
    {u"высота", "height"},      {u"ширина", "width"},         {u"сум_объекты", "nobject"},
    {u"уровень", "level"},      {u"число", "number"},         {u"очки", "hud_points"},
    {u"патроны", "hud_ammo"},   {u"оружие", "hud_weapon"},
};

// Position keywords, followed by the object digit and "]".
struct Position {
    const char16_t *text;
    const char *before;
    const char *after;
};

const Position kPositions[] = {
    {u"Х[объект", "obj[", "].getX()"}, // Cyrillic Х
    {u"Y[объект", "obj[", "].getY()"},
    {u"Xn[объект", "raspxobd[", "]"},
    {u"Yn[объект", "raspyobd[", "]"},
};

// Within one pass each character is tried once in this order. "12" is consumed in a single pass,
// but "21" needs two, because '1' was already tried by the time '2' is removed.
const QString kSingles = QStringLiteral("1234567890/*-+()");

} // namespace

QString translateValue(const QString &text)
{
    QString in = text;
    QString out;
    // One pass tries every token once, in the fixed order, each on what the
    // previous steps left; passes repeat until the input is used up.
    while (!in.isEmpty()) {
        const qsizetype before = in.size();
        // Only one leading blank is dropped per pass; further blanks go in later passes.
        if (in.startsWith(QLatin1Char(' ')))
            in.remove(0, 1);
        for (QChar c : kSingles) {
            if (in.startsWith(c)) {
                out += c;
                in.remove(0, 1);
            }
        }
        for (const Word &w : kWords) {
            const QString word = QString::fromUtf16(w.text);
            if (in.startsWith(word)) {
                out += QLatin1String(w.java);
                in.remove(0, word.size());
            }
        }
        for (const Position &p : kPositions) {
            const QString key = QString::fromUtf16(p.text);
            if (!in.startsWith(key))
                continue;
            // Only "<key><digit 1..9>]" names an object; anything else would put
            // a foreign character into the Java or swallow one.
            const qsizetype k = key.size();
            // The break leaves the key unconsumed, so the no-progress check below throws in this
            // pass or the next one.
            if (in.size() < k + 2 || in[k] < QLatin1Char('1') || in[k] > QLatin1Char('9')
                || in[k + 1] != QLatin1Char(']'))
                break;
            // For example, "Y[объект3]" becomes "obj[3].getY()".
            out += QLatin1String(p.before) + in[k] + QLatin1String(p.after);
            in.remove(0, k + 2);
        }
        // A pass that consumes nothing means the input starts with something outside the
        // vocabulary. This check is also what guarantees the loop ends.
        if (in.size() == before)
            throw Error(QStringLiteral("Значение \"%1\" не может быть переведено: непонятно \"%2\"")
                            .arg(printableExcerpt(text, 60), printableExcerpt(in, 20)));
    }
    return out;
}

const QList<RelationChoice> &relations()
{
    static const QList<RelationChoice> list = {
        {Relation::Equal, QStringLiteral("равно"), QStringLiteral("==")},
        {Relation::NotEqual, QStringLiteral("не равно"), QStringLiteral("!=")},
        {Relation::Greater, QStringLiteral("больше"), QStringLiteral(">")},
        {Relation::GreaterOrEqual, QStringLiteral("больше или равно"), QStringLiteral(">=")},
        {Relation::Less, QStringLiteral("меньше"), QStringLiteral("<")},
        {Relation::LessOrEqual, QStringLiteral("меньше или равно"), QStringLiteral("<=")},
    };
    return list;
}

QString relationText(Relation relation)
{
    for (const RelationChoice &r : relations()) {
        if (r.relation == relation)
            return r.text;
    }
    // Reached only for a Relation value missing from the six-entry table.
    throw Error(QStringLiteral("Неизвестное отношение %1").arg(static_cast<int>(relation)));
}

namespace {

// A confirmed value must say something (an empty one leaves a hole in the
// Java) and must be a whole integer expression of Java.
QString checkedValue(const QString &text)
{
    const QString code = translateValue(text);
    if (code.isEmpty())
        throw Error(QStringLiteral("Значение не введено: \"%1\"").arg(printableExcerpt(text, 60)));
    checkJava(code, JavaForm::Integer, text);
    return code;
}

} // namespace

ValueResult compareOneValue(Relation relation, const QString &text)
{
    const QString op = relationText(relation);
    // The caption keeps the typed text while the code uses its translation. For example, Greater
    // with "скорость" gives caption ">скорость" and code ">speed".
    return {op + text, op + checkedValue(text)};
}

ValueResult compareTwoValues(const QString &first, Relation relation, const QString &second)
{
    // Both values are checked before the relation is looked up, so a bad first value is reported
    // ahead of a bad second one.
    const QString t1 = checkedValue(first);
    const QString t2 = checkedValue(second);
    const QString op = relationText(relation);
    return {first + op + second, t1 + op + t2};
}

ValueResult enterValue(const QString &text)
{
    return {text, checkedValue(text)};
}

TimeResult timerValue(const QString &minutes, const QString &seconds, const QString &hundredths)
{
    // The fields are parsed outside the try below, so a parse error escapes unchanged rather than
    // being rewritten as a range error.
    const double m = parseFloat(minutes);
    const double s = parseFloat(seconds);
    const double h = parseFloat(hundredths);
    const QString caption = minutes + QLatin1Char('/') + seconds + QLatin1Char('/') + hundredths;
    try {
        // For example, 1 minute, 2.5 seconds and 3 hundredths give 60000 + 2500 + 30 = 62530 ms.
        return {caption, roundHalfEven(m * 60000 + s * 1000 + h * 10)};
    } catch (const Error &) {
        throw Error(QStringLiteral("Время %1 вне допустимого диапазона").arg(caption));
    }
}

} // namespace torvane
