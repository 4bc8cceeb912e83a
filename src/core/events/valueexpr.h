#pragma once

#include <QList>
#include <QString>

namespace torvane {

// Translates a value typed in the value vocabulary into Java: digits, "/", "*",
// "-", "+", "(", ")" stay as they are, blanks are dropped, the words "часы",
// "минуты", "секунды", "сотые", "скорость", "жизни", "высота", "ширина",
// "сум_объекты", "уровень", "число" become game variables, and
// "Х[объектd]", "Y[объектd]", "Xn[объектd]", "Yn[объектd]" (d = 1..9) become
// the current and start positions of object d. An empty text gives an empty
// text. Throws Error naming the text and the part that is not in the
// vocabulary; nothing partial is ever returned.
QString translateValue(const QString &text);

// A relation of the comparison dialogs, in the order of their radio buttons.
enum class Relation { Equal, NotEqual, Greater, GreaterOrEqual, Less, LessOrEqual };

// A radio button of the group "Выберите способ отношения".
struct RelationChoice {
    Relation relation;
    QString caption;       // "равно", "не равно", ...
    QString text;          // "==", "!=", ...
};

// The six relations in button order; the first ("равно") is selected on opening.
const QList<RelationChoice> &relations();

// The operator text of `relation` ("==" for Equal, ...).
QString relationText(Relation relation);

// What a value dialog hands to its caller: the part shown in captions and the
// part pasted into Java (partCaption/partCode of the comparisons,
// valueText/valueCode of the action value).
struct ValueResult {
    QString caption;
    QString code;
    bool operator==(const ValueResult &) const = default;
};

// "Да" of the one-value comparison: caption O + text as typed, code O + its
// translation. Throws Error for an empty value, one outside the vocabulary, or
// one whose translation is no integer expression of Java ("скорость5",
// "жизни(", "5--3").
ValueResult compareOneValue(Relation relation, const QString &text);

// "Да" of the two-value comparison: caption first + O + second as typed, code
// the translations joined by O. Throws Error as compareOneValue for either text.
ValueResult compareTwoValues(const QString &first, Relation relation, const QString &second);

// "Да" of the action value dialog: caption = the text as typed (valueText),
// code = its translation (valueCode). Throws Error as compareOneValue.
ValueResult enterValue(const QString &text);

// What the time dialog hands to its caller.
struct TimeResult {
    QString caption;       // minutes + "/" + seconds + "/" + hundredths as typed
    int units = 0;         // milliseconds
    bool operator==(const TimeResult &) const = default;
};

// "Да" of the time dialog: each field is a decimal number ("," or "."), the total
// m*60000 + s*1000 + h*10 rounded half to even. Throws Error with
// "'<text>' is not a valid floating point value" for a field that is no number,
// and Error when the total does not fit an integer.
TimeResult timerValue(const QString &minutes, const QString &seconds, const QString &hundredths);

} // namespace torvane
