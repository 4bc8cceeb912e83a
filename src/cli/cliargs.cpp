/*
 * Wraps QCommandLineParser so that every program gets the same options, Russian messages and exit
 * statuses. The constructor adds help and version to the caller's options and registers each
 * option with the parser. parse keeps the raw arguments in arguments_, because failParse and
 * spelling later scan them to name a fault that the parser only describes in English. After parse,
 * isSet, value, positionalArguments and onlyArgument read the parser's result, and fail, usage and
 * help format what is printed.
 */
#include "cli/cliargs.h"

#include "core/model/projectfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace torvane::cli {

namespace {

const QString kDoubleDash = QStringLiteral("--");

// "--out=DIR" -> "out"; "-h" -> "h".
QString optionName(const QString &argument)
{
    // Taking the text before the first '=' drops any value, so "--out=DIR" and "--out" give the
    // same name.
    QString name = argument.section(QLatin1Char('='), 0, 0);
    if (name.startsWith(kDoubleDash))
        return name.mid(2);
    return name.mid(1);
}

bool looksLikeOption(const QString &argument)
{
    // A lone "-" has size 1 and so counts as an argument, not an option.
    return argument.size() > 1 && argument.startsWith(QLatin1Char('-'));
}

// The arguments up to "--", after which nothing is an option.
QStringList optionPart(const QStringList &arguments)
{
    const qsizetype end = arguments.indexOf(kDoubleDash);
    return end < 0 ? arguments : arguments.mid(0, end);
}

// Only help and version have a one-letter name as well.
QString shortName(const Option &o)
{
    if (o.name == QLatin1String("help"))
        return QStringLiteral("h");
    if (o.name == QLatin1String("version"))
        return QStringLiteral("v");
    return {};
}

QString withValue(const Option &o)
{
    QString text = QStringLiteral("--") + o.name;
    if (!o.valueName.isEmpty())
        text += QLatin1Char(' ') + o.valueName;
    return text;
}

} // namespace

void print(FILE *to, const QString &line)
{
    const QByteArray utf8 = line.toUtf8() + '\n';
    // fwrite with an explicit byte count writes the UTF-8 bytes as they are, with no locale
    // conversion.
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), to);
}

CommandLine::CommandLine(const QString &program, const QStringList &synopses, const QString &about,
                         const QList<Option> &options, const QString &notes)
    : program_(program), synopses_(synopses), about_(about), options_(options), notes_(notes)
{
    options_.append({QStringLiteral("help"), {}, QStringLiteral("показать эту справку")});
    options_.append({QStringLiteral("version"), {}, QStringLiteral("показать версию программы")});
    // "-out" is read as "--out", not as -o -u -t: the options have long names.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Option &o : options_) {
        QStringList names{o.name};
        // Example: help is registered as {"h", "help"}, so both -h and --help set it.
        if (const QString letter = shortName(o); !letter.isEmpty())
            names.prepend(letter);
        parser_.addOption(QCommandLineOption(names, o.description, o.valueName));
    }
}

std::optional<int> CommandLine::parse(const QStringList &arguments)
{
    arguments_ = arguments;
    // The parser expects the program name first, so program_ is put back in front of the
    // arguments.
    if (!parser_.parse(QStringList{program_} + arguments))
        return failParse();
    // QCommandLineParser takes whatever follows as the value, so "--out --program-dir DIR"
    // would write into a folder named "--program-dir"; an empty value would mean the
    // working directory.
    for (const Option &o : options_) {
        if (o.valueName.isEmpty())
            continue;
        // values returns every occurrence, so "--out A --out --x" is refused even though value()
        // would only read the last one.
        for (const QString &v : parser_.values(o.name)) {
            if (v.isEmpty() || v.startsWith(kDoubleDash))
                return fail(QStringLiteral("после --%1 нужно значение: %2").arg(o.name, o.valueName));
        }
    }
    if (parser_.isSet(QStringLiteral("help"))) {
        print(stdout, help());
        return 0;
    }
    if (parser_.isSet(QStringLiteral("version"))) {
        print(stdout, program_ + QLatin1Char(' ') + QStringLiteral(TORVANE_VERSION));
        return 0;
    }
    return std::nullopt;
}

int CommandLine::failParse() const
{
    // QCommandLineParser's own messages are English and not structured, so the
    // fault is found again here: an unknown option, a value missing at the end,
    // or a value given to an option that takes none.
    const QStringList unknown = parser_.unknownOptionNames();
    // An unknown option is reported first, spelled as typed, e.g. "-x" rather than "--x".
    if (!unknown.isEmpty())
        return fail(QStringLiteral("неизвестный параметр «%1»").arg(spelling(unknown.first())));
    const QStringList options = optionPart(arguments_);
    // Example: "game --out" ends with "--out", which takes a value, so the message names --out and
    // ПАПКА. A trailing argument that contains '=' is left to the loop below.
    if (!options.isEmpty() && !options.last().contains(QLatin1Char('='))) {
        if (const Option *o = optionOf(options.last()); o && !o->valueName.isEmpty())
            return fail(QStringLiteral("после --%1 нужно значение: %2").arg(o->name, o->valueName));
    }
    for (const QString &a : options) {
        if (!a.contains(QLatin1Char('=')))
            continue;
        // Example: "--web=1" names web, which takes no value, so this message is used instead of
        // the parser's text.
        if (const Option *o = optionOf(a); o && o->valueName.isEmpty())
            return fail(QStringLiteral("параметр --%1 пишется без значения").arg(o->name));
    }
    // Falls back to the parser's own text when none of the known faults matches.
    return fail(parser_.errorText());
}

const Option *CommandLine::optionOf(const QString &argument) const
{
    if (!looksLikeOption(argument))
        return nullptr;
    const QString name = optionName(argument);
    // A one-letter name matches only h or v; a longer name must equal an option's long name
    // exactly.
    const auto it = std::find_if(options_.begin(), options_.end(),
                                 [&](const Option &o) { return o.name == name || (name.size() == 1 && shortName(o) == name); });
    return it == options_.end() ? nullptr : &*it;
}

// The option as it was typed ("-x" or "--x"), without its value.
QString CommandLine::spelling(const QString &name) const
{
    for (const QString &a : optionPart(arguments_)) {
        if (looksLikeOption(a) && optionName(a) == name)
            return a.section(QLatin1Char('='), 0, 0);
    }
    return QStringLiteral("--") + name;
}

bool CommandLine::isSet(const QString &name) const
{
    return parser_.isSet(name);
}

QString CommandLine::value(const QString &name, const QString &fallback) const
{
    const QStringList values = parser_.values(name);
    return values.isEmpty() ? fallback : values.last();
}

QStringList CommandLine::positionalArguments() const
{
    return parser_.positionalArguments();
}

std::optional<QString> CommandLine::onlyArgument(const QString &missing) const
{
    const QStringList rest = positionalArguments();
    // An empty first argument such as "" counts as missing.
    if (rest.isEmpty() || rest.first().isEmpty()) {
        fail(missing);
        return std::nullopt;
    }
    if (rest.size() > 1) {
        fail(QStringLiteral("лишний аргумент «%1»").arg(rest[1]));
        return std::nullopt;
    }
    return rest.first();
}

int CommandLine::fail(const QString &message) const
{
    print(stderr, program_ + QStringLiteral(": ") + message + QLatin1Char('\n') + usage());
    return kUsageError;
}

QString CommandLine::usage() const
{
    const QString first = QStringLiteral("Использование: ");
    QStringList lines;
    // Example: with two synopses, the first line starts with "Использование: "; the second is
    // indented by the same number of spaces so that both synopses line up.
    for (const QString &s : synopses_)
        lines << (lines.isEmpty() ? first : QString(first.size(), QLatin1Char(' '))) + program_ + QLatin1Char(' ') + s;
    lines << QStringLiteral("Справка: %1 --help").arg(program_);
    return lines.join(QLatin1Char('\n'));
}

QString CommandLine::help() const
{
    QStringList lines = usage().split(QLatin1Char('\n'));
    lines.removeLast(); // "Справка: ...", which is this
    if (!about_.isEmpty())
        lines << about_;
    lines << QString() << QStringLiteral("Параметры:");
    QStringList names;
    // width is the longest name column, so every description starts in the same column, two spaces
    // after it.
    qsizetype width = 0;
    for (const Option &o : options_) {
        const QString letter = shortName(o);
        names << (letter.isEmpty() ? QStringLiteral("    ") : QStringLiteral("-%1, ").arg(letter)) + withValue(o);
        width = std::max(width, names.last().size());
    }
    for (qsizetype i = 0; i < options_.size(); ++i)
        lines << QStringLiteral("  ") + names[i].leftJustified(width + 2) + options_[i].description;
    // The first option that takes a value serves as the example of both spellings; for
    // torvane-build this gives "--out ПАПКА или --out=ПАПКА".
    const auto valued = std::find_if(options_.begin(), options_.end(), [](const Option &o) { return !o.valueName.isEmpty(); });
    if (valued != options_.end())
        lines << QStringLiteral("Значение пишется через пробел или через «=»: %1 или --%2=%3.")
                     .arg(withValue(*valued), valued->name, valued->valueName);
    if (!notes_.isEmpty())
        lines << QString() << notes_;
    return lines.join(QLatin1Char('\n'));
}

QString projectFile(const QString &argument)
{
    QString file = argument;
    // Only an existing folder gets kProjectFileName appended; any other path, even one that does
    // not exist, is taken as the file itself.
    if (QFileInfo(argument).isDir())
        file = QDir(argument).filePath(QString::fromLatin1(kProjectFileName));
    return QFileInfo(file).absoluteFilePath();
}

} // namespace torvane::cli
