// Undo and redo of the largest single step, deleting a level of the largest
// project (every later level moves, the level-change actions are renumbered),
// against copying that level's data once.
#include "bench/benchsupport.h"
#include "core/model/document.h"
#include "core/model/objectimport.h"
#include "core/shell/scenario.h"

#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <utility>

using namespace torvane;

namespace {

// Every table of every level full, built in memory.
Document *largestDocument()
{
    // Built once inside a static lambda; the Document is never deleted and stays alive for every
    // benchmark and for main's own timing.
    static Document *doc = [] {
        auto *d = new Document;
        Project &p = d->project();
        // A folder that the in-memory model only records; nothing is read from or written to disk
        // here.
        p.projectDir = QStringLiteral("/nowhere");
        p.levelCount = limits::levels;
        for (int n = 1; n <= limits::levels; ++n) {
            Level &l = p.level(n);
            for (int k = 1; k <= limits::kinds; ++k) {
                BackgroundObject bg;
                bg.tileWidth = bg.tileHeight = 16;
                bg.columns = bg.rows = limits::mapSide;
                bg.cells.resize(bg.columns * bg.rows);
                for (int i = 0; i < bg.cells.size(); ++i)
                    bg.cells[i] = (i * 7 + k) % 40;
                addObject(l, QStringLiteral("bg_%1_%2.obf").arg(n).arg(k), bg);
                ActiveObject act;
                act.frameCount = 4;
                act.frameWidth = 16;
                act.frameHeight = 24;
                addObject(l, QStringLiteral("act_%1_%2.oba").arg(n).arg(k), act);
            }
            for (int k = 1; k <= limits::placed; ++k) {
                PlacedBackground b;
                b.kindRef = QString::number(k);
                b.kind = k;
                b.picture = l.backgroundKinds[k].bmpName;
                b.visible = true;
                l.placedBackgrounds.append(b, {});
                PlacedActive a;
                a.kindRef = QString::number(k);
                a.kind = k;
                a.visible = true;
                // Each placed active gets limits::pathPoints points, (0, k), (1, k), ..., so the
                // copy and the undo have paths to carry.
                for (int i = 0; i < limits::pathPoints; ++i)
                    a.path.append(QPoint(i, k), {});
                l.placedActives.append(a, {});
            }
            for (int r = 1; r <= limits::eventRows; ++r) {
                EventRow e;
                e.kind = QStringLiteral("event");
                e.caption = QStringLiteral("Нажатие клавиши");
                e.condition = QStringLiteral("(etap%1data.keyCode1==-5)").arg(n);
                for (int a = 1; a <= limits::actionColumns; ++a) {
                    // The target level 1 + (n + a) % limits::levels always lies in
                    // 1..limits::levels; for example n = 1, a = 1 gives level 3 when there are
                    // more than two levels.
                    e.actionCaptions[a] = QStringLiteral("уровень = %1").arg(1 + (n + a) % limits::levels);
                    e.actionCode[a] = QStringLiteral("{etap=%1-1;}").arg(1 + (n + a) % limits::levels);
                }
                l.events.append(e, {});
            }
        }
        // Deleting level 1 as one change puts one step on the undo stack and leaves the document
        // in the deleted state; each benchmark below undoes and redoes that step.
        d->change(QStringLiteral("удаление уровня"), [](Project &project) { scenario::deleteLevel(project, 1); });
        return d;
    }();
    return doc;
}

// A copy of the level that shares nothing with it: every table and tile map detached.
Level deepCopy(const Level &l)
{
    // Level c = l copies the level; the loops below then work on c's tables through non-const
    // references.
    Level c = l;
    for (BackgroundKind &k : c.backgroundKinds)
        k.cells.detach();
    for (PlacedActive &a : c.placedActives)
        benchmark::DoNotOptimize(&a.path[1]);
    for (EventRow &e : c.events)
        benchmark::DoNotOptimize(&e);
    for (PlacedBackground &b : c.placedBackgrounds)
        benchmark::DoNotOptimize(&b);
    for (ActiveKind &k : c.activeKinds)
        benchmark::DoNotOptimize(&k);
    return c;
}

// Only undo is timed; the untimed redo restores the deleted state, so every iteration undoes the
// same step.
void BM_UndoDeleteLevel(benchmark::State &state)
{
    Document *doc = largestDocument();
    for (auto _ : state) {
        doc->undo();
        state.PauseTiming();
        doc->redo();
        state.ResumeTiming();
    }
}

// The reverse of BM_UndoDeleteLevel: undo is untimed and only redo is measured.
void BM_RedoDeleteLevel(benchmark::State &state)
{
    Document *doc = largestDocument();
    for (auto _ : state) {
        state.PauseTiming();
        doc->undo();
        state.ResumeTiming();
        doc->redo();
    }
}

void BM_CopyLevelOnce(benchmark::State &state)
{
    const Level &level = largestDocument()->project().level(1);
    for (auto _ : state) {
        Level c = deepCopy(level);
        // Keeps the copy from being optimized away.
        benchmark::DoNotOptimize(c.backgroundKinds[1].cells.data());
    }
}

// Runs f rounds times and returns the mean time of one call in microseconds: 50 rounds taking 5000
// us in all give 100.
template <typename F>
double microseconds(int rounds, F f)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / rounds;
}

} // namespace

int main(int argc, char **argv)
{
    if (!bench::initialize(&argc, argv))
        return 2;
    return bench::guarded("bench_undo", [] {
        const std::pair<const char *, void (*)(benchmark::State &)> benchmarks[] = {
            {"BM_UndoDeleteLevel", BM_UndoDeleteLevel},
            {"BM_RedoDeleteLevel", BM_RedoDeleteLevel},
            {"BM_CopyLevelOnce", BM_CopyLevelOnce},
        };
        for (const auto &[name, function] : benchmarks)
            bench::configure(benchmark::RegisterBenchmark(name, function), 5)->Unit(benchmark::kMicrosecond);
        Document *doc = largestDocument();
        const int rounds = bench::smoke() ? 1 : 50;
        // Each round is an undo and a redo, so the document ends in the deleted state that the
        // benchmarks start from.
        const double pair = microseconds(rounds, [doc] {
            doc->undo();
            doc->redo();
        });
        const double copy = microseconds(rounds, [doc] { benchmark::DoNotOptimize(deepCopy(doc->project().level(1))); });
        // pair / 2 is one undo or redo; with pair = 400 us and copy = 50 us the ratio prints 4.
        std::printf("undo + redo of deleting a level: %.1f us; one copy of a level's data: %.1f us; "
                    "one undo or redo / copy = %.2g (target at most 10)\n",
                    pair, copy, pair / 2 / copy);
        bench::Reporter reporter;
        return bench::runBenchmarks(reporter) ? 0 : 1;
    });
}
