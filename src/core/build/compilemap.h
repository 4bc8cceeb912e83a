#pragma once

#include "core/build/projectcheck.h"
#include "core/model/project.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace torvane {

// One message of the Java compiler (ecj's default format).
struct CompilerMessage {
    QString file;              // the path ecj names
    int line = 0;              // 1-based
    int column = 0;            // 1-based, in the source line as printed (leading blanks dropped); 0 unknown
    QString sourceLine;        // as printed
    QString message;           // the compiler's own words
    bool error = true;
};

// The messages of ecj's output, in order.
QList<CompilerMessage> parseCompilerOutput(const QString &output);

// What the designer made that a compiler message is about, as a Problem with
// a Russian text that does not repeat the place (problemPlace() says it). For
// "Etap<n>.java": a line of the events is at level n + 1, the event row and
// the condition or action column the message's column is in (both named when
// it has no column), and the text names its caption and Java text; a line of
// the expanded level template names the line of `templatePath`
// (`levelTemplate` is its content). A line of that class that is neither
// (the lines the converter adds around the events) is said not to be
// attributable, with the compiler's own words. Other files are named with
// their line. The texts end with the compiler's message, put into Russian
// where it is a common one and noting calls outside CLDC 1.1 / MIDP 2.0.
Problem mapCompilerMessage(const Project &project, const QByteArray &levelTemplate, const QString &templatePath,
                           const CompilerMessage &message);

} // namespace torvane
