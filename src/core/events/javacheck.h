#pragma once

#include <QString>

namespace torvane {

// What a Java fragment of an event must be.
enum class JavaForm {
    Integer,   // an int expression: a translated value
    Condition, // a boolean expression: the condition of an event row
    Block,     // a block of statements in braces: an action
};

// Checks that `java` is a well-formed Java fragment of the given form, over the
// names the game declares. This is a parser of the Java subset the events use
// (literals, names, array elements, method calls, arithmetic, comparisons,
// logical operators, assignments and if/else), not a compiler: names it does
// not know are taken to fit wherever they stand.
//
// Throws Error with a Russian message naming `shown` (what the designer typed,
// or the fragment itself when empty) and what is wrong, in the designer's terms
// where it can: two values without a sign between them, a missing value, an
// unclosed bracket, "--" or "++", a number too large for the game, a number
// starting with 0.
void checkJava(const QString &java, JavaForm form, const QString &shown = QString());

// What checkJava() finds wrong with `java`, in Russian and without naming the
// fragment ("не закрыта скобка «(»"); empty when it fits `form`.
QString javaFault(const QString &java, JavaForm form);

} // namespace torvane
