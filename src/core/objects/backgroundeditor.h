#pragma once

#include "core/model/project.h"
#include "core/model/objectfiles.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace torvane {

// The background (tile map) editor without its window: a tile sheet cut into
// tiles, the palette of tiles, the map painted with them, the preview and the
// ".obf" file with its two companion pictures.
//
// Map cells and palette cells are addressed by column and row from 0.
class BackgroundEditor {
public:
    static constexpr int kMaxFrames = 20;          // frames across and down
    static constexpr int kDefaultFrames = 5;
    static constexpr int kPaletteRows = 15;
    static constexpr int kPaletteMinColumns = 5;
    static constexpr int kMaxMapSide = limits::mapSide;
    static constexpr int kSurfaceSide = 1500;     // largest side of the drawing surface
    static constexpr QSize kPreviewSize{137, 129};
    static constexpr QSize kInitialCellSize{10, 10};
    static QColor surfaceColor() { return QColor(255, 245, 255); }

    // Reads a tile sheet and keeps it; does not cut. Throws Error naming the
    // file, leaving the editor as it was.
    void loadPicture(const QString &path);
    void setPicture(const QImage &picture);
    bool pictureLoaded() const { return !m_picture.isNull(); }
    const QImage &picture() const { return m_picture; }

    // Frames across and down of the next cut, each kept within 1..kMaxFrames.
    void setFrames(int across, int down);
    int framesAcross() const { return m_across; }
    int framesDown() const { return m_down; }

    // Cuts the picture into framesAcross x framesDown tiles numbered from 1 left
    // to right, then top to bottom; tile sizes are rounded half to even. Does
    // nothing while no picture is loaded. Throws Error, keeping the last cut,
    // when a tile would be smaller than one pixel.
    void recut();
    int tileWidth() const { return m_tileWidth; }
    int tileHeight() const { return m_tileHeight; }
    int tileCount() const { return int(m_tileRects.size()); }
    // Rectangle of tile `t` in the picture; empty for 0 and numbers beyond the cut.
    QRect tileRect(int t) const;
    // Tile `t` as a picture of its own; null for an empty rectangle.
    QImage tileImage(int t) const;

    // The palette is laid out like the sheet: as many columns and rows as the
    // last cut has tiles across and down (kPaletteMinColumns x kPaletteRows of
    // empty cells before the first cut).
    int paletteColumns() const;
    int paletteRows() const;
    // Tile shown in a palette cell, 0 for an empty cell.
    int paletteTile(int column, int row) const;
    // Palette cell of tile `t`, (-1, -1) for a number outside the cut.
    QPoint paletteCell(int t) const;

    // Frames along a side of `pictureSide` points that give tiles of
    // `tileSide` points: the quotient rounded to the nearest integer, kept
    // within 1..kMaxFrames; the cut then rounds the tile size the same way back.
    static int framesForTileSize(int pictureSide, int tileSide);
    // Tile sizes that cut a side of `pictureSide` points without remainder
    // into 1..kMaxFrames tiles, smallest first.
    static QList<int> exactTileSizes(int pictureSide);
    // Makes the tile of a palette cell the current one (0 for an empty cell).
    void pickTile(int column, int row);
    int currentTile() const { return m_currentTile; }

    // Solid tiles block actives in the game wherever they are painted.
    // Toggles the mark of the tile in a palette cell (nothing for an empty cell).
    void toggleSolid(int column, int row);
    bool tileSolid(int t) const;
    // Marked tiles, ascending.
    const QList<int> &solidTiles() const { return m_solidTiles; }

    // Map size, each side kept within 1..kMaxMapSide. Cells outside the new size
    // keep their tiles and show again when the map grows.
    void setMapSize(int columns, int rows);
    int mapColumns() const { return m_columns; }
    int mapRows() const { return m_rows; }
    // Size of a map cell on screen: the tile size of the last cut (at least one
    // pixel), 10 x 10 before the first cut.
    QSize mapCellSize() const;
    // Tile painted in a map cell, 0 for an empty cell.
    int mapTile(int column, int row) const;
    // Selecting a map cell erases a painted cell and paints an empty one with
    // the current tile. Cells outside the map are left alone. Returns the new value.
    int selectMapCell(int column, int row);
    // Paints the current tile into a map cell, whatever it held (nothing
    // while no tile is picked); erases a map cell. Cells outside the map are
    // left alone.
    void paintCell(int column, int row);
    void eraseCell(int column, int row);
    // Empties every cell, those hidden outside the map included.
    void clearMap();

    // Geometry of the preview: the map scaled to fit the 137 x 129 preview with
    // its proportions kept, placed at its top left; bounds rounded half to even.
    QRect previewRect() const;
    // Draws the preview: the map on a surface of surfaceColor(), scaled into
    // previewRect() of a white 137 x 129 picture.
    QImage preview() const;

    // The ".obf" content as save writes it for `objectFilePath`.
    BackgroundObject object(const QString &objectFilePath) const;

    // Reads a ".obf" file back: its picture (companionPicturePath), frames
    // across and down from the picture and tile sizes, the map size and the
    // cells, then cuts. Returns false and changes nothing when the file is no
    // background object. Throws Error (editor unchanged) when the file or its
    // picture cannot be read or its tile size is not positive.
    bool open(const QString &objectFilePath, const QString &programDir);

    // Takes the sheet and the map of a background object as open() does once
    // the file is read: frames from the picture and the object's tile size
    // (framesForTileSize), then cuts. The object's cells must match its size.
    void loadMap(const QImage &picture, const BackgroundObject &object);

    // Throws Error saying that a picture must be loaded first, unless one is.
    void requirePicture() const;

    // Writes the ".obf" file and, beside it, the picture as base name +
    // ".png" and the preview as base name + ".bmp". Throws Error when no
    // picture is loaded (nothing written) or a file cannot be written.
    void save(const QString &objectFilePath) const;


    // Same state (the undo history compares them).
    bool operator==(const BackgroundEditor &) const = default;
private:
    static quint32 key(int column, int row) { return (quint32(column) << 16) | quint32(row); }

    QImage m_picture;
    int m_across = kDefaultFrames, m_down = kDefaultFrames;
    int m_tileWidth = 0, m_tileHeight = 0;
    int m_cutAcross = 0, m_cutDown = 0;
    bool m_cut = false;
    QList<QRect> m_tileRects;
    int m_currentTile = 0;
    int m_columns = 1, m_rows = 1;
    QHash<quint32, int> m_cells;   // painted cells only
    QList<int> m_solidTiles;       // ascending
};

} // namespace torvane
