// A frame of the largest level the editor allows in the web build, played in
// headless chromium (tests/browser/bench.js), against the same frame in the
// desktop player's headless runner and against the 50 ms frame budget (five
// ticks of 10 ms and a drawing every 50 ms). Needs javac,
// java, node, chromium and the browser test's npm packages (scripts/setup);
// prints the figures.
#include "bench/benchsupport.h"
#include "core/build/jarfile.h"
#include "core/build/webbuild.h"
#include "core/codegen/converter.h"
#include "core/model/filenames.h"
#include "core/model/project.h"
#include "tests/game/largestlevel.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using namespace torvane;

namespace {

// Budget of one frame in milliseconds, against which the web frame's share is printed.
constexpr double kBudgetMs = 50;

// Builds a path under TORVANE_SOURCE_DIR, a macro the build defines.
QString source(const QString &relative)
{
    return QDir(QStringLiteral(TORVANE_SOURCE_DIR)).filePath(relative);
}

// Finds files matching pattern in dir and all its subfolders; sorting gives the same order on
// every run, whatever order the iterator returns.
QStringList filesBelow(const QString &dir, const QString &pattern)
{
    QStringList files;
    QDirIterator it(dir, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Runs program to the end with no timeout; its stderr goes straight to ours, its stdout is
// captured and, if out is given, handed back. A crash or a non-zero exit prints the captured
// stdout and returns false.
bool run(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    p.waitForFinished(-1);
    const QByteArray o = p.readAllStandardOutput();
    if (out)
        *out = o;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed:\n%s\n", qPrintable(program), o.constData());
        return false;
    }
    return true;
}

// Finds "name=number" in the output and returns the number, for example 8500.5 from
// "frame_us=8500.5", or -1 when it is not there.
double field(const QByteArray &out, const char *name)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("%1=([0-9.]+)").arg(QLatin1String(name))).match(QString::fromUtf8(out));
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

int measure(bool smoke)
{
    QTemporaryDir root;
    Project project;
    project.projectDir = joinPath(root.path(), QStringLiteral("game"));
    QDir().mkpath(project.projectDir);
    // The generated project lives in root/game; convertProject writes its Java sources under
    // projectDir/src, which javac reads next.
    largest::fill(project, true);
    const QString program = QStringLiteral(TORVANE_BIN_DIR);
    convertProject(project, program);
    const QString classes = joinPath(root.path(), QStringLiteral("classes"));
    const QString playerClasses = joinPath(program, QStringLiteral("player"), QStringLiteral("classes"));
    // Compiles the generated sources for release 8 with windows-1251 encoding against the player's
    // classes, into root/classes.
    if (!run(QStringLiteral("javac"), QStringList{QStringLiteral("--release"), QStringLiteral("8"), QStringLiteral("-nowarn"),
                                                  QStringLiteral("-XDsuppressNotes"), QStringLiteral("-encoding"),
                                                  QStringLiteral("windows-1251"), QStringLiteral("-cp"), playerClasses,
                                                  QStringLiteral("-d"), classes}
                                          + filesBelow(joinPath(project.projectDir, QStringLiteral("src")), QStringLiteral("*.java"))))
        return 1;
    // The game's JAR as the phone build lays it out, and its web build.
    QList<JarEntry> entries{{QStringLiteral("META-INF/MANIFEST.MF"),
                             manifestText({{QStringLiteral("Manifest-Version"), QStringLiteral("1.0")},
                                           {QStringLiteral("MIDlet-1"), QStringLiteral("Bench, /icon.png, qnmk")},
                                           {QStringLiteral("MIDlet-Name"), QStringLiteral("Bench")}})}};
    const QString res = joinPath(project.projectDir, QStringLiteral("res"));
    // Every file under classes and res goes into the JAR after the manifest, under its path
    // relative to that folder.
    for (const QString &dir : {classes, res}) {
        for (const QString &f : filesBelow(dir, QStringLiteral("*"))) {
            QFile file(f);
            file.open(QIODevice::ReadOnly);
            entries.append({QDir(dir).relativeFilePath(f), file.readAll()});
        }
    }
    const QString jar = joinPath(root.path(), QStringLiteral("bench.jar"));
    writeJar(jar, entries);
    const QString web = joinPath(root.path(), QStringLiteral("bench-web"));
    // The 176 and 208 match the 176x208 screen given to the desktop runner below, so both play the
    // same screen size.
    writeWebFolder(jar, program, 176, 208, web);

    // --smoke plays 2 frames just to show that the chain works; 60 otherwise.
    const int frames = smoke ? 2 : 60;
    QByteArray javaOut, webOut;
    // The player walks right all the time, so the screen scrolls in every frame.
    if (!run(QStringLiteral("java"), {QStringLiteral("-Djava.awt.headless=true"), QStringLiteral("-cp"),
                                      playerClasses + QDir::listSeparator() + jar, QStringLiteral("GameRunner"),
                                      QStringLiteral("--screen"), QStringLiteral("176x208"), QStringLiteral("start"),
                                      QStringLiteral("press:54"), QStringLiteral("bench:%1").arg(frames)},
             &javaOut))
        return 1;
    // The same frame count goes to bench.js, which plays the web folder in chromium.
    if (!run(QStringLiteral("node"), {source(QStringLiteral("tests/browser/bench.js")), web, QString::number(frames)}, &webOut))
        return 1;
    // The runner reports microseconds and the browser milliseconds: frame_us=8500 becomes 8.5 ms.
    const double javaMs = field(javaOut, "frame_us") / 1000;
    const double webMs = field(webOut, "frame_ms");
    // A missing figure comes back from field() as -1 and ends here.
    if (javaMs <= 0 || webMs <= 0) {
        std::fprintf(stderr, "bench_web: no figures in\n%s%s", javaOut.constData(), webOut.constData());
        return 1;
    }
    std::printf("Largest level (sparse maps), 176 x 208 screen; a frame is 5 ticks and the drawing, %d frames a round, "
                "the fastest of 3 rounds%s.\n", frames, smoke ? " (--smoke: figures mean nothing)" : "");
    std::printf("web build in headless chromium: %.2f ms a frame\n", webMs);
    std::printf("desktop player's headless runner: %.2f ms a frame\n", javaMs);
    // With 12 ms on the web and 8 ms in the runner this prints 1.5; the budget line then shows
    // 24%.
    std::printf("ratio web / runner: %.1f (goal: 2 or less)\n", webMs / javaMs);
    std::printf("frame budget %.0f ms: the web frame takes %.0f%% of it\n", kBudgetMs, 100 * webMs / kBudgetMs);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Only --smoke is accepted; Google Benchmark's flags are not read, since this program
    // registers no benchmarks.
    QCoreApplication app(argc, argv);
    bool smoke = false;
    for (const QString &a : app.arguments().mid(1)) {
        if (a != QLatin1String("--smoke")) {
            std::fprintf(stderr, "bench_web: unknown argument %s (the one argument is --smoke)\n", qPrintable(a));
            return 2;
        }
        smoke = true;
    }
    return bench::guarded("bench_web", [smoke] {
        for (const char *tool : {"javac", "java", "node", "chromium"}) {
            // A missing tool returns 77, apart from the 1 a failure gives and the 2 of a bad
            // argument, and nothing is measured.
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
                std::printf("bench_web: %s is missing, nothing measured (scripts/setup installs it)\n", tool);
                return 77;
            }
        }
        // The browser bench needs puppeteer-core installed under tests/browser/node_modules.
        if (!QFileInfo(source(QStringLiteral("tests/browser/node_modules/puppeteer-core"))).isDir()) {
            std::printf("bench_web: puppeteer-core is missing, nothing measured (scripts/setup installs it)\n");
            return 77;
        }
        return measure(smoke);
    });
}
