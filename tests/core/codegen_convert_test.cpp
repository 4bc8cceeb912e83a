// A whole conversion run: what it writes, deletes and refuses.

#include "core/codegen/converter.h"
#include "tests/core/codegen_support.h"

#include <QFileInfo>

using namespace torvane;
using namespace codegen_test;

namespace {

// Two levels naming three pictures, hero.png three times.
void fillTwoLevels(Fixture &f)
{
    // The level count is raised before level(2) is used. The hero kind is placed twice in level 1
    // and once in level 2, which gives the three uses of hero.png.
    f.project.levelCount = 2;
    Level &l1 = f.project.level(1);
    // addActiveKind returns the new kind's number, which the second placement reuses directly as
    // 1.
    placeActive(l1, addActiveKind(l1, QStringLiteral("hero.oba"), 4, 3, {}), 1, 1);
    placeActive(l1, 1, 2, 2);
    placeBackground(l1, addBackgroundKind(l1, QStringLiteral("land.obf"), 4, 3, 1, 1, {1}), 0, 0);
    Level &l2 = f.project.level(2);
    placeActive(l2, addActiveKind(l2, QStringLiteral("hero.oba"), 4, 3, {}), 1, 1);
    // The enemy becomes kind 2 of level 2, the object the refusal messages below name as "активный
    // объект 2".
    placeActive(l2, addActiveKind(l2, QStringLiteral("enemy.oba"), 4, 3, {}), 1, 1);
    f.picture(QStringLiteral("hero.png"), Qt::blue);
    f.picture(QStringLiteral("land.png"), Qt::green);
    f.picture(QStringLiteral("enemy.png"), Qt::red);
}

// Converts and expects `part` in the error, with nothing written or deleted anywhere.
void expectRefusedUntouched(Fixture &f, const QString &part)
{
    // A snapshot of every file under both folders, compared after the failed run to show nothing
    // was added, changed in name or removed.
    const QStringList projectBefore = filesBelow(f.project.projectDir);
    const QStringList programBefore = filesBelow(f.program.path());
    EXPECT_ERROR_CONTAINS(convertProject(f.project, f.program.path()), part);
    EXPECT_EQ(filesBelow(f.project.projectDir), projectBefore);
    EXPECT_EQ(filesBelow(f.program.path()), programBefore);
    // Empty src or res folders would not show in a file listing, so their absence is checked on
    // its own.
    EXPECT_FALSE(QFileInfo::exists(f.src())) << "src was created";
    EXPECT_FALSE(QFileInfo::exists(f.res())) << "res was created";
}

} // namespace

TEST(Converter, WritesEachLevelAndEachPictureOnceAndCreatesResAndSrc)
{
    Fixture f;
    fillTwoLevels(f);
    const ConversionReport report = convertProject(f.project, f.program.path());

    // Each level adds its pictures first, each only once, so level 2 brings only enemy.png. Its
    // data class and level class follow. The lives picture and the fixed classes come last.
    const QStringList expected = {f.res(QStringLiteral("hero.png")),        f.res(QStringLiteral("land.png")),
                                  f.src(QStringLiteral("Etap0data.java")),  f.src(QStringLiteral("Etap0.java")),
                                  f.res(QStringLiteral("enemy.png")),       f.src(QStringLiteral("Etap1data.java")),
                                  f.src(QStringLiteral("Etap1.java")),      f.res(QStringLiteral("lives.png")),
                                  f.src(QStringLiteral("qnmk.java")),       f.src(QStringLiteral("MyGameCanvas.java"))};
    EXPECT_EQ(report.written, expected);
    EXPECT_TRUE(report.deleted.isEmpty());
    // The sources stay in objects; res holds the copies. The lists are relative paths in name
    // order.
    EXPECT_EQ(filesBelow(f.project.projectDir),
              (QStringList{QStringLiteral("objects/enemy.png"), QStringLiteral("objects/hero.png"),
                           QStringLiteral("objects/land.png"), QStringLiteral("res/enemy.png"), QStringLiteral("res/hero.png"),
                           QStringLiteral("res/land.png"), QStringLiteral("res/lives.png"), QStringLiteral("src/Etap0.java"),
                           QStringLiteral("src/Etap0data.java"),
                           QStringLiteral("src/Etap1.java"), QStringLiteral("src/Etap1data.java"),
                           QStringLiteral("src/MyGameCanvas.java"), QStringLiteral("src/qnmk.java")}));

    // The copies are PNG pictures of the same pixels, transparency included.
    for (const char *name : {"hero.png", "land.png", "enemy.png"}) {
        // Both pictures are read as PNG and compared in ARGB32, so a change of stored format does
        // not matter but alpha does.
        QImage copy(f.res(QString::fromLatin1(name)), "PNG");
        QImage original(torvane::joinPath(f.objects(), QString::fromLatin1(name)), "PNG");
        ASSERT_FALSE(copy.isNull()) << name;
        EXPECT_EQ(copy.convertToFormat(QImage::Format_ARGB32), original.convertToFormat(QImage::Format_ARGB32)) << name;
    }
    // A fixed class is the template's stamp, a line break and then the template. Here the break is
    // CRLF, matching the template; with the LF template below it is "\n".
    EXPECT_EQ(readAll(f.src(QStringLiteral("qnmk.java"))),
              templateStamp("public class qnmk {}\r\n") + "\r\npublic class qnmk {}\r\n");
}

TEST(Converter, FixedClassesStayWhileTheirTemplateIsTheSameAndLevelClassesAreAlwaysRewritten)
{
    Fixture f;
    // A first run on the fixture's default one-level project writes all four classes.
    convertProject(f.project, f.program.path());
    const QByteArray firstLevel = readAll(f.src(QStringLiteral("Etap0.java")));
    // Each of the four written classes gets a line appended, so keeping or overwriting shows in
    // the bytes.
    for (const char *name : {"qnmk.java", "MyGameCanvas.java", "Etap0.java", "Etap0data.java"}) {
        const QString relative = QStringLiteral("src/") + QString::fromLatin1(name);
        f.write(relative, readAll(f.src(QString::fromLatin1(name))) + "// edited\n");
    }
    const QByteArray editedQnmk = readAll(f.src(QStringLiteral("qnmk.java")));
    const QByteArray editedCanvas = readAll(f.src(QStringLiteral("MyGameCanvas.java")));

    // On the second run only the level's two classes are rewritten. The edited fixed classes stay
    // as they are, because their templates are unchanged.
    const ConversionReport again = convertProject(f.project, f.program.path());
    EXPECT_EQ(again.written, (QStringList{f.src(QStringLiteral("Etap0data.java")), f.src(QStringLiteral("Etap0.java"))}));
    EXPECT_TRUE(again.replaced.isEmpty());
    EXPECT_EQ(readAll(f.src(QStringLiteral("qnmk.java"))), editedQnmk);
    EXPECT_EQ(readAll(f.src(QStringLiteral("MyGameCanvas.java"))), editedCanvas);
    // The level class is back to its first content, so the edit is gone.
    EXPECT_EQ(readAll(f.src(QStringLiteral("Etap0.java"))), firstLevel);
    // The data class is rewritten too, so it begins with its class header rather than ending with
    // the edit.
    EXPECT_TRUE(readAll(f.src(QStringLiteral("Etap0data.java"))).startsWith("public class Etap0data{"));

    // A newer template replaces the edited copy, which is kept beside it.
    const QByteArray newer = "public class qnmk { int changed; }\n";
    // A changed draft template no longer matches the stamp in the edited copy, so that copy counts
    // as outdated.
    f.program.write(QStringLiteral("draft/qnmk.java"), newer);
    const ConversionReport third = convertProject(f.project, f.program.path());
    const QString qnmk = f.src(QStringLiteral("qnmk.java"));
    // The replaced fixed class is the last file written.
    EXPECT_EQ(third.written.last(), qnmk);
    ASSERT_EQ(third.replaced.size(), 1);
    EXPECT_EQ(third.replaced[0].file, qnmk);
    EXPECT_EQ(third.replaced[0].keptAs, qnmk + QStringLiteral(".old"));
    EXPECT_EQ(readAll(qnmk), templateStamp(newer) + "\n" + newer);
    // The kept copy holds the edited text exactly, and the new file follows the new template with
    // an LF line break.
    EXPECT_EQ(readAll(qnmk + QStringLiteral(".old")), editedQnmk);
    // The canvas template did not change, so its edited copy is left alone.
    EXPECT_EQ(readAll(f.src(QStringLiteral("MyGameCanvas.java"))), editedCanvas);
    EXPECT_TRUE(replacementMessage(third.replaced[0]).contains(QDir::toNativeSeparators(qnmk + QStringLiteral(".old"))));
}

// In the program folder's src, only the level classes of existing levels and MyGameCanvas are
// removed. Data classes, qnmk.java and a class for a level beyond the count all stay.
TEST(Converter, DeletesOnlyTheNamedStaleClassesOfTheProgramFolder)
{
    Fixture f;
    // Two levels mean level classes Etap0 and Etap1.
    f.project.levelCount = 2;
    for (const char *name : {"Etap0.java", "Etap1.java", "Etap2.java", "Etap0data.java", "MyGameCanvas.java", "qnmk.java"})
        f.program.write(QStringLiteral("src/") + QString::fromLatin1(name), "stale");
    const ConversionReport report = convertProject(f.project, f.program.path());
    const QString programSrc = torvane::joinPath(f.program.path(), QStringLiteral("src"));
    // The deleted paths are reported in name order.
    EXPECT_EQ(report.deleted, (QStringList{torvane::joinPath(programSrc, QStringLiteral("Etap0.java")),
                                           torvane::joinPath(programSrc, QStringLiteral("Etap1.java")),
                                           torvane::joinPath(programSrc, QStringLiteral("MyGameCanvas.java"))}));
    EXPECT_EQ(QDir(programSrc).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Etap0data.java"), QStringLiteral("Etap2.java"), QStringLiteral("qnmk.java")}));
}

TEST(Converter, RemovesTheClassesOfLevelsTheProjectNoLongerHas)
{
    Fixture f;
    f.project.levelCount = 2;
    // The first run writes Etap0 and Etap1 with their data classes into the project's src.
    convertProject(f.project, f.program.path());
    f.write(QStringLiteral("src/Etap2.java"), "stale");
    f.write(QStringLiteral("src/Etap2data.java"), "stale");
    // These two names are not of the form "Etap", a number and an optional "data", so the cleanup
    // must leave them.
    f.write(QStringLiteral("src/Etap02.java"), "not a level class of ours");
    f.write(QStringLiteral("src/Etap1helper.java"), "the designer's own");
    // With one level only Etap0 remains valid. The Etap1 and Etap2 classes and their data classes
    // are removed in number order.
    f.project.levelCount = 1;
    const ConversionReport report = convertProject(f.project, f.program.path());
    EXPECT_EQ(report.deleted, (QStringList{f.src(QStringLiteral("Etap1.java")), f.src(QStringLiteral("Etap1data.java")),
                                           f.src(QStringLiteral("Etap2.java")), f.src(QStringLiteral("Etap2data.java"))}));
    EXPECT_EQ(QDir(torvane::joinPath(f.project.projectDir, QStringLiteral("src"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Etap0.java"), QStringLiteral("Etap02.java"), QStringLiteral("Etap0data.java"),
                           QStringLiteral("Etap1helper.java"), QStringLiteral("MyGameCanvas.java"), QStringLiteral("qnmk.java")}));
}

TEST(Converter, ShipsTheProjectsLivesPictureOrADefaultOne)
{
    Fixture f;
    convertProject(f.project, f.program.path());
    // The default picture's centre pixel differs from its bottom-left corner, so it is a drawn
    // shape and not a flat fill.
    const QImage heart(f.res(QStringLiteral("lives.png")), "PNG");
    ASSERT_FALSE(heart.isNull()) << "a project without a lives picture gets a default one";
    EXPECT_NE(heart.pixel(heart.width() / 2, heart.height() / 2), heart.pixel(0, heart.height() - 1));

    // A 3 x 2 blue picture placed in the project's objects folder is shipped instead of the
    // default, pixel for pixel.
    QImage own(3, 2, QImage::Format_ARGB32);
    own.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(own.save(torvane::joinPath(f.objects(), QStringLiteral("lives.png")), "PNG"));
    const ConversionReport report = convertProject(f.project, f.program.path());
    EXPECT_TRUE(report.written.contains(f.res(QStringLiteral("lives.png"))));
    EXPECT_EQ(QImage(f.res(QStringLiteral("lives.png")), "PNG").convertToFormat(QImage::Format_ARGB32), own);
}

TEST(Converter, WithoutAnOpenProjectWritesNothingAnywhere)
{
    Fixture f;
    QTemporaryDir work;
    // The current folder is switched to an empty temporary one, so any write made relative to it
    // would show up there.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    f.project.projectDir = QString::fromLatin1(Project::kNoProject);
    // This stale class must survive: the refusal comes before anything in the program folder is
    // deleted.
    f.program.write(QStringLiteral("src/Etap0.java"), "stale");
    EXPECT_ERROR_CONTAINS(convertProject(f.project, f.program.path()), QStringLiteral("Сначала создайте или откройте проект"));
    // The current folder is restored before the checks, so the tests that follow run in the folder
    // they started in.
    QDir::setCurrent(before);
    EXPECT_TRUE(filesBelow(work.path()).isEmpty()) << filesBelow(work.path()).join(' ').toStdString();
    EXPECT_TRUE(QFileInfo::exists(torvane::joinPath(f.program.path(), QStringLiteral("src"), QStringLiteral("Etap0.java"))));
}

// Each case uses a new fixture, and every fault sits in level 2 or in a template. Level 1's files,
// which come first, must still not appear, so every check runs before the first write.
TEST(Converter, RefusesBeforeWritingAnything)
{
    {
        SCOPED_TRACE("a picture name in the last level");
        Fixture f;
        fillTwoLevels(f);
        // A quote in a picture name is refused, and the message names the level and the active
        // object number.
        f.project.level(2).activeKinds[2].pngName = QStringLiteral("en\"emy.png");
        expectRefusedUntouched(f, QStringLiteral("уровень 2, активный объект 2"));
    }
    {
        SCOPED_TRACE("a kind reference in the last level");
        Fixture f;
        fillTwoLevels(f);
        // A kind reference that is not a number fails with the number parser's message.
        f.project.level(2).placedActives[1].kindRef = QStringLiteral("один");
        expectRefusedUntouched(f, QStringLiteral("'один' is not a valid floating point value"));
    }
    {
        SCOPED_TRACE("a missing picture");
        Fixture f;
        fillTwoLevels(f);
        QFile::remove(torvane::joinPath(f.objects(), QStringLiteral("enemy.png")));
        // The message names the picture, the data class being built, the level and the object that
        // uses it.
        expectRefusedUntouched(f, QStringLiteral("enemy.png не найден (файл Etap1data.java, уровень 2, активный объект 2)"));
    }
    {
        SCOPED_TRACE("a picture that is no PNG");
        Fixture f;
        fillTwoLevels(f);
        // The file has the right name but its content is not a PNG picture.
        f.write(QStringLiteral("objects/land.png"), "not a picture");
        expectRefusedUntouched(f, QStringLiteral("land.png не является рисунком PNG"));
    }
    {
        SCOPED_TRACE("the level template");
        Fixture f;
        // The draft level template is removed.
        QFile::remove(torvane::joinPath(f.program.path(), QStringLiteral("draft"), QStringLiteral("Etap0.java")));
        expectRefusedUntouched(f, QStringLiteral("Etap0.java"));
    }
    {
        SCOPED_TRACE("a fixed class the project lacks");
        Fixture f;
        // The project has no MyGameCanvas.java of its own, so the missing template cannot be
        // skipped.
        QFile::remove(torvane::joinPath(f.program.path(), QStringLiteral("draft"), QStringLiteral("MyGameCanvas.java")));
        expectRefusedUntouched(f, QStringLiteral("MyGameCanvas.java"));
    }
    {
        SCOPED_TRACE("an event fragment Windows-1251 cannot hold");
        Fixture f;
        fillTwoLevels(f);
        // "✓" has no Windows-1251 code, so this action cannot be written; the message names the
        // row and the action.
        setAction(addRow(f.project.level(2), QStringLiteral("event"), QStringLiteral("(c)")), 1, QStringLiteral("{s=\"✓\";}"));
        expectRefusedUntouched(f, QStringLiteral("уровень 2, строка событий 1, действие 1"));
    }
    {
        SCOPED_TRACE("a condition and an action that are not whole Java, in the last level");
        const struct {
            int column;
            const char *text;
            const char *expected;
        } damaged[] = {
            {0, "(c", "Этап 2, событие 2, условие «event», текст «(c»: не закрыта скобка «(»"},
            {2, "{life=1;", "Этап 2, событие 2, действие 2 «действие 2», текст «{life=1;»: не закрыта скобка «{»"},
            {2, "life=1;", "Этап 2, событие 2, действие 2 «действие 2», текст «life=1;»: действие должно начинаться с «{»"},
        };
        for (const auto &d : damaged) {
            SCOPED_TRACE(d.text);
            Fixture f;
            fillTwoLevels(f);
            Level &l2 = f.project.level(2);
            // A valid first row makes the damaged one row 2 of level 2, as the expected messages
            // say.
            setAction(addRow(l2, QStringLiteral("event"), QStringLiteral("(c)")), 1, QStringLiteral("{life=1;}"));
            EventRow &row = addRow(l2, QStringLiteral("event"), QStringLiteral("(c)"));
            setAction(row, 1, QStringLiteral("{life=1;}"));
            setAction(row, 2, QStringLiteral("{score=2;}"));
            (d.column == 0 ? row.condition : row.actionCode[d.column]) = QString::fromUtf8(d.text);
            expectRefusedUntouched(f, QString::fromUtf8(d.expected));
        }
    }
    {
        SCOPED_TRACE("rows the game does not run are not checked");
        Fixture f;
        fillTwoLevels(f);
        Level &l1 = f.project.level(1);
        // A comment row is not checked even with broken brackets in its condition and action.
        setAction(addRow(l1, QStringLiteral("comment"), QStringLiteral("(c")), 1, QStringLiteral("{life=1;"));
        addRow(l1, QStringLiteral("event"), QStringLiteral("(c"));   // no action: its condition is not written
        EXPECT_NO_THROW(convertProject(f.project, f.program.path()));
    }
}

TEST(Converter, AFailedWriteNamesTheFile)
{
    Fixture f;
    fillTwoLevels(f);
    // A folder in place of Etap1data.java makes the write fail after level 1's files have been
    // written.
    QDir().mkpath(f.src(QStringLiteral("Etap1data.java"))); // a folder where the file should go
    try {
        convertProject(f.project, f.program.path());
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(f.src(QStringLiteral("Etap1data.java")))))
            << e.message().toStdString();
    }
    // What was written before the failure stays.
    EXPECT_TRUE(QFileInfo(f.src(QStringLiteral("Etap0.java"))).isFile());
    // Level 2's class is never reached because its data class comes first and fails.
    EXPECT_FALSE(QFileInfo::exists(f.src(QStringLiteral("Etap1.java"))));
}
