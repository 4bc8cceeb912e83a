/*
 * Checks that Tiled maps import into a background object and export back. readTiledMap reads a
 * .tmx file and its tileset into a TiledImport: the sheet picture, the BackgroundObject, and notes
 * on what was left out. A refused file throws Error naming file and line. writeTiledMap writes a
 * TiledMap built by a BackgroundEditor, and reading it back must give the same object and pixels.
 * Refusal cases are edited copies of the fixtures, written to a temporary folder.
 */
#include "core/model/error.h"
#include "core/objects/backgroundeditor.h"
#include "core/objects/tiledmap.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

using namespace torvane;

namespace {

const QString kData = QStringLiteral(TORVANE_TEST_DATA "/tiled");

// Every map of the fixtures holds these cells (3 x 2) of the 4 x 2 tiles of 8
// points in tiles.png.
const QList<int> kCells = {1, 2, 0, 8, 3, 5};

// Converts to one format so that == compares pixels rather than how each image happens to be
// stored.
QImage argb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(TiledImport, ReadsEachLayerEncodingAndTheSolidTilesOfItsTileset)
{
    // solid lists the tile numbers expected as solid, in order, and notes must match the import's
    // notes one for one.
    const struct {
        const char *file;
        QList<int> solid;
        QStringList notes; // a part of each note
    } cases[] = {
        // "collides", "Blocked" true; "solid" false; the tileset's own property is no tile's.
        {"csv.tmx", {3, 7}, {}},
        {"base64.tmx", {}, {}},
        {"zlib.tmx", {1}, {}},
        {"gzip.tmx", {8}, {}},
        // firstgid 5, <tile> elements, the tileset in tiles.tsx.
        {"external.tmx", {2}, {}},
        // The first tile layer inside a group, a flipped cell, an unused
        // tileset whose file is missing.
        {"layers.tmx", {}, {QStringLiteral("2 слоя плиток: взят первый, «Ground»"), QStringLiteral("В 1 клетках")}},
    };
    const QImage sheet = argb(QImage(kData + QStringLiteral("/tiles.png")));
    ASSERT_FALSE(sheet.isNull());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // A fixture that fails to read is reported with its message and skipped, so the remaining
        // fixtures are still checked.
        TiledImport in;
        try {
            in = readTiledMap(kData + QLatin1Char('/') + QLatin1String(c.file));
        } catch (const Error &e) {
            ADD_FAILURE() << e.message().toStdString();
            continue;
        }
        // All fixtures describe the same 3 x 2 map of 8-point tiles on one sheet, so only the
        // solid tiles and the notes differ between cases.
        const BackgroundObject &o = in.map.object;
        EXPECT_EQ(o.picture, QStringLiteral("tiles.png"));
        EXPECT_EQ(o.tileWidth, 8);
        EXPECT_EQ(o.tileHeight, 8);
        EXPECT_EQ(o.columns, 3);
        EXPECT_EQ(o.rows, 2);
        EXPECT_EQ(o.cells, kCells);
        EXPECT_EQ(o.solidTiles, c.solid);
        EXPECT_TRUE(argb(in.map.picture) == sheet);
        // The count must match exactly, so an unexpected extra note fails too, and the notes are
        // printed when it does.
        ASSERT_EQ(in.notes.size(), c.notes.size()) << in.notes.join(QLatin1Char('\n')).toStdString();
        for (int i = 0; i < c.notes.size(); ++i)
            EXPECT_TRUE(in.notes[i].contains(c.notes[i])) << in.notes[i].toStdString();
    }
}

TEST(TiledImport, RefusesWhatABackgroundCannotHoldNamingFileAndLine)
{
    // Each case is a fixture with one text replaced (every occurrence), read
    // as bad.tmx beside tiles.png.
    const struct {
        // Every occurrence of from is replaced by to, and message is a part of the error. For
        // example, the base64 case drops one cell's data, leaving 20 bytes where 3 x 2 cells at 4
        // bytes each need 24.
        const char *base, *from, *to, *message;
    } cases[] = {
        {"csv.tmx", "orientation=\"orthogonal\"", "orientation=\"isometric\"",
         "Карта «isometric», а фоновый объект — прямоугольная (orthogonal) карта (файл bad.tmx, строка 2)"},
        {"csv.tmx", "infinite=\"0\"", "infinite=\"1\"", "Карта бесконечная"},
        {"csv.tmx", "right-down\" width=\"3\"", "right-down\" width=\"101\"",
         "Карта 101 x 2 клеток больше фонового объекта: не более 100 x 100 клеток (файл bad.tmx, строка 2)"},
        {"csv.tmx", "8,3,5", "8,3,9",
         "Клетка (2, 1) слоя «Ground»: плитка 9, а в наборе плиток «tiles» их 8 (файл bad.tmx, строка 29)"},
        {"csv.tmx", "8,3,5\n</data>\n </layer>", "8,3,9\n</data>\n </layer>\n <tileset firstgid=\"9\" source=\"tiles.tsx\"/>",
         "В слое «Ground» плитки из 2 наборов (строки 3, 35): фоновый объект рисуется плитками одного рисунка "
         "(файл bad.tmx, строка 29)"},
        {"csv.tmx", "source=\"tiles.png\"", "source=\"nothere.png\"",
         "Нет рисунка «nothere.png» набора плиток «tiles» (файл bad.tmx, строка 7)"},
        {"csv.tmx", "source=\"tiles.png\"", "source=\"../tiles.png\"", "должен лежать рядом с ним"},
        {"external.tmx", "source=\"tiles.tsx\"", "source=\"missing.tsx\"",
         "Нет файла набора плиток «missing.tsx» рядом с картой (файл bad.tmx, строка 3)"},
        {"csv.tmx", "</map>", "", "Файл повреждён"},
        {"csv.tmx", "8,3,5", "8,x,5", "Клетка 5 слоя «Ground»: «x» — не номер плитки (файл bad.tmx, строка 32)"},
        {"csv.tmx", "8,3,5", "8,3", "В слое «Ground» 5 клеток, а в карте 3 x 2 их 6 (файл bad.tmx, строка 30)"},
        {"zlib.tmx", "eJxjZGBgYGKAAA4gZgZiViAGAADkABQ=", "eJxjZGBgYGKAAA4gZgZiAAAAAADkABQ=",
         "Данные слоя «Ground» повреждены: сжатие zlib не распаковывается (файл bad.tmx, строка 12)"},
        {"zlib.tmx", "compression=\"zlib\"", "compression=\"zstd\"", "Сжатие слоя «zstd» не поддерживается"},
        {"base64.tmx", "AQAAAAIAAAAAAAAACAAAAAMAAAAFAAAA", "AQAAAAIAAAAAAAAACAAAAAMAAAA=",
         "В данных слоя «Ground» 20 байт, а карте 3 x 2 нужно 24"},
        {"csv.tmx", "tilewidth=\"8\"", "tilewidth=\"64\"", "ширина плитки 64 больше ширины рисунка tiles.png (32)"},
        {"csv.tmx", "tilewidth=\"8\"", "tilewidth=\"10\"",
         "вмещает 3 x 2 плиток 10 x 8 точек, а редактор карт режет его на 3 x 2 плиток 11 x 8 точек"},
        {"csv.tmx", "columns=\"4\">", "columns=\"4\" spacing=\"1\">", "(spacing 1)"},
        {"csv.tmx", "tileheight=\"8\" tilecount", "tileheight=\"16\" tilecount",
         "Плитки набора «tiles» размером 8 x 16 точек, а клетки карты 8 x 8: фоновый объект рисует плитку в размер "
         "клетки (файл bad.tmx, строка 3)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to);
        QTemporaryDir dir;
        QString text = QString::fromUtf8(readAll(kData + QLatin1Char('/') + QLatin1String(c.base)));
        // Checked first, so that a fixture no longer holding the case's text fails here instead of
        // silently reading the unchanged file.
        ASSERT_TRUE(text.contains(QString::fromUtf8(c.from)));
        text.replace(QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        const QString path = dir.filePath(QStringLiteral("bad.tmx"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
        out.close();
        // With both tileset files present beside bad.tmx, a case can fail only through its own
        // edit; the missing-file cases rename the source so it no longer matches these copies.
        ASSERT_TRUE(QFile::copy(kData + QStringLiteral("/tiles.png"), dir.filePath(QStringLiteral("tiles.png"))));
        ASSERT_TRUE(QFile::copy(kData + QStringLiteral("/tiles.tsx"), dir.filePath(QStringLiteral("tiles.tsx"))));
        EXPECT_ERROR_CONTAINS(readTiledMap(path), QString::fromUtf8(c.message));
    }
}

TEST(TiledExport, ImportGivesBackWhatWasExported)
{
    // A sheet with transparent parts, cut evenly and cut with a remainder
    // (97 points in 3 tiles of 32).
    const struct {
        QSize picture;
        int across, down;
    } cases[] = {{{32, 16}, 4, 2}, {{97, 40}, 3, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture.width());
        // The transparent sheet gets one opaque rectangle and one half-transparent rectangle, so
        // the round trip must keep alpha as well as colour.
        QImage sheet(c.picture, QImage::Format_ARGB32);
        sheet.fill(Qt::transparent);
        QPainter p(&sheet);
        p.fillRect(QRect(QPoint(2, 3), c.picture / 2), QColor(200, 30, 90));
        p.fillRect(QRect(QPoint(c.picture.width() / 2, 1), c.picture / 3), QColor(20, 130, 90, 128));
        p.end();
        BackgroundEditor e;
        e.setPicture(sheet);
        e.setFrames(c.across, c.down);
        e.recut();
        e.setMapSize(5, 3);
        // Each tile is picked from its palette place and painted at ((t * 2) % 5, t % 3): tile 1
        // at (2, 1), tile 2 at (4, 2). Cell (4, 2) is painted again each time, so it ends holding
        // the last tile.
        for (int t = 1; t <= e.tileCount(); ++t) {
            const QPoint cell = e.paletteCell(t);
            e.pickTile(cell.x(), cell.y());
            e.paintCell((t * 2) % 5, t % 3);
            e.paintCell(4, 2);
        }
        // The two toggled places, (1, 0) and the last frame, are distinct for both cuts, for
        // example (1, 0) and (3, 1) for 4 x 2, which is why two solid tiles are expected back.
        e.toggleSolid(1, 0);
        e.toggleSolid(c.across - 1, c.down - 1);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("level.tmx"));
        const TiledMap map{sheet, e.object(path)};
        writeTiledMap(path, map);
        const TiledImport back = readTiledMap(path);
        // Import must give back the very object written, compared whole, cells and solid tiles
        // included.
        EXPECT_EQ(back.map.object, map.object);
        EXPECT_EQ(back.map.object.solidTiles.size(), 2);
        EXPECT_TRUE(argb(back.map.picture) == sheet);
        EXPECT_TRUE(back.notes.isEmpty());

        // A fresh editor loading the imported map must recover the cut, including the 97-point
        // sheet, where 3 tiles of 32 leave 1 point over.
        BackgroundEditor again;
        again.loadMap(back.map.picture, back.map.object);
        EXPECT_EQ(again.framesAcross(), c.across);
        EXPECT_EQ(again.framesDown(), c.down);
        EXPECT_EQ(again.object(path), map.object);
    }

    // A cut whose last tile sticks out of the sheet (6 tiles of 17 points in
    // 100) numbers its tiles unlike Tiled: refused rather than shifted.
    BackgroundEditor e;
    QImage sheet(100, 20, QImage::Format_ARGB32);
    sheet.fill(Qt::red);
    e.setPicture(sheet);
    e.setFrames(6, 1);
    e.recut();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("level.tmx"));
    EXPECT_ERROR_CONTAINS(writeTiledMap(path, TiledMap{sheet, e.object(path)}), QStringLiteral("Карту не выгрузить в Tiled"));
    // The refused export leaves no file at the target path.
    EXPECT_FALSE(QFile::exists(path));
}
