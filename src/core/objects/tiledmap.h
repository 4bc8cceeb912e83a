#pragma once

#include "core/model/objectfiles.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace torvane {

// A background object as a map of the Tiled map editor (".tmx") holds it.
struct TiledMap {
    QImage picture;            // the tile sheet
    // Tile size, map size, cells (tile numbers from 1, 0 for empty) and solid
    // tiles; `picture` is the file name of the sheet beside the map.
    BackgroundObject object;
};

struct TiledImport {
    TiledMap map;
    // What the map held that a background object cannot and was left out
    // (further tile layers, flipped tiles), one Russian sentence each.
    QStringList notes;
};

// Names of the tile properties that mark a tile solid when true (compared
// without regard to case; the value "true" or "1").
QStringList tiledSolidPropertyNames();

// Reads an orthogonal, finite Tiled map: the first tile layer (its data as
// CSV, base64, base64 with zlib or gzip, or <tile> elements), the one tileset
// its tiles come from (embedded, or a ".tsx" file beside the map) with one
// picture beside the map or the ".tsx", without margin or spacing, cut the
// way the background editor cuts it. Flip and rotation bits of the cells are
// cleared, saying so in the notes. Throws Error naming the file, and the line
// where there is one, for anything else: another orientation, an infinite
// map, a map or layer over 100 x 100 cells, tiles of several tilesets in the
// layer, a missing tileset or picture, a tile size that does not fit the
// picture, a cell beyond the tileset, damaged XML or layer data.
TiledImport readTiledMap(const QString &path);
// The same for the bytes of a map file at `path` (tilesets and pictures are
// looked for beside it).
TiledImport readTiledMap(const QByteArray &xml, const QString &path);

// The ".tmx" text of `map` with an embedded tileset whose picture is
// `pictureName`: one layer in CSV, a "collides" property on each solid tile.
// Cells outside the sheet's tiles (drawn as empty) are written as empty.
// Throws Error when the map does not match its size or has no tiles.
QByteArray tiledMapBytes(const TiledMap &map, const QString &pictureName);

// Writes `path` and, beside it, the tile sheet as pictureNameFor(path), each
// atomically. readTiledMap(path) gives `map` back, its picture name being
// that file's. Throws Error naming the file that could not be written.
void writeTiledMap(const QString &path, const TiledMap &map);

} // namespace torvane
