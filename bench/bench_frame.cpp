// A frame of the largest level the editor allows (events, movement and
// drawing) in the headless runner, against one full-screen drawImage in the
// same run. Needs javac and java; prints the runner's figures.
#include "bench/benchsupport.h"
#include "core/codegen/converter.h"
#include "tests/game/largestlevel.h"
#include "core/model/filenames.h"
#include "core/model/project.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using namespace torvane;

namespace {

QString source(const QString &relative)
{
    return QDir(QStringLiteral(TORVANE_SOURCE_DIR)).filePath(relative);
}

QStringList javaFiles(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, {QStringLiteral("*.java")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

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

// Builds the largest level, converts and compiles it, and prints the runner's figures for `frames` frames.
bool measure(const QString &api, bool sparse, int frames, bool everyTileSolid = false)
{
    QTemporaryDir root;
    Project project;
    project.projectDir = joinPath(root.path(), QStringLiteral("game"));
    QDir().mkpath(project.projectDir);
    largest::fill(project, sparse, everyTileSolid);
    const QString program = joinPath(root.path(), QStringLiteral("program"));
    QDir().mkpath(joinPath(program, QStringLiteral("draft")));
    for (const QString &f : QDir(source(QStringLiteral("assets/draft"))).entryList(QDir::Files))
        QFile::copy(source(QStringLiteral("assets/draft/") + f), joinPath(program, QStringLiteral("draft"), f));
    convertProject(project, program);
    const QString classes = joinPath(root.path(), QStringLiteral("classes"));
    if (!run(QStringLiteral("javac"), QStringList{QStringLiteral("--release"), QStringLiteral("8"), QStringLiteral("-nowarn"),
                                                  QStringLiteral("-XDsuppressNotes"), QStringLiteral("-encoding"),
                                                  QStringLiteral("windows-1251"), QStringLiteral("-cp"), api,
                                                  QStringLiteral("-d"), classes}
                                          + javaFiles(joinPath(project.projectDir, QStringLiteral("src")))))
        return false;
    QByteArray out;
    const QString path = QStringList{api, classes, joinPath(project.projectDir, QStringLiteral("res"))}.join(QDir::listSeparator());
    // The player walks right all the time, so the screen scrolls in every frame.
    if (!run(QStringLiteral("java"), {QStringLiteral("-Djava.awt.headless=true"), QStringLiteral("-cp"), path,
                                      QStringLiteral("GameRunner"), QStringLiteral("--screen"), QStringLiteral("176x208"),
                                      QStringLiteral("start"), QStringLiteral("press:54"), QStringLiteral("bench:%1").arg(frames)},
             &out))
        return false;
    std::printf("%s maps (%s%s): %s", sparse ? "sparse" : "full",
                sparse ? "every other cell empty, no map hides another" : "opaque tiles in every cell",
                everyTileSolid ? ", every tile solid" : "", out.constData());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // --smoke: a few frames only, to show that the program works.
    bool smoke = false;
    for (const QString &a : app.arguments().mid(1)) {
        if (a != QLatin1String("--smoke")) {
            std::fprintf(stderr, "bench_frame: unknown argument %s (the one argument is --smoke)\n", qPrintable(a));
            return 2;
        }
        smoke = true;
    }
    return bench::guarded("bench_frame", [smoke] {
        for (const char *tool : {"javac", "java"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
                std::printf("bench_frame: %s is missing, nothing measured\n", tool);
                return 77; // a test of this program counts as skipped
            }
        }
        QTemporaryDir api;
        if (!run(QStringLiteral("javac"), QStringList{QStringLiteral("-d"), api.path(), QStringLiteral("-encoding"), QStringLiteral("UTF-8")}
                                              + javaFiles(source(QStringLiteral("src/player/api")))
                                              + javaFiles(source(QStringLiteral("src/player/runner")))))
            return 1;
        std::printf("Largest level: 100 placed 100 x 100 maps, 100 actives on 40-point paths, 20 texts, 20 bars, "
                    "20 event rows of 20 actions; 176 x 208 screen. A frame is 5 ticks of events, one movement step "
                    "and the drawing of the visible tiles only.\n");
        const int frames = smoke ? 5 : 300;
        return measure(api.path(), false, frames) && measure(api.path(), true, frames)
                       && measure(api.path(), false, frames, true)
                   ? 0
                   : 1;
    });
}
