/*
 * Checks that refused input changes nothing and that data survives round trips. Several inputs are
 * refused with the offending value named, leaving project bytes and folders untouched: an import
 * whose file name the project file cannot encode, numbers whose arithmetic would overflow, and
 * characters outside Windows-1251. Save As copies objects, pictures and the res and src folders,
 * so the copy opens without the program folder. The object editors keep their last good cut or
 * opened object when a new one is refused. An active object opened and saved again gives the same
 * .oba, .png and .bmp bytes.
 */
#include "tests/core/fixtures.h"
#include "core/model/objectimport.h"
#include "core/model/projectfile.h"
#include "core/model/textfile.h"
#include "core/objects/activeeditor.h"
#include "core/objects/backgroundeditor.h"
#include "core/model/objectfiles.h"
#include "core/objects/pictures.h"

#include <QDir>
#include <QFile>

using namespace torvane;

namespace {

// A transparent picture with one opaque pixel per column, at row x % h, with a red level that
// changes by column. Any change of size, order or colour on a round trip therefore shows in the
// bytes.
QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int x = 0; x < w; ++x)
        image.setPixel(x, x % h, qRgba(x * 7 % 256, 40, 200, 255));
    return image;
}

} // namespace

TEST(NoSilentLoss, RefusalsLeaveModelAndFilesAsTheyWere)
{
    ImportFixture f;
    // A copy of map.obf under a name holding é, so that only the name can make the import fail.
    f.program.write(QStringLiteral("objects/café.obf"), readAll(f.program.objects() + QStringLiteral("/map.obf")));
    // Project file bytes before the import, to show the refusal changed nothing.
    const QByteArray bytes = projectFileBytes(f.project, QStringLiteral("x"));

    // A name the project file cannot store never enters the project.
    f.project.importFile = QStringLiteral("café.obf");
    EXPECT_ERROR_CONTAINS(importObject(f.project, f.program.path()), QStringLiteral("«é» (U+00e9)"));
    EXPECT_EQ(projectFileBytes(f.project, QStringLiteral("x")), bytes);
    EXPECT_FALSE(QFile::exists(f.projectObject(QStringLiteral("café.obf"))));
    // Saving afterwards still works, and it writes exactly the bytes the model gives under the
    // save signature.
    saveProject(f.project);
    EXPECT_EQ(readAll(f.project.lastSavedFile), projectFileBytes(f.project, QString::fromLatin1(kSignatureSave)));

    // Numbers whose arithmetic would overflow are refused by the readers.
    const struct {
        QByteArray file;
        const char *message;
    } files[] = {
        {crlf({"fdgdf", "numb_level", "1", "2147483647"}), "2147483647"},
        {crlf({"fdgdf", "numb_level", "1", "0", "fon", "1", "0", "fon_gr", "map.obf", "0", "-2147483648"}),
         "-2147483648"},
        {crlf({"fdgdf", "numb_level", "1", "0", "fon", "0", "0", "fon_gr", "fon_ob", "active", "0", "0",
               "active_gr", "active_ob", "text", "1", "1", "0", "0", "0", "0", "0", "0", "2000000000", "0"}),
         "2000000000"},
    };
    // Each file is written to the same path, and the error must quote the overflowing number.
    for (const auto &c : files) {
        const QString path = f.program.write(QStringLiteral("bad.prg"), c.file);
        EXPECT_ERROR_CONTAINS(readProjectFile(path, f.program.path()), QString::fromLatin1(c.message));
    }
    // An object file whose tile width is the largest int is refused too.
    const QString map = f.program.write(QStringLiteral("objects/wide.obf"), crlf({"fon", "wide.png", "2147483647", "16", "1", "1", "1"}));
    EXPECT_ERROR_CONTAINS(readObjectFile(map), QStringLiteral("2147483647"));
}

TEST(NoSilentLoss, EncodingErrorsNameTheCharacter)
{
    const struct {
        QString text;
        const char *named;
    } cases[] = {
        {QStringLiteral("café"), "«é» (U+00e9)"},
        {QStringLiteral("Жизни ✓ ok"), "«✓» (U+2713)"},
        {QString::fromUcs4(U"ход 😀"), "(U+1f600)"},
    };
    for (const auto &c : cases) {
        // Twice through the same writer: an earlier failure must not hide the next.
        TextWriter w;
        for (int i = 0; i < 2; ++i)
            EXPECT_ERROR_CONTAINS(w.line(c.text), QString::fromUtf8(c.named));
        // encode1251 names the same character. An emoji outside the basic plane is named by its
        // single code point, not by its surrogate halves.
        EXPECT_ERROR_CONTAINS(encode1251(c.text), QString::fromUtf8(c.named));
    }
}

TEST(NoSilentLoss, SaveAsWritesAProjectThatOpensAlone)
{
    ImportFixture f;
    for (const char *file : {"map.obf", "hero.oba", "life.obl", "hello.obt"})
        f.import(QLatin1String(file));
    // A picture file that no imported object names, to show that Save As copies it along with the
    // rest.
    QFile::copy(f.program.objects() + QStringLiteral("/map.bmp"), f.projectObject(QStringLiteral("etap1.bmp")));

    const QString copy = QDir(f.projectRoot.path()).filePath(QStringLiteral("копия/игра.prg"));
    ASSERT_TRUE(saveProjectAs(f.project, copy));
    const QString copyObjects = QDir(f.projectRoot.path()).filePath(QStringLiteral("копия/objects"));
    for (const char *name : {"map.obf", "map.png", "map.bmp", "hero.oba", "hero.png", "life.png", "life.bmp", "etap1.bmp"})
        EXPECT_TRUE(QFile::exists(copyObjects + QLatin1Char('/') + QLatin1String(name))) << name;
    for (const char *sub : {"res", "src"})
        EXPECT_TRUE(QDir(f.projectRoot.path()).exists(QStringLiteral("копия/") + QLatin1String(sub))) << sub;

    // Opened where no program folder holds the objects.
    ProgramFolder elsewhere;
    const Project back = readProjectFile(copy, elsewhere.path());
    EXPECT_EQ(back.level(1).backgroundKinds.count(), 1);
    EXPECT_EQ(back.level(1).activeKinds.count(), 1);

    // A project file not named project.prg gets a folder named after it, holding project.prg. A
    // file already named project.prg stays where it is.
    EXPECT_EQ(newProjectFile(QStringLiteral("/p/игры/гонки.prg")), QStringLiteral("/p/игры/гонки/project.prg"));
    EXPECT_EQ(newProjectFile(QStringLiteral("/p/игры/project.prg")), QStringLiteral("/p/игры/project.prg"));
}

TEST(NoSilentLoss, ObjectEditors)
{
    ProgramFolder program;
    // A cut into tiles under one pixel is refused and the last cut stays.
    BackgroundEditor bg;
    bg.setPicture(picture(10, 10));
    bg.setFrames(5, 5);
    bg.recut();
    // The 10 by 10 picture cut 5 by 5 gave tiles 2 points wide, 25 in all. Cut 20 by 20, a tile
    // would be half a point, so recut throws and the earlier cut stays.
    bg.setFrames(20, 20);
    EXPECT_ERROR_CONTAINS(bg.recut(), QStringLiteral("меньше одной точки"));
    EXPECT_EQ(bg.tileWidth(), 2);
    EXPECT_EQ(bg.tileCount(), 25);

    // Saving hero.obf would write the pictures of hero.oba.
    program.write(QStringLiteral("objects/hero.oba"), "active\r\n");
    program.write(QStringLiteral("objects/tree.obf"), "fon\r\n");
    // hero.obf would share the picture names of hero.oba beside it, so hero.oba is reported.
    // tree.obf has no other owner, and a folder holding none of these files gives none.
    EXPECT_EQ(otherPictureOwners(program.objects() + QStringLiteral("/hero.obf")), QStringList{QStringLiteral("hero.oba")});
    EXPECT_TRUE(otherPictureOwners(program.objects() + QStringLiteral("/tree.obf")).isEmpty());
    EXPECT_TRUE(otherPictureOwners(QStringLiteral("/elsewhere/hero.obl")).isEmpty()) << "owners lie beside the file";
}

TEST(ActiveObjectEditor, OpenedObjectSavesByteIdentical)
{
    ProgramFolder program;
    ActiveEditor a;
    a.setStrip(picture(64, 16));
    a.setFrameCount(4);
    for (int d = 1; d <= 4; ++d) {
        a.clickDirection(ActiveEditor::lineEnd(d));
        for (int m = 1; m <= 4; ++m) {
            a.setMode(m);
            // Frame numbers (d + m + s) % 5 run from 0 to 4 and differ across directions, modes
            // and slots, so a mixed-up slot would show.
            for (int s = 1; s <= 6; ++s)
                a.setSlotFrame(s, (d + m + s) % 5);
        }
    }
    const QString file = program.objects() + QStringLiteral("/hero.oba");
    // Save writes hero.oba together with hero.png and hero.bmp beside it, and all three are kept
    // to compare after the second save.
    a.save(file);
    const QByteArray oba = readAll(file), png = readAll(program.objects() + QStringLiteral("/hero.png")),
                     bmp = readAll(program.objects() + QStringLiteral("/hero.bmp"));

    ActiveEditor b;
    ASSERT_TRUE(b.open(file, program.path()));
    EXPECT_EQ(b.frames(), a.frames());
    EXPECT_EQ(b.frameCount(), 4);
    b.save(file);
    EXPECT_EQ(readAll(file), oba);
    EXPECT_EQ(readAll(program.objects() + QStringLiteral("/hero.png")), png);
    EXPECT_EQ(readAll(program.objects() + QStringLiteral("/hero.bmp")), bmp);

    // Not an active object: nothing changes.
    const QString map = program.write(QStringLiteral("objects/map.obf"), crlf({"fon", "map.png", "1", "1", "1", "1", "0"}));
    // An object file of another sort is refused without an error and leaves the opened frames as
    // they were.
    EXPECT_FALSE(b.open(map, program.path()));
    EXPECT_EQ(b.frames(), a.frames());
    const QString broken = program.write(QStringLiteral("objects/zero.oba"), crlf({"active", "hero.png", "0", "1", "1"}));
    // A frame width of 0 throws an error naming the file, and the frame count of the last opened
    // object stays 4.
    EXPECT_ERROR_CONTAINS(b.open(broken, program.path()), QStringLiteral("zero.oba"));
    EXPECT_EQ(b.frameCount(), 4);
}
