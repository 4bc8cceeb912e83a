// torvane-convert run as a program on a saved project.

#include "core/codegen/converter.h"
#include "core/codegen/leveldata.h"
#include "tests/core/codegen_support.h"
#include "core/model/projectfile.h"
#include "core/model/objectfiles.h"

#include <QProcess>

#ifdef TORVANE_CONVERT

using namespace torvane;
using namespace codegen_test;

namespace {

// Result of one converter run. exitCode stays -1 unless the process exits normally, so a crash can
// never match the 0, 1 or 2 the tests expect. out holds standard output as lines and err holds all
// of standard error.
struct ToolRun {
    int exitCode = -1;
    QStringList out;
    QString err;
};

// Runs the converter whose path the TORVANE_CONVERT macro gives, with the arguments as they are. A
// wait longer than 60 seconds fails the current test but still returns a result, read from
// whatever the process left.
ToolRun convertTool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(TORVANE_CONVERT), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    ToolRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // SkipEmptyParts drops the empty piece after the final newline, so out holds only the printed
    // paths and messages.
    r.out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A project saved with one imported active object placed twice.
struct SavedProject : Fixture {
    // Builds the saved project in order. It writes the object file and its pictures into the
    // program's objects folder, creates the project, imports the object, places it twice and saves
    // it. Saving must come last because the tool reads the project from disk, not from this
    // process.
    SavedProject()
    {
        ActiveObject hero;
        hero.frameCount = 2;
        hero.frameWidth = 4;
        hero.frameHeight = 3;
        hero.animation.at(1, 1, 2) = 2;
        writeActiveObject(torvane::joinPath(program.objects(), QStringLiteral("hero.oba")), hero);
        // The strip is 8 wide: two frames of width 4 side by side, each as tall as frameHeight 3.
        QImage strip(8, 3, QImage::Format_ARGB32);
        strip.fill(Qt::darkCyan);
        strip.save(torvane::joinPath(program.objects(), QStringLiteral("hero.png")), "PNG");
        strip.save(torvane::joinPath(program.objects(), QStringLiteral("hero.bmp")), "BMP");

        newProject(project, torvane::joinPath(project.projectDir, QString::fromLatin1(kProjectFileName)));
        project.importFile = QStringLiteral("hero.oba");
        importObject(project, program.path());
        placeActive(project.current(), 1, 10, 20);
        placeActive(project.current(), 1, 30, 40);
        project.current().activeState.movementType[1] = 1;
        saveProject(project);
    }
};

} // namespace

TEST(ConvertTool, ConvertsAProjectFolderOrFileAndListsTheFilesWritten)
{
    SavedProject f;
    // The option and its value are passed as separate arguments here; the second run uses the
    // joined "--program-dir=" form.
    const ToolRun r = convertTool({f.project.projectDir, QStringLiteral("--program-dir"), f.program.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // The tool prints paths with native separators, in the order the conversion writes them: the
    // picture, the level data class and the level class, then the lives picture and the two fixed
    // classes.
    QStringList expected;
    for (const QString &p : {f.res(QStringLiteral("hero.png")), f.src(QStringLiteral("Etap0data.java")),
                             f.src(QStringLiteral("Etap0.java")), f.res(QStringLiteral("lives.png")), f.src(QStringLiteral("qnmk.java")),
                             f.src(QStringLiteral("MyGameCanvas.java"))})
        expected.append(QDir::toNativeSeparators(p));
    EXPECT_EQ(r.out, expected);
    // The reopened project converts as the one in memory does.
    EXPECT_EQ(readAll(f.src(QStringLiteral("Etap0data.java"))).toStdString(), levelDataClass(f.project, 1).bytes.toStdString());

    // This run passes the project file itself rather than its folder.
    const ToolRun again = convertTool({torvane::joinPath(f.project.projectDir, QStringLiteral("project.prg")),
                                       QStringLiteral("--program-dir=") + f.program.path()});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    // The first three entries are hero.png, Etap0data.java and Etap0.java.
    EXPECT_EQ(again.out, expected.mid(0, 3)) << "the lives picture and the fixed classes are present now";

    // A fixed class from before is replaced, and the line after the files says where it was kept.
    f.write(QStringLiteral("src/MyGameCanvas.java"), "class MyGameCanvas {}\r\n");
    // The overwritten canvas differs from its template, so the run writes it again after the three
    // level files and prints one more line, the replacement message for the copy kept with ".old".
    const ToolRun replaced = convertTool({f.project.projectDir, QStringLiteral("--program-dir"), f.program.path()});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    const QString canvas = f.src(QStringLiteral("MyGameCanvas.java"));
    const Replacement kept{canvas, canvas + QStringLiteral(".old")};
    EXPECT_EQ(replaced.out, (expected.mid(0, 3) + QStringList{QDir::toNativeSeparators(canvas), replacementMessage(kept)}));
}

// A conversion error exits with 1; wrong arguments exit with 2 and print the usage text.
TEST(ConvertTool, FailsWithTheErrorText)
{
    SavedProject f;
    // The picture is removed from both the project's and the program's objects folders, so it is
    // found in neither.
    QFile::remove(torvane::joinPath(f.objects(), QStringLiteral("hero.png")));
    QFile::remove(torvane::joinPath(f.program.objects(), QStringLiteral("hero.png")));
    const ToolRun missing = convertTool({f.project.projectDir, QStringLiteral("--program-dir"), f.program.path()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains(QStringLiteral("hero.png не найден"))) << missing.err.toStdString();
    EXPECT_TRUE(QDir(f.src()).isEmpty()) << "nothing was written";

    // A project path that does not exist.
    const ToolRun noProject = convertTool({torvane::joinPath(f.root.path(), QStringLiteral("nowhere")), QStringLiteral("--program-dir"),
                                       f.program.path()});
    EXPECT_EQ(noProject.exitCode, 1);
    EXPECT_TRUE(noProject.err.contains(QStringLiteral("Не удалось открыть файл"))) << noProject.err.toStdString();

    // Three bad argument lists: none at all, two positional arguments, and the option with no
    // value after it.
    for (const QStringList &args : {QStringList{}, QStringList{QStringLiteral("a"), QStringLiteral("b")},
                                    QStringList{QStringLiteral("a"), QStringLiteral("--program-dir")}}) {
        const ToolRun usage = convertTool(args);
        EXPECT_EQ(usage.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(usage.err.contains(QStringLiteral("Использование: torvane-convert"))) << usage.err.toStdString();
    }
}

#endif
