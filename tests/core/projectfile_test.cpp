#include "tests/core/fixtures.h"
#include "core/model/error.h"
#include "core/model/objectimport.h"
#include "core/model/projectfile.h"

#include <QDir>
#include <QFile>

using namespace torvane;

namespace {

const QByteArray kEmptyLevel = "0\r\nfon\r\n0\r\n0\r\nfon_gr\r\nfon_ob\r\nactive\r\n0\r\n0\r\nactive_gr\r\nactive_ob\r\n"
                               "text\r\n0\r\nlines\r\n0\r\nevents\r\n0\r\naction\r\n0\r\n";

QString projectFile(const Project &p) { return QDir(p.projectDir).filePath(QStringLiteral("project.prg")); }

PlacedBackground placedBackground(const BackgroundKind &k, int x, int y)
{
    PlacedBackground p;
    p.kindRef = QString::number(k.kindIndex);
    p.kind = k.kindIndex;
    p.layer = k.paletteIndex;
    p.picture = k.bmpName;
    p.x = x;
    p.y = y;
    p.width = k.tileWidth;
    p.height = k.tileHeight;
    p.visible = true;
    return p;
}

PlacedActive placedActive(const ActiveKind &k, int x, int y, bool visible)
{
    PlacedActive p;
    p.kindRef = QString::number(k.kindIndex);
    p.kind = k.kindIndex;
    p.layer = k.paletteIndex;
    p.picture = k.bmpName;
    p.x = x;
    p.y = y;
    p.visible = visible;
    return p;
}

// Two levels with every sort: level 2 holds kinds, placed objects, two texts,
// a bar and three event rows of which only row 3 has actions.
void fill(ImportFixture &f)
{
    f.project.levelCount = 2;
    f.project.currentLevel = 2;
    f.import(QStringLiteral("map.obf"));
    f.import(QStringLiteral("hero.oba"));
    f.import(QStringLiteral("hero.oba"));
    f.import(QStringLiteral("hello.obt"));
    f.import(QStringLiteral("hello.obt"));
    f.import(QStringLiteral("life.obl"));
    Level &l = f.project.level(2);
    l.backgroundKinds[1].obstacle = 1;
    l.activeKinds[2].control = QStringLiteral("2");
    l.placedBackgrounds.append(placedBackground(l.backgroundKinds[1], 10, -20), {});
    l.placedActives.append(placedActive(l.activeKinds[1], 100, 200, true), {});
    l.placedActives.append(placedActive(l.activeKinds[2], 5, 6, false), {});
    l.placedActives.append(placedActive(l.activeKinds[2], 7, 8, true), {});
    l.activeState.movementType[1] = 1;
    l.activeState.movementType[2] = 2;
    l.activeState.movementType[3] = 3; // beyond the kinds: stored because three actives are placed
    l.textItems[1].lines.clear();
    l.textItems[1].lines.append(QStringLiteral("Одна строка"), {});
    l.textItems[1].x = 30;
    l.barItems[1].x = 40;
    l.barItems[1].y = 50;
    for (int i = 1; i <= 3; ++i) {
        EventRow e;
        e.kind = QStringLiteral("event");
        e.caption = QStringLiteral("Условие %1").arg(i);
        e.condition = i == 3 ? QStringLiteral("(gr_obj[2][kr2].x>10)") : QStringLiteral("(true)");
        l.events.append(e, {});
    }
    EventRow &row3 = l.events[3];
    row3.actionCaptions[1] = QStringLiteral("Уничтожить объект");
    row3.actionCode[1] = QStringLiteral("{gr_obj[1][kr1].visible=false;gr_obj[2][kr2].x=kr12+kr1;}");
    row3.actionCaptions[20] = QStringLiteral("Жизни +1");
    row3.actionCode[20] = QStringLiteral("{life=life+1;}");
    l.actionCount = 2;
    f.project.level(1).paletteCount = 0;
}

} // namespace

TEST(ProjectFile, NewCreatesTheFoldersAndAnEmptyProject)
{
    ImportFixture f;
    const QString dir = f.projectDir();
    for (const char *sub : {"objects", "res", "src"})
        EXPECT_TRUE(QDir(dir).exists(QLatin1String(sub))) << sub;
    EXPECT_EQ(readAll(projectFile(f.project)), QByteArray("proekt\r\nnumb_level\r\n1\r\n") + kEmptyLevel
                  + "torvane\r\n4\r\ngame\r\n\r\n\r\n\r\n\r\nlevel\r\n1\r\nmovement\r\n0\r\npaths\r\n0\r\nplaces\r\n0\r\n0\r\nsolid\r\n0\r\nactions\r\n0\r\nnames\r\n0\r\n0\r\nend\r\n");
    EXPECT_EQ(f.project.lastSavedFile, projectFile(f.project));

    Project back = readProjectFile(projectFile(f.project), f.program.path());
    EXPECT_EQ(back.levelCount, 1);
    EXPECT_TRUE(back.level(1).backgroundKinds.isEmpty());
    EXPECT_EQ(back.level(1).eventCount(), 0);
}

TEST(ProjectFile, NewAndOpenStartFromAnEmptyModel)
{
    ImportFixture f;
    fill(f);
    saveProject(f.project);
    const QString saved = projectFile(f.project);

    newProject(f.project, QDir(f.projectRoot.path()).filePath(QStringLiteral("второй/x.prg")));
    for (int n = 1; n <= limits::levels; ++n) {
        const Level &l = f.project.level(n);
        EXPECT_TRUE(l.placedBackgrounds.isEmpty() && l.placedActives.isEmpty() && l.textItems.isEmpty() && l.barItems.isEmpty()
                    && l.events.isEmpty() && l.paletteCount == 0)
            << "level " << n << " kept something of the previous project";
    }
    EXPECT_EQ(f.project.levelCount, 1);
    EXPECT_TRUE(f.project.projectDir.endsWith(QStringLiteral("второй")));

    // Open of a one-level project after a two-level one leaves nothing of level 2.
    openProject(f.project, projectFile(f.project), f.program.path());
    f.project.levelCount = 2;
    EXPECT_TRUE(f.project.level(2).placedActives.isEmpty());
    openProject(f.project, saved, f.program.path());
    EXPECT_EQ(f.project.level(2).placedActives.count(), 3);
}

TEST(ProjectFile, SaveAndOpenRoundTrip)
{
    ImportFixture f;
    fill(f);
    f.project.currentLevel = 2;
    f.project.selectedLevel = 2;
    saveProject(f.project);
    const QByteArray first = readAll(projectFile(f.project));
    EXPECT_TRUE(first.startsWith("fdgdf\r\nnumb_level\r\n2\r\n"));

    Project p;
    p.screenWidth = 176;
    openProject(p, projectFile(f.project), f.program.path());
    EXPECT_EQ(p.currentLevel, 1);
    EXPECT_EQ(p.selectedLevel, 1);
    EXPECT_EQ(p.screenWidth, 176) << "screen size is not part of the project";
    EXPECT_EQ(p.projectDir, f.projectDir());

    const Level &l = p.level(2);
    EXPECT_EQ(l.paletteCount, 6);
    ASSERT_EQ(l.backgroundKinds.count(), 1);
    EXPECT_EQ(l.backgroundKinds[1].obstacle, 1);
    EXPECT_EQ(l.backgroundKinds[1].cells, f.project.level(2).backgroundKinds[1].cells);
    ASSERT_EQ(l.activeKinds.count(), 2);
    EXPECT_EQ(l.activeKinds[2].paletteIndex, 3);
    EXPECT_EQ(l.activeKinds[2].control, QStringLiteral("2"));
    EXPECT_EQ(l.activeKinds[2].animation, f.project.level(2).activeKinds[2].animation);
    ASSERT_EQ(l.placedBackgrounds.count(), 1);
    EXPECT_EQ(l.placedBackgrounds[1].y, -20);
    EXPECT_EQ(l.placedBackgrounds[1].picture, QStringLiteral("map.bmp"));
    ASSERT_EQ(l.placedActives.count(), 3);
    EXPECT_FALSE(l.placedActives[2].visible);
    EXPECT_EQ(l.placedActives[3].kindRef, QStringLiteral("2"));
    EXPECT_EQ(l.activeState.movementType[3], 3);

    ASSERT_EQ(l.textItems.count(), 2);
    EXPECT_EQ(l.textItems[1].lines[1], QStringLiteral("Одна строка"));
    EXPECT_EQ(l.textItems[1].lineCount(), 1);
    EXPECT_EQ(l.textItems[2].lineCount(), 2);
    EXPECT_EQ(l.textItems[2].lines[1], QStringLiteral("Счёт:"));
    EXPECT_EQ(l.textItems[1].x, 30);
    EXPECT_EQ(l.barItems[1].y, 50);
    EXPECT_EQ(l.barItems[1].barWidth, 60);

    ASSERT_EQ(l.eventCount(), 3);
    EXPECT_EQ(l.rowCount(), 3);
    EXPECT_EQ(l.actionCount, 3) << "the action section stores one entry per row";
    EXPECT_FALSE(l.events[1].hasAction(1));
    EXPECT_EQ(l.events[3].caption, QStringLiteral("Условие 3"));
    EXPECT_EQ(l.events[3].actionCaptions[20], QStringLiteral("Жизни +1"));
    EXPECT_EQ(l.events[3].actionCode[1], f.project.level(2).events[3].actionCode[1]);
    // References come back from the Java texts.
    EXPECT_EQ(l.events[3].condRefs[1], QStringLiteral("2"));
    EXPECT_EQ(l.events[3].condRefs[2], QString());
    EXPECT_EQ(l.events[3].actionRefs[1][1], QStringLiteral("1"));
    EXPECT_EQ(l.events[3].actionRefs[1][2], QStringLiteral("2"));
    EXPECT_EQ(l.events[3].actionRefs[1][3], QStringLiteral("12"));
    EXPECT_EQ(l.events[3].actionRefs[1][4], QString());
    EXPECT_EQ(l.events[3].actionRefs[20][1], QString());

    // Writing the opened project gives the same file.
    EXPECT_EQ(projectFileBytes(p, QStringLiteral("fdgdf")), first);
}

TEST(ProjectFile, PaletteNumbersSurviveASave)
{
    ImportFixture f;
    for (int i = 0; i < 8; ++i)
        f.import(QStringLiteral("life.obl"));
    f.import(QStringLiteral("hero.oba")); // palette 9
    // A kind stamped 7 (imported when the count was 6) in a level whose count is 9.
    f.project.current().activeKinds[1].paletteIndex = 7;
    saveProject(f.project);

    Project p;
    openProject(p, projectFile(f.project), f.program.path());
    EXPECT_EQ(p.level(1).activeKinds[1].paletteIndex, 7);
    EXPECT_EQ(p.level(1).paletteCount, 9);
    p.importFile = QStringLiteral("map.obf");
    importObject(p, f.program.path());
    EXPECT_EQ(p.level(1).backgroundKinds[1].paletteIndex, 10);
}

TEST(ProjectFile, ReferencesAreTheDistinctKrTokensInOrder)
{
    const struct {
        const char *java;
        QStringList refs;
    } cases[] = {
        {"(true)", {}},
        {"{gr_obj[3][kr3].x=gr_obj[1][kr1].x+kr3;}", {"3", "1"}},
        {"(kr1>kr10&&kr2<kr3&&kr4>kr5&&kr6>0)", {"1", "10", "2", "3", "4"}},
        {"{mykr1=kr;krx=1;}", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(referencesInJava(QString::fromLatin1(c.java)), c.refs) << c.java;
}

TEST(ProjectFile, ReaderToleratesWhatTheFormatAllows)
{
    ImportFixture f;
    // Keyword lines of the first six sections that do not match skip their
    // section; blank lines before number lines are skipped; the second line is
    // not read.
    QByteArray file = "fdgdf\r\nwhatever\r\n\r\n1\r\n\r\n3\r\n"
                      "nofon\r\nfon_gr\r\nfon_ob\r\n"
                      "active\r\n1\r\n1\r\n\r\n2\r\nactive_gr\r\nhero.oba\r\nR\r\n2\r\nactive_ob\r\n"
                      "1\r\n10\r\n20\r\n2\r\n1\r\nhero.bmp\r\n25\r\n40\r\nTRUE\r\n"
                      "text\r\n1\r\n3\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n5\r\n6\r\n0\r\n"
                      "lines\r\n0\r\nevents\r\n1\r\n(a)\r\n\xd3\xf1\xeb\xee\xe2\xe8\xe5\r\nevent\r\naction\r\n1\r\n"
                      "{a=1;}\r\n\xf1\xf2\xe0\xf0\xf2\r\n";
    file += QByteArray("\r\n").repeated(38);
    f.program.write(QStringLiteral("p/project.prg"), file);
    Project p = readProjectFile(f.program.path() + QStringLiteral("/p/project.prg"), f.program.path());
    const Level &l = p.level(1);
    EXPECT_EQ(l.paletteCount, 3);
    EXPECT_TRUE(l.backgroundKinds.isEmpty());
    ASSERT_EQ(l.activeKinds.count(), 1);
    EXPECT_EQ(l.activeKinds[1].paletteIndex, 2);
    EXPECT_EQ(l.activeKinds[1].control, QStringLiteral("R"));
    EXPECT_EQ(l.activeState.movementType[1], 2);
    ASSERT_EQ(l.placedActives.count(), 1);
    EXPECT_TRUE(l.placedActives[1].visible);
    EXPECT_EQ(l.textItems[1].x, 5);
    EXPECT_EQ(l.events[1].caption, QStringLiteral("Условие"));
    EXPECT_EQ(l.events[1].actionCode[1], QStringLiteral("{a=1;}"));
    EXPECT_EQ(l.events[1].actionCaptions[1], QStringLiteral("старт"));
    EXPECT_FALSE(l.events[1].hasAction(2));
}

// What a level block cannot be without: its keyword lines, a visible line of
// TRUE or FALSE, a bar direction, and every line up to the last action of
// the last level. Each refusal names the line at fault.
TEST(ProjectFile, DamagedLevelBlocksAreRefusedNamingTheLine)
{
    ImportFixture f;
    fill(f);
    saveProject(f.project);
    const QByteArray good = readAll(projectFile(f.project));
    const qsizetype block = good.indexOf("torvane\r\n");
    ASSERT_GT(block, 0);
    const QByteArray levels = good.left(block);

    Project current;
    openProject(current, projectFile(f.project), f.program.path());
    const QByteArray before = projectFileBytes(current, QStringLiteral("x"));

    const struct {
        QByteArray from, to;    // the first occurrence, from the last level on
        QString message;
    } cases[] = {
        {"\r\ntext\r\n", "\r\nTEXT\r\n", QStringLiteral("Ожидалось «text», прочитано «TEXT»")},
        {"\r\nlines\r\n", "\r\nlines \r\n", QStringLiteral("Ожидалось «lines», прочитано «lines »")},
        {"\r\nevents\r\n", "\r\n\r\n", QStringLiteral("Ожидалось «events», прочитано «»")},
        {"\r\naction\r\n", "\r\nactions\r\n", QStringLiteral("Ожидалось «action», прочитано «actions»")},
        {"\r\nTRUE\r\n", "\r\ntrue\r\n", QStringLiteral("Ожидалось TRUE или FALSE (видимость объекта), прочитано «true»")},
        {"\r\nFALSE\r\n", "\r\n0\r\n", QStringLiteral("Ожидалось TRUE или FALSE (видимость объекта), прочитано «0»")},
        {"\r\ngor\r\n", "\r\nhorizontal\r\n", QStringLiteral("Направление полосы «horizontal»: ожидалось «vert» или «gor»")},
        {"\r\nevent\r\n", "\r\nev\rent\r\n", QStringLiteral("(CR) не в конце строки")},
    };
    // The second level holds everything; damage goes there.
    const qsizetype secondLevel = levels.indexOf("\r\nfon\r\n", levels.indexOf("\r\nfon\r\n") + 1);
    ASSERT_GT(secondLevel, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        QByteArray bytes = good;
        const qsizetype at = bytes.indexOf(c.from, secondLevel);
        ASSERT_GT(at, 0);
        bytes.replace(at, c.from.size(), c.to);
        const int line = static_cast<int>(bytes.left(at + 2).count("\r\n")) + 1;
        const QString bad = f.program.write(QStringLiteral("bad/project.prg"), bytes);
        EXPECT_ERROR_CONTAINS(openProject(current, bad, f.program.path()),
                              QStringLiteral("%1 (файл %2, строка %3)").arg(c.message, QDir::toNativeSeparators(bad)).arg(line));
        EXPECT_EQ(projectFileBytes(current, QStringLiteral("x")), before);
    }

    // A file of the version before the block after the levels that ends
    // early: the missing action lines are refused, not read as empty.
    QList<QByteArray> lines = levels.split('\n');
    lines.removeLast(); // after the last line end
    const int lastLine = static_cast<int>(lines.size()) - 3; // the code of column 19 of the last row
    const QByteArray cut = lines.mid(0, lastLine).join('\n') + '\n';
    const QString bad = f.program.write(QStringLiteral("cut/project.prg"), cut);
    EXPECT_ERROR_CONTAINS(openProject(current, bad, f.program.path()),
                          QStringLiteral("файл обрывается на строке %1: ожидалось подпись действия").arg(lastLine));
    EXPECT_EQ(projectFileBytes(current, QStringLiteral("x")), before);
}

TEST(ProjectFile, FailedOpenLeavesTheOpenProjectAsItWas)
{
    ImportFixture f;
    fill(f);
    saveProject(f.project);
    const QString good = projectFile(f.project);
    const QByteArray goodBytes = readAll(good);

    auto variant = [&](const QByteArray &from, const QByteArray &to) {
        QByteArray b = goodBytes;
        EXPECT_TRUE(b.contains(from)) << from.toStdString();
        b.replace(from, to);
        return f.program.write(QStringLiteral("bad/project.prg"), b);
    };
    QFile::remove(f.program.objects() + QStringLiteral("/broken.oba"));
    const struct {
        QByteArray from, to;
        QString message;
    } cases[] = {
        {"\r\nhero.oba\r\n", "\r\nbroken.oba\r\n", QStringLiteral("broken.oba")},
        {"\r\nhero.oba\r\n", "\r\n../hero.oba\r\n", QStringLiteral("../hero.oba")},
        {"\r\nmap.obf\r\n", "\r\nhero.oba\r\n", QStringLiteral("не является файлом фонового объекта")},
        {"\r\nhero.bmp\r\n", "\r\n/etc/passwd\r\n", QStringLiteral("/etc/passwd")},
        {"numb_level\r\n2\r\n", "numb_level\r\n21\r\n", QStringLiteral("строка 3")},
        {"text\r\n2\r\n", "text\r\n21\r\n", QStringLiteral("21")},
    };
    Project current;
    openProject(current, good, f.program.path());
    current.lastSavedFile = QStringLiteral("/somewhere/last.prg");
    const QByteArray before = projectFileBytes(current, QStringLiteral("x"));
    for (const auto &c : cases) {
        const QString bad = variant(c.from, c.to);
        EXPECT_ERROR_CONTAINS(openProject(current, bad, f.program.path()), c.message);
        EXPECT_EQ(projectFileBytes(current, QStringLiteral("x")), before);
        EXPECT_EQ(current.projectDir, f.projectDir());
        EXPECT_EQ(current.lastSavedFile, QStringLiteral("/somewhere/last.prg"));
    }
    // A count too large for a level's table.
    QByteArray b = goodBytes;
    b.replace("active\r\n3\r\n", "active\r\n101\r\n");
    const QString bad = f.program.write(QStringLiteral("bad2/project.prg"), b);
    EXPECT_ERROR_CONTAINS(openProject(current, bad, f.program.path()), QStringLiteral("bad2"));
    EXPECT_EQ(projectFileBytes(current, QStringLiteral("x")), before);
    // A failed open copies nothing into the folder it was reading.
    EXPECT_FALSE(QDir(f.program.path() + QStringLiteral("/bad2/objects")).exists());
}

TEST(ProjectFile, OpenFallsBackToTheProjectsOwnObjectsAndCopiesAfterSuccess)
{
    ImportFixture f;
    fill(f);
    saveProject(f.project);
    // Move the project to "another machine": a program folder without objects.
    ProgramFolder other;
    Project p;
    openProject(p, projectFile(f.project), other.path());
    EXPECT_EQ(p.level(2).backgroundKinds[1].cells, f.project.level(2).backgroundKinds[1].cells);
    EXPECT_EQ(p.level(2).activeKinds.count(), 2);
}

TEST(ProjectFile, SaveAsAndSaveRules)
{
    ImportFixture f;
    Project fresh;
    EXPECT_ERROR_CONTAINS(saveProject(fresh), QStringLiteral("проект"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("c:/project.prg")));

    // Save as cancelled before this project was saved does nothing, even when
    // another project was saved earlier in the run.
    Project opened;
    opened.lastSavedFile = projectFile(f.project);
    openProject(opened, projectFile(f.project), f.program.path());
    ASSERT_TRUE(opened.lastSavedFile.isEmpty());
    EXPECT_FALSE(saveProjectAs(opened, QString()));

    const QString other = QDir(f.projectRoot.path()).filePath(QStringLiteral("копия.prg"));
    EXPECT_TRUE(saveProjectAs(opened, other));
    EXPECT_TRUE(readAll(other).startsWith("fdgdf\r\n"));
    EXPECT_EQ(opened.projectDir, f.projectDir()) << "save as keeps the project folder";
    // Cancelled now: the file of the last save is written again.
    opened.current().paletteCount = 4;
    EXPECT_TRUE(saveProjectAs(opened, QString()));
    EXPECT_TRUE(readAll(other).contains("numb_level\r\n1\r\n4\r\n"));

    // A text the file cannot hold stops the save and keeps the previous file.
    const QByteArray previous = readAll(projectFile(f.project));
    EventRow e;
    e.caption = QStringLiteral("✓ готово");
    f.project.current().events.append(e, {});
    EXPECT_ERROR_CONTAINS(saveProject(f.project), QStringLiteral("✓"));
    EXPECT_EQ(readAll(projectFile(f.project)), previous);
}

// A placed background names its kind twice (kindRef and kind). Files of
// earlier versions may hold two different numbers: the level view drew the
// kind of "kind", the game the kind of "kindRef". Opened, both hold the game's
// number, so that games play as before; a kindRef that is no number keeps "kind".
TEST(ProjectFile, APlacedBackgroundGetsOneKindTheOneTheGameDrew)
{
    const struct {
        const char *kindRef;
        int kind;
        int settled;
    } cases[] = {
        {"2", 1, 2},   // the fields disagree: the game's kindRef wins
        {"1", 1, 1},
        {"2,5", 3, 2}, // a number with a fraction, rounded as the converter rounds it
        {"abc", 3, 3}, // no number: the converter could not take it, the view's kind stays
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kindRef);
        ImportFixture f;
        f.import(QStringLiteral("map.obf"));
        Level &l = f.project.level(1);
        PlacedBackground b = placedBackground(l.backgroundKinds[1], 10, 20);
        b.kindRef = QString::fromLatin1(c.kindRef);
        b.kind = c.kind;
        l.placedBackgrounds.append(b, {});
        saveProject(f.project);
        Project p;
        openProject(p, projectFile(f.project), f.program.path());
        ASSERT_EQ(p.level(1).placedBackgrounds.count(), 1);
        EXPECT_EQ(p.level(1).placedBackgrounds[1].kind, c.settled);
        EXPECT_EQ(p.level(1).placedBackgrounds[1].kindRef, QString::number(c.settled));
    }
}

// Collision and detection conditions written by earlier versions open in the
// form the events take now, so that a project's hidden, dead and same objects
// stop colliding without choosing each condition again; any other text,
// a hand-made one included, stays as it was.
TEST(ProjectFile, EarlierCollisionAndDetectionConditionsOpenInTheirCurrentForm)
{
    const QString detection = QStringLiteral(
        "((obj[gr_obj[3][kr3]].getX()-obj[gr_obj[1][kr1]].getX()<50)&(obj[gr_obj[3][kr3]].getX()-obj[gr_obj[1][kr1]].getX()>-50)"
        "&(obj[gr_obj[3][kr3]].getY()-obj[gr_obj[1][kr1]].getY()<50)&(obj[gr_obj[3][kr3]].getY()-obj[gr_obj[1][kr1]].getY()>-50)"
        "&((obj[gr_obj[3][kr3]].getX()-obj[gr_obj[1][kr1]].getX()>10)|(obj[gr_obj[3][kr3]].getX()-obj[gr_obj[1][kr1]].getX()<-10)"
        "|(obj[gr_obj[3][kr3]].getY()-obj[gr_obj[1][kr1]].getY()>10)|(obj[gr_obj[3][kr3]].getY()-obj[gr_obj[1][kr1]].getY()<-10)))"
        "&(objtip[gr_obj[3][kr3]]!=5)");
    const struct {
        QString earlier, now;
    } cases[] = {
        {QStringLiteral("(obj[gr_obj[1][kr1]].collidesWith(obj[gr_obj[12][kr12]],false))"),
         QStringLiteral("(touches(gr_obj[1][kr1],gr_obj[12][kr12]))")},
        {QStringLiteral("(obj[gr_obj[3][kr3]].collidesWith(obj[gr_obj[3][kr3]],false))"),
         QStringLiteral("(touchesGroup(gr_obj[3][kr3],3))")},
        {detection, detection + QStringLiteral("&(present(gr_obj[1][kr1]))")},
        // Made by hand, or already current: as they are.
        {QStringLiteral("(obj[gr_obj[1][kr1]].collidesWith(obj[gr_obj[2][kr1]],false))"),
         QStringLiteral("(obj[gr_obj[1][kr1]].collidesWith(obj[gr_obj[2][kr1]],false))")},
        {QStringLiteral("((obj[gr_obj[1][kr1]].collidesWith(obj[gr_obj[2][kr2]],false))&(life>0))"),
         QStringLiteral("((obj[gr_obj[1][kr1]].collidesWith(obj[gr_obj[2][kr2]],false))&(life>0))")},
        {QStringLiteral("(touches(gr_obj[1][kr1],gr_obj[2][kr2]))"), QStringLiteral("(touches(gr_obj[1][kr1],gr_obj[2][kr2]))")},
        {detection + QStringLiteral("&(present(gr_obj[1][kr1]))"), detection + QStringLiteral("&(present(gr_obj[1][kr1]))")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(currentObjectTest(c.earlier).toStdString(), c.now.toStdString());

    // Opening a project does it, and the row's references follow.
    ImportFixture f;
    EventRow row;
    row.kind = QStringLiteral("event");
    row.caption = QStringLiteral("столкновение 3 с 3");
    row.condition = cases[1].earlier;
    f.project.level(1).events.append(row, {});
    saveProject(f.project);
    Project p;
    openProject(p, projectFile(f.project), f.program.path());
    ASSERT_EQ(p.level(1).events.count(), 1);
    EXPECT_EQ(p.level(1).events[1].condition, cases[1].now);
    EXPECT_EQ(p.level(1).events[1].condRefs[1], QStringLiteral("3"));
    EXPECT_EQ(p.level(1).events[1].condRefs[2], QString());
}
