package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/**
 * An animated layer: an image cut into equal frames (numbered row by row), a
 * frame sequence, and a collision rectangle. Transforms and reference pixels
 * are not provided; collisions are tested by rectangles or, with pixelLevel,
 * by pixels that are not fully transparent.
 */
public class Sprite extends Layer {
    public static final int TRANS_NONE = 0;
    public static final int TRANS_ROT90 = 5;
    public static final int TRANS_ROT180 = 3;
    public static final int TRANS_ROT270 = 6;
    public static final int TRANS_MIRROR = 2;
    public static final int TRANS_MIRROR_ROT90 = 7;
    public static final int TRANS_MIRROR_ROT180 = 1;
    public static final int TRANS_MIRROR_ROT270 = 4;

    private Image image;
    private int rawFrames;
    private int perRow;
    private int[] sequence;
    private boolean customSequence;
    private int index;
    private int collX;
    private int collY;
    private int collW;
    private int collH;

    public Sprite(Image image) {
        this(image, image.getWidth(), image.getHeight());
    }

    public Sprite(Image image, int frameWidth, int frameHeight) {
        super(frameWidth, frameHeight);
        cut(image, frameWidth, frameHeight);
        sequence = defaultSequence();
        defineCollisionRectangle(0, 0, frameWidth, frameHeight);
    }

    public Sprite(Sprite s) {
        super(s.width, s.height);
        image = s.image;
        rawFrames = s.rawFrames;
        perRow = s.perRow;
        sequence = s.sequence.clone();
        customSequence = s.customSequence;
        index = s.index;
        collX = s.collX;
        collY = s.collY;
        collW = s.collW;
        collH = s.collH;
        x = s.x;
        y = s.y;
        visible = s.visible;
    }

    private void cut(Image img, int frameWidth, int frameHeight) {
        if (img == null) {
            throw new NullPointerException();
        }
        if (frameWidth < 1 || frameHeight < 1 || img.getWidth() % frameWidth != 0
                || img.getHeight() % frameHeight != 0) {
            throw new IllegalArgumentException("frame size " + frameWidth + "x" + frameHeight
                    + " does not divide the image " + img.getWidth() + "x" + img.getHeight());
        }
        image = img;
        width = frameWidth;
        height = frameHeight;
        perRow = img.getWidth() / frameWidth;
        rawFrames = perRow * (img.getHeight() / frameHeight);
    }

    private int[] defaultSequence() {
        int[] s = new int[rawFrames];
        for (int i = 0; i < rawFrames; i++) {
            s[i] = i;
        }
        return s;
    }

    public void setImage(Image img, int frameWidth, int frameHeight) {
        int old = rawFrames;
        boolean sizeChanged = frameWidth != width || frameHeight != height;
        cut(img, frameWidth, frameHeight);
        if (rawFrames < old) {
            index = 0;
            sequence = defaultSequence();
            customSequence = false;
        } else if (!customSequence) {
            sequence = defaultSequence();
        }
        if (sizeChanged) {
            defineCollisionRectangle(0, 0, frameWidth, frameHeight);
        }
    }

    public void defineCollisionRectangle(int x, int y, int width, int height) {
        if (width < 0 || height < 0) {
            throw new IllegalArgumentException();
        }
        collX = x;
        collY = y;
        collW = width;
        collH = height;
    }

    /** null restores the default sequence 0..n-1; the current frame becomes the first entry. */
    public void setFrameSequence(int[] seq) {
        if (seq == null) {
            sequence = defaultSequence();
            customSequence = false;
        } else {
            if (seq.length < 1) {
                throw new IllegalArgumentException("empty frame sequence");
            }
            for (int i = 0; i < seq.length; i++) {
                if (seq[i] < 0 || seq[i] >= rawFrames) {
                    throw new ArrayIndexOutOfBoundsException("frame " + seq[i]);
                }
            }
            sequence = seq.clone();
            customSequence = true;
        }
        index = 0;
    }

    public final int getFrame() {
        return index;
    }

    public void setFrame(int sequenceIndex) {
        if (sequenceIndex < 0 || sequenceIndex >= sequence.length) {
            throw new IndexOutOfBoundsException("sequence index " + sequenceIndex);
        }
        index = sequenceIndex;
    }

    public void nextFrame() {
        index = (index + 1) % sequence.length;
    }

    public void prevFrame() {
        index = (index + sequence.length - 1) % sequence.length;
    }

    public int getRawFrameCount() {
        return rawFrames;
    }

    public int getFrameSequenceLength() {
        return sequence.length;
    }

    private int frameX(int frame) {
        return (frame % perRow) * width;
    }

    private int frameY(int frame) {
        return (frame / perRow) * height;
    }

    public final void paint(Graphics g) {
        if (!visible) {
            return;
        }
        int f = sequence[index];
        g.drawRegion(image, frameX(f), frameY(f), width, height, TRANS_NONE, x, y,
                     Graphics.TOP | Graphics.LEFT);
    }

    private static boolean opaque(Image img, int px, int py) {
        if (px < 0 || py < 0 || px >= img.getWidth() || py >= img.getHeight()) {
            return false;
        }
        int[] p = new int[1];
        img.getRGB(p, 0, 1, px, py, 1, 1);
        return (p[0] >>> 24) != 0;
    }

    /** Whether the current frame has a visible pixel at level point (px, py). */
    private boolean opaqueAt(int px, int py) {
        int lx = px - x;
        int ly = py - y;
        if (lx < 0 || ly < 0 || lx >= width || ly >= height) {
            return false;
        }
        int f = sequence[index];
        return opaque(image, frameX(f) + lx, frameY(f) + ly);
    }

    public final boolean collidesWith(Sprite s, boolean pixelLevel) {
        if (!visible || !s.visible) {
            return false;
        }
        int l = Math.max(x + collX, s.x + s.collX);
        int t = Math.max(y + collY, s.y + s.collY);
        int r = Math.min(x + collX + collW, s.x + s.collX + s.collW);
        int b = Math.min(y + collY + collH, s.y + s.collY + s.collH);
        if (l >= r || t >= b) {
            return false;
        }
        if (!pixelLevel) {
            return true;
        }
        for (int py = t; py < b; py++) {
            for (int px = l; px < r; px++) {
                if (opaqueAt(px, py) && s.opaqueAt(px, py)) {
                    return true;
                }
            }
        }
        return false;
    }

    public final boolean collidesWith(TiledLayer t, boolean pixelLevel) {
        if (!visible || !t.visible) {
            return false;
        }
        int l = Math.max(x + collX, t.x);
        int top = Math.max(y + collY, t.y);
        int r = Math.min(x + collX + collW, t.x + t.getWidth());
        int b = Math.min(y + collY + collH, t.y + t.getHeight());
        if (l >= r || top >= b) {
            return false;
        }
        int cw = t.getCellWidth();
        int ch = t.getCellHeight();
        int perRowT = t.tilesPerRow();
        for (int row = (top - t.y) / ch; row <= (b - 1 - t.y) / ch; row++) {
            for (int col = (l - t.x) / cw; col <= (r - 1 - t.x) / cw; col++) {
                int tile = t.shownTile(t.getCell(col, row));
                if (tile <= 0) {
                    continue;
                }
                if (!pixelLevel) {
                    return true;
                }
                int cellL = Math.max(l, t.x + col * cw);
                int cellT = Math.max(top, t.y + row * ch);
                int cellR = Math.min(r, t.x + (col + 1) * cw);
                int cellB = Math.min(b, t.y + (row + 1) * ch);
                int sx = ((tile - 1) % perRowT) * cw - (t.x + col * cw);
                int sy = ((tile - 1) / perRowT) * ch - (t.y + row * ch);
                for (int py = cellT; py < cellB; py++) {
                    for (int px = cellL; px < cellR; px++) {
                        if (opaqueAt(px, py) && opaque(t.image(), sx + px, sy + py)) {
                            return true;
                        }
                    }
                }
            }
        }
        return false;
    }

    public final boolean collidesWith(Image img, int ix, int iy, boolean pixelLevel) {
        if (!visible) {
            return false;
        }
        int l = Math.max(x + collX, ix);
        int t = Math.max(y + collY, iy);
        int r = Math.min(x + collX + collW, ix + img.getWidth());
        int b = Math.min(y + collY + collH, iy + img.getHeight());
        if (l >= r || t >= b) {
            return false;
        }
        if (!pixelLevel) {
            return true;
        }
        for (int py = t; py < b; py++) {
            for (int px = l; px < r; px++) {
                if (opaqueAt(px, py) && opaque(img, px - ix, py - iy)) {
                    return true;
                }
            }
        }
        return false;
    }
}
