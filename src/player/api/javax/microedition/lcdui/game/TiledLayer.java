package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/**
 * A grid of cells, each empty (0), a static tile (1..n, numbered row by row over
 * the image) or an animated tile (-1, -2, ...).
 */
public class TiledLayer extends Layer {
    private final int columns;
    private final int rows;
    private final int[] cells;
    private Image image;
    private int cellWidth;
    private int cellHeight;
    private int tileCount;
    private int[] animated = new int[0];

    public TiledLayer(int columns, int rows, Image image, int tileWidth, int tileHeight) {
        super(columns * tileWidth, rows * tileHeight);
        if (columns < 1 || rows < 1) {
            throw new IllegalArgumentException("grid " + columns + "x" + rows);
        }
        this.columns = columns;
        this.rows = rows;
        this.cells = new int[columns * rows];
        setTiles(image, tileWidth, tileHeight);
    }

    private void setTiles(Image img, int tileWidth, int tileHeight) {
        if (img == null) {
            throw new NullPointerException();
        }
        if (tileWidth < 1 || tileHeight < 1 || img.getWidth() % tileWidth != 0
                || img.getHeight() % tileHeight != 0) {
            throw new IllegalArgumentException("tile size " + tileWidth + "x" + tileHeight
                    + " does not divide the image " + img.getWidth() + "x" + img.getHeight());
        }
        image = img;
        cellWidth = tileWidth;
        cellHeight = tileHeight;
        tileCount = (img.getWidth() / tileWidth) * (img.getHeight() / tileHeight);
        width = columns * tileWidth;
        height = rows * tileHeight;
    }

    /** Replaces the tile set; cells are kept when the new set has at least as many tiles. */
    public void setStaticTileSet(Image img, int tileWidth, int tileHeight) {
        int old = tileCount;
        setTiles(img, tileWidth, tileHeight);
        if (tileCount < old) {
            for (int i = 0; i < cells.length; i++) {
                cells[i] = 0;
            }
            animated = new int[0];
        }
    }

    public int createAnimatedTile(int staticTileIndex) {
        checkStatic(staticTileIndex);
        int[] a = new int[animated.length + 1];
        System.arraycopy(animated, 0, a, 0, animated.length);
        a[animated.length] = staticTileIndex;
        animated = a;
        return -animated.length;
    }

    public void setAnimatedTile(int animatedTileIndex, int staticTileIndex) {
        checkStatic(staticTileIndex);
        int i = -animatedTileIndex - 1;
        if (i < 0 || i >= animated.length) {
            throw new IndexOutOfBoundsException("animated tile " + animatedTileIndex);
        }
        animated[i] = staticTileIndex;
    }

    public int getAnimatedTile(int animatedTileIndex) {
        int i = -animatedTileIndex - 1;
        if (i < 0 || i >= animated.length) {
            throw new IndexOutOfBoundsException("animated tile " + animatedTileIndex);
        }
        return animated[i];
    }

    private void checkStatic(int index) {
        if (index < 0 || index > tileCount) {
            throw new IndexOutOfBoundsException("tile " + index);
        }
    }

    private int cellIndex(int col, int row) {
        if (col < 0 || col >= columns || row < 0 || row >= rows) {
            throw new IndexOutOfBoundsException("cell " + col + "," + row);
        }
        return row * columns + col;
    }

    public void setCell(int col, int row, int tileIndex) {
        int i = cellIndex(col, row);
        if (tileIndex > tileCount || -tileIndex > animated.length) {
            throw new IndexOutOfBoundsException("tile " + tileIndex);
        }
        cells[i] = tileIndex;
    }

    public int getCell(int col, int row) {
        return cells[cellIndex(col, row)];
    }

    public void fillCells(int col, int row, int numCols, int numRows, int tileIndex) {
        if (numCols < 0 || numRows < 0) {
            throw new IllegalArgumentException();
        }
        if (numCols == 0 || numRows == 0) {
            return;
        }
        cellIndex(col, row);
        cellIndex(col + numCols - 1, row + numRows - 1);
        for (int r = row; r < row + numRows; r++) {
            for (int c = col; c < col + numCols; c++) {
                setCell(c, r, tileIndex);
            }
        }
    }

    public final int getCellWidth() {
        return cellWidth;
    }

    public final int getCellHeight() {
        return cellHeight;
    }

    public final int getColumns() {
        return columns;
    }

    public final int getRows() {
        return rows;
    }

    /** Static tile shown by a cell value, 0 for an empty cell. */
    int shownTile(int value) {
        return value < 0 ? animated[-value - 1] : value;
    }

    int tilesPerRow() {
        return image.getWidth() / cellWidth;
    }

    Image image() {
        return image;
    }

    /** Draws the cells that meet the clip; the layer's position is its top-left corner. */
    public final void paint(Graphics g) {
        if (!visible) {
            return;
        }
        int cx = g.getClipX();
        int cy = g.getClipY();
        int c0 = Math.max(0, floorDiv(cx - x, cellWidth));
        int r0 = Math.max(0, floorDiv(cy - y, cellHeight));
        int c1 = Math.min(columns - 1, floorDiv(cx + g.getClipWidth() - 1 - x, cellWidth));
        int r1 = Math.min(rows - 1, floorDiv(cy + g.getClipHeight() - 1 - y, cellHeight));
        int perRow = tilesPerRow();
        for (int r = r0; r <= r1; r++) {
            for (int c = c0; c <= c1; c++) {
                int t = shownTile(cells[r * columns + c]);
                if (t > 0) {
                    int sx = ((t - 1) % perRow) * cellWidth;
                    int sy = ((t - 1) / perRow) * cellHeight;
                    g.drawRegion(image, sx, sy, cellWidth, cellHeight, Sprite.TRANS_NONE,
                                 x + c * cellWidth, y + r * cellHeight, Graphics.TOP | Graphics.LEFT);
                }
            }
        }
    }

    static int floorDiv(int a, int b) {
        int q = a / b;
        return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
    }
}
