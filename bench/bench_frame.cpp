// A frame of the largest level the editor allows (events, movement and
// drawing) in the headless runner, against one full-screen drawImage in the
// same run; and a frame of a small level under an interface layout of every
// kind of indicator in every style. Needs javac and java; prints the runner's
// figures.
#include "bench/benchsupport.h"
#include "core/codegen/converter.h"
#include "tests/game/largestlevel.h"
#include "core/model/filenames.h"
#include "core/model/objectfiles.h"
#include "core/model/objectimport.h"
#include "core/model/project.h"
#include "tests/support/placing.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace torvane;

namespace {

// Turns a path relative to the source tree into a full path.
QString source(const QString &relative)
{
    return QDir(QStringLiteral(TORVANE_SOURCE_DIR)).filePath(relative);
}

// Lists every .java file under dir, subfolders included, in the iterator's order, not sorted.
QStringList javaFiles(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, {QStringLiteral("*.java")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// Runs the program to completion. stderr is forwarded to this process, and stdout is captured and
// handed to `out` when one is given. It returns false, printing the output, on a crash or a
// nonzero exit code.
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

// Saves a one-colour PNG into the project's objects folder. The caller must create that folder
// first.
void picture(const Project &project, const QString &name, int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    image.save(joinPath(project.projectDir, QStringLiteral("objects"), name), "PNG");
}

// A floor of 20 x 20 tiles with the player on it, and a layout of every kind
// of indicator in every style that kind has, each in a corner or on an edge.
void smallLevelWithFullHud(Project &project)
{
    QDir().mkpath(joinPath(project.projectDir, QStringLiteral("objects")));
    Level &l = project.level(1);
    picture(project, QStringLiteral("floor.png"), 16, 16, 0xFF20A040);
    BackgroundObject floor;
    floor.picture = QStringLiteral("floor.png");
    floor.tileWidth = floor.tileHeight = 16;
    floor.columns = floor.rows = 20;
    // 400 cells for the 20 x 20 map, every one showing tile 1.
    floor.cells = QList<int>(400, 1);
    placeBackground(l, addObject(l, QStringLiteral("floor.obf"), floor).index, 0, 0);
    picture(project, QStringLiteral("hero.png"), 16, 16, 0xFF2040E0);
    ActiveObject hero;
    hero.picture = QStringLiteral("hero.png");
    hero.frameWidth = hero.frameHeight = 16;
    const int kind = addObject(l, QStringLiteral("hero.oba"), hero).index;
    l.activeState.movementType[kind] = 1;
    placeActive(l, kind, 40, 40);
    picture(project, QStringLiteral("hudbar.png"), 30, 5, 0xFF30C030);
    picture(project, QStringLiteral("heart.png"), 7, 7, 0xFFE02040);
    picture(project, QStringLiteral("bullet.png"), 3, 6, 0xFF806020);
    picture(project, QStringLiteral("weapons.png"), 36, 12, 0xFF909090);

    hud::HudLayout layout;
    layout.band = 16;
    // Appends an indicator and returns a reference to it, so one statement can set a further
    // field. The reference is valid only until the next append.
    auto add = [&](hud::IndicatorKind k, hud::IndicatorStyle st, hud::Anchor a, const char *pic) -> hud::Indicator & {
        hud::Indicator i;
        i.kind = k;
        i.style = st;
        i.anchor = a;
        i.dx = i.dy = 2;
        i.picture = QString::fromLatin1(pic);
        layout.indicators.append(i);
        return layout.indicators.last();
    };
    using K = hud::IndicatorKind;
    using S = hud::IndicatorStyle;
    using A = hud::Anchor;
    add(K::Lives, S::Bar, A::TopRight, "hudbar.png");
    add(K::Lives, S::Pictures, A::BottomLeft, "heart.png");
    add(K::Lives, S::Number, A::Left, "");
    // The next line sets `seconds` on this same indicator, because it is still the last one.
    add(K::Timer, S::Number, A::Top, "").countDown = true;
    layout.indicators.last().seconds = 90;
    add(K::Score, S::Number, A::TopLeft, "").caption = QStringLiteral("Очки: ");
    add(K::Ammo, S::Number, A::BottomRight, "").caption = QStringLiteral("Патроны ");
    add(K::Ammo, S::Bar, A::Right, "");
    add(K::Ammo, S::Pictures, A::Bottom, "bullet.png");
    add(K::Weapon, S::Picture, A::Centre, "weapons.png");
    project.hud = layout;
}

// Fills a project, converts and compiles it, and prints the runner's figures for `frames` frames.
bool measure(const QString &api, const char *label, const std::function<void(Project &)> &fill, int frames)
{
    // The project, the program folder and the compiled classes all live in this temporary folder,
    // which is removed when measure returns.
    QTemporaryDir root;
    Project project;
    project.projectDir = joinPath(root.path(), QStringLiteral("game"));
    QDir().mkpath(project.projectDir);
    fill(project);
    const QString program = joinPath(root.path(), QStringLiteral("program"));
    QDir().mkpath(joinPath(program, QStringLiteral("draft")));
    // The converter reads its templates from the draft folder of the program folder it is given,
    // so the source tree's draft files are copied there.
    for (const QString &f : QDir(source(QStringLiteral("assets/draft"))).entryList(QDir::Files))
        QFile::copy(source(QStringLiteral("assets/draft/") + f), joinPath(program, QStringLiteral("draft"), f));
    convertProject(project, program);
    const QString classes = joinPath(root.path(), QStringLiteral("classes"));
    // The generated sources are compiled against the api and runner classes in `api`, read as
    // windows-1251.
    if (!run(QStringLiteral("javac"), QStringList{QStringLiteral("--release"), QStringLiteral("8"), QStringLiteral("-nowarn"),
                                                  QStringLiteral("-XDsuppressNotes"), QStringLiteral("-encoding"),
                                                  QStringLiteral("windows-1251"), QStringLiteral("-cp"), api,
                                                  QStringLiteral("-d"), classes}
                                          + javaFiles(joinPath(project.projectDir, QStringLiteral("src")))))
        return false;
    QByteArray out;
    // Class path of the compiled api and runner, the game's classes and its res folder.
    // listSeparator gives ':' or ';' to suit the platform.
    const QString path = QStringList{api, classes, joinPath(project.projectDir, QStringLiteral("res"))}.join(QDir::listSeparator());
    // The player walks right all the time, so the screen scrolls in every frame.
    if (!run(QStringLiteral("java"), {QStringLiteral("-Djava.awt.headless=true"), QStringLiteral("-cp"), path,
                                      QStringLiteral("GameRunner"), QStringLiteral("--screen"), QStringLiteral("176x208"),
                                      QStringLiteral("start"), QStringLiteral("press:54"), QStringLiteral("bench:%1").arg(frames)},
             &out))
        return false;
    // The runner's output is printed right after the label, with no newline added here.
    std::printf("%s: %s", label, out.constData());
    return true;
}

bool measureLargest(const QString &api, bool sparse, int frames, bool everyTileSolid = false)
{
    // For example, sparse = false and everyTileSolid = true give "full maps (opaque tiles in every
    // cell, every tile solid)".
    const QByteArray label = QByteArray(sparse ? "sparse" : "full") + " maps ("
        + (sparse ? "every other cell empty, no map hides another" : "opaque tiles in every cell")
        + (everyTileSolid ? ", every tile solid" : "") + ")";
    // The lambda captures by reference. That works because measure calls fill before it returns.
    return measure(api, label.constData(), [&](Project &p) { largest::fill(p, sparse, everyTileSolid); }, frames);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // --smoke: a few frames only, to show that the program works.
    bool smoke = false;
    // Any argument other than --smoke stops the program with code 2. A repeated --smoke is
    // accepted.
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
        // The api and runner are compiled once into a temporary folder that all four measurements
        // share, read as UTF-8.
        if (!run(QStringLiteral("javac"), QStringList{QStringLiteral("-d"), api.path(), QStringLiteral("-encoding"), QStringLiteral("UTF-8")}
                                              + javaFiles(source(QStringLiteral("src/player/api")))
                                              + javaFiles(source(QStringLiteral("src/player/runner")))))
            return 1;
        std::printf("Largest level: 100 placed 100 x 100 maps, 100 actives on 40-point paths, 20 texts, 20 bars, "
                    "20 event rows of 20 actions; 176 x 208 screen. A frame is 5 ticks of events, one movement step "
                    "and the drawing of the visible tiles only.\n");
        // 5 frames for a smoke run, 300 otherwise.
        const int frames = smoke ? 5 : 300;
        // The && chain stops at the first failing measurement and main returns 1. The order is
        // full maps, sparse maps, full maps with every tile solid, then the full HUD.
        return measureLargest(api.path(), false, frames) && measureLargest(api.path(), true, frames)
                       && measureLargest(api.path(), false, frames, true)
                       && measure(api.path(),
                                  "full HUD (a floor of 20 x 20 tiles, the player, a band and 9 indicators: "
                                  "every kind, every style)",
                                  smallLevelWithFullHud, frames)
                   ? 0
                   : 1;
    });
}
