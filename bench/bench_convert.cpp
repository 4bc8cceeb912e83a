// Conversion of the largest project the tables hold, against the time to write
// the same output bytes (same files, same sizes) without converting anything.
#include "bench/benchsupport.h"
#include "core/codegen/converter.h"
#include "core/model/filenames.h"
#include "core/model/project.h"
#include "core/model/textfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>
#include <vector>

using namespace torvane;

namespace {

// Kinds cycle through these pictures by k % count, so many kinds share one picture file.
constexpr int kBackgroundPictures = 4;
constexpr int kActivePictures = 4;
const QString kBarPicture = QStringLiteral("bar.png");

// A level template of a realistic length: indented methods, blank lines and
// level-0 names on many lines.
QByteArray levelTemplate()
{
    // CRLF line endings throughout. The text stops after the `events()` opener with no closing
    // braces, so the template ends inside the class.
    QByteArray t = "public class Etap0 extends qnmk {\r\n    Etap0data data = new Etap0data();\r\n\r\n";
    // 40 methods of 8 conditional lines each give 320 long lines, with a blank line after each
    // method.
    for (int m = 0; m < 40; ++m) {
        t += "    void step" + QByteArray::number(m) + "() {\r\n";
        for (int i = 0; i < 8; ++i)
            t += "        if (etap0 == " + QByteArray::number(i) + ") { data.pk[" + QByteArray::number(i % 10)
                + "] = kol_obj[1] + Etap0data.class.hashCode(); }\r\n";
        t += "    }\r\n\r\n";
    }
    t += "    public void events() {\r\n";
    return t;
}

// Writes a w x h PNG whose colours depend on position and seed, so each picture differs. Alpha is
// 0 wherever x + y is a multiple of 9: pixel (0,0) is transparent, (1,0) opaque.
void savePicture(const QString &path, int w, int h, int seed)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba((x * 5 + seed * 40) & 255, (y * 3 + seed * 70) & 255, ((x ^ y) * 7) & 255, (x + y) % 9 ? 255 : 0));
    image.save(path, "PNG");
}

// The largest project, built once: a program folder with draft sources, a project folder with
// pictures, every level filled to the limits, and the files one conversion wrote, kept for the
// baseline.
struct MaxProject {
    QTemporaryDir root;
    QString programDir;
    Project project;
    // What a conversion writes: paths relative to the project folder, with their bytes.
    std::vector<std::pair<QString, QByteArray>> output;
    // Total of the output sizes. Both benchmarks use it as bytes processed per iteration.
    qint64 outputBytes = 0;

    MaxProject()
    {
        programDir = root.path() + QStringLiteral("/program");
        const QString projectDir = root.path() + QStringLiteral("/project");
        QDir().mkpath(programDir + QStringLiteral("/draft"));
        QDir().mkpath(programDir + QStringLiteral("/src"));
        QDir().mkpath(projectDir + QStringLiteral("/objects"));
        // The level template is real text. The other two draft files are filler of one repeated
        // character, 20000 and 30000 bytes long.
        saveFileAtomically(programDir + QStringLiteral("/draft/Etap0.java"), levelTemplate());
        saveFileAtomically(programDir + QStringLiteral("/draft/qnmk.java"), QByteArray(20000, 'q'));
        saveFileAtomically(programDir + QStringLiteral("/draft/MyGameCanvas.java"), QByteArray(30000, 'm'));
        // Four 160 x 160 tile sheets, four 192 x 32 sprite strips (six 32-wide frames) and the 60
        // x 8 bar picture.
        for (int i = 1; i <= kBackgroundPictures; ++i)
            savePicture(projectDir + QStringLiteral("/objects/tiles%1.png").arg(i), 160, 160, i);
        for (int i = 1; i <= kActivePictures; ++i)
            savePicture(projectDir + QStringLiteral("/objects/sprite%1.png").arg(i), 192, 32, i + 10);
        savePicture(projectDir + QStringLiteral("/objects/") + kBarPicture, 60, 8, 20);

        project.projectDir = projectDir;
        // Every level from 1 up to the limit is filled, so levelCount equals limits::levels.
        project.levelCount = limits::levels;
        for (int n = 1; n <= limits::levels; ++n)
            fillLevel(project.level(n), n);

        // One conversion gives the bytes the baseline writes.
        const ConversionReport report = convertProject(project, programDir);
        // Each written file is read back with a path made relative to the project folder, so
        // BM_WriteSameBytes can recreate it in the same place.
        for (const QString &file : report.written) {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            output.emplace_back(QDir(projectDir).relativeFilePath(file), f.readAll());
            outputBytes += output.back().second.size();
        }
    }

    // Fills level n up to every limit. Kind k uses picture 1 + k % 4, so k = 1 gets tiles2 and k =
    // 4 gets tiles1.
    static void fillLevel(Level &l, int n)
    {
        for (int k = 1; k <= limits::kinds; ++k) {
            BackgroundKind bg;
            bg.objectFile = QStringLiteral("tiles%1.obf").arg(1 + k % kBackgroundPictures);
            bg.pngName = changeExtension(bg.objectFile, QStringLiteral(".png"));
            bg.bmpName = changeExtension(bg.objectFile, QStringLiteral(".bmp"));
            bg.tileWidth = bg.tileHeight = 16;
            bg.columns = bg.rows = limits::mapSide;
            bg.cells.resize(bg.columns * bg.rows);
            for (int i = 0; i < bg.cells.size(); ++i)
                bg.cells[i] = (i * 7 + k + n) % 40;
            // The palette counter goes up once for each background kind and once for each active
            // kind, so their indices interleave: each active kind gets one more than the
            // background kind before it.
            bg.paletteIndex = ++l.paletteCount;
            bg.kindIndex = k;
            // Odd kinds are obstacles and even kinds are not.
            bg.obstacle = k % 2;
            bg.loaded = true;
            l.backgroundKinds.append(bg, {});

            ActiveKind act;
            act.objectFile = QStringLiteral("sprite%1.oba").arg(1 + k % kActivePictures);
            act.pngName = changeExtension(act.objectFile, QStringLiteral(".png"));
            act.bmpName = changeExtension(act.objectFile, QStringLiteral(".bmp"));
            act.frameCount = 6;
            act.frameWidth = 32;
            act.frameHeight = 32;
            for (size_t i = 0; i < act.animation.frames.size(); ++i)
                act.animation.frames[i] = int(i % 7);
            act.paletteIndex = ++l.paletteCount;
            act.kindIndex = k;
            l.activeKinds.append(act, {});
            // Movement types cycle through 1 to 3: k = 1 gives 2, k = 2 gives 3 and k = 3 gives 1.
            l.activeState.movementType[k] = 1 + k % 3;
        }
        // Placed object k refers to kind k and takes that kind's palette index as its layer. This
        // indexes backgroundKinds[k] and activeKinds[k], so it depends on limits::placed not
        // exceeding limits::kinds.
        for (int k = 1; k <= limits::placed; ++k) {
            PlacedBackground b;
            b.kindRef = QString::number(k);
            b.kind = k;
            b.layer = l.backgroundKinds[k].paletteIndex;
            b.picture = l.backgroundKinds[k].bmpName;
            b.x = k * 3;
            b.y = k * 5;
            b.visible = true;
            l.placedBackgrounds.append(b, {});
            PlacedActive a;
            a.kindRef = QString::number(k);
            a.kind = k;
            a.layer = l.activeKinds[k].paletteIndex;
            a.picture = l.activeKinds[k].bmpName;
            a.x = k * 7;
            a.y = k * 2;
            a.visible = true;
            l.placedActives.append(a, {});
        }
        // One text of limits::textLines lines and one horizontal bar per index, so the level has
        // as many bars as texts.
        for (int t = 1; t <= limits::texts; ++t) {
            TextItem text;
            for (int i = 1; i <= limits::textLines; ++i)
                text.lines.append(QStringLiteral("Строка текста %1").arg(i), {});
            l.textItems.append(text, {});
            BarItem bar;
            bar.name = kBarPicture;
            bar.direction = QStringLiteral("gor");
            l.barItems.append(bar, {});
        }
        // Every event row is the same collision condition, and every action column holds the same
        // action with the same references.
        for (int r = 1; r <= limits::eventRows; ++r) {
            EventRow e;
            e.kind = QStringLiteral("event");
            e.caption = QStringLiteral("Столкновение объектов");
            e.condition = QStringLiteral("(obj[gr_obj[1][kr1]].collidesWith(obj[gr_obj[2][kr2]],false))");
            e.condRefs[1] = QStringLiteral("1");
            e.condRefs[2] = QStringLiteral("2");
            for (int a = 1; a <= limits::actionColumns; ++a) {
                e.actionCaptions[a] = QStringLiteral("Уничтожить");
                e.actionCode[a] = QStringLiteral("{obj[gr_obj[3][kr3]].setVisible(false);life=life-1;}");
                e.actionRefs[a][1] = QStringLiteral("3");
                e.actionRefs[a][2] = QStringLiteral("1");
            }
            l.events.append(e, {});
        }
    }

    // Removes what a conversion writes, so that every run writes every file.
    void clearOutput()
    {
        // Deleting res and src makes each conversion or write create its folders and files anew.
        QDir(project.projectDir + QStringLiteral("/res")).removeRecursively();
        QDir(project.projectDir + QStringLiteral("/src")).removeRecursively();
    }
};

MaxProject &maxProject()
{
    // A function-local static, so it is built on first use. main calls this before running the
    // benchmarks, which keeps the set-up out of every timing.
    static MaxProject p;
    return p;
}

// Raw per-iteration times. main prints their medians and the ratio after the runs.
std::vector<double> convertSeconds, writeSeconds;

void BM_Convert(benchmark::State &state)
{
    auto &p = maxProject();
    for (auto _ : state) {
        // The clearing happens before the timer starts, so the deletion is not counted.
        p.clearOutput();
        QElapsedTimer t;
        t.start();
        const ConversionReport report = convertProject(p.project, p.programDir);
        const double s = double(t.nsecsElapsed()) / 1e9;
        // Uses the report so the conversion call cannot be optimized away.
        benchmark::DoNotOptimize(report.written.size());
        state.SetIterationTime(s);
        convertSeconds.push_back(s);
    }
    // Bytes processed per iteration equal outputBytes, so the throughputs of both benchmarks
    // compare directly.
    state.SetBytesProcessed(state.iterations() * p.outputBytes);
}

// The same files with the same bytes, saved the way the converter saves them.
void BM_WriteSameBytes(benchmark::State &state)
{
    auto &p = maxProject();
    for (auto _ : state) {
        p.clearOutput();
        QElapsedTimer t;
        t.start();
        // The folders are recreated inside the timed span, as a conversion into an empty project
        // must also do.
        QDir().mkpath(p.project.projectDir + QStringLiteral("/res"));
        QDir().mkpath(p.project.projectDir + QStringLiteral("/src"));
        for (const auto &[relative, bytes] : p.output)
            saveFileAtomically(p.project.projectDir + QLatin1Char('/') + relative, bytes);
        const double s = double(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(s);
        writeSeconds.push_back(s);
    }
    state.SetBytesProcessed(state.iterations() * p.outputBytes);
}

} // namespace

int main(int argc, char **argv)
{
    if (!bench::initialize(&argc, argv))
        return 2;
    return bench::guarded("bench_convert", [] {
        bench::configure(benchmark::RegisterBenchmark("BM_Convert", BM_Convert), 7, 1)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        bench::configure(benchmark::RegisterBenchmark("BM_WriteSameBytes", BM_WriteSameBytes), 7, 1)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        // The flush shows the message before the long set-up starts.
        std::printf("Preparing the largest project (%d levels)...\n", limits::levels);
        std::fflush(stdout);
        // The first call builds the project and runs one untimed conversion.
        auto &p = maxProject();
        // 1 << 20 bytes is one mebibyte.
        std::printf("output: %zu files, %.1f MB\n", p.output.size(), double(p.outputBytes) / (1 << 20));
        bench::Reporter reporter;
        if (!bench::runBenchmarks(reporter))
            return 1;
        const double convert = bench::median(convertSeconds), write = bench::median(writeSeconds);
        // For example, conversion 240 ms and write 80 ms print ratio 3.00.
        if (convert > 0 && write > 0)
            std::printf("median conversion %.0f ms, median write of the same bytes %.0f ms, ratio %.2f\n", convert * 1e3,
                        write * 1e3, convert / write);
        return 0;
    });
}
