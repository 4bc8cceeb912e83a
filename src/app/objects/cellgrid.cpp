/*
 * Implements CellGrid's geometry, drawing and input. Cells sit at a pitch of cell size plus one,
 * with a one-pixel line before the first cell. cellRect, cellAt, sizeHint and paintEvent all use
 * that same formula, so they must change together. A mouse press starts a stroke bound to one
 * button; moves emit strokeEntered only for newly entered cells, and releasing that button ends
 * it. Left clicks and arrow keys both go through select(), which emits cellSelected every time it
 * accepts a cell.
 */
#include "app/objects/cellgrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

CellGrid::CellGrid(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
}

void CellGrid::setGridSize(int columns, int rows)
{
    // Counts are clamped to at least one and the selection is pulled inside: selected (7, 2) in a
    // new 5-column grid becomes (4, 2), with no cellSelected emitted.
    m_columns = std::max(1, columns);
    m_rows = std::max(1, rows);
    m_selected.setX(std::min(m_selected.x(), m_columns - 1));
    m_selected.setY(std::min(m_selected.y(), m_rows - 1));
    resize(sizeHint());
    updateGeometry();
    update();
}

void CellGrid::setCellSize(QSize size)
{
    // Sizes below 1 become 1, which keeps the divisors width + 1 and height + 1 in cellAt and
    // paintEvent at 2 or more.
    m_cell = size.expandedTo(QSize(1, 1));
    resize(sizeHint());
    updateGeometry();
    update();
}

QRect CellGrid::cellRect(int column, int row) const
{
    // With 10 x 10 cells, cell (2, 1) starts at x = 1 + 2 * 11 = 23, y = 1 + 1 * 11 = 12.
    return QRect(1 + column * (m_cell.width() + 1), 1 + row * (m_cell.height() + 1), m_cell.width(), m_cell.height());
}

QPoint CellGrid::cellAt(QPoint pos) const
{
    // Division truncates toward zero, so x = 0 also yields column 0; the pos.x() < 1 test rejects
    // it. The contains() test rejects the line after a cell: x = 11 with 10-pixel cells gives
    // column 0 but lies outside its rect.
    const int c = (pos.x() - 1) / (m_cell.width() + 1);
    const int r = (pos.y() - 1) / (m_cell.height() + 1);
    if (pos.x() < 1 || pos.y() < 1 || c >= m_columns || r >= m_rows || !cellRect(c, r).contains(pos))
        return QPoint(-1, -1);
    return QPoint(c, r);
}

void CellGrid::select(int column, int row)
{
    // Out-of-range requests are dropped without a signal.
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return;
    const QRect old = cellRect(m_selected.x(), m_selected.y());
    m_selected = QPoint(column, row);
    // Repaints only the old and new cells, widened by one pixel because the dotted frame is drawn
    // one pixel outside the cell.
    update(old.adjusted(-1, -1, 1, 1));
    update(cellRect(column, row).adjusted(-1, -1, 1, 1));
    // Emitted even when the same cell is chosen again, so a repeated click still reaches the
    // handler.
    emit cellSelected(column, row);
}

QSize CellGrid::sizeHint() const
{
    // Three 10-pixel columns give 1 + 3 * 11 = 34 pixels, ending on a line.
    return QSize(1 + m_columns * (m_cell.width() + 1), 1 + m_rows * (m_cell.height() + 1));
}

void CellGrid::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect exposed = event->rect();
    // The widget is marked opaque, so the whole exposed area is filled first; what stays visible
    // between cell fills becomes the grid lines.
    p.fillRect(exposed, palette().color(QPalette::Mid));
    // Only the cells the exposed area touches are drawn.
    const QPoint first = QPoint(std::max(0, (exposed.left() - 1) / (m_cell.width() + 1)),
                                std::max(0, (exposed.top() - 1) / (m_cell.height() + 1)));
    // min() stops at the last column and row even when the exposed area reaches past the grid.
    const int lastColumn = std::min(m_columns - 1, exposed.right() / (m_cell.width() + 1));
    const int lastRow = std::min(m_rows - 1, exposed.bottom() / (m_cell.height() + 1));
    for (int r = first.y(); r <= lastRow; ++r) {
        for (int c = first.x(); c <= lastColumn; ++c) {
            const QRect cell = cellRect(c, r);
            p.fillRect(cell, palette().color(QPalette::Base));
            if (paintCell) {
                p.save();
                // Clip and save/restore keep the callback from drawing over neighbours or leaving
                // pen and brush changes for the next cell.
                p.setClipRect(cell);
                paintCell(p, cell, c, r);
                p.restore();
            }
        }
    }
    // The frame appears only while the grid has keyboard focus.
    if (m_showSelection && hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cellRect(m_selected.x(), m_selected.y()).adjusted(-1, -1, 0, 0));
    }
}

void CellGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint cell = cellAt(event->position().toPoint());
    // A stroke belongs to the first left or right button pressed; another button pressed meanwhile
    // starts nothing. A press on a line still starts the stroke, only without strokeStarted.
    if (m_stroke == Qt::NoButton && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
        m_stroke = event->button();
        m_strokeCell = cell;
        if (cell.x() >= 0)
            emit strokeStarted(cell.x(), cell.y(), m_stroke);
    }
    // Only the left button selects, after strokeStarted has been emitted.
    if (event->button() == Qt::LeftButton && cell.x() >= 0)
        select(cell.x(), cell.y());
}

void CellGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (m_stroke == Qt::NoButton)
        return;
    const QPoint cell = cellAt(event->position().toPoint());
    // Moves inside the same cell, over lines or outside emit nothing; crossing into a new cell
    // reports it once.
    if (cell == m_strokeCell || cell.x() < 0)
        return;
    m_strokeCell = cell;
    emit strokeEntered(cell.x(), cell.y(), m_stroke);
}

void CellGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // Releases of other buttons are ignored, so the stroke ends only with its own button.
    if (event->button() != m_stroke)
        return;
    m_stroke = Qt::NoButton;
    m_strokeCell = QPoint(-1, -1);
    emit strokeEnded();
}

void CellGrid::keyPressEvent(QKeyEvent *event)
{
    QPoint to = m_selected;
    switch (event->key()) {
    case Qt::Key_Left: to.rx() -= 1; break;
    case Qt::Key_Right: to.rx() += 1; break;
    case Qt::Key_Up: to.ry() -= 1; break;
    case Qt::Key_Down: to.ry() += 1; break;
    default: QWidget::keyPressEvent(event); return;
    }
    // Arrow keys stop at the edges instead of wrapping; other keys went to QWidget above.
    if (to.x() >= 0 && to.y() >= 0 && to.x() < m_columns && to.y() < m_rows)
        select(to.x(), to.y());
}
