// The layout of the indicators as part of a project: opened, saved and saved
// elsewhere with it, undone like any other change, moved with the pointer, and
// the band it gives the level view's screen frame.

#include "core/hud/hudediting.h"
#include "core/level/gameframe.h"
#include "core/model/document.h"
#include "core/model/error.h"
#include "core/model/projectfile.h"
#include "tests/core/fixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace torvane;
using namespace torvane::hud;

namespace {

// Paths of the project file and of the layout file within a given folder.
QString projectFile(const Project &p) { return QDir(p.projectDir).filePath(QString::fromLatin1(kProjectFileName)); }
QString layoutFile(const QString &folder) { return QDir(folder).filePath(QString::fromLatin1(kLayoutFileName)); }

// A layout unlike the default one, with a band of 16, a title and a weapon with a picture, so
// reading back the default by mistake would fail the comparison.
HudLayout scoreAndTitle()
{
    HudLayout l;
    l.band = 16;
    l.title = {QStringLiteral("title.png"), QStringLiteral("Жми!")};
    Indicator score = newIndicator(IndicatorKind::Score);
    Indicator weapon = newIndicator(IndicatorKind::Weapon);
    weapon.picture = QStringLiteral("weapons.png");
    l.indicators << score << weapon;
    return l;
}

} // namespace

TEST(HudProject, SaveWritesTheLayoutAndOpenReadsItBack)
{
    ImportFixture f;
    // Importing an object gives the project content to save.
    f.import(QStringLiteral("hero.oba"));
    // Without a layout file the project has none, and saving writes none.
    saveProject(f.project);
    EXPECT_FALSE(QFile::exists(layoutFile(f.projectDir())));
    Project opened;
    // The same Project is opened into twice in this test, so the second open must also replace the
    // layout left by the first.
    openProject(opened, projectFile(f.project), f.program.path());
    EXPECT_FALSE(opened.hud.has_value());

    f.project.hud = scoreAndTitle();
    saveProject(f.project);
    // Saving writes exactly the bytes of layoutFileBytes, so every writer of the file gives the
    // same text.
    EXPECT_EQ(readAll(layoutFile(f.projectDir())), layoutFileBytes(*f.project.hud));
    openProject(opened, projectFile(f.project), f.program.path());
    ASSERT_TRUE(opened.hud.has_value());
    EXPECT_EQ(*opened.hud, *f.project.hud);
    // The command-line build reads through the same loader.
    EXPECT_EQ(readProjectFile(projectFile(f.project), f.program.path()).hud, f.project.hud);
}

// Making a new project over a folder with a saved layout must move the old layout file aside.
TEST(HudProject, ANewProjectOrOneWithoutALayoutTakesNoneLeftInTheFolder)
{
    // A project with a layout saved, then a new project made over it: the old
    // layout must not come back with the new project.
    ImportFixture f;
    f.import(QStringLiteral("hero.oba"));
    f.project.hud = scoreAndTitle();
    saveProject(f.project);
    ASSERT_TRUE(QFile::exists(layoutFile(f.projectDir())));
    const QByteArray old = readAll(layoutFile(f.projectDir()));
    Project fresh;
    newProject(fresh, projectFile(f.project));
    EXPECT_FALSE(QFile::exists(layoutFile(f.projectDir())));
    // The old layout is kept as a file with ".old" appended to its name, holding the same bytes.
    EXPECT_EQ(readAll(layoutFile(f.projectDir()) + QStringLiteral(".old")), old) << "kept beside, not lost";
    Project opened;
    openProject(opened, projectFile(f.project), f.program.path());
    EXPECT_FALSE(opened.hud.has_value());

    // Saved as over a folder holding a layout, a project without one leaves none there.
    QTemporaryDir elsewhere;
    const QString copy = QDir(elsewhere.path()).filePath(QStringLiteral("project.prg"));
    // The layout is written into the program folder and copied into the target folder under the
    // layout file's name, so the target already holds a layout before the project is saved there.
    f.program.write(QStringLiteral("x.cfg"), layoutFileBytes(scoreAndTitle()));
    ASSERT_TRUE(QFile::copy(f.program.path() + QStringLiteral("/x.cfg"), layoutFile(elsewhere.path())));
    ASSERT_TRUE(saveProjectAs(opened, copy));
    // The saved-as project has no layout, so none may be read back from the target folder.
    EXPECT_FALSE(readProjectFile(copy, f.program.path()).hud.has_value());
}

TEST(HudProject, ADamagedOrNewerLayoutRefusesTheOpenAndKeepsTheOpenProject)
{
    ImportFixture f;
    f.import(QStringLiteral("hero.oba"));
    f.project.hud = scoreAndTitle();
    saveProject(f.project);
    Project current;
    openProject(current, projectFile(f.project), f.program.path());
    // Snapshot of the open project and its layout, to show that a refused open leaves both as they
    // were.
    const QByteArray before = projectFileBytes(current, QStringLiteral("x"));
    const HudLayout layoutBefore = *current.hud;

    const QByteArray good = readAll(layoutFile(f.projectDir()));
    const struct {
        QByteArray from, to;
        QString message;
    } cases[] = {
        {"interface\r\n1\r\n", "interface\r\n7\r\n", QStringLiteral("более новой версией программы (версия 7, известна 1)")},
        {"\r\nscore\r\n", "\r\npoints\r\n", QStringLiteral("прочитано «points»")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        QByteArray bad = good;
        const qsizetype at = bad.indexOf(c.from);
        ASSERT_GE(at, 0);
        bad.replace(at, c.from.size(), c.to);
        // The 1-based line of the last line of the damaged text. Example: for the version case,
        // bad.left ends at "...interface\r\n7", which holds one CR LF, so the line is 2.
        const int line = int(bad.left(at + c.from.size() - 2).count("\r\n")) + 1;
        QDir(f.program.path()).mkpath(QStringLiteral("bad"));
        // QFile::copy does not overwrite an existing file, so the copy from the previous case is
        // removed first.
        QFile::remove(f.program.path() + QStringLiteral("/bad/project.prg"));
        QFile::copy(projectFile(f.project), f.program.path() + QStringLiteral("/bad/project.prg"));
        const QString badLayout = f.program.write(QStringLiteral("bad/interface.cfg"), bad);
        // The message reads as the reason, then the layout file's path and the line in
        // parentheses.
        EXPECT_ERROR_CONTAINS(openProject(current, f.program.path() + QStringLiteral("/bad/project.prg"), f.program.path()),
                              QStringLiteral("%1 (файл %2, строка %3)").arg(c.message, badLayout).arg(line));
        // A refused open must change neither the project nor its layout.
        EXPECT_EQ(projectFileBytes(current, QStringLiteral("x")), before);
        ASSERT_TRUE(current.hud.has_value());
        EXPECT_EQ(*current.hud, layoutBefore);
    }
}

TEST(HudProject, SaveAsTakesTheLayoutAndItsPicturesAlong)
{
    ImportFixture f;
    f.import(QStringLiteral("hero.oba"));
    f.project.hud = scoreAndTitle();
    // The pictures named by the layout are copies of hero.png from the project's objects, so both
    // exist before the save.
    QFile::copy(f.projectObject(QStringLiteral("hero.png")), f.projectObject(QStringLiteral("weapons.png")));
    QFile::copy(f.projectObject(QStringLiteral("hero.png")), f.projectObject(QStringLiteral("title.png")));
    saveProject(f.project);

    QTemporaryDir elsewhere;
    // The target is a Cyrillic folder inside the temporary directory, so saving as must create it.
    const QString copy = QDir(elsewhere.path()).filePath(QStringLiteral("копия/project.prg"));
    ASSERT_TRUE(saveProjectAs(f.project, copy));
    const QString folder = QFileInfo(copy).absolutePath();
    for (const char *picture : {"weapons.png", "title.png"})
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("objects/") + QLatin1String(picture)))) << picture;
    // Reading the copy back proves the layout went with the project, not only its pictures.
    const Project back = readProjectFile(copy, elsewhere.path());
    ASSERT_TRUE(back.hud.has_value());
    EXPECT_EQ(*back.hud, *f.project.hud);
}

TEST(HudProject, AChangeOfTheLayoutIsOneUndoableStep)
{
    Document d;
    // A change whose function alters nothing returns false and adds no undo step.
    EXPECT_FALSE(d.change(QStringLiteral("ничего"), [](Project &) {}));
    ASSERT_TRUE(d.change(QStringLiteral("новый индикатор"), [](Project &p) {
        p.hud = defaultLayout(7);
        p.hud->indicators << newIndicator(IndicatorKind::Timer);
    }));
    ASSERT_TRUE(d.change(QStringLiteral("высота полосы"), [](Project &p) { p.hud->band = 0; }));
    EXPECT_EQ(d.undoText(), QStringLiteral("высота полосы"));
    d.undo();
    ASSERT_TRUE(d.project().hud.has_value());
    EXPECT_EQ(d.project().hud->band, 12);
    // Two indicators here means defaultLayout(7) holds one and the added timer is the other, all
    // as one step.
    EXPECT_EQ(d.project().hud->indicators.size(), 2);
    d.undo();
    // The second undo removes the layout added in the first change, not only its indicators.
    EXPECT_FALSE(d.project().hud.has_value());
    d.redo();
    // Both redos together reapply the two changes in order, ending with a band of 0.
    d.redo();
    ASSERT_TRUE(d.project().hud.has_value());
    EXPECT_EQ(d.project().hud->band, 0);
    // A failed change puts the layout back.
    EXPECT_THROW(d.change(QStringLiteral("сбой"), [](Project &p) {
        p.hud.reset();
        throw Error(QStringLiteral("сбой"));
    }),
                 Error);
    EXPECT_TRUE(d.project().hud.has_value());
}

TEST(HudEditing, APictureIsTakenIntoTheProjectOnlyAsAReadablePngThatOverwritesNothing)
{
    QTemporaryDir project, elsewhere;
    const QString objects = QDir(project.path()).filePath(QStringLiteral("objects"));
    ASSERT_TRUE(QDir().mkpath(objects));
    // Small ARGB pictures of one colour, saved under chosen names and formats below.
    auto picture = [](QColor c) {
        QImage image(4, 3, QImage::Format_ARGB32);
        image.fill(c);
        return image;
    };
    // ASSERT_TRUE may only be used in a function returning void, so put returns nothing.
    auto put = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QString red = QDir(elsewhere.path()).filePath(QStringLiteral("жизнь.png"));
    ASSERT_TRUE(picture(Qt::red).save(red, "PNG"));
    // A picture from outside the project is copied into its objects folder under the same file
    // name, and that name is returned.
    EXPECT_EQ(takeLayoutPicture(project.path(), red), QStringLiteral("жизнь.png"));
    EXPECT_EQ(readAll(QDir(objects).filePath(QStringLiteral("жизнь.png"))), readAll(red));
    // Again, or chosen from the project's own objects: the same name, nothing copied.
    EXPECT_EQ(takeLayoutPicture(project.path(), red), QStringLiteral("жизнь.png"));
    // A file already in the objects folder is taken by name, with nothing copied over it.
    EXPECT_EQ(takeLayoutPicture(project.path(), QDir(objects).filePath(QStringLiteral("жизнь.png"))),
              QStringLiteral("жизнь.png"));

    const QString otherDir = QDir(elsewhere.path()).filePath(QStringLiteral("другое"));
    ASSERT_TRUE(QDir().mkpath(otherDir));
    // Same name as the picture already taken, but with other content, from another folder.
    const QString blue = QDir(otherDir).filePath(QStringLiteral("жизнь.png"));
    ASSERT_TRUE(picture(Qt::blue).save(blue, "PNG"));
    const QString bmp = QDir(elsewhere.path()).filePath(QStringLiteral("bmp.png"));
    // BMP content behind a .png name; the check goes by content, not by extension.
    ASSERT_TRUE(picture(Qt::red).save(bmp, "BMP"));
    const QString text = QDir(elsewhere.path()).filePath(QStringLiteral("text.png"));
    put(text, "not a picture");
    const QString broken = QDir(elsewhere.path()).filePath(QStringLiteral("broken.png"));
    // Only the first 40 bytes of a valid PNG, so the start of the file looks like a PNG while the
    // picture cannot be read.
    put(broken, readAll(red).left(40));
    // A name with a character outside Windows-1251, the encoding in which the layout file keeps
    // its text.
    const QString smile = QDir(elsewhere.path()).filePath(QString::fromUtf8("\u263A.png"));
    ASSERT_TRUE(picture(Qt::red).save(smile, "PNG"));
    const struct {
        QString file;
        QString message;
    } refused[] = {
        {blue, QStringLiteral("уже есть другой рисунок жизнь.png")},
        {bmp, QStringLiteral("не является рисунком PNG")},
        {text, QStringLiteral("не является рисунком PNG")},
        {broken, QStringLiteral("Не удалось прочитать рисунок")},
        {smile, QStringLiteral("нельзя записать в файл интерфейса")},
        {QDir(elsewhere.path()).filePath(QStringLiteral("нет.png")), QStringLiteral("Нет файла")},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_ERROR_CONTAINS(takeLayoutPicture(project.path(), c.file), c.message);
        // Each refusal also names the file it refused, in the platform's own separators.
        EXPECT_ERROR_CONTAINS(takeLayoutPicture(project.path(), c.file), QDir::toNativeSeparators(c.file));
    }
    // Without an open project there is no folder to take it to (never the working directory).
    EXPECT_ERROR_CONTAINS(takeLayoutPicture(QString(), red), QStringLiteral("не открыт проект"));
    // The refused files must not have replaced the picture taken first, nor added any file beside
    // it.
    EXPECT_EQ(readAll(QDir(objects).filePath(QStringLiteral("жизнь.png"))), readAll(red)) << "nothing overwritten";
    EXPECT_EQ(QDir(objects).entryList(QDir::Files), QStringList{QStringLiteral("жизнь.png")}) << "nothing refused was copied";
}

// movedTo turns a top-left point into offsets at the indicator's own anchor, so indicatorRect
// gives the same point back on both screen sizes for every anchor up to BottomRight.
TEST(HudEditing, AMovedIndicatorLiesWhereItWasPutAtItsOwnAnchor)
{
    const QSize size(30, 9);
    for (const QSize screen : {QSize(128, 160), QSize(320, 240)}) {
        for (int a = 0; a <= int(Anchor::BottomRight); ++a) {
            SCOPED_TRACE(anchorCaption(Anchor(a)).toStdString());
            Indicator i;
            i.anchor = Anchor(a);
            const QPoint put(17, 23);
            const Indicator moved = movedTo(i, put, size, screen);
            EXPECT_EQ(moved.anchor, i.anchor);
            EXPECT_EQ(indicatorRect(moved, size, screen).topLeft(), put);
        }
    }
    // Held within what the layout file keeps.
    Indicator far;
    far.anchor = Anchor::BottomRight;
    // Worked example: at BottomRight on 128 x 160 with a 30 x 9 indicator, dx would be 128 - 30 +
    // 5000 = 5098 and dy 160 - 9 - 9000 = -8849; both are clamped, to 1000 and -1000.
    const Indicator moved = movedTo(far, {-5000, 9000}, size, {128, 160});
    EXPECT_EQ(moved.dx, 1000);
    EXPECT_EQ(moved.dy, -1000);
}

// A new indicator lands clear of those laid out: past the one it would cover,
// away from its anchor's edge; where no clear place is that way, it stays.
TEST(HudEditing, ANewIndicatorIsPlacedClearOfThoseLaidOut)
{
    // Worked example at TopRight with dy 2: the new rectangle starts at 2; one taken up to row 11
    // moves it to 12 + 2 = 14; a second taken from 14 to 23 moves it on to 26. At Centre it starts
    // at (160 - 10) / 2 = 75 and moves past 99 to 102.
    const QSize screen(128, 160);
    const QSize size(40, 10);
    const struct {
        const char *what;
        Anchor anchor;
        QList<QRect> taken;
        int top; // where the new one's rectangle begins
    } cases[] = {
        {"nothing there", Anchor::TopRight, {}, 2},
        {"another corner taken", Anchor::TopRight, {QRect(0, 0, 40, 10)}, 2},
        {"below one", Anchor::TopRight, {QRect(80, 0, 48, 12)}, 14},
        {"below two in turn", Anchor::TopRight, {QRect(88, 14, 40, 10), QRect(80, 0, 48, 12)}, 26},
        {"above one at the bottom", Anchor::BottomLeft, {QRect(0, 140, 50, 20)}, 128},
        {"the middle moves down", Anchor::Centre, {QRect(0, 70, 128, 30)}, 102},
        {"no room: stays", Anchor::Bottom, {QRect(0, 0, 128, 160)}, 150},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Indicator fresh;
        fresh.anchor = c.anchor;
        // Bottom and Centre start without offsets, the corners with 2 in each direction.
        fresh.dx = fresh.dy = c.anchor == Anchor::Bottom || c.anchor == Anchor::Centre ? 0 : 2;
        const Indicator placed = placedApart(fresh, size, c.taken, screen);
        const QRect at = indicatorRect(placed, size, screen);
        EXPECT_EQ(placed.anchor, c.anchor);
        // The indicator moves only up or down; its left edge stays where its anchor put it.
        EXPECT_EQ(at.left(), indicatorRect(fresh, size, screen).left());
        EXPECT_EQ(at.top(), c.top);
        // Clearance is checked only where the indicator moved; the case with no room still
        // overlaps.
        if (c.top != indicatorRect(fresh, size, screen).top()) {
            for (const QRect &r : c.taken)
                EXPECT_FALSE(r.intersects(at));
        }
    }
}

TEST(HudEditing, NewIndicatorsFitTheirKindAndTheTopmostIsFound)
{
    for (IndicatorKind k : {IndicatorKind::Lives, IndicatorKind::Timer, IndicatorKind::Score, IndicatorKind::Ammo,
                            IndicatorKind::Weapon}) {
        const Indicator i = newIndicator(k);
        EXPECT_EQ(i.kind, k);
        EXPECT_TRUE(styleFits(k, i.style)) << kindCaption(k).toStdString();
        EXPECT_FALSE(fittingStyles(k).isEmpty());
        for (IndicatorStyle s : fittingStyles(k))
            EXPECT_TRUE(styleFits(k, s));
        // The file takes it as it is.
        HudLayout l;
        l.indicators << i;
        // Each new indicator must come back unchanged through the layout file.
        EXPECT_EQ(readLayout(layoutFileBytes(l), QStringLiteral("x")), l);
    }
    // Lives fits three styles: a bar, a row of pictures and a number, as the other tests draw
    // them.
    EXPECT_EQ(fittingStyles(IndicatorKind::Lives).size(), 3);
    // One of each kind as added covers none of the others on the smallest screen.
    HudLayout all;
    for (IndicatorKind k : {IndicatorKind::Lives, IndicatorKind::Timer, IndicatorKind::Score, IndicatorKind::Ammo,
                            IndicatorKind::Weapon})
        all.indicators << newIndicator(k);
    // The first preview size is taken as the smallest screen.
    const QSize smallest = kPreviewSizes[0];
    QList<QRect> placed;
    for (const Indicator &i : all.indicators) {
        // Every picture looks up as a null image, so each size is the one drawn without pictures.
        const QRect r = indicatorRect(i, indicatorSize(i, previewValues(all), [](const QString &) { return QImage(); }, smallest),
                                      smallest);
        EXPECT_TRUE(QRect(QPoint(0, 0), smallest).contains(r)) << kindCaption(i.kind).toStdString();
        for (const QRect &other : placed)
            EXPECT_FALSE(r.intersects(other)) << kindCaption(i.kind).toStdString();
        placed << r;
    }
    // The two rectangles overlap from (5, 5) to (9, 9); the later one is on top there.
    const QList<QRect> rects = {{0, 0, 10, 10}, {5, 5, 10, 10}};
    // Inside both, the later index is returned.
    EXPECT_EQ(indicatorAt(rects, {7, 7}), 1);
    EXPECT_EQ(indicatorAt(rects, {2, 2}), 0);
    // A point outside every rectangle gives -1.
    EXPECT_EQ(indicatorAt(rects, {50, 50}), -1);
}

TEST(HudProject, TheScreenFrameTakesTheBandOfTheLayout)
{
    Project p;
    Level &l = p.current();
    const QSize screen(176, 208);
    // Without a layout: the lives band of old.
    EXPECT_EQ(level::firstFrame(l, screen, 7).hud, 12);
    HudLayout layout = defaultLayout(7);
    layout.band = 30;
    EXPECT_EQ(level::firstFrame(l, screen, 7, layout).hud, 30);
    // The play area is what is left above the band: 208 - 30 = 178 rows.
    EXPECT_EQ(level::firstFrame(l, screen, 7, layout).play(), QSize(176, 178));
    layout.band = 0;
    // A band of 0 leaves the whole screen to the play area.
    EXPECT_EQ(level::firstFrame(l, screen, 7, layout).playRect(), QRect(0, 0, 176, 208));
    p.hud = layout;
    // Given only the project, firstFrame takes the band from the project's own layout.
    EXPECT_EQ(level::firstFrame(p).hud, 0);
}

TEST(HudProject, WithoutALayoutTheGamesLivesAreShownAsTheLevelShowsThem)
{
    // What the interface window shows and starts from before the first edit:
    // the lives strip, or nothing on a level whose placed bar shows the lives
    // (the game draws no strip there).
    Project p;
    Level &l = p.current();
    EXPECT_EQ(level::layoutShown(p, 7), defaultLayout(7));
    BarItem bar;
    bar.x = 120;
    bar.y = 4;
    // A bar placed on the level shows the lives, so the level draws no lives strip.
    l.barItems.append(bar, QStringLiteral("полоса"));
    ASSERT_TRUE(level::livesOnBar(l));
    const HudLayout none = level::layoutShown(p, 7);
    EXPECT_TRUE(none.indicators.isEmpty());
    // With no indicators the band still matches the one the level itself reserves.
    EXPECT_EQ(none.band, level::hudHeight(l, 7));
    p.hud = scoreAndTitle();
    // Once the project has a layout, it is shown as it stands, whatever the level holds.
    EXPECT_EQ(level::layoutShown(p, 7), scoreAndTitle());
}

