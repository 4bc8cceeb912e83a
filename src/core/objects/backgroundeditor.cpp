/*
 * Keeps a tile sheet, cuts it into a grid of numbered tiles, and paints a sparse map of those tile
 * numbers that it can preview and save. setFrames only records the grid for the next cut, and
 * recut turns it into tile sizes and rectangles. The palette, the solid marks and the map cells
 * all refer to tiles by these numbers, counted from 1. Map cells live in a hash keyed by packed
 * column and row, so cells outside the current map size survive a shrink. open reads everything
 * before loadMap changes any state, and save checks the picture and file name before writing.
 */
#include "core/objects/backgroundeditor.h"

#include "core/model/error.h"
#include "core/model/filenames.h"
#include "core/model/numbers.h"
#include "core/objects/pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace torvane {

void BackgroundEditor::loadPicture(const QString &path)
{
    setPicture(torvane::loadPicture(path));
}

void BackgroundEditor::setPicture(const QImage &picture)
{
    m_picture = picture;
}

void BackgroundEditor::setFrames(int across, int down)
{
    m_across = std::clamp(across, 1, kMaxFrames);
    m_down = std::clamp(down, 1, kMaxFrames);
}

void BackgroundEditor::recut()
{
    if (!pictureLoaded())
        return;
    // Example: a 100-pixel-wide sheet cut 8 across gives 12.5, which rounds to 12, so the tiles
    // cover 96 pixels and the last 4 columns of pixels lie in no tile.
    const int tileWidth = roundHalfEven(double(m_picture.width()) / m_across);
    const int tileHeight = roundHalfEven(double(m_picture.height()) / m_down);
    // A 1-pixel side cut into 3 gives 0.33, which rounds to 0. The throw comes before any member
    // is assigned, so the previous cut and its tile rectangles stay intact.
    if (tileWidth < 1 || tileHeight < 1)
        throw Error(QStringLiteral("Картинку %1 x %2 точек нельзя разбить на %3 x %4 плиток: плитка получится "
                                   "меньше одной точки")
                        .arg(m_picture.width())
                        .arg(m_picture.height())
                        .arg(m_across)
                        .arg(m_down));
    // The grid of this cut is stored apart from m_across and m_down, so the palette keeps
    // following the last successful cut even after setFrames prepares a different one.
    m_tileWidth = tileWidth;
    m_tileHeight = tileHeight;
    m_cutAcross = m_across;
    m_cutDown = m_down;
    m_cut = true;
    m_tileRects.clear();
    const int count = m_across * m_down;
    m_tileRects.reserve(count);
    // Example: with 5 across, tile 7 lies at column 1, row 1, so its rectangle starts at (tile
    // width, tile height).
    for (int t = 1; t <= count; ++t) {
        const int column = (t - 1) % m_across;
        const int row = (t - 1) / m_across;
        m_tileRects.append(QRect(m_tileWidth * column, m_tileHeight * row, m_tileWidth, m_tileHeight));
    }
}

QRect BackgroundEditor::tileRect(int t) const
{
    // Returning an empty rectangle for 0 or an out-of-range number is what tileImage and preview
    // test for to skip drawing.
    if (t < 1 || t > tileCount())
        return {};
    return m_tileRects[t - 1];
}

QImage BackgroundEditor::tileImage(int t) const
{
    const QRect r = tileRect(t);
    if (r.isEmpty())
        return {};
    return m_picture.copy(r);
}

int BackgroundEditor::paletteColumns() const
{
    // Before the first cut there are no tiles, so the palette shows a default grid of empty cells.
    return tileCount() > 0 ? m_cutAcross : kPaletteMinColumns;
}

int BackgroundEditor::paletteRows() const
{
    return tileCount() > 0 ? m_cutDown : kPaletteRows;
}

int BackgroundEditor::paletteTile(int column, int row) const
{
    if (tileCount() == 0 || column < 0 || row < 0 || column >= m_cutAcross || row >= m_cutDown)
        return 0;
    // This is the inverse of paletteCell: with 5 columns, cell (1, 1) gives 1 * 5 + 1 + 1 = 7.
    return row * m_cutAcross + column + 1;
}

QPoint BackgroundEditor::paletteCell(int t) const
{
    if (t < 1 || t > tileCount())
        return {-1, -1};
    return {(t - 1) % m_cutAcross, (t - 1) / m_cutAcross};
}

int BackgroundEditor::framesForTileSize(int pictureSide, int tileSide)
{
    // Non-positive sides give one frame instead of dividing by zero. Example: 100 / 30 = 3.33, so
    // 3 frames; recut then rounds 100 / 3 = 33.3 to 33, close to but not exactly the requested
    // size.
    if (pictureSide < 1 || tileSide < 1)
        return 1;
    return std::clamp(roundHalfEven(double(pictureSide) / tileSide), 1, kMaxFrames);
}

QList<int> BackgroundEditor::exactTileSizes(int pictureSide)
{
    QList<int> sizes;
    // Frames are counted down so that the sizes come out ascending. A 12-pixel side gives frames
    // 12, 6, 4, 3, 2, 1 and sizes 1, 2, 3, 4, 6, 12. A side below 1 gives an empty list.
    for (int frames = std::min(kMaxFrames, pictureSide); frames >= 1; --frames)
        if (pictureSide % frames == 0)
            sizes.append(pictureSide / frames);
    return sizes;
}

void BackgroundEditor::pickTile(int column, int row)
{
    // An empty palette cell makes the current tile 0. paintCell then ignores it, and selectMapCell
    // can then only erase.
    m_currentTile = paletteTile(column, row);
}

void BackgroundEditor::toggleSolid(int column, int row)
{
    const int t = paletteTile(column, row);
    if (t == 0)
        return;
    // lower_bound finds either the existing mark or its insertion point, keeping the list
    // ascending as the binary_search in tileSolid requires.
    const auto at = std::lower_bound(m_solidTiles.begin(), m_solidTiles.end(), t);
    if (at != m_solidTiles.end() && *at == t)
        m_solidTiles.erase(at);
    else
        m_solidTiles.insert(at, t);
}

bool BackgroundEditor::tileSolid(int t) const
{
    return t != 0 && std::binary_search(m_solidTiles.begin(), m_solidTiles.end(), t);
}

void BackgroundEditor::setMapSize(int columns, int rows)
{
    // Only the bounds change; m_cells is untouched, so cells beyond the new size are kept.
    m_columns = std::clamp(columns, 1, kMaxMapSide);
    m_rows = std::clamp(rows, 1, kMaxMapSide);
}

QSize BackgroundEditor::mapCellSize() const
{
    if (!m_cut)
        return kInitialCellSize;
    return QSize(std::max(1, m_tileWidth), std::max(1, m_tileHeight));
}

int BackgroundEditor::mapTile(int column, int row) const
{
    // The check is against kMaxMapSide rather than the map size, so cells hidden by a shrink can
    // still be read; value() gives 0 for a cell that was never painted.
    if (column < 0 || row < 0 || column >= kMaxMapSide || row >= kMaxMapSide)
        return 0;
    return m_cells.value(key(column, row));
}

int BackgroundEditor::selectMapCell(int column, int row)
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return 0;
    const quint32 k = key(column, row);
    // A painted cell is erased whatever the current tile is. An empty cell with no current tile
    // stays empty and returns 0.
    if (m_cells.value(k) != 0 || m_currentTile == 0) {
        m_cells.remove(k);
        return 0;
    }
    m_cells.insert(k, m_currentTile);
    return m_currentTile;
}

void BackgroundEditor::paintCell(int column, int row)
{
    // Unlike selectMapCell, this overwrites a painted cell instead of erasing it.
    if (m_currentTile <= 0 || column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return;
    m_cells.insert(key(column, row), m_currentTile);
}

void BackgroundEditor::eraseCell(int column, int row)
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return;
    m_cells.remove(key(column, row));
}

void BackgroundEditor::clearMap()
{
    m_cells.clear();
}

QRect BackgroundEditor::previewRect() const
{
    const QSize cell = mapCellSize();
    const double w = double(m_columns) * cell.width();
    const double h = double(m_rows) * cell.height();
    // Fit both sides: a map almost as high as it is wide would otherwise lose
    // its bottom rows below the preview.
    const double f = std::max(w / kPreviewSize.width(), h / kPreviewSize.height());
    // Example: 10 x 10 cells of 10 pixels give w = h = 100, so f = max(0.73, 0.78) = 0.78 and the
    // rectangle is 129 x 129. Smaller maps are scaled up the same way.
    return QRect(0, 0, roundHalfEven(w / f), roundHalfEven(h / f));
}

QImage BackgroundEditor::preview() const
{
    QImage preview(kPreviewSize, QImage::Format_RGB32);
    preview.fill(Qt::white);
    const QSize cell = mapCellSize();
    const int w = m_columns * cell.width();
    const int h = m_rows * cell.height();

    // The map is drawn at its own size while it fits the drawing surface, and
    // scaled down to fit it when larger; cell edges are rounded once each so
    // that neighbouring tiles meet without gaps.
    const double s = std::min(1.0, double(kSurfaceSide) / std::max(w, h));
    const auto edgeX = [&](int c) { return roundHalfEven(s * cell.width() * c); };
    const auto edgeY = [&](int r) { return roundHalfEven(s * cell.height() * r); };
    // Example: 200 columns of 10 pixels give s = 0.75; the edges of columns 1, 2 and 3 round to 8,
    // 15 and 22, so the cells are 8, 7 and 7 wide and the cells leave no gaps.
    QImage surface(edgeX(m_columns), edgeY(m_rows), QImage::Format_RGB32);
    surface.fill(surfaceColor());
    // Tiles come from an opaque copy, so transparent parts of the sheet show as white rather than
    // as the surface colour.
    const QImage bitmap = pictureLoaded() ? opaqueBitmap(m_picture) : QImage();
    for (int r = 0; r < m_rows && pictureLoaded(); ++r) {
        for (int c = 0; c < m_columns; ++c) {
            const QRect from = tileRect(mapTile(c, r));
            if (from.isEmpty())
                continue;
            // A QRect built from two corners includes both of them, hence the -1 on the far edges.
            const QRect to(QPoint(edgeX(c), edgeY(r)), QPoint(edgeX(c + 1) - 1, edgeY(r + 1) - 1));
            // Smoothing is used only when the map is scaled down.
            drawStretched(surface, to, bitmap, from, s < 1.0);
        }
    }
    QPainter p(&preview);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The surface is scaled smoothly into previewRect(); the rest of the preview stays white.
    p.drawImage(previewRect(), surface);
    return preview;
}

BackgroundObject BackgroundEditor::object(const QString &objectFilePath) const
{
    BackgroundObject o;
    o.picture = pictureNameFor(objectFilePath);
    o.tileWidth = m_tileWidth;
    o.tileHeight = m_tileHeight;
    o.columns = m_columns;
    o.rows = m_rows;
    // Cells are stored row by row, with index r * columns + c and 0 for an empty cell, matching
    // how loadMap reads them back.
    o.cells.reserve(m_columns * m_rows);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            o.cells.append(mapTile(c, r));
    // Marks of tiles that a later cut no longer has stay in the editor (a cut
    // back shows them again) but are not saved.
    for (int t : m_solidTiles)
        if (t <= tileCount())
            o.solidTiles.append(t);
    return o;
}

bool BackgroundEditor::open(const QString &objectFilePath, const QString &programDir)
{
    const std::optional<ObjectFile> content = readObjectFile(objectFilePath);
    if (!content || !std::holds_alternative<BackgroundObject>(*content))
        return false;
    const BackgroundObject &o = std::get<BackgroundObject>(*content);
    // The tile size is checked before the picture is read, so a bad file throws while the editor
    // is still unchanged.
    if (o.tileWidth <= 0 || o.tileHeight <= 0)
        throw Error(QStringLiteral("В файле %1 размер плитки %2 x %3: он должен быть больше нуля")
                        .arg(QDir::toNativeSeparators(objectFilePath))
                        .arg(o.tileWidth)
                        .arg(o.tileHeight));
    // loadPicture throws when the picture is missing or cannot be decoded, again before anything
    // is assigned.
    const QImage picture = torvane::loadPicture(companionPicturePath(objectFilePath, o.picture, programDir));

    // Everything is read: only now does the editor change.
    loadMap(picture, o);
    return true;
}

void BackgroundEditor::loadMap(const QImage &picture, const BackgroundObject &o)
{
    m_picture = picture;
    // Example: a 160-pixel-wide sheet with 32-pixel tiles gives 5 frames across.
    setFrames(framesForTileSize(picture.width(), o.tileWidth), framesForTileSize(picture.height(), o.tileHeight));
    setMapSize(o.columns, o.rows);
    // The new map replaces the whole old one, hidden cells included.
    m_cells.clear();
    for (int r = 0; r < o.rows; ++r)
        for (int c = 0; c < o.columns; ++c)
            if (const int t = o.cells[r * o.columns + c])
                m_cells.insert(key(c, r), t);
    // The file's marks are taken as they are; toggleSolid and tileSolid rely on this list being
    // ascending.
    m_solidTiles = o.solidTiles;
    // The cut comes last, so the tile rectangles follow the frames just derived from the object.
    recut();
}

void BackgroundEditor::requirePicture() const
{
    if (!pictureLoaded())
        throw Error(QStringLiteral("Сначала загрузите изображение: без него фоновый объект не сохранить"));
}

void BackgroundEditor::save(const QString &objectFilePath) const
{
    requirePicture();
    // Both checks come before any file is written, and the preview is built first, so a failure in
    // either writes nothing.
    requireBareFileName(QFileInfo(objectFilePath).fileName());
    const QImage mapPreview = preview();
    writeBackgroundObject(objectFilePath, object(objectFilePath));
    saveCompanionPictures(objectFilePath, m_picture, mapPreview);
}

} // namespace torvane
