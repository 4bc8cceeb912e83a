// Redraws of the fullest level: 100 placed backgrounds of 100 x 100 cells of
// 16 x 16 tiles, 100 placed actives, 20 texts and 20 bars, against one copy of a
// 1000 x 1000 picture (the floor). Prints the medians and their ratios to the floor.
#include "bench/benchsupport.h"
#include "core/level/levelediting.h"
#include "core/level/levelrenderer.h"
#include "core/model/objectimport.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

using namespace torvane;
using namespace torvane::level;

namespace {

// A 160 x 48 sheet of 30 tiles, each 16 x 16, in 10 columns and 3 rows. Tile t sits at ((t % 10) *
// 16, (t / 10) * 16), so tile 13 is at (48, 16). The colours vary with the seed.
QImage tileSheet(int seed)
{
    QImage sheet(160, 48, QImage::Format_RGB32);
    QPainter p(&sheet);
    for (int t = 0; t < 30; ++t)
        p.fillRect((t % 10) * 16, (t / 10) * 16, 16, 16, QColor((t * 37 + seed) % 256, (t * 11) % 256, (seed * 7) % 256));
    return sheet;
}

// The fullest level, built once. The background sheets go to the program's objects folder, and the
// hero and bar pictures to the project's.
struct FullLevel {
    QTemporaryDir root;
    QString programDir;
    Project project;

    FullLevel()
    {
        programDir = root.filePath(QStringLiteral("program"));
        const QString projectDir = root.filePath(QStringLiteral("game"));
        QDir().mkpath(programDir + QStringLiteral("/objects"));
        QDir().mkpath(programDir + QStringLiteral("/images"));
        QDir().mkpath(projectDir + QStringLiteral("/objects"));
        project.projectDir = projectDir;
        project.screenWidth = 176;
        project.screenHeight = 208;
        Level &l = project.current();

        // Each background kind gets its own sheet. The cell values 1 to 30 match the sheet's 30
        // tiles.
        for (int k = 1; k <= limits::kinds; ++k) {
            BackgroundObject bg;
            bg.picture = QStringLiteral("bg%1.png").arg(k);
            tileSheet(k).save(programDir + QStringLiteral("/objects/") + bg.picture);
            bg.tileWidth = bg.tileHeight = 16;
            bg.columns = bg.rows = limits::mapSide;
            bg.cells.resize(bg.columns * bg.rows);
            for (int i = 0; i < bg.cells.size(); ++i)
                bg.cells[i] = 1 + (i * 7 + k) % 30; // no empty cell: every tile is copied
            addObject(l, QStringLiteral("bg%1.obf").arg(k), bg);
        }
        ActiveObject hero;
        hero.frameCount = 1;
        hero.frameWidth = hero.frameHeight = 24;
        // The single active kind. Every placed active below uses it as kind 1.
        addObject(l, QStringLiteral("hero.oba"), hero);
        QImage heroPicture(24, 32, QImage::Format_RGB32);
        heroPicture.fill(Qt::red);
        heroPicture.save(projectDir + QStringLiteral("/objects/hero.bmp"));
        QImage marker(32, 16, QImage::Format_RGB32);
        marker.fill(Qt::darkMagenta);
        marker.save(programDir + QStringLiteral("/images/text1.bmp"));
        QImage barPicture(60, 8, QImage::Format_RGB32);
        barPicture.fill(Qt::green);
        barPicture.save(projectDir + QStringLiteral("/objects/bar.png"));

        for (int k = 1; k <= limits::placed; ++k) {
            // Every map (1600 x 1600) covers most of the picture.
            PlacedBackground b;
            b.kind = k;
            b.kindRef = QString::number(k);
            b.layer = l.backgroundKinds[k].paletteIndex;
            b.picture = l.backgroundKinds[k].bmpName;
            // x runs from -300 to -1. For example, k = 1 gives -293 and k = 100 gives -300 + 700 %
            // 300 = -200.
            b.x = -300 + (k * 7) % 300;
            b.y = -300 + (k * 13) % 300;
            b.visible = true;
            l.placedBackgrounds.append(b, {});
            PlacedActive a;
            a.kind = 1;
            a.kindRef = QStringLiteral("1");
            a.picture = QStringLiteral("hero.bmp");
            // Actives spread over 0 to 949 on each axis. For example, k = 11 gives x = 1067 % 950
            // = 117.
            a.x = (k * 97) % 950;
            a.y = (k * 41) % 950;
            a.visible = true;
            l.placedActives.append(a, {});
        }
        for (int t = 1; t <= limits::texts; ++t) {
            TextItem text;
            // Texts and bars sit at x = 40, 80 and up in steps of 40, on two rows at y = 900 and
            // 950.
            text.x = 40 * t;
            text.y = 900;
            l.textItems.append(text, {});
            BarItem bar;
            bar.name = QStringLiteral("bar.png");
            bar.x = 40 * t;
            bar.y = 950;
            l.barItems.append(bar, {});
        }
    }
};

FullLevel &fullLevel()
{
    static FullLevel level;
    return level;
}

void BM_Floor_DrawImage1000(benchmark::State &state)
{
    // One full-picture copy per iteration is the floor that the other figures are divided by.
    // ClobberMemory keeps the compiler from dropping the writes.
    QImage source(kPictureSide, kPictureSide, QImage::Format_RGB32);
    source.fill(Qt::cyan);
    QImage target(kPictureSide, kPictureSide, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter p(&target);
    for (auto _ : state) {
        p.drawImage(0, 0, source);
        benchmark::ClobberMemory();
    }
}

// Nothing changed but the blinking frame around a selected active.
void BM_RedrawUnchanged(benchmark::State &state)
{
    FullLevel &f = fullLevel();
    LevelRenderer renderer(f.programDir);
    Overlay overlay;
    // A 24 x 32 selection rectangle at (100, 100).
    overlay.selection = {100, 100, 124, 132};
    QImage picture;
    // Two untimed draws come first, so the loop measures redraws by a renderer that has already
    // drawn this level twice.
    renderer.draw(f.project, overlay, picture);
    renderer.draw(f.project, overlay, picture);
    for (auto _ : state) {
        renderer.draw(f.project, overlay, picture);
        benchmark::DoNotOptimize(picture.constBits());
    }
    // Reports the decode count the renderer reached by the end, set-up draws included.
    state.counters["decodes"] = renderer.pictures().decodeCount();
}

// A background follows the pointer: one pointer move and the redraw it causes.
void BM_RedrawMovingBackground(benchmark::State &state)
{
    FullLevel &f = fullLevel();
    Project &project = f.project;
    LevelRenderer renderer(f.programDir);
    LevelEditing edit(project);
    QImage picture;
    renderer.draw(project, edit.overlay(), picture);
    const QPoint start(500, 500);
    edit.move(start);
    edit.press(start); // the highest-numbered background under the pointer
    renderer.draw(project, edit.overlay(), picture);
    int step = 0;
    // Copies are counted from here on, so the set-up draws are left out.
    const qint64 copiesBefore = renderer.stats().tileCopies;
    for (auto _ : state) {
        ++step;
        // The pointer moves within a 40 x 40 square: step 41 gives an offset of (1, 1), and step
        // 1600 comes back to (0, 0).
        edit.move(start + QPoint(step % 40, (step / 40) % 40));
        renderer.draw(project, edit.overlay(), picture);
        benchmark::DoNotOptimize(picture.constBits());
    }
    // Releases the press after the loop. The background keeps the last position, because the same
    // Project is shared by every benchmark.
    edit.release();
    // kAvgIterations divides the total copies by the iteration count, giving copies per redraw.
    state.counters["tileCopies/redraw"] =
        benchmark::Counter(double(renderer.stats().tileCopies - copiesBefore), benchmark::Counter::kAvgIterations);
}

// What every redraw cost when nothing was kept: each picture decoded and every
// tile within the picture copied.
void BM_RedrawFromScratch(benchmark::State &state)
{
    FullLevel &f = fullLevel();
    QImage picture;
    for (auto _ : state) {
        // A new renderer each iteration, so nothing decoded or drawn is kept from the run before.
        LevelRenderer renderer(f.programDir);
        renderer.draw(f.project, {}, picture);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// Keeps the medians (with --smoke, the single runs) to print their ratios to the floor.
class Reporter : public bench::Reporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            // GetAdjustedRealTime is in the run's own time unit. Dividing by the unit's multiplier
            // gives seconds, and * 1e3 gives ms. For example, 2.5 in kMillisecond becomes 2.5 /
            // 1e3 = 0.0025 s, then 2.5 ms.
            if (r.aggregate_name == "median" || (r.run_type == Run::RT_Iteration && bench::smoke()))
                medians[r.run_name.function_name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
        }
        // The runs are still passed on to the base reporter for the usual output.
        bench::Reporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians; // milliseconds
};

} // namespace

int main(int argc, char **argv)
{
    if (!bench::initialize(&argc, argv))
        return 2;
    return bench::guarded("bench_level", [] {
        // Three benchmarks with the same settings are registered in a loop. BM_RedrawFromScratch
        // is registered on its own with different settings.
        const std::pair<const char *, void (*)(benchmark::State &)> benchmarks[] = {
            {"BM_Floor_DrawImage1000", BM_Floor_DrawImage1000},
            {"BM_RedrawUnchanged", BM_RedrawUnchanged},
            {"BM_RedrawMovingBackground", BM_RedrawMovingBackground},
        };
        for (const auto &[name, function] : benchmarks)
            bench::configure(benchmark::RegisterBenchmark(name, function), 9)->Unit(benchmark::kMillisecond);
        bench::configure(benchmark::RegisterBenchmark("BM_RedrawFromScratch", BM_RedrawFromScratch), 3, 3)
            ->Unit(benchmark::kMillisecond);
        std::printf("Preparing the fullest level...\n");
        std::fflush(stdout);
        // Builds the level before any benchmark runs, so the set-up is never timed.
        fullLevel();
        Reporter reporter;
        if (!bench::runBenchmarks(reporter))
            return 1;
        const double floor = reporter.medians["BM_Floor_DrawImage1000"];
        // Ratios are printed only when the floor median is positive, so the division is never by
        // zero.
        if (floor > 0) {
            std::printf("\nmedians (ms): floor %.3f\n", floor);
            // std::map iterates in name order, so the lines come out sorted alphabetically.
            for (const auto &[name, ms] : reporter.medians) {
                if (name != "BM_Floor_DrawImage1000")
                    std::printf("  %-28s %9.3f ms = %7.1f x floor\n", name.c_str(), ms, ms / floor);
            }
            std::printf("targets: unchanged redraw within 10 x floor, moving redraw within 100 x floor\n");
        }
        return 0;
    });
}
