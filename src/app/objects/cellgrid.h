#pragma once

#include <QSize>
#include <QWidget>

#include <functional>

// A grid of equal cells separated by one-pixel lines, drawn by a callback. A
// click on a cell, or moving the selection with the arrow keys, selects it and
// reports the selection, also when the cell was already selected.
class CellGrid : public QWidget {
    Q_OBJECT
public:
    explicit CellGrid(QWidget *parent = nullptr);

    void setGridSize(int columns, int rows);
    void setCellSize(QSize size);
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    QSize cellSize() const { return m_cell; }
    // Whether the selected cell is framed.
    void setShowSelection(bool show) { m_showSelection = show; update(); }

    // Rectangle of cell (column, row), both from 0, in widget coordinates.
    QRect cellRect(int column, int row) const;
    // The cell under `pos`, or (-1, -1) on a grid line or outside the grid.
    QPoint cellAt(QPoint pos) const;
    QPoint selected() const { return m_selected; }
    // Selects a cell inside the grid and reports it through cellSelected.
    void select(int column, int row);

    // Draws the content of one cell; the cell was filled with the grid's colour.
    std::function<void(QPainter &, const QRect &, int column, int row)> paintCell;

    QSize sizeHint() const override;

signals:
    void cellSelected(int column, int row);
    // Pointer strokes over the cells: a press on a cell with `button`, every
    // further cell the pointer enters while that button is held, the release.
    void strokeStarted(int column, int row, Qt::MouseButton button);
    void strokeEntered(int column, int row, Qt::MouseButton button);
    void strokeEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_columns = 1, m_rows = 1;
    QSize m_cell{10, 10};
    QPoint m_selected{0, 0};
    bool m_showSelection = true;
    Qt::MouseButton m_stroke = Qt::NoButton;
    QPoint m_strokeCell{-1, -1};
};
