#pragma once

// What the command-line programs share: printing a line and reading their
// arguments (options with a value, one project).

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace torvane::cli {

// Writes `line` and a line break to `to`, in UTF-8.
void print(FILE *to, const QString &line);

// An option that takes a value, given as "--name VALUE" or "--name=VALUE".
struct ValueOption {
    QString name;              // with the dashes
    QString missing;           // the message when the value is missing
    QString *value;            // receives the value
};

// Reads the arguments after the program's name: -h or --help, the options and
// one argument that is no option (the project). Returns -1 when the program
// goes on with `project` set; otherwise the exit status: 0 after printing
// `usage` on stdout for help, 2 after printing what is wrong and `usage` on
// stderr (an unknown option, a second project, a missing value or project).
int parseArguments(const QStringList &args, const QList<ValueOption> &options, QString &project, const QString &usage);

// The absolute path of the project file an argument names: a folder's project.prg, or the file itself.
QString projectFile(const QString &argument);

} // namespace torvane::cli
