#pragma once

// What the command-line programs share: printing a line and reading their
// command line one way. Options are long ("--out"); one with a value takes
// it as "--out DIR" or "--out=DIR"; -h/--help and -v/--version are there in
// every program; a wrong command line gets one line naming the option or the
// value at fault, then the usage.

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace torvane::cli {

// The exit status after a wrong command line.
inline constexpr int kUsageError = 2;

// Writes `line` and a line break to `to`, in UTF-8.
void print(FILE *to, const QString &line);

// An option of a program, as --help lists it.
struct Option {
    QString name;        // the long name, without the dashes: "out"
    QString valueName;   // what the value is ("ПАПКА"); empty for an option without a value
    QString description; // one line for --help
};

// The command line of one program.
class CommandLine {
public:
    // `program` is the program's name; each of `synopses` follows it in a
    // usage line; `about` is what --help prints between the usage and the
    // options, `notes` what it prints after them. -h/--help and -v/--version
    // come on top of `options`.
    CommandLine(const QString &program, const QStringList &synopses, const QString &about, const QList<Option> &options,
                const QString &notes = {});

    // Reads the arguments after the program's name. Returns the exit status
    // when the program stops here: 0 after printing --help or --version on
    // stdout, kUsageError after fail() for an unknown option, a missing or
    // empty value, or a value given to an option that takes none. Returns
    // nothing when the program goes on.
    std::optional<int> parse(const QStringList &arguments);

    // Whether the option `name` was given.
    bool isSet(const QString &name) const;
    // The value of the option `name` (the last one when it was given twice), or `fallback` when it was not given.
    QString value(const QString &name, const QString &fallback = {}) const;
    // The arguments that are not options, in their order.
    QStringList positionalArguments() const;
    // The one argument that is not an option. When there is none (`missing`
    // says what is missing) or more than one, returns nothing after fail().
    std::optional<QString> onlyArgument(const QString &missing) const;

    // Prints "<program>: <message>" and the usage on stderr; returns kUsageError.
    int fail(const QString &message) const;

    // The usage lines and where to find more, as a wrong command line prints them.
    QString usage() const;
    // What --help prints.
    QString help() const;

private:
    const Option *optionOf(const QString &argument) const;
    QString spelling(const QString &optionName) const;
    int failParse() const;

    QString program_;
    QStringList synopses_;
    QString about_;
    QList<Option> options_;
    QString notes_;
    QStringList arguments_;
    QCommandLineParser parser_;
};

// The absolute path of the project file an argument names: a folder's project.prg, or the file itself.
QString projectFile(const QString &argument);

} // namespace torvane::cli
