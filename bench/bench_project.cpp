// Open and Save of the largest project a level can hold, against the time to
// read the same files line by line and to write the same bytes.
#include "bench/benchsupport.h"
#include "core/model/objectimport.h"
#include "core/model/projectfile.h"
#include "core/model/textfile.h"
#include "core/model/objectfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <utility>

using namespace torvane;

namespace {

// Builds the benchmark's project on disk once: every level filled to the limits, its object files
// in programDir/objects, then saved, so each benchmark below opens or writes the same files. The
// constructor also measures the heap that a loaded model takes.
struct MaxProject {
    // Every table of every level full; with --smoke two such levels, since
    // writing and reading the files of twenty takes long on a busy disk.
    const int levels = bench::smoke() ? 2 : limits::levels;
    // Every path below lives under this folder, which QTemporaryDir deletes when it is destroyed;
    // because the object is a function-level static, that happens at program exit.
    QTemporaryDir root;
    // Folder whose objects subfolder holds the .obf and .oba files; Open is given it to find them.
    QString programDir;
    QString projectFile;
    QStringList allFiles; // every file Open reads
    // Growth of the glibc heap in use (mallinfo2's uordblks) while one loaded copy of this project
    // is alive; emptyModelBytes is the same for a default Project.
    qint64 modelBytes = 0;
    qint64 emptyModelBytes = 0;

    MaxProject()
    {
        // mkpath creates program and program/objects in one call.
        programDir = root.path() + QStringLiteral("/program");
        QDir().mkpath(programDir + QStringLiteral("/objects"));
        Project p;
        newProject(p, root.path() + QStringLiteral("/project/project.prg"));
        p.levelCount = levels;
        for (int n = 1; n <= levels; ++n) {
            p.currentLevel = n;
            Level &l = p.level(n);
            // Kinds are numbered from 1; each k writes one background and one active object file,
            // then registers it in the level, e.g. n = 2, k = 3 gives bg_2_3.obf and act_2_3.oba.
            for (int k = 1; k <= limits::kinds; ++k) {
                BackgroundObject bg;
                bg.tileWidth = bg.tileHeight = 16;
                bg.columns = bg.rows = limits::mapSide;
                bg.cells.resize(bg.columns * bg.rows);
                // Cell values cycle through 0..39: with k = 1, cells 0, 1, 5 and 6 get 1, 8, 36
                // and 3 (43 % 40).
                for (int i = 0; i < bg.cells.size(); ++i)
                    bg.cells[i] = (i * 7 + k) % 40;
                const QString bgName = QStringLiteral("bg_%1_%2.obf").arg(n).arg(k);
                // The file is written before addObject, so the name the level records points at an
                // existing file.
                writeBackgroundObject(programDir + QStringLiteral("/objects/") + bgName, bg);
                addObject(l, bgName, bg);

                ActiveObject act;
                act.frameCount = 4;
                act.frameWidth = 16;
                act.frameHeight = 24;
                // Frame numbers repeat 0, 1, 2, 3, 4, 0, ... over the whole animation table.
                for (size_t i = 0; i < act.animation.frames.size(); ++i)
                    act.animation.frames[i] = int(i % 5);
                const QString actName = QStringLiteral("act_%1_%2.oba").arg(n).arg(k);
                writeActiveObject(programDir + QStringLiteral("/objects/") + actName, act);
                addObject(l, actName, act);
            }
            for (int k = 1; k <= limits::placed; ++k) {
                PlacedBackground b;
                b.kindRef = QString::number(k);
                b.kind = k;
                b.layer = k;
                // Takes the picture name that addObject stored for kind k, so this loop needs the
                // kind loop above to have run first.
                b.picture = l.backgroundKinds[k].bmpName;
                b.x = k * 3;
                b.y = k * 5;
                b.visible = true;
                l.placedBackgrounds.append(b, {});
                PlacedActive a;
                a.kindRef = QString::number(k);
                a.kind = k;
                a.picture = l.activeKinds[k].bmpName;
                a.visible = true;
                l.placedActives.append(a, {});
                // Movement types cycle 2, 3, 1 for k = 1, 2, 3.
                l.activeState.movementType[k] = 1 + k % 3;
            }
            for (int t = 1; t <= limits::texts; ++t) {
                TextItem text;
                for (int i = 1; i <= limits::textLines; ++i)
                    text.lines.append(QStringLiteral("Строка текста %1").arg(i), {});
                l.textItems.append(text, {});
                BarItem bar;
                bar.name = QStringLiteral("bar.png");
                bar.direction = QStringLiteral("gor");
                l.barItems.append(bar, {});
            }
            for (int r = 1; r <= limits::eventRows; ++r) {
                EventRow e;
                e.kind = QStringLiteral("event");
                e.caption = QStringLiteral("Столкновение объектов");
                e.condition = QStringLiteral("(gr_obj[1][kr1].collidesWith(gr_obj[2][kr2],false))");
                for (int a = 1; a <= limits::actionColumns; ++a) {
                    e.actionCaptions[a] = QStringLiteral("Уничтожить");
                    e.actionCode[a] = QStringLiteral("{gr_obj[1][kr1].setVisible(false);}");
                }
                l.events.append(e, {});
            }
        }
        saveProject(p);
        // The path is read back from lastSavedFile rather than rebuilt, so the benchmarks use the
        // file saveProject actually wrote.
        projectFile = p.lastSavedFile;
        allFiles << projectFile;
        for (int n = 1; n <= levels; ++n)
            for (int k = 1; k <= limits::kinds; ++k) {
                // The object file names come from the saved kinds, so allFiles holds the project
                // file plus two files per kind of every level.
                allFiles << programDir + QStringLiteral("/objects/") + p.level(n).backgroundKinds[k].objectFile;
                allFiles << programDir + QStringLiteral("/objects/") + p.level(n).activeKinds[k].objectFile;
            }
        // Heap taken by the models (the second Open replaces the first one).
        const auto before = mallinfo2().uordblks;
        {
            // Only the heap that a default Project takes while alive is counted; it is released at
            // the closing brace.
            Project empty;
            emptyModelBytes = qint64(mallinfo2().uordblks - before);
        }
        const auto before2 = mallinfo2().uordblks;
        // readProjectFile gets the same program folder as Open; the heap measured stays taken
        // until loaded is destroyed at the end of the constructor.
        Project loaded = readProjectFile(projectFile, programDir);
        modelBytes = qint64(mallinfo2().uordblks - before2);
    }
};

// The project is built on the first call only; main calls this before running the benchmarks, so
// building it is never timed.
MaxProject &project()
{
    static MaxProject p;
    return p;
}

void BM_ReadFilesLineByLine(benchmark::State &state)
{
    auto &p = project();
    // Lines longer than the 4096-byte buffer come back in several reads and are counted once per
    // read; the loop ends on the first read that gives no bytes or an error.
    char buf[4096];
    for (auto _ : state) {
        qint64 lines = 0;
        for (const QString &f : p.allFiles) {
            QFile file(f);
            file.open(QIODevice::ReadOnly);
            while (file.readLine(buf, sizeof buf) > 0)
                ++lines;
        }
        // Keeps the line count, and with it the reads, from being optimized away.
        benchmark::DoNotOptimize(lines);
    }
}

void BM_Open(benchmark::State &state)
{
    auto &p = project();
    for (auto _ : state) {
        // A fresh Project every iteration, so each Open starts from an empty model and the old one
        // is freed inside the timed loop.
        Project opened;
        openProject(opened, p.projectFile, p.programDir);
        // Touches the last kind of the last level so the load cannot be dropped as unused.
        benchmark::DoNotOptimize(opened.level(p.levels).backgroundKinds[limits::kinds].cells.data());
    }
}

void BM_WriteSameBytes(benchmark::State &state)
{
    auto &p = project();
    QFile in(p.projectFile);
    in.open(QIODevice::ReadOnly);
    // Only the project file is copied, read once outside the timed loop; the object files are not
    // part of this baseline.
    const QByteArray bytes = in.readAll();
    const QString out = p.root.path() + QStringLiteral("/plain.prg");
    for (auto _ : state) {
        QFile f(out);
        // WriteOnly truncates plain.prg, so each iteration writes the whole file anew.
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
    }
    // Reports throughput: for example 100 iterations of a 2 MB file give 200 MB processed.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The same bytes saved the way every file of ours is saved (QSaveFile, which
// syncs the file to disk before it replaces the old one).
void BM_WriteSameBytesAtomically(benchmark::State &state)
{
    auto &p = project();
    QFile in(p.projectFile);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    const QString out = p.root.path() + QStringLiteral("/atomic.prg");
    // Each iteration replaces atomic.prg with the same bytes.
    for (auto _ : state)
        saveFileAtomically(out, bytes);
}

void BM_Save(benchmark::State &state)
{
    auto &p = project();
    // Opened once outside the timed loop; every iteration saves the same unchanged model.
    Project opened;
    openProject(opened, p.projectFile, p.programDir);
    for (auto _ : state)
        saveProject(opened);
}

} // namespace

int main(int argc, char **argv)
{
    // Status 2 for a bad command line, apart from the 1 that a failing benchmark or an exception
    // gives.
    if (!bench::initialize(&argc, argv))
        return 2;
    return bench::guarded("bench_project", [] {
        const std::pair<const char *, void (*)(benchmark::State &)> benchmarks[] = {
            {"BM_ReadFilesLineByLine", BM_ReadFilesLineByLine},
            {"BM_Open", BM_Open},
            {"BM_WriteSameBytes", BM_WriteSameBytes},
            {"BM_WriteSameBytesAtomically", BM_WriteSameBytesAtomically},
            {"BM_Save", BM_Save},
        };
        for (const auto &[name, function] : benchmarks)
            bench::configure(benchmark::RegisterBenchmark(name, function), 5)->Unit(benchmark::kMillisecond);
        std::printf("Preparing the largest project...\n");
        // Flushed so the message shows before the long build that project() starts.
        std::fflush(stdout);
        auto &p = project();
        // Bytes become MB by dividing by 1 << 20: 3145728 bytes print 3.0 MB.
        std::printf("model memory: largest project %.1f MB, empty project %.1f KB\n", double(p.modelBytes) / (1 << 20),
                    double(p.emptyModelBytes) / 1024.0);
        bench::Reporter reporter;
        return bench::runBenchmarks(reporter) ? 0 : 1;
    });
}
