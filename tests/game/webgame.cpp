/*
 * Checks that a game's web build, run under node, behaves exactly like the same JAR run by the
 * desktop player's headless GameRunner. expectSameOnWeb drives the whole comparison. It packs the
 * compiled classes and pictures into a JAR with packJar, writes the web folder from that JAR, and
 * rewrites the commands so that ticks are traced and each shot gets a separate file per runner. It
 * then plays both with playJar and play and compares their exit codes, their standard output line
 * by line and the saved pictures. programDir supplies the build folder that both runners load
 * their scripts and classes from.
 */
#include "tests/game/webgame.h"

#include "core/build/jarfile.h"
#include "core/build/webbuild.h"
#include "core/model/filenames.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace torvane;

namespace webgame {

// The folder is fixed when the tests are compiled, from the TORVANE_BIN_DIR macro, not found at
// run time.
QString programDir()
{
    return QStringLiteral(TORVANE_BIN_DIR);
}

QString missingNode()
{
    // Looks for node on the PATH only; returning a message instead of failing lets the caller put
    // the reason into its assertion.
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        return QStringLiteral("node is missing: install nodejs (scripts/setup does)");
    return {};
}

void packJar(const QString &classes, const QString &res, const QString &jar)
{
    QList<JarEntry> entries;
    // The manifest goes in as the first entry, ahead of every class and picture.
    entries.append({QStringLiteral("META-INF/MANIFEST.MF"),
                    manifestText({{QStringLiteral("Manifest-Version"), QStringLiteral("1.0")},
                                  {QStringLiteral("MIDlet-1"), QStringLiteral("Game, /icon.png, qnmk")},
                                  {QStringLiteral("MIDlet-Name"), QStringLiteral("Game")}})});
    // Classes are added before pictures, and each tree is walked recursively with names kept
    // relative to its root. A file with the same relative name in both trees is therefore added
    // twice.
    for (const QString &dir : {classes, res}) {
        QStringList names;
        QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << QDir(dir).relativeFilePath(it.next());
        // Directory iteration order depends on the file system, so sorting keeps the JAR's entry
        // order the same from run to run.
        names.sort();
        for (const QString &name : names)
            entries.append({name, readAll(joinPath(dir, name))});
    }
    writeJar(jar, entries);
}

javagame::Run play(const QString &webFolder, const QStringList &commands)
{
    // node gets the runner script first, then the web folder, then the runner commands unchanged.
    return javagame::run(QStringLiteral("node"),
                         QStringList{joinPath(programDir(), QStringLiteral("web"), QStringLiteral("run-node.js")), webFolder}
                             + commands);
}

javagame::Run playJar(const QString &jar, const QStringList &commands)
{
    // The player's classes come first on the class path, then the game JAR, joined with the
    // platform's separator (':' or ';').
    const QString path = joinPath(programDir(), QStringLiteral("player"), QStringLiteral("classes")) + QDir::listSeparator() + jar;
    // Headless mode lets GameRunner draw without a display. The 176x208 screen matches the size
    // the web folder is written with in expectSameOnWeb.
    return javagame::run(QStringLiteral("java"), QStringList{QStringLiteral("-Djava.awt.headless=true"), QStringLiteral("-cp"),
                                                             path, QStringLiteral("GameRunner"), QStringLiteral("--screen"),
                                                             QStringLiteral("176x208")}
                                                     + commands);
}

QStringList traced(const QStringList &commands)
{
    QStringList out;
    for (const QString &c : commands)
        out << (c.startsWith(QLatin1String("run:")) ? QStringLiteral("trace:") + c.mid(4) : c);
    return out;
}

void expectSameOnWeb(const QString &classes, const QString &res, const QStringList &commands)
{
    // The check returns before node is even looked for, so a --loop run neither fails nor asserts
    // anything.
    if (commands.contains(QStringLiteral("--loop")))
        return;
    const QString why = missingNode();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    QTemporaryDir dir;
    const QString jar = dir.filePath(QStringLiteral("game.jar"));
    const QString web = dir.filePath(QStringLiteral("game-web"));
    packJar(classes, res, jar);
    writeWebFolder(jar, programDir(), 176, 208, web);
    QStringList java, node;
    QList<QPair<QString, QString>> shots;
    // Each "shot:title" becomes "shot:title.java.png" for Java and "shot:title.web.png" for node,
    // and the pair is remembered for the picture check. Every other traced command goes to both
    // runners unchanged.
    for (const QString &c : traced(commands)) {
        if (c.startsWith(QLatin1String("shot:"))) {
            shots.append({c.mid(5) + QStringLiteral(".java.png"), c.mid(5) + QStringLiteral(".web.png")});
            java << QStringLiteral("shot:") + shots.last().first;
            node << QStringLiteral("shot:") + shots.last().second;
        } else {
            java << c;
            node << c;
        }
    }
    const javagame::Run j = playJar(jar, java);
    const javagame::Run w = play(web, node);
    // Exit codes are checked before the output, and the stderr of both runs is printed to help
    // explain a mismatch.
    ASSERT_EQ(w.exitCode, j.exitCode) << "java:\n" << j.err.toStdString() << "\nweb:\n" << w.err.toStdString();
    const QStringList jl = j.out.split(QLatin1Char('\n')), wl = w.out.split(QLatin1Char('\n'));
    // The loop runs to the longer of the two outputs. Past the end, value() gives an empty string,
    // so an extra line on one side fails as a difference against an empty line.
    for (qsizetype i = 0; i < qMax(jl.size(), wl.size()); ++i) {
        const QString a = jl.value(i), b = wl.value(i);
        ASSERT_EQ(a, b) << "the first line that differs, line " << i + 1 << " (java, then web)";
    }
    // Picture checks run only after all the text has matched, because a failed ASSERT above
    // returns first.
    for (const auto &[a, b] : shots) {
        const QImage ja(a), wb(b);
        ASSERT_FALSE(ja.isNull()) << a.toStdString();
        // Both images are converted to RGB32 so that a difference in pixel format alone (alpha or
        // palette) does not count as a different screen. A missing web picture loads as a null
        // image and will not compare equal.
        EXPECT_TRUE(ja.convertToFormat(QImage::Format_RGB32) == wb.convertToFormat(QImage::Format_RGB32))
            << "the screens differ: " << a.toStdString() << " " << b.toStdString();
    }
}

} // namespace webgame
