/*
 * Runs the background-map editor window. A BackgroundEditor owns the picture, its cut into tiles,
 * the palette and the map. The dialog keeps m_bitmap, an opaque pixmap copy of the picture, and
 * both CellGrids paint each cell by copying the editor's tile rectangle out of it. A loaded or
 * opened picture passes through pictureChanged, re-cutting through obnov, and size changes through
 * refreshGrids, which resizes the grids and redraws the cut outline. An event filter holds a link
 * flag off during key presses, so the map-size fields change the map only through their arrow
 * buttons.
 */
#include "objects/newfon.h"

#include "model/error.h"
#include "model/filenames.h"
#include "objects/cellgrid.h"
#include "objects/objectwindows.h"
#include "objects/pictures.h"
#include "shell/standarddialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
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

// Pixel side of one palette cell.
constexpr int kPaletteCell = 15;
// Picked-tile preview; the tile is drawn 2 px smaller so it fits inside the box frame.
constexpr QSize kPickedTileSize{49, 49};
// Fixed label for the loaded sheet; a larger sheet shows only its upper left part.
constexpr QSize kLoadedPictureSize{105, 97};
// Pen colour of the cut outline drawn over the loaded sheet.
const QColor kCutColor(255, 0, 255);

// Spin box limited to lo..hi and starting at value. For example, the frame fields run from 1 to
// kMaxFrames and start at kDefaultFrames.
QSpinBox *numberField(int lo, int hi, int value)
{
    auto *box = new QSpinBox;
    box->setRange(lo, hi);
    box->setValue(value);
    return box;
}

} // namespace

TfmNewFon::TfmNewFon(QString programDir, StandardDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_programDir(std::move(programDir)), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Torvane - Редактор карт"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("Файл"));
    N2 = file->addAction(QStringLiteral("Открыть"), this, &TfmNewFon::N2Click);
    N3 = file->addAction(QStringLiteral("Сохранить"), this, &TfmNewFon::N3Click);
    QMenu *edit = menuBar->addMenu(QStringLiteral("Правка"));
    N5 = edit->addAction(QStringLiteral("загрузить изображение"), this, &TfmNewFon::N5Click);
    N6 = edit->addAction(QStringLiteral("разбить изображение"), this, &TfmNewFon::N6Click);
    // Cutting is offered only once a picture is loaded; pictureChanged enables it.
    N6->setEnabled(false);
    edit->addSeparator();
    N8 = edit->addAction(QStringLiteral("очистить поле"), this, &TfmNewFon::N8Click);

    // Left column: loaded picture, palette, picked tile, frames, map size.
    Image1 = new QLabel;
    Image1->setFixedSize(kLoadedPictureSize);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    DrawGrid1 = new CellGrid;
    DrawGrid1->setCellSize(QSize(kPaletteCell, kPaletteCell));
    DrawGrid1->setGridSize(BackgroundEditor::kPaletteMinColumns, BackgroundEditor::kPaletteRows);
    DrawGrid1->setShowSelection(false);
    // Each palette cell shows the tile the editor maps to that column and row. An empty rectangle
    // leaves the cell blank, as happens before any picture is loaded.
    DrawGrid1->paintCell = [this](QPainter &p, const QRect &cell, int c, int r) {
        const QRect from = m_editor.tileRect(m_editor.paletteTile(c, r));
        if (!from.isEmpty())
            p.drawPixmap(cell, m_bitmap, from);
    };
    connect(DrawGrid1, &CellGrid::cellSelected, this, &TfmNewFon::DrawGrid1SelectCell);
    m_paletteScroll = new QScrollArea;
    m_paletteScroll->setWidget(DrawGrid1);
    m_paletteScroll->setFrameShape(QFrame::NoFrame);
    m_paletteScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_paletteScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The fixed height adds the horizontal scroll bar's height, so when a wide palette needs the
    // bar it does not cover the cells.
    m_paletteScroll->setFixedSize(DrawGrid1->sizeHint().width(),
                                  DrawGrid1->sizeHint().height() + m_paletteScroll->horizontalScrollBar()->sizeHint().height());

    Image2 = new QLabel;
    Image2->setFixedSize(kPickedTileSize);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setFrameShape(QFrame::Box);

    SpinEdit1 = numberField(1, BackgroundEditor::kMaxFrames, BackgroundEditor::kDefaultFrames);
    SpinEdit2 = numberField(1, BackgroundEditor::kMaxFrames, BackgroundEditor::kDefaultFrames);
    // Both frame counts feed one handler, which passes the pair to setFrames.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TfmNewFon::SpinEdit1Change);
    connect(SpinEdit2, &QSpinBox::valueChanged, this, &TfmNewFon::SpinEdit1Change);
    auto *frames = new QGroupBox(QStringLiteral("количество кадров"));
    auto *framesForm = new QFormLayout(frames);
    framesForm->addRow(QStringLiteral("в ширину"), SpinEdit1);
    framesForm->addRow(QStringLiteral("в высоту"), SpinEdit2);

    auto *pieces = new QGroupBox(QStringLiteral("фрагменты"));
    auto *piecesLayout = new QVBoxLayout(pieces);
    piecesLayout->addWidget(m_paletteScroll, 0, Qt::AlignHCenter);
    piecesLayout->addWidget(Image2, 0, Qt::AlignHCenter);
    piecesLayout->addWidget(frames);

    SpinEdit3 = numberField(1, BackgroundEditor::kMaxMapSide, 1);
    SpinEdit4 = numberField(1, BackgroundEditor::kMaxMapSide, 1);
    connect(SpinEdit3, &QSpinBox::valueChanged, this, &TfmNewFon::SpinEdit3Change);
    connect(SpinEdit4, &QSpinBox::valueChanged, this, &TfmNewFon::SpinEdit4Change);
    // Key events reach the spin box's inner line edit, so the filter is installed on both.
    // eventFilter recognises the line edit by its parent.
    for (QSpinBox *box : {SpinEdit3, SpinEdit4}) {
        box->installEventFilter(this);
        if (auto *line = box->findChild<QLineEdit *>())
            line->installEventFilter(this);
    }
    auto *cells = new QGroupBox(QStringLiteral("количество ячеек "));
    auto *cellsForm = new QFormLayout(cells);
    cellsForm->addRow(QStringLiteral("в ширину"), SpinEdit3);
    cellsForm->addRow(QStringLiteral("в высоту"), SpinEdit4);

    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(Image1);
    leftLayout->addWidget(pieces);
    leftLayout->addWidget(cells);
    leftLayout->addStretch();
    // The column is 8 px wider than the wider of the sheet label and the pieces box.
    left->setFixedWidth(std::max(pieces->sizeHint().width(), kLoadedPictureSize.width()) + 8);

    // The map grid fills the rest; its cells are the tiles.
    DrawGrid2 = new CellGrid;
    DrawGrid2->setCellSize(m_editor.mapCellSize());
    // The map starts at 1 x 1, matching the start value of the map-size fields.
    DrawGrid2->setGridSize(1, 1);
    DrawGrid2->paintCell = [this](QPainter &p, const QRect &cell, int c, int r) {
        const QRect from = m_editor.tileRect(m_editor.mapTile(c, r));
        if (!from.isEmpty())
            p.drawPixmap(cell, m_bitmap, from);
    };
    connect(DrawGrid2, &CellGrid::cellSelected, this, &TfmNewFon::DrawGrid2SelectCell);
    m_mapScroll = new QScrollArea;
    m_mapScroll->setWidget(DrawGrid2);
    m_mapScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *status = new QStatusBar;
    status->setSizeGripEnabled(false);
    auto *panel1 = new QLabel;
    panel1->setFixedWidth(100);
    auto *panel2 = new QLabel;
    panel2->setFixedWidth(50);
    status->addWidget(panel1);
    status->addWidget(panel2);

    auto *body = new QHBoxLayout;
    body->setSpacing(10);
    // The left column scrolls on low screens.
    auto *leftScroll = new QScrollArea;
    leftScroll->setObjectName(QStringLiteral("leftColumn"));
    leftScroll->setWidget(left);
    leftScroll->setWidgetResizable(true);
    leftScroll->setFrameShape(QFrame::NoFrame);
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Because left has a fixed width, left->width() already holds it here. The room added for the
    // vertical bar keeps that bar from covering the column on low screens.
    leftScroll->setFixedWidth(left->width() + leftScroll->verticalScrollBar()->sizeHint().width());
    body->addWidget(leftScroll);
    body->addWidget(m_mapScroll, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addLayout(body, 1);
    layout->addWidget(status);

    // Sized to the available screen area, then maximized.
    if (const QScreen *s = screen())
        resize(s->availableGeometry().size());
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TfmNewFon::pictureChanged()
{
    // Each new picture replaces the drawing copy; cutting is then enabled and the grids are
    // redrawn.
    m_bitmap = QPixmap::fromImage(torvane::opaqueBitmap(m_editor.picture()));
    N6->setEnabled(true);
    refreshGrids();
}

void TfmNewFon::refreshGrids()
{
    // The loaded sheet with the cut drawn over it: where each tile begins and ends.
    if (!m_bitmap.isNull()) {
        // The outline is drawn on a copy, so tiles painted from m_bitmap stay free of it.
        QPixmap cut = m_bitmap;
        QPainter p(&cut);
        // Width 0 gives a cosmetic one-pixel pen.
        p.setPen(QPen(kCutColor, 0));
        for (int t = 1; t <= m_editor.tileCount(); ++t)
            p.drawRect(m_editor.tileRect(t).adjusted(0, 0, -1, -1));
        Image1->setPixmap(cut);
    }
    // A new cut or map size changes these, so the palette width, map cell size and map dimensions
    // are read from the editor again.
    DrawGrid1->setGridSize(m_editor.paletteColumns(), BackgroundEditor::kPaletteRows);
    DrawGrid2->setCellSize(m_editor.mapCellSize());
    DrawGrid2->setGridSize(m_editor.mapColumns(), m_editor.mapRows());
    DrawGrid1->update();
    DrawGrid2->update();
}

void TfmNewFon::obnov()
{
    // The cut happens in the editor; the grids are then resized and redrawn.
    m_editor.obnov();
    refreshGrids();
}

void TfmNewFon::N5Click()
{
    const QString file =
        m_dialogs.openFile(this, QStringLiteral("Загрузить изображение"),
                           torvane::joinPath(m_programDir, QStringLiteral("images")), objectfilters::tileSheet);
    // A failed load keeps the old picture. obnov runs in every case, so a cancelled dialog re-cuts
    // the current picture.
    if (!file.isEmpty()) {
        if (runEditorCommand(this, m_dialogs, [&] { m_editor.loadPicture(file); }))
            pictureChanged();
    }
    obnov();
}

void TfmNewFon::N6Click()
{
    obnov();
}

void TfmNewFon::SpinEdit1Change()
{
    // Both fields are read on each change, so a change to SpinEdit2 alone still passes the current
    // across value.
    m_editor.setFrames(SpinEdit1->value(), SpinEdit2->value());
    obnov();
}

void TfmNewFon::DrawGrid1SelectCell(int column, int row)
{
    m_editor.pickTile(column, row);
    const QImage tile = m_editor.tileImage(m_editor.currentTile());
    // When no tile lies under the picked cell, the preview is cleared.
    if (tile.isNull()) {
        Image2->clear();
        return;
    }
    // FastTransformation scales without smoothing, so tile pixels stay sharp; for example, a 16 x
    // 16 tile grows to 47 x 47.
    Image2->setPixmap(QPixmap::fromImage(torvane::opaqueBitmap(tile))
                          .scaled(kPickedTileSize - QSize(2, 2), Qt::KeepAspectRatio, Qt::FastTransformation));
}

void TfmNewFon::DrawGrid2SelectCell(int column, int row)
{
    m_editor.selectMapCell(column, row);
    // Only the touched cell is repainted. ensureVisible scrolls to the cell's centre with a margin
    // of one cell on each side.
    DrawGrid2->update(DrawGrid2->cellRect(column, row));
    m_mapScroll->ensureVisible(DrawGrid2->cellRect(column, row).center().x(),
                               DrawGrid2->cellRect(column, row).center().y(), DrawGrid2->cellSize().width(),
                               DrawGrid2->cellSize().height());
}

void TfmNewFon::SpinEdit3Change()
{
    // While a key is held in the field, the link is off and the new value is ignored. Otherwise
    // only the column count changes and the rows stay as they are.
    if (!m_columnsLink)
        return;
    m_editor.setMapSize(SpinEdit3->value(), m_editor.mapRows());
    refreshGrids();
}

void TfmNewFon::SpinEdit4Change()
{
    if (!m_rowsLink)
        return;
    m_editor.setMapSize(m_editor.mapColumns(), SpinEdit4->value());
    refreshGrids();
}

void TfmNewFon::SpinEdit3KeyDown() { m_columnsLink = false; }

void TfmNewFon::SpinEdit3KeyUp()
{
    // setValue(1) runs before the link comes back on, so its valueChanged is ignored and the map
    // keeps its size. The next arrow click, for example from 1 to 2, then sets 2 columns.
    SpinEdit3->setValue(1);
    m_columnsLink = true;
}

void TfmNewFon::SpinEdit4KeyDown() { m_rowsLink = false; }

void TfmNewFon::SpinEdit4KeyUp()
{
    SpinEdit4->setValue(1);
    m_rowsLink = true;
}

bool TfmNewFon::eventFilter(QObject *watched, QEvent *event)
{
    // Matches the spin box itself or its inner line edit, whose parent is the spin box.
    const bool columns = watched == SpinEdit3 || watched->parent() == SpinEdit3;
    const bool rows = watched == SpinEdit4 || watched->parent() == SpinEdit4;
    if (columns || rows) {
        switch (event->type()) {
        case QEvent::KeyPress:
            columns ? SpinEdit3KeyDown() : SpinEdit4KeyDown();
            break;
        case QEvent::KeyRelease:
            columns ? SpinEdit3KeyUp() : SpinEdit4KeyUp();
            break;
        case QEvent::FocusOut:
            // A key whose release goes to another window must not leave the
            // link off.
            if (columns && !m_columnsLink)
                SpinEdit3KeyUp();
            if (rows && !m_rowsLink)
                SpinEdit4KeyUp();
            break;
        default:
            break;
        }
    }
    // The base class is always consulted and no event is consumed, so the spin box still receives
    // every key.
    return QDialog::eventFilter(watched, event);
}

void TfmNewFon::N8Click()
{
    // Only the map grid needs repainting; the palette is unchanged.
    m_editor.clearMap();
    DrawGrid2->update();
}

void TfmNewFon::showSizes()
{
    // Signals are blocked so that setting the loaded values does not trigger setFrames, setMapSize
    // or a re-cut with half-updated pairs, such as the new across value with the old down value.
    const QSignalBlocker b1(SpinEdit1), b2(SpinEdit2), b3(SpinEdit3), b4(SpinEdit4);
    SpinEdit1->setValue(m_editor.framesAcross());
    SpinEdit2->setValue(m_editor.framesDown());
    SpinEdit3->setValue(m_editor.mapColumns());
    SpinEdit4->setValue(m_editor.mapRows());
}

void TfmNewFon::N2Click()
{
    const QString file =
        m_dialogs.openFile(this, QStringLiteral("Открыть"), torvane::objectsFolder(m_programDir), objectfilters::background);
    if (file.isEmpty())
        return;
    runEditorCommand(this, m_dialogs, [&] {
        // A false result becomes an error thrown inside the command, so the picture, fields and
        // grids below are not updated.
        if (!m_editor.open(file, m_programDir)) {
            throw torvane::Error(QStringLiteral("Файл %1 не является файлом фонового объекта: первая строка должна быть «fon»")
                                     .arg(QFileInfo(file).fileName()));
        }
        // The loaded picture is shown, the fields take the file's sizes, and the grids are
        // rebuilt.
        pictureChanged();
        showSizes();
        refreshGrids();
    });
}

void TfmNewFon::N3Click()
{
    // A missing picture stops the save before the file dialog opens.
    if (!runEditorCommand(this, m_dialogs, [&] { m_editor.requirePicture(); }))
        return;
    const QString file = m_dialogs.saveFile(this, QStringLiteral("Сохранить как"), torvane::objectsFolder(m_programDir),
                                            objectfilters::background, QStringLiteral("obf"));
    // An empty name means the dialog was cancelled, and nothing is written.
    if (file.isEmpty())
        return;
    runEditorCommand(this, m_dialogs, [&] { m_editor.save(file, m_programDir); });
}
