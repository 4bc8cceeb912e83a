// The command lines of torvane-convert, torvane-build and torvane-play, run as
// programs: --help and --version, and a wrong command line answered with one
// line naming the option or value at fault, the usage and status 2.

#include "tests/support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Runs the three torvane programs as child processes and checks their exit status, stdout and
// stderr against fixed texts. Every run goes through runTool, and the `what` helper labels each
// run so that SCOPED_TRACE and failure messages show the exact command line. The help and version
// tests loop over small per-program tables. The misuse test joins a fixed table with screen and
// level cases built in loops, then checks each run the same way. Both the error text and its line
// layout must match.
ProgramRun runTool(const QString &program, const QStringList &args)
{
    return runProgram(program, args, 120000);
}

// `name` is what the expected help, version and error texts must contain; `path` is the executable
// handed to runTool.
struct Program {
    const char *name;
    const char *path;
};

const Program kConvert{"torvane-convert", TORVANE_CONVERT};
const Program kBuild{"torvane-build", TORVANE_BUILD};
const Program kPlay{"torvane-play", TORVANE_PLAY};

// Joins the program name and its arguments with spaces for failure traces, e.g. kPlay with
// {"--level", "0"} gives "torvane-play --level 0".
QString what(const Program &program, const QStringList &args)
{
    return QString::fromLatin1(program.name) + QLatin1Char(' ') + args.join(QLatin1Char(' '));
}

} // namespace

TEST(CommandLine, HelpShowsTheUsageAndEveryOption)
{
    struct Case {
        Program program;
        QStringList shown; // option lines and usage forms the help must hold
    } cases[] = {
        {kConvert, {QStringLiteral("--program-dir ПАПКА")}},
        {kBuild, {QStringLiteral("--out ПАПКА"), QStringLiteral("--program-dir ПАПКА"), QStringLiteral("--debug")}},
        {kPlay,
         {QStringLiteral("--scale N"), QStringLiteral("--screen ШxВ"), QStringLiteral("--level N"), QStringLiteral("--headless"),
          QStringLiteral("КОМАНДА..."), QStringLiteral("press:КОД")}},
    };
    // The `--help` run for each program is the reference output; the other spellings below are
    // compared to it byte for byte.
    for (const Case &c : cases) {
        const ProgramRun longForm = runTool(QString::fromLatin1(c.program.path), {QStringLiteral("--help")});
        SCOPED_TRACE(c.program.name);
        // Help is a normal outcome: status 0, and all of it on stdout with stderr empty.
        EXPECT_EQ(longForm.exitCode, 0);
        EXPECT_EQ(longForm.err, QString());
        EXPECT_TRUE(longForm.out.startsWith(QStringLiteral("Использование: %1 ").arg(QLatin1String(c.program.name))))
            << longForm.out.toStdString();
        // Each program must also list its own help and version options, so these two lines are
        // added to every case's list.
        for (const QString &s : c.shown + QStringList{QStringLiteral("-h, --help"), QStringLiteral("-v, --version")})
            EXPECT_TRUE(longForm.out.contains(s)) << s.toStdString() << " missing in\n" << longForm.out.toStdString();
        // --help wins over whatever else is on the line, the project or game included.
        for (const QStringList &args : {QStringList{QStringLiteral("-h")}, QStringList{QStringLiteral("x"), QStringLiteral("--help")}}) {
            // "-h" alone and "--help" after a stray positional "x" must both succeed and print
            // exactly the reference text, so help is decided before any other argument is judged.
            const ProgramRun other = runTool(QString::fromLatin1(c.program.path), args);
            EXPECT_EQ(other.exitCode, 0) << what(c.program, args).toStdString();
            EXPECT_EQ(other.out, longForm.out) << what(c.program, args).toStdString();
        }
    }
}

TEST(CommandLine, VersionNamesTheProgramAndItsVersion)
{
    // Each program is run with both the long and short spellings, six runs in all.
    for (const Program &program : {kConvert, kBuild, kPlay}) {
        for (const QString &option : {QStringLiteral("--version"), QStringLiteral("-v")}) {
            const ProgramRun r = runTool(QString::fromLatin1(program.path), {option});
            SCOPED_TRACE(what(program, {option}).toStdString());
            EXPECT_EQ(r.exitCode, 0);
            // Stdout must be exactly one line, the program name, a space, the build's
            // TORVANE_VERSION, then a newline.
            EXPECT_EQ(r.out, QStringLiteral("%1 %2\n").arg(QLatin1String(program.name), QStringLiteral(TORVANE_VERSION)));
            EXPECT_EQ(r.err, QString());
        }
    }
}

// Each wrong command line stops before any work with status 2: a first line
// "<program>: <what is wrong>" naming the option or value, then the usage and
// where the help is; nothing else (no trace of Java or of an exception).
TEST(CommandLine, MisuseIsNamedInOneLineWithTheUsage)
{
    // The folder and the files made in it are removed when the test ends.
    QTemporaryDir dir;
    // A file named like a game: every value is checked before the player would read it.
    const QString jar = dir.filePath(QStringLiteral("game.jar"));
    {
        // The inner scope closes the file, so its bytes are on disk before any program runs.
        QFile f(jar);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a JAR");
    }
    // This path is never created, so each case naming it must fail on the command line alone.
    const QString project = dir.filePath(QStringLiteral("project"));
    struct Case {
        Program program;
        QStringList args;
        QString message; // the first line after "<program>: "
    } cases[] = {
        {kConvert, {}, QStringLiteral("не указан проект: папка проекта или project.prg")},
        {kConvert, {QStringLiteral("")}, QStringLiteral("не указан проект: папка проекта или project.prg")},
        {kConvert, {project, QStringLiteral("second")}, QStringLiteral("лишний аргумент «second»")},
        {kConvert, {project, QStringLiteral("--program-dir")}, QStringLiteral("после --program-dir нужно значение: ПАПКА")},
        {kConvert, {project, QStringLiteral("--program-dir=")}, QStringLiteral("после --program-dir нужно значение: ПАПКА")},
        {kConvert, {project, QStringLiteral("--programdir"), QStringLiteral("x")}, QStringLiteral("неизвестный параметр «--programdir»")},
        {kConvert, {QStringLiteral("-p"), project}, QStringLiteral("неизвестный параметр «-p»")},
        {kConvert, {project, QStringLiteral("--version=2")}, QStringLiteral("параметр --version пишется без значения")},
        {kBuild, {project, QStringLiteral("--out")}, QStringLiteral("после --out нужно значение: ПАПКА")},
        // The next option is not taken for the folder.
        {kBuild, {project, QStringLiteral("--out"), QStringLiteral("--program-dir"), dir.path()},
         QStringLiteral("после --out нужно значение: ПАПКА")},
        {kBuild, {project, QStringLiteral("--output=x")}, QStringLiteral("неизвестный параметр «--output»")},
        {kBuild, {QStringLiteral("--out"), dir.path()}, QStringLiteral("не указан проект: папка проекта или project.prg")},
        {kPlay, {}, QStringLiteral("не указана игра: файл .jar")},
        {kPlay, {dir.filePath(QStringLiteral("nowhere.jar"))},
         QStringLiteral("нет файла игры «%1»").arg(dir.filePath(QStringLiteral("nowhere.jar")))},
        {kPlay, {jar, QStringLiteral("--fullscreen")}, QStringLiteral("неизвестный параметр «--fullscreen»")},
        {kPlay, {jar, QStringLiteral("start")}, QStringLiteral("лишний аргумент «start»: команды даются только с --headless")},
        {kPlay, {jar, QStringLiteral("--headless=yes"), QStringLiteral("start")},
         QStringLiteral("параметр --headless пишется без значения")},
        {kPlay, {jar, QStringLiteral("--level")}, QStringLiteral("после --level нужно значение: N")},
        {kPlay, {jar, QStringLiteral("--scale"), QStringLiteral("5")},
         QStringLiteral("неверное значение --scale «5»: масштаб бывает 1, 2, 3 или 4")},
        {kPlay, {jar, QStringLiteral("--scale=0")}, QStringLiteral("неверное значение --scale «0»: масштаб бывает 1, 2, 3 или 4")},
        {kPlay, {jar, QStringLiteral("--scale"), QStringLiteral("2.5")},
         QStringLiteral("неверное значение --scale «2.5»: масштаб бывает 1, 2, 3 или 4")},
        {kPlay, {jar, QStringLiteral("--scale"), QStringLiteral("-2")},
         QStringLiteral("неверное значение --scale «-2»: масштаб бывает 1, 2, 3 или 4")},
    };
    // One rule text shared by all generated --screen cases; only the quoted value changes.
    const QString screenRule = QStringLiteral("нужны ширина и высота через x, например 176x208, от 1 до 1000");
    // The fixed table is copied into a list so that the generated cases can be appended.
    QList<Case> all(std::begin(cases), std::end(cases));
    // Each value breaks the format in one way: no height, no width, a zero, a width over 1000,
    // three parts, a wrong separator, or a leading space.
    for (const QString &screen : {QStringLiteral("176"), QStringLiteral("176x"), QStringLiteral("x208"), QStringLiteral("176x0"),
                                  QStringLiteral("1001x208"), QStringLiteral("176x208x3"), QStringLiteral("176*208"),
                                  QStringLiteral(" 176x208")})
        all.append({kPlay, {jar, QStringLiteral("--screen=") + screen},
                    QStringLiteral("неверное значение --screen «%1»: %2").arg(screen, screenRule)});
    // 0 and 21 fall just outside 1 to 20, "two" is no number, and "1e1" must be refused even
    // though it reads as 10 in exponent form; --headless and a command are given so the level
    // alone is at fault.
    for (const QString &level : {QStringLiteral("0"), QStringLiteral("21"), QStringLiteral("two"), QStringLiteral("1e1")})
        all.append({kPlay, {jar, QStringLiteral("--headless"), QStringLiteral("--level"), level, QStringLiteral("start")},
                    QStringLiteral("неверное значение --level «%1»: уровни считаются от 1 до 20").arg(level)});

    for (const Case &c : all) {
        const ProgramRun r = runTool(QString::fromLatin1(c.program.path), c.args);
        SCOPED_TRACE(what(c.program, c.args).toStdString());
        // Status 2 and an empty stdout for every case.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, QString());
        // Skipping empty parts drops the empty piece after the final newline, so `last()` is the
        // help line.
        const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // An assertion failure here ends the whole test, so `first()` and `last()` below never see
        // an empty list.
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), QStringLiteral("%1: %2").arg(QLatin1String(c.program.name), c.message));
        // `value(1)` yields an empty string when only one line exists, so a missing usage line
        // fails this check.
        EXPECT_TRUE(lines.value(1).startsWith(QStringLiteral("Использование: %1 ").arg(QLatin1String(c.program.name))))
            << r.err.toStdString();
        EXPECT_EQ(lines.last(), QStringLiteral("Справка: %1 --help").arg(QLatin1String(c.program.name)));
        // Four lines at most: the message, the usage, one more line, and the help pointer.
        EXPECT_LE(lines.size(), 4) << r.err.toStdString();
    }
}
