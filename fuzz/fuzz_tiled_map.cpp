// Any bytes read as a Tiled map end in a background object or an Error. The
// map lies in a folder with a tile sheet (tiles.png, 4 x 2 tiles of 8 points)
// and a tileset file (tiles.tsx) made at start, so the tileset and picture
// checks run too. What was read is exported and read again: it must come back
// the same.
#include "core/model/error.h"
#include "core/objects/tiledmap.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace torvane;

namespace {

QString mapPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static QTemporaryDir folder;
    QImage sheet(32, 16, QImage::Format_ARGB32);
    sheet.fill(Qt::darkGreen);
    if (!folder.isValid() || !sheet.save(folder.filePath(QStringLiteral("tiles.png")), "PNG"))
        std::abort();
    QFile tsx(folder.filePath(QStringLiteral("tiles.tsx")));
    if (!tsx.open(QIODevice::WriteOnly))
        std::abort();
    tsx.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<tileset name=\"tiles\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"8\" columns=\"4\">\n"
              " <image source=\"tiles.png\" width=\"32\" height=\"16\"/>\n"
              " <tile id=\"1\"><properties><property name=\"collides\" type=\"bool\" value=\"true\"/></properties></tile>\n"
              "</tileset>\n");
    tsx.close();
    mapPath = folder.filePath(QStringLiteral("fuzz.tmx"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TiledImport in;
    try {
        in = readTiledMap(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)), mapPath);
    } catch (const Error &) {
        return 0;
    }
    // The sheet is tiles.png beside the map, so the export can name it as it is.
    const TiledImport again = readTiledMap(tiledMapBytes(in.map, in.map.object.picture), mapPath);
    if (!(again.map.object == in.map.object))
        std::abort();
    return 0;
}
