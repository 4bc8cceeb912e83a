/*
 * A maximised dialog for a tiled background object: a picture is loaded and cut into tiles, the
 * tiles appear in a palette, and the picked tile is painted into a map grid, with open, save and
 * Tiled import and export. Object edits go through edit(), which runs the change as one named step
 * of m_history and then calls refreshAll to bring every widget back in line with m_editor. A paint
 * or erase stroke with the mouse is grouped between m_history.begin() and commit(). m_shownPicture
 * and m_bitmap cache the picture last drawn, so the bitmap is rebuilt only when the editor's
 * picture differs.
 */
#include "app/objects/backgroundeditorwindow.h"

#include "core/model/error.h"
#include "core/model/filenames.h"
#include "app/objects/cellgrid.h"
#include "app/objects/objectwindows.h"
#include "core/objects/pictures.h"
#include "core/objects/tiledmap.h"
#include "app/common/standarddialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

using torvane::BackgroundEditor;

namespace {

constexpr int kPaletteCell = 15;          // smallest palette cell
constexpr int kPaletteLargestCell = 40;
constexpr int kPaletteView = 200;         // the palette is shown in a square this wide
constexpr QSize kPickedTileSize{49, 49};
constexpr QSize kLoadedPictureSize{105, 97};
const QColor kCutColor(255, 0, 255);
const QColor kSolidColor(220, 0, 0);
// Semi-transparent so the tile under a solid map cell still shows through the red.
const QColor kSolidTint(220, 0, 0, 110);

// A solid tile on the palette: crossed out in red inside a red frame.
void drawSolidMark(QPainter &p, const QRect &cell)
{
    // save and restore keep the caller's pen unchanged after the mark is drawn.
    p.save();
    p.setPen(QPen(kSolidColor, 2));
    // The 2-pixel pen straddles the rectangle's edge by one pixel, so insetting by 1 keeps the
    // whole stroke inside the cell.
    const QRect r = cell.adjusted(1, 1, -1, -1);
    p.drawRect(r);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
    p.restore();
}

// Sets the range before the value; QSpinBox starts at 0..99, so a value of 200 set first would be
// clamped to 99.
QSpinBox *numberField(int lo, int hi, int value)
{
    auto *box = new QSpinBox;
    box->setRange(lo, hi);
    box->setValue(value);
    return box;
}

} // namespace

BackgroundEditorWindow::BackgroundEditorWindow(QString programDir, StandardDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_programDir(std::move(programDir)), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Torvane - Редактор карт"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("Файл"));
    openAction = file->addAction(QStringLiteral("Открыть"), this, &BackgroundEditorWindow::openClicked);
    saveAction = file->addAction(QStringLiteral("Сохранить"), this, [this] { saveClicked(); });
    file->addSeparator();
    importTiledAction = file->addAction(QStringLiteral("Импорт из Tiled…"), this, &BackgroundEditorWindow::importTiledClicked);
    exportTiledAction = file->addAction(QStringLiteral("Экспорт в Tiled…"), this, &BackgroundEditorWindow::exportTiledClicked);
    QMenu *edit = menuBar->addMenu(QStringLiteral("Правка"));
    loadPictureAction = edit->addAction(QStringLiteral("загрузить изображение"), this, &BackgroundEditorWindow::loadPictureClicked);
    cutPictureAction = edit->addAction(QStringLiteral("разбить изображение"), this, &BackgroundEditorWindow::cutPictureClicked);
    // Enabled by pictureChanged once a picture is there to cut.
    cutPictureAction->setEnabled(false);
    edit->addSeparator();
    clearMapAction = edit->addAction(QStringLiteral("очистить поле"), this, &BackgroundEditorWindow::clearMapClicked);
    edit->addSeparator();
    const UndoActions undo = addUndoActions(edit, m_history.stack(), [this] { undoClick(); }, [this] { redoClick(); });
    undoAction = undo.undo;
    redoAction = undo.redo;

    // Left column: loaded picture, palette, picked tile, frames, map size.
    sheetView = new QLabel;
    sheetView->setFixedSize(kLoadedPictureSize);
    sheetView->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    paletteGrid = new CellGrid;
    paletteGrid->setCellSize(QSize(kPaletteCell, kPaletteCell));
    // Starts at the palette's minimum grid; refreshGrids resizes it to the editor's palette later.
    paletteGrid->setGridSize(BackgroundEditor::kPaletteMinColumns, BackgroundEditor::kPaletteRows);
    paletteGrid->setToolTip(QStringLiteral("Плитки в том же порядке, что на картинке. Щелчок выбирает плитку для "
                                         "рисования"));
    // The built-in selection is off; the current tile is framed by paintCell instead.
    paletteGrid->setShowSelection(false);
    paletteGrid->paintCell = [this](QPainter &p, const QRect &cell, int c, int r) {
        const int t = m_editor.paletteTile(c, r);
        // A palette cell with no tile gives an empty source rect and stays blank.
        const QRect from = m_editor.tileRect(t);
        if (from.isEmpty())
            return;
        // The source rect is scaled into the cell, so the palette shows tiles at the cell size
        // from paletteCellSize.
        p.drawPixmap(cell, m_bitmap, from);
        if (m_editor.tileSolid(t))
            drawSolidMark(p, cell);
        if (t == m_editor.currentTile()) {
            // The tile being painted with.
            p.setPen(QPen(Qt::white, 1));
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(cell.adjusted(1, 1, -2, -2));
        }
    };
    connect(paletteGrid, &CellGrid::cellSelected, this, &BackgroundEditorWindow::paletteCellSelected);
    m_paletteScroll = new QScrollArea;
    m_paletteScroll->setWidget(paletteGrid);
    m_paletteScroll->setFrameShape(QFrame::NoFrame);
    m_paletteScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fitPaletteView();

    pickedTileView = new QLabel;
    pickedTileView->setFixedSize(kPickedTileSize);
    pickedTileView->setAlignment(Qt::AlignCenter);
    pickedTileView->setFrameShape(QFrame::Box);

    framesAcrossField = numberField(1, BackgroundEditor::kMaxFrames, BackgroundEditor::kDefaultFrames);
    framesDownField = numberField(1, BackgroundEditor::kMaxFrames, BackgroundEditor::kDefaultFrames);
    connect(framesAcrossField, &QSpinBox::valueChanged, this, &BackgroundEditorWindow::cutChanged);
    connect(framesDownField, &QSpinBox::valueChanged, this, &BackgroundEditorWindow::cutChanged);
    auto *frames = new QGroupBox(QStringLiteral("количество кадров"));
    auto *framesForm = new QFormLayout(frames);
    framesForm->addRow(QStringLiteral("в ширину"), framesAcrossField);
    framesForm->addRow(QStringLiteral("в высоту"), framesDownField);

    // The same cut told by the tile size: each field gives the frame count
    // along its side and shows the tile size the cut gives back.
    tileWidthEdit = numberField(1, BackgroundEditor::kSurfaceSide * 10, 1);
    tileHeightEdit = numberField(1, BackgroundEditor::kSurfaceSide * 10, 1);
    for (QSpinBox *box : {tileWidthEdit, tileHeightEdit}) {
        box->setKeyboardTracking(false);
        // Disabled until showSizes finds a loaded picture with at least one tile.
        box->setEnabled(false);
        box->setSuffix(QStringLiteral(" точ."));
    }
    connect(tileWidthEdit, &QSpinBox::valueChanged, this, &BackgroundEditorWindow::tileSizeChanged);
    connect(tileHeightEdit, &QSpinBox::valueChanged, this, &BackgroundEditorWindow::tileSizeChanged);
    auto *tileSize = new QGroupBox(QStringLiteral("размер плитки"));
    auto *tileSizeForm = new QFormLayout(tileSize);
    tileSizeForm->addRow(QStringLiteral("ширина"), tileWidthEdit);
    tileSizeForm->addRow(QStringLiteral("высота"), tileHeightEdit);

    solidModeBox = new QCheckBox(QStringLiteral("отмечать непроходимые"));
    solidModeBox->setToolTip(QStringLiteral("Пока флажок стоит, щелчок по плитке палитры делает её непроходимой "
                                            "(или снова проходимой). В игре активные объекты не проходят через "
                                            "клетки карты с непроходимыми плитками; такие плитки перечёркнуты "
                                            "красным, а их клетки на карте подкрашены."));
    // Only the map shows the solid tint, and only while the box is checked, so toggling it just
    // repaints the map.
    connect(solidModeBox, &QCheckBox::toggled, this, [this] { mapGrid->update(); });

    auto *pieces = new QGroupBox(QStringLiteral("фрагменты"));
    auto *piecesLayout = new QVBoxLayout(pieces);
    piecesLayout->addWidget(m_paletteScroll, 0, Qt::AlignHCenter);
    piecesLayout->addWidget(solidModeBox);
    piecesLayout->addWidget(pickedTileView, 0, Qt::AlignHCenter);
    piecesLayout->addWidget(frames);
    piecesLayout->addWidget(tileSize);

    mapColumnsField = numberField(1, BackgroundEditor::kMaxMapSide, 1);
    mapRowsField = numberField(1, BackgroundEditor::kMaxMapSide, 1);
    // A typed size counts once it is confirmed (Enter or leaving the field).
    mapColumnsField->setKeyboardTracking(false);
    mapRowsField->setKeyboardTracking(false);
    connect(mapColumnsField, &QSpinBox::valueChanged, this, &BackgroundEditorWindow::mapColumnsChanged);
    connect(mapRowsField, &QSpinBox::valueChanged, this, &BackgroundEditorWindow::mapRowsChanged);
    auto *cells = new QGroupBox(QStringLiteral("количество ячеек "));
    auto *cellsForm = new QFormLayout(cells);
    cellsForm->addRow(QStringLiteral("в ширину"), mapColumnsField);
    cellsForm->addRow(QStringLiteral("в высоту"), mapRowsField);

    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(sheetView);
    leftLayout->addWidget(pieces);
    leftLayout->addWidget(cells);
    leftLayout->addStretch();
    // The column is as wide as its widest part plus 8: the frames group, the palette view with
    // room beside it, or the loaded picture.
    left->setFixedWidth(std::max({pieces->sizeHint().width(), kPaletteView + 48, kLoadedPictureSize.width()}) + 8);

    // The map grid fills the rest; its cells are the tiles.
    mapGrid = new CellGrid;
    mapGrid->setCellSize(m_editor.mapCellSize());
    mapGrid->setGridSize(1, 1);
    // Empty map cells (no source rect) are neither drawn nor tinted, even if the tile is marked
    // solid.
    mapGrid->paintCell = [this](QPainter &p, const QRect &cell, int c, int r) {
        const int t = m_editor.mapTile(c, r);
        const QRect from = m_editor.tileRect(t);
        if (!from.isEmpty())
            p.drawPixmap(cell, m_bitmap, from);
        if (!from.isEmpty() && solidModeBox->isChecked() && m_editor.tileSolid(t))
            p.fillRect(cell, kSolidTint);
    };
    connect(mapGrid, &CellGrid::cellSelected, this, &BackgroundEditorWindow::mapCellSelected);
    connect(mapGrid, &CellGrid::strokeStarted, this, &BackgroundEditorWindow::mapStrokeStarted);
    connect(mapGrid, &CellGrid::strokeEntered, this, &BackgroundEditorWindow::mapStrokeEntered);
    connect(mapGrid, &CellGrid::strokeEnded, this, &BackgroundEditorWindow::mapStrokeEnded);
    m_mapScroll = new QScrollArea;
    m_mapScroll->setWidget(mapGrid);
    m_mapScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *status = new QStatusBar;
    status->setSizeGripEnabled(false);
    cutInfo = new QLabel;
    status->addWidget(cutInfo, 1);
    // The map is shown larger for small tiles; the object does not change.
    mapZoom = new QComboBox;
    // Each item keeps its percent as data; refreshGrids divides it by 100 to get the cell
    // multiplier.
    for (int zoom : {100, 200, 300, 400})
        mapZoom->addItem(QStringLiteral("%1 %").arg(zoom), zoom);
    mapZoom->setToolTip(QStringLiteral("Масштаб карты на экране"));
    connect(mapZoom, &QComboBox::currentIndexChanged, this, [this] { refreshGrids(); });
    status->addPermanentWidget(new QLabel(QStringLiteral("Масштаб:")));
    status->addPermanentWidget(mapZoom);

    auto *body = new QHBoxLayout;
    body->setSpacing(10);
    // The left column scrolls on low screens.
    auto *leftScroll = new QScrollArea;
    leftScroll->setObjectName(QStringLiteral("leftColumn"));
    leftScroll->setWidget(left);
    leftScroll->setWidgetResizable(true);
    leftScroll->setFrameShape(QFrame::NoFrame);
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The extra scroll bar width keeps a vertical bar, when it appears, from covering the column.
    leftScroll->setFixedWidth(left->width() + leftScroll->verticalScrollBar()->sizeHint().width());
    body->addWidget(leftScroll);
    body->addWidget(m_mapScroll, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addLayout(body, 1);
    layout->addWidget(status);

    // Resizing to the screen's free area first gives a sensible size if the maximised state is
    // later left.
    if (const QScreen *s = screen())
        resize(s->availableGeometry().size());
    setWindowState(windowState() | Qt::WindowMaximized);
}

void BackgroundEditorWindow::pictureChanged()
{
    // Kept so refreshAll can tell, after undo or redo, whether the picture shown is still the
    // editor's.
    m_shownPicture = m_editor.picture();
    m_bitmap = QPixmap::fromImage(torvane::opaqueBitmap(m_editor.picture()));
    cutPictureAction->setEnabled(true);
    refreshGrids();
}

void BackgroundEditorWindow::refreshGrids()
{
    // The loaded sheet with the cut drawn over it: where each tile begins and ends.
    if (!m_bitmap.isNull()) {
        // The cut lines are drawn on a copy, so m_bitmap, used for palette and map cells, stays
        // unmarked.
        QPixmap cut = m_bitmap;
        QPainter p(&cut);
        // Width 0 gives a one-pixel cosmetic pen; the rect is shrunk by one so its right and
        // bottom sides lie on the tile's last pixels.
        p.setPen(QPen(kCutColor, 0));
        // Tiles are numbered from 1 to tileCount.
        for (int t = 1; t <= m_editor.tileCount(); ++t)
            p.drawRect(m_editor.tileRect(t).adjusted(0, 0, -1, -1));
        sheetView->setPixmap(cut);
    }
    paletteGrid->setCellSize(paletteCellSize());
    paletteGrid->setGridSize(m_editor.paletteColumns(), m_editor.paletteRows());
    // fitPaletteView reads the palette's size hint, so it runs after the new cell and grid size
    // are set.
    paletteGrid->resize(paletteGrid->sizeHint());
    fitPaletteView();
    // Integer division turns the zoom percent into a whole multiplier: 16x16 map cells at 300 %
    // become 48x48.
    mapGrid->setCellSize(m_editor.mapCellSize() * (mapZoom->currentData().toInt() / 100));
    mapGrid->setGridSize(m_editor.mapColumns(), m_editor.mapRows());
    paletteGrid->update();
    mapGrid->update();
}

void BackgroundEditorWindow::fitPaletteView()
{
    // The view is as large as the palette, up to a square of kPaletteView;
    // a larger palette scrolls.
    const QSize grid = paletteGrid->sizeHint();
    const int bar = m_paletteScroll->verticalScrollBar()->sizeHint().width();
    // A vertical bar takes width and a horizontal bar takes height, so each bar adds its width to
    // the other side; for a 300x100 grid the view is 202 wide and 100 + bar + 2 high.
    const bool scrollsDown = grid.height() > kPaletteView;
    const bool scrollsAcross = grid.width() > kPaletteView;
    m_paletteScroll->setFixedSize(std::min(grid.width(), kPaletteView) + (scrollsDown ? bar : 0) + 2,
                                  std::min(grid.height(), kPaletteView) + (scrollsAcross ? bar : 0) + 2);
}

QSize BackgroundEditorWindow::paletteCellSize() const
{
    // The sheet's tiles keep their proportions; a palette of few tiles gets
    // larger cells, one of many scrolls.
    const int tileW = std::max(1, m_editor.tileWidth()), tileH = std::max(1, m_editor.tileHeight());
    if (m_editor.tileCount() == 0)
        return QSize(kPaletteCell, kPaletteCell);
    const int across = m_editor.paletteColumns(), down = m_editor.paletteRows();
    // fit is the scale that would fit the whole palette into the square view; the largest-cell cap
    // then limits it, and the smallest-cell floor wins over both.
    const double fit = std::min(double(kPaletteView) / (across * tileW), double(kPaletteView) / (down * tileH));
    double scale = std::min(fit, double(kPaletteLargestCell) / std::max(tileW, tileH));
    scale = std::max(scale, double(kPaletteCell) / std::min(tileW, tileH));
    // Example: 32x32 tiles, 4 x 2 palette: fit = min(200/128, 200/64) = 1.5625, capped to 40/32 =
    // 1.25, cells 40x40. With 8x8 tiles and 20 columns, fit is 1.25 but the floor 15/8 = 1.875
    // wins, cells 15x15, and the palette scrolls.
    return QSize(std::max(kPaletteCell, int(tileW * scale)), std::max(kPaletteCell, int(tileH * scale)));
}

void BackgroundEditorWindow::showPickedTile()
{
    const QImage tile = m_editor.tileImage(m_editor.currentTile());
    // No picked tile gives a null image, and the view is emptied.
    if (tile.isNull()) {
        pickedTileView->clear();
        return;
    }
    // Scaled to 47x47, keeping proportions, so it fits inside the one-pixel box frame.
    pickedTileView->setPixmap(QPixmap::fromImage(torvane::opaqueBitmap(tile))
                          .scaled(kPickedTileSize - QSize(2, 2), Qt::KeepAspectRatio, Qt::FastTransformation));
}

void BackgroundEditorWindow::refreshAll()
{
    // Comparing images avoids rebuilding the bitmap when undo or redo left the picture as it was.
    if (m_editor.picture() != m_shownPicture) {
        if (m_editor.pictureLoaded()) {
            pictureChanged();
        } else {
            m_shownPicture = QImage();
            m_bitmap = QPixmap();
            sheetView->clear();
        }
    }
    // Sizes first, so the fields and status text match the cut before the grids are redrawn.
    showSizes();
    refreshGrids();
    showPickedTile();
}

void BackgroundEditorWindow::edit(const QString &name, const std::function<void()> &change)
{
    // refreshAll runs whether the command succeeded or not, so the screen shows whatever the
    // editor holds afterwards.
    runEditorCommand(this, m_dialogs, [&] { m_history.change(name, change); });
    refreshAll();
}

void BackgroundEditorWindow::undoClick()
{
    m_history.undo();
    refreshAll();
}

void BackgroundEditorWindow::redoClick()
{
    m_history.redo();
    refreshAll();
}

void BackgroundEditorWindow::recut()
{
    edit(QStringLiteral("разбиение изображения"), [this] { m_editor.recut(); });
}

void BackgroundEditorWindow::loadPictureClicked()
{
    const QString file =
        m_dialogs.openFile(this, QStringLiteral("Загрузить изображение"),
                           torvane::joinPath(m_programDir, QStringLiteral("images")), objectfilters::tileSheet);
    // A cancelled dialog gives an empty name; the picture then stays and only the recut runs,
    // still as a history step.
    edit(QStringLiteral("загрузка изображения"), [&] {
        if (!file.isEmpty())
            m_editor.loadPicture(file);
        m_editor.recut();
    });
}

void BackgroundEditorWindow::cutPictureClicked()
{
    recut();
}

void BackgroundEditorWindow::cutChanged()
{
    // Both fields are read, so a change to either recuts with the current value of the other.
    edit(QStringLiteral("разбиение изображения"), [this] {
        m_editor.setFrames(framesAcrossField->value(), framesDownField->value());
        m_editor.recut();
    });
}

void BackgroundEditorWindow::tileSizeChanged()
{
    if (!m_editor.pictureLoaded())
        return;
    // The typed tile size is turned into a frame count along each side of the picture.
    const int across = BackgroundEditor::framesForTileSize(m_editor.picture().width(), tileWidthEdit->value());
    const int down = BackgroundEditor::framesForTileSize(m_editor.picture().height(), tileHeightEdit->value());
    // With no tiles yet the step still runs, so a first cut is made even when the counts match.
    if (across == m_editor.framesAcross() && down == m_editor.framesDown() && m_editor.tileCount() > 0) {
        // The typed size rounds to the present cut: show the size it gives.
        showSizes();
        return;
    }
    edit(QStringLiteral("разбиение изображения"), [&] {
        m_editor.setFrames(across, down);
        m_editor.recut();
    });
}

void BackgroundEditorWindow::paletteCellSelected(int column, int row)
{
    // In solid mode a click toggles the tile's solid flag as an undoable step; a cell without a
    // tile (0) is ignored.
    if (solidModeBox->isChecked()) {
        if (m_editor.paletteTile(column, row) != 0)
            edit(QStringLiteral("непроходимые плитки"), [&] { m_editor.toggleSolid(column, row); });
        return;
    }
    // Picking a tile changes nothing of the object.
    m_editor.pickTile(column, row);
    showPickedTile();
    paletteGrid->update();
}

void BackgroundEditorWindow::mapCellSelected(int column, int row)
{
    // A single left click is one history step; only the touched cell is repainted.
    m_history.change(QStringLiteral("рисование"), [&] { m_editor.paintCell(column, row); });
    mapGrid->update(mapGrid->cellRect(column, row));
    // The margins of one cell keep the neighbouring cells in view around the painted one.
    m_mapScroll->ensureVisible(mapGrid->cellRect(column, row).center().x(),
                               mapGrid->cellRect(column, row).center().y(), mapGrid->cellSize().width(),
                               mapGrid->cellSize().height());
}

void BackgroundEditorWindow::mapStrokeStarted(int column, int row, Qt::MouseButton button)
{
    // Cells changed from here until mapStrokeEnded are committed to the history under one name.
    m_history.begin();
    // The left button's first cell comes as a selection.
    if (button == Qt::RightButton)
        mapStrokeEntered(column, row, button);
}

void BackgroundEditorWindow::mapStrokeEntered(int column, int row, Qt::MouseButton button)
{
    // The right button erases and any other paints the picked tile; the editor is changed
    // directly, and the step is named at commit.
    if (button == Qt::RightButton)
        m_editor.eraseCell(column, row);
    else
        m_editor.paintCell(column, row);
    mapGrid->update(mapGrid->cellRect(column, row));
}

void BackgroundEditorWindow::mapStrokeEnded()
{
    m_history.commit(QStringLiteral("рисование"));
}

void BackgroundEditorWindow::mapColumnsChanged()
{
    // An unchanged value, such as confirming the same number again, records no step.
    if (mapColumnsField->value() == m_editor.mapColumns())
        return;
    // Only the columns change; the current row count is kept.
    edit(QStringLiteral("размер карты"), [this] { m_editor.setMapSize(mapColumnsField->value(), m_editor.mapRows()); });
}

void BackgroundEditorWindow::mapRowsChanged()
{
    if (mapRowsField->value() == m_editor.mapRows())
        return;
    // Only the rows change; the current column count is kept.
    edit(QStringLiteral("размер карты"), [this] { m_editor.setMapSize(m_editor.mapColumns(), mapRowsField->value()); });
}

void BackgroundEditorWindow::clearMapClicked()
{
    edit(QStringLiteral("очистка поля"), [this] { m_editor.clearMap(); });
}

void BackgroundEditorWindow::showSizes()
{
    // Signals are blocked so writing these fields does not call cutChanged, tileSizeChanged or the
    // map-size handlers, which would record steps or recut.
    const QSignalBlocker b1(framesAcrossField), b2(framesDownField), b3(mapColumnsField), b4(mapRowsField), b5(tileWidthEdit),
        b6(tileHeightEdit);
    framesAcrossField->setValue(m_editor.framesAcross());
    framesDownField->setValue(m_editor.framesDown());
    mapColumnsField->setValue(m_editor.mapColumns());
    mapRowsField->setValue(m_editor.mapRows());
    // The tile-size fields only make sense with a picture that has tiles.
    const bool cut = m_editor.pictureLoaded() && m_editor.tileCount() > 0;
    tileWidthEdit->setEnabled(cut);
    tileHeightEdit->setEnabled(cut);
    if (!cut) {
        // With a picture but no tiles the status line is left empty; with no picture it says how
        // to load one.
        cutInfo->setText(m_editor.pictureLoaded() ? QString()
                                                  : QStringLiteral("Загрузите картинку с плитками: Правка > "
                                                                   "загрузить изображение"));
        return;
    }
    tileWidthEdit->setValue(m_editor.tileWidth());
    tileHeightEdit->setValue(m_editor.tileHeight());
    // Joins the exact tile sizes for a side into a comma list for the tooltips.
    const auto exact = [](int side) {
        QStringList sizes;
        for (int s : BackgroundEditor::exactTileSizes(side))
            sizes << QString::number(s);
        return sizes.join(QStringLiteral(", "));
    };
    const QImage &picture = m_editor.picture();
    tileWidthEdit->setToolTip(QStringLiteral("Ширина плитки в точках; число кадров в ширину следует за ней.\n"
                                             "Картинка шириной %1 точек делится без остатка на плитки шириной %2")
                                  .arg(picture.width())
                                  .arg(exact(picture.width())));
    tileHeightEdit->setToolTip(QStringLiteral("Высота плитки в точках; число кадров в высоту следует за ней.\n"
                                              "Картинка высотой %1 точек делится без остатка на плитки высотой %2")
                                   .arg(picture.height())
                                   .arg(exact(picture.height())));
    QString text = QStringLiteral("Картинка %1 x %2 точек, плитки %3 x %4 точек, %5 x %6 плиток")
                       .arg(picture.width())
                       .arg(picture.height())
                       .arg(m_editor.tileWidth())
                       .arg(m_editor.tileHeight())
                       .arg(m_editor.framesAcross())
                       .arg(m_editor.framesDown());
    // What the tiles leave over: a picture 100 wide cut into 3 tiles of 32 leaves 100 - 96 = 4,
    // shown as 4 x 0.
    const int restX = picture.width() - m_editor.tileWidth() * m_editor.framesAcross();
    const int restY = picture.height() - m_editor.tileHeight() * m_editor.framesDown();
    if (restX != 0 || restY != 0)
        text += QStringLiteral(" (плитки не совпадают с краем картинки: %1 x %2 точек)").arg(restX).arg(restY);
    cutInfo->setText(text);
}

void BackgroundEditorWindow::openClicked()
{
    // An unsaved object may be saved first; if that is declined or fails, nothing is opened.
    if (!confirmClose(this, m_dialogs, m_history.isModified(), [this] { return saveClicked(); }))
        return;
    const QString file =
        m_dialogs.openFile(this, QStringLiteral("Открыть"), torvane::objectsFolder(m_programDir), objectfilters::background);
    if (file.isEmpty())
        return;
    runEditorCommand(this, m_dialogs, [&] {
        // A false result from open becomes an error thrown inside runEditorCommand, which also
        // skips the history reset below.
        if (!m_editor.open(file, m_programDir)) {
            throw torvane::Error(QStringLiteral("Файл %1 не является файлом фонового объекта: первая строка должна быть «fon»")
                                     .arg(QFileInfo(file).fileName()));
        }
        // The opened object starts a history of its own.
        m_history.stack().clear();
        m_history.saved();
        // pictureChanged rebuilds the bitmap even when the opened picture equals the one shown;
        // refreshAll then finds them equal and leaves it.
        pictureChanged();
        refreshAll();
    });
}

void BackgroundEditorWindow::importTiledClicked()
{
    const QString file = m_dialogs.openFile(this, QStringLiteral("Импорт из Tiled"), torvane::objectsFolder(m_programDir),
                                            objectfilters::tiledMap);
    if (file.isEmpty())
        return;
    // The map is read outside the history, so a file that fails to read leaves the object and its
    // history untouched.
    torvane::TiledImport imported;
    if (!runEditorCommand(this, m_dialogs, [&] { imported = torvane::readTiledMap(file); }))
        return;
    // The picture and map come in as one undoable step.
    edit(QStringLiteral("импорт из Tiled"), [&] { m_editor.loadMap(imported.map.picture, imported.map.object); });
    // Notes from the import are shown together afterwards, one per line.
    if (!imported.notes.isEmpty())
        m_dialogs.information(this, imported.notes.join(QLatin1Char('\n')));
}

void BackgroundEditorWindow::exportTiledClicked()
{
    // Without a picture the export stops here, before the file dialog opens.
    if (!runEditorCommand(this, m_dialogs, [this] { m_editor.requirePicture(); }))
        return;
    const QString file = m_dialogs.saveFile(this, QStringLiteral("Экспорт в Tiled"), torvane::objectsFolder(m_programDir),
                                            objectfilters::tiledMap, QStringLiteral("tmx"));
    if (file.isEmpty())
        return;
    // The sheet goes beside the map under the map's name; another picture
    // there is replaced only when the user agrees.
    const QString pictureName = torvane::pictureNameFor(file);
    const QString picturePath = torvane::joinPath(QFileInfo(file).absolutePath(), pictureName);
    if (QFileInfo::exists(picturePath)) {
        const QImage there(picturePath);
        // Both images are compared in ARGB32, so the same pixels stored in another format count as
        // the same picture.
        const auto argb = [](const QImage &i) { return i.convertToFormat(QImage::Format_ARGB32); };
        // An unreadable file there counts as a different picture and is only replaced after a Yes.
        if (there.isNull() || argb(there) != argb(m_editor.picture())) {
            const auto answer = m_dialogs.question(
                this, QStringLiteral("Рядом с картой уже есть другой рисунок %1. Заменить его рисунком плиток?").arg(pictureName));
            if (answer != StandardDialogs::Answer::Yes)
                return;
        }
    }
    // The map is written with the editor's picture and the object as given for that file name.
    runEditorCommand(this, m_dialogs, [&] { torvane::writeTiledMap(file, {m_editor.picture(), m_editor.object(file)}); });
}

bool BackgroundEditorWindow::saveClicked()
{
    const bool saved = saveObjectWithPictures(
        this, m_dialogs, m_programDir, objectfilters::background, QStringLiteral("obf"),
        [this] { m_editor.requirePicture(); }, [this](const QString &file) { m_editor.save(file); });
    // Only a successful save marks the history clean; saveClicked's result is also what
    // confirmClose uses.
    if (saved)
        m_history.saved();
    return saved;
}

void BackgroundEditorWindow::reject()
{
    // Close box and Esc come here; the dialog closes only when confirmClose allows it.
    if (confirmClose(this, m_dialogs, m_history.isModified(), [this] { return saveClicked(); }))
        QDialog::reject();
}
