// The phone build (check, conversion, ecj, JAR and JAD) of the demo and of a
// project of 20 levels, each against ecj alone compiling the same sources
// with the same options, in the same run. Prints the medians and the ratio.
#include "bench/benchsupport.h"
#include "core/build/phonebuild.h"
#include "core/model/filenames.h"
#include "core/model/projectfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace torvane;

namespace {

// Copies every file under `from` to the same relative path under `to`, creating each target folder
// first. QFile::copy leaves an existing target as it is, and no copy failure is checked.
void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

// One prepared project per level count. The temporary folder goes with the Subject, and the
// Subjects live in a static map, so they last until the program exits.
struct Subject {
    QTemporaryDir root;
    Project project;
    QString programDir = QStringLiteral(TORVANE_BIN_DIR);
};

// The demo, or (`levels` > 2) the demo's two levels repeated up to `levels`.
Subject &subject(int levels)
{
    // Caches by level count, so BM_TorvaneBuild and BM_EcjAlone with the same argument share one
    // set-up and no set-up falls inside a timed iteration. std::map keeps references to its
    // elements valid when later entries are inserted, so the returned reference stays usable.
    static std::map<int, Subject> subjects;
    auto it = subjects.find(levels);
    if (it != subjects.end())
        return it->second;
    // operator[] default-constructs the Subject in the map, which creates its temporary folder,
    // before anything is copied into it.
    Subject &s = subjects[levels];
    const QString dir = joinPath(s.root.path(), QStringLiteral("game"));
    copyTree(QStringLiteral(TORVANE_SOURCE_DIR "/examples/demo/objects"), joinPath(dir, QStringLiteral("objects")));
    QFile::copy(QStringLiteral(TORVANE_SOURCE_DIR "/examples/demo/project.prg"), joinPath(dir, QStringLiteral("project.prg")));
    openProject(s.project, joinPath(dir, QStringLiteral("project.prg")), s.programDir);
    // Level L becomes a copy of level (L - 1) % 2 + 1. For L = 3 that is level 1, for L = 4 level
    // 2, and for L = 5 level 1 again, so the demo's two levels alternate. With levels = 2 the loop
    // does not run.
    for (int L = 3; L <= levels; ++L)
        s.project.level(L) = s.project.level((L - 1) % 2 + 1);
    // max keeps the demo's own count if it already holds more levels than were asked for.
    s.project.levelCount = std::max(levels, s.project.levelCount);
    buildGame(s.project, s.programDir);   // the sources for ecj alone
    return s;
}

// Raw per-iteration times under the keys "build2", "build20", "ecj2" and "ecj20". main takes their
// medians after every benchmark has run.
std::map<std::string, std::vector<double>> seconds;

void BM_TorvaneBuild(benchmark::State &state)
{
    Subject &s = subject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        buildGame(s.project, s.programDir);
        // Nanoseconds to seconds. Because of UseManualTime, this figure is the time the library
        // reports.
        const double sec = double(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(sec);
        seconds["build" + std::to_string(state.range(0))].push_back(sec);
    }
}

void BM_EcjAlone(benchmark::State &state)
{
    Subject &s = subject(static_cast<int>(state.range(0)));
    // The source list is built once, sorted by name, outside the timed loop, so only ecj's own run
    // is measured.
    const QString src = joinPath(s.project.projectDir, QStringLiteral("src"));
    QStringList sources;
    for (const QString &f : QDir(src).entryList({QStringLiteral("*.java")}, QDir::Files, QDir::Name))
        sources << joinPath(src, f);
    for (auto _ : state) {
        // A fresh output folder for each iteration, so ecj never finds class files from the run
        // before. It is created before the timer starts.
        QTemporaryDir out;
        QElapsedTimer t;
        t.start();
        QProcess ecj;
        // Java 1.3 source, a CLDC 1.1 target, windows-1251 sources and the phone class library as
        // the boot class path. Starting the process counts inside the timed span.
        ecj.start(findEcj(), QStringList{QStringLiteral("-source"), QStringLiteral("1.3"), QStringLiteral("-target"),
                                         QStringLiteral("cldc1.1"), QStringLiteral("-nowarn"), QStringLiteral("-encoding"),
                                         QStringLiteral("windows-1251"), QStringLiteral("-bootclasspath"),
                                         phoneLibraryDir(s.programDir), QStringLiteral("-d"), out.path()}
                                 + sources);
        // -1 waits with no time limit.
        ecj.waitForFinished(-1);
        const double sec = double(t.nsecsElapsed()) / 1e9;
        // A failing compile marks the run as errored, but its time is still stored for the median.
        if (ecj.exitCode() != 0)
            state.SkipWithError("ecj failed");
        state.SetIterationTime(sec);
        seconds["ecj" + std::to_string(state.range(0))].push_back(sec);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!bench::initialize(&argc, argv))
        return 2;
    return bench::guarded("bench_build", [] {
        // Both tools are checked before anything is registered, so a machine without them returns
        // before any benchmark runs.
        if (findEcj().isEmpty() || !QFileInfo(phoneLibraryDir(QStringLiteral(TORVANE_BIN_DIR))).isDir()) {
            std::printf("ecj or the phone class library is missing: nothing to measure\n");
            return 77; // a test of this program counts as skipped
        }
        // Argument 2 is the demo and 20 the 20-level project. Manual time makes the report use the
        // QElapsedTimer spans.
        bench::configure(benchmark::RegisterBenchmark("BM_TorvaneBuild", BM_TorvaneBuild), 5, 1)
            ->Arg(2)
            ->Arg(20)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        bench::configure(benchmark::RegisterBenchmark("BM_EcjAlone", BM_EcjAlone), 5, 1)
            ->Arg(2)
            ->Arg(20)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        bench::Reporter reporter;
        if (!bench::runBenchmarks(reporter))
            return 1;
        for (int levels : {2, 20}) {
            const double build = bench::median(seconds["build" + std::to_string(levels)]);
            const double ecj = bench::median(seconds["ecj" + std::to_string(levels)]);
            // Both medians must be positive before the division. For example, a build median of
            // 0.9 s and an ecj median of 0.6 s print 900 ms, 600 ms and ratio 1.50.
            if (build > 0 && ecj > 0)
                std::printf("%s (%d levels): median torvane-build %.0f ms, median ecj alone %.0f ms, ratio %.2f\n",
                            levels == 2 ? "demo" : "largest", levels, build * 1e3, ecj * 1e3, build / ecj);
        }
        return 0;
    });
}
