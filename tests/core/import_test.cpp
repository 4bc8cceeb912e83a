/*
 * Checks object import into a project: each call takes an object file by name (.obf background,
 * .oba active, .obt text, .obl bar), either through ImportFixture's import helper or by setting
 * Project::importFile and calling importObject, and appends a kind to the current level. The tests
 * follow the palette numbering across sorts, the fields read from each file, which files are
 * copied into the project folder and which are left alone, and where a file is looked for. They
 * also check that every refused import leaves the level's palette count and tables as they were.
 */
#include "tests/core/fixtures.h"
#include "core/model/error.h"
#include "core/model/filenames.h"
#include "core/model/objectfiles.h"
#include "core/model/objectimport.h"
#include "core/objects/activeeditor.h"
#include "core/objects/backgroundeditor.h"
#include "core/objects/bareditor.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace torvane;

TEST(ObjectImport, EverySortTakesTheNextPaletteNumberAndLandsInTheCurrentLevel)
{
    ImportFixture f;
    // Level 2 is made current so the counts below can show the imports landing there while level 1
    // keeps a palette count of 0.
    f.project.currentLevel = 2;
    f.import(QStringLiteral("map.obf"));
    EXPECT_EQ(f.project.importPicture, QStringLiteral("map.bmp"));
    f.import(QStringLiteral("hero.oba"));
    f.import(QStringLiteral("hello.obt"));
    EXPECT_EQ(f.project.importPicture, QStringLiteral("hello.png")) << "a text leaves the picture name as the menu set it";
    f.import(QStringLiteral("life.obl"));
    f.import(QStringLiteral("map.obf"));

    const Level &l = f.project.level(2);
    EXPECT_EQ(f.project.level(1).paletteCount, 0);
    // Each import takes the next palette number whatever its sort: map 1, hero 2, hello 3, life 4,
    // the second map 5, so the count ends at 5.
    EXPECT_EQ(l.paletteCount, 5);
    ASSERT_EQ(l.backgroundKinds.count(), 2);
    EXPECT_EQ(l.backgroundKinds[1].paletteIndex, 1);
    // The second map is background kind 2 of its own table but palette number 5, so kind numbers
    // and palette numbers are counted apart.
    EXPECT_EQ(l.backgroundKinds[2].paletteIndex, 5);
    EXPECT_EQ(l.backgroundKinds[2].kindIndex, 2);
    EXPECT_EQ(l.activeKinds[1].paletteIndex, 2);
    EXPECT_EQ(l.textItems[1].paletteIndex, 3);
    EXPECT_EQ(l.barItems[1].paletteIndex, 4);

    // The values below are those of the fixture's sample files.
    const BackgroundKind &map = l.backgroundKinds[1];
    EXPECT_EQ(map.objectFile, QStringLiteral("map.obf"));
    EXPECT_EQ(map.pngName, QStringLiteral("map.png"));
    EXPECT_EQ(map.bmpName, QStringLiteral("map.bmp"));
    EXPECT_TRUE(map.loaded);
    EXPECT_EQ(map.cell(1, 2), 2);
    EXPECT_EQ(map.cell(2, 1), 0);
    EXPECT_EQ(map.cell(2, 3), 4);
    EXPECT_EQ(map.obstacle, 0);

    const ActiveKind &hero = l.activeKinds[1];
    EXPECT_EQ(hero.kindIndex, 1);
    EXPECT_EQ(hero.frameWidth, 25);
    EXPECT_EQ(hero.animation.at(1, 2, 3), 4);
    EXPECT_EQ(hero.bmpName, QStringLiteral("hero.bmp"));

    EXPECT_EQ(l.textItems[1].lineCount(), 2);
    EXPECT_EQ(l.textItems[1].lines[2], QStringLiteral("Жизни всего"));
    EXPECT_EQ(l.barItems[1].index, 1);
    EXPECT_EQ(l.barItems[1].name, QStringLiteral("life.png"));
    EXPECT_EQ(l.barItems[1].direction, QStringLiteral("gor"));
    // Importing only adds kinds to the palette; nothing is placed on the level.
    EXPECT_TRUE(l.placedBackgrounds.isEmpty());
}

TEST(ObjectImport, CopiesObjectFilesIntoTheProjectWithoutOverwriting)
{
    ImportFixture f;
    // Without life.bmp in the program folder the bar import must still go through, copying only
    // the pictures that exist.
    QFile::remove(f.program.objects() + QStringLiteral("/life.bmp"));
    // An older copy in the project stays as it is.
    QFile old(f.projectObject(QStringLiteral("map.png")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older copy");
    old.close();

    f.import(QStringLiteral("map.obf"));
    f.import(QStringLiteral("life.obl"));
    f.import(QStringLiteral("hello.obt"));

    // The object file itself is copied byte for byte.
    EXPECT_EQ(readAll(f.projectObject(QStringLiteral("map.obf"))), readAll(f.program.objects() + QStringLiteral("/map.obf")));
    EXPECT_EQ(readAll(f.projectObject(QStringLiteral("map.png"))), QByteArray("older copy"));
    EXPECT_EQ(readAll(f.projectObject(QStringLiteral("map.bmp"))), QByteArray("bmp of map"));
    EXPECT_TRUE(QFile::exists(f.projectObject(QStringLiteral("life.png"))));
    EXPECT_FALSE(QFile::exists(f.projectObject(QStringLiteral("life.bmp")))) << "a missing picture is skipped";
    EXPECT_FALSE(QFile::exists(f.projectObject(QStringLiteral("hello.obt")))) << "texts copy nothing";
}

TEST(ObjectImport, UsesTheProjectsOwnCopyWhenTheProgramFolderLacksIt)
{
    ImportFixture f;
    // The first import brings hero.oba into the project folder, so once it is removed from the
    // program folder the second import can only succeed through that copy; two active kinds show
    // that both did.
    f.import(QStringLiteral("hero.oba"));
    QFile::remove(f.program.objects() + QStringLiteral("/hero.oba"));
    f.import(QStringLiteral("hero.oba"));
    EXPECT_EQ(f.project.current().activeKinds.count(), 2);
}

TEST(ObjectImport, FailuresLeaveTheLevelAsItWas)
{
    ImportFixture f;
    f.program.write(QStringLiteral("objects/capital.obf"), "Fon\r\nx.png\r\n");
    f.program.write(QStringLiteral("objects/broken.obf"), "fon\r\nb.png\r\n16\r\n16\r\n2\r\n1\r\n1\r\nоops\r\n");
    // The text import sets the palette count to 1, the baseline that each refused case must keep.
    f.import(QStringLiteral("hello.obt"));

    const struct {
        QString file;
        QString message;
    } cases[] = {
        {QStringLiteral("capital.obf"), QStringLiteral("не является файлом объекта")},
        {QStringLiteral("broken.obf"), QStringLiteral("строка 8")},
        {QStringLiteral("absent.oba"), QStringLiteral("absent.oba")},
        {QStringLiteral("../objects/map.obf"), QStringLiteral("../objects/map.obf")},
    };
    // Each case, including a missing file and a path that climbs out of the folder with .., must
    // fail with a message containing the given part and add nothing.
    for (const auto &c : cases) {
        EXPECT_ERROR_CONTAINS(f.import(c.file), c.message);
        EXPECT_EQ(f.project.current().paletteCount, 1) << c.file.toStdString();
        EXPECT_TRUE(f.project.current().backgroundKinds.isEmpty());
    }
}

TEST(ObjectImport, FullTablesRefuseAndNoProjectRefuses)
{
    ImportFixture f;
    // Twenty bars fill the bar table, the twenty-first is refused with a message naming the limit,
    // and the count and palette stay at 20.
    for (int i = 0; i < 20; ++i)
        f.import(QStringLiteral("life.obl"));
    EXPECT_ERROR_CONTAINS(f.import(QStringLiteral("life.obl")), QStringLiteral("20"));
    EXPECT_EQ(f.project.current().barItems.count(), 20);
    EXPECT_EQ(f.project.current().paletteCount, 20);

    // A default-built Project counts as no open project here: the import is refused and its
    // current level stays empty.
    Project closed;
    closed.importFile = QStringLiteral("map.obf");
    EXPECT_ERROR_CONTAINS(importObject(closed, f.program.path()), QStringLiteral("проект"));
    EXPECT_TRUE(closed.current().backgroundKinds.isEmpty());
}

TEST(ObjectImport, AnObjectSavedInTheDesignersOwnFolderComesWithThePicturesBesideIt)
{
    ImportFixture f;
    QTemporaryDir own;
    // Builds a path inside the temporary folder used as the designer's own folder.
    auto ownFile = [&](const char *name) { return QDir(own.path()).filePath(QString::fromUtf8(name)); };
    QImage strip(32, 16, QImage::Format_RGB32);
    strip.fill(Qt::red);

    // Saved by the editors elsewhere than the program's objects folder: the
    // pictures go beside each object file. map.* and hero.* of the program's
    // objects folder are other objects of the same names.
    BackgroundEditor map;
    // The 32 by 16 strip is cut into 2 by 1 frames before saving.
    map.setPicture(strip);
    map.setFrames(2, 1);
    map.recut();
    map.save(ownFile("map.obf"));
    ActiveEditor hero;
    hero.setStrip(strip);
    hero.setFrameCount(2);
    hero.save(ownFile("hero.oba"));
    BarEditor bar;
    bar.setPicture(strip);
    bar.save(ownFile("полоса.obl"));
    const QByteArray programMapPng = readAll(f.program.objects() + QStringLiteral("/map.png"));

    // The third argument of importObject is the folder the file was chosen in; the object and its
    // .png and .bmp must lie there and arrive in the project as identical copies.
    for (const char *name : {"map.obf", "hero.oba", "полоса.obl"}) {
        SCOPED_TRACE(name);
        const QString file = QString::fromUtf8(name);
        f.project.importFile = file;
        importObject(f.project, f.program.path(), own.path());
        for (const QString &copy : {file, changeExtension(file, QStringLiteral(".png")), changeExtension(file, QStringLiteral(".bmp"))}) {
            ASSERT_TRUE(QFile::exists(QDir(own.path()).filePath(copy))) << copy.toStdString();
            EXPECT_EQ(readAll(f.projectObject(copy)), readAll(QDir(own.path()).filePath(copy))) << copy.toStdString();
        }
    }
    // hero was saved with a 32-pixel strip in 2 frames, giving 32 / 2 = 16, which tells it apart
    // from the program's hero.oba with width 25.
    EXPECT_EQ(f.project.current().activeKinds[1].frameWidth, 16) << "the chosen file, not the program's hero.oba";
    // The program folder's map.png is unchanged, and no picture of the bar was written there.
    EXPECT_EQ(readAll(f.program.objects() + QStringLiteral("/map.png")), programMapPng);
    EXPECT_FALSE(QFile::exists(f.program.objects() + QStringLiteral("/полоса.png")));

    // Opened again, the editor takes the picture beside the file too.
    BackgroundEditor reopened;
    ASSERT_TRUE(reopened.open(ownFile("map.obf"), f.program.path()));
    EXPECT_EQ(reopened.picture().pixelColor(0, 0), QColor(Qt::red));

    // Saved elsewhere by an earlier version, which kept the pictures in the
    // program's objects folder: they are found there.
    writeActiveObject(ownFile("old.oba"), hero.object(ownFile("old.oba")));
    ASSERT_TRUE(strip.save(f.program.objects() + QStringLiteral("/old.png")));
    f.program.write(QStringLiteral("objects/old.bmp"), "bmp of old");
    f.project.importFile = QStringLiteral("old.oba");
    importObject(f.project, f.program.path(), own.path());
    EXPECT_EQ(readAll(f.projectObject(QStringLiteral("old.bmp"))), QByteArray("bmp of old"));
    ActiveEditor old;
    ASSERT_TRUE(old.open(ownFile("old.oba"), f.program.path()));
    EXPECT_EQ(old.strip().size(), strip.size());

    // A file that is not in the chosen folder is refused, naming it.
    const int palette = f.project.current().paletteCount;
    f.project.importFile = QStringLiteral("life.obl");
    EXPECT_ERROR_CONTAINS(importObject(f.project, f.program.path(), own.path()), QStringLiteral("life.obl"));
    EXPECT_EQ(f.project.current().paletteCount, palette);
}
