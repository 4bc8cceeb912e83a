/*
 * Test helpers that build and run the Java game from the source tree. They copy the demo project,
 * check that the JDK tools are on PATH, compile the player API and a game's sources with javac,
 * and check the classes against a CLDC/MIDP list through a shell script. They then run GameRunner
 * headless on a 176x208 screen with scripted commands. The runner's stdout is parsed into a
 * Transcript of key=value lines that tests query by tick.
 */
#include "tests/game/javagame.h"

#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QStandardPaths>

namespace javagame {

QString sourcePath(const QString &relative)
{
    // Paths resolve against the compile-time source directory, so they do not depend on the test's
    // working directory.
    return QDir(QStringLiteral(TORVANE_SOURCE_DIR)).filePath(relative);
}

bool copyDemo(const QString &to)
{
    const QDir from(sourcePath(QStringLiteral("examples/demo")));
    const QString objects = QDir(to).filePath(QStringLiteral("objects"));
    // mkpath also creates the destination root, so the QFile::copy calls below have an existing
    // target directory.
    if (!QDir().mkpath(objects))
        return false;
    for (const char *file : {"project.prg", "interface.cfg"}) {
        const QString name = QString::fromLatin1(file);
        // QFile::copy does not overwrite, so copying into a directory that already holds these
        // files fails.
        if (!QFile::copy(from.filePath(name), QDir(to).filePath(name)))
            return false;
    }
    const QDir fromObjects(from.filePath(QStringLiteral("objects")));
    // Only plain files directly inside objects are copied; subdirectories are skipped.
    for (const QString &f : fromObjects.entryList(QDir::Files)) {
        if (!QFile::copy(fromObjects.filePath(f), QDir(objects).filePath(f)))
            return false;
    }
    return true;
}

QString missingJava()
{
    // Returns a message for the first missing tool only; an empty string means all three were
    // found.
    for (const char *tool : {"javac", "java", "javap"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QStringLiteral("%1 is missing: install default-jdk-headless (scripts/setup does)").arg(QLatin1String(tool));
    }
    return {};
}

Run run(const QString &program, const QStringList &args)
{
    return runProgram(program, args, 600000);
}

namespace {

QStringList javaFiles(const QString &dir, QDirIterator::IteratorFlags flags)
{
    QStringList files;
    QDirIterator it(dir, {QStringLiteral("*.java")}, QDir::Files, flags);
    while (it.hasNext())
        files << it.next();
    // QDirIterator order is not guaranteed, so sorting keeps javac's argument list the same
    // between runs.
    files.sort();
    return files;
}

} // namespace

Run compileApi(const QString &classes)
{
    const QString player = sourcePath(QStringLiteral("src/player"));
    QStringList args = {QStringLiteral("-d"), classes, QStringLiteral("-encoding"), QStringLiteral("UTF-8")};
    // The api tree is collected recursively, while runner contributes only its top-level .java
    // files.
    args << javaFiles(QDir(player).filePath(QStringLiteral("api")), QDirIterator::Subdirectories)
         << javaFiles(QDir(player).filePath(QStringLiteral("runner")), QDirIterator::NoIteratorFlags);
    return run(QStringLiteral("javac"), args);
}

Run compileGame(const QString &api, const QString &srcDir, const QString &classes)
{
    // -nowarn and no notes: the game has raw types, as CLDC has no generics.
    QStringList args = {QStringLiteral("--release"), QStringLiteral("8"), QStringLiteral("-nowarn"),
                        QStringLiteral("-XDsuppressNotes"), QStringLiteral("-encoding"), QStringLiteral("windows-1251"),
                        QStringLiteral("-cp"), api, QStringLiteral("-d"), classes};
    const QStringList sources = javaFiles(srcDir, QDirIterator::NoIteratorFlags);
    // With no sources, javac is not started; the returned Run carries only this message in err.
    if (sources.isEmpty()) {
        Run r;
        r.err = QStringLiteral("no Java sources in %1").arg(srcDir);
        return r;
    }
    return run(QStringLiteral("javac"), args + sources);
}

Run checkCldc(const QString &classes)
{
    return run(QStringLiteral("sh"), {sourcePath(QStringLiteral("tests/java/cldc-check.sh")),
                                      sourcePath(QStringLiteral("src/player/cldc11-midp20.txt")), classes});
}

Run play(const QString &api, const QString &classes, const QString &res, const QStringList &commands)
{
    // The classpath joins API, game classes and resources with the platform separator (':' or
    // ';').
    const QString path = QStringList{api, classes, res}.join(QDir::listSeparator());
    return run(QStringLiteral("java"), QStringList{QStringLiteral("-Djava.awt.headless=true"), QStringLiteral("-cp"), path,
                                                   QStringLiteral("GameRunner"), QStringLiteral("--screen"),
                                                   QStringLiteral("176x208")}
                                           + commands);
}

Transcript::Transcript(const QString &out)
{
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        Fields f;
        // Tokens without '=' or starting with '=' are dropped; for example, "tick=3 object=2 x"
        // yields {tick:3, object:2}.
        for (const QString &kv : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const qsizetype eq = kv.indexOf(QLatin1Char('='));
            if (eq > 0)
                f.insert(kv.left(eq), kv.mid(eq + 1));
        }
        // Only lines with a tick or after key are kept, so other runner output is ignored.
        if (f.contains(QStringLiteral("tick")) || f.contains(QStringLiteral("after")))
            m_lines << f;
    }
}

// Returns the first kept line whose tick equals tick and that either has the key what or, for
// "key=value", has that exact value; otherwise it returns an empty Fields.
Transcript::Fields Transcript::find(int tick, const QString &what) const
{
    const QString t = QString::number(tick);
    for (const Fields &f : m_lines) {
        if (f.value(QStringLiteral("tick")) != t)
            continue;
        const qsizetype eq = what.indexOf(QLatin1Char('='));
        if (eq < 0 ? f.contains(what) : f.value(what.left(eq)) == what.mid(eq + 1))
            return f;
    }
    return {};
}

Transcript::Fields Transcript::state(int tick) const
{
    return find(tick, QStringLiteral("etap"));
}

Transcript::Fields Transcript::object(int tick, int i) const
{
    // For example, object(3, 2) looks for a line with tick=3 and object=2.
    return find(tick, QStringLiteral("object=%1").arg(i));
}

QString Transcript::pixel(int tick, int x, int y) const
{
    // An empty string means no matching line or no rgb field.
    return find(tick, QStringLiteral("pixel=%1,%2").arg(x).arg(y)).value(QStringLiteral("rgb"));
}

QList<Transcript::Fields> Transcript::phoneLines() const
{
    QList<Fields> out;
    for (const Fields &f : m_lines) {
        if (f.contains(QStringLiteral("after")))
            out << f;
    }
    return out;
}

int number(const Transcript::Fields &fields, const QString &name)
{
    bool ok = false;
    const int n = fields.value(name).toInt(&ok);
    // A missing or non-numeric field records a gtest failure without aborting, and the returned 0
    // comes from toInt's failure value.
    if (!ok)
        ADD_FAILURE() << "no number " << name.toStdString() << " in the runner's line (" << fields.size() << " fields)";
    return n;
}

} // namespace javagame
