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
// a Russian text. For "Etap<n>.java": a line of the events names level n + 1,
// the event row, the condition or action column, its caption and its Java
// text; a line of the expanded level template names the line of
// `templatePath` (`levelTemplate` is its content). Other files are named with
// their line. Every text ends with the compiler's message, put into Russian
// where it is a common one and noting calls outside CLDC 1.1 / MIDP 2.0.
Problem mapCompilerMessage(const Project &project, const QByteArray &levelTemplate, const QString &templatePath,
                           const CompilerMessage &message);

} // namespace torvane
