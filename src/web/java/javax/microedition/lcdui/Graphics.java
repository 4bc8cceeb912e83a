package javax.microedition.lcdui;

/**
 * Drawing on an image (a mutable Image or a GameCanvas buffer) of the web
 * build. The rules are those of the desktop player's Graphics: coordinates are
 * translated by translate(), the clip is kept in translated coordinates, an
 * outline covers one pixel more than its size, pictures are drawn over with
 * their alpha. The pixel work is done by the page's natives.
 */
public class Graphics {
    public static final int HCENTER = 1;
    public static final int VCENTER = 2;
    public static final int LEFT = 4;
    public static final int RIGHT = 8;
    public static final int TOP = 16;
    public static final int BOTTOM = 32;
    public static final int BASELINE = 64;
    public static final int SOLID = 0;
    public static final int DOTTED = 1;

    private final Image target;
    private int tx;
    private int ty;
    private int color;
    private int stroke = SOLID;
    private Font font = Font.getDefaultFont();
    /* The clip in the target's pixels: [clipX0, clipX1) x [clipY0, clipY1). */
    private int clipX0;
    private int clipY0;
    private int clipX1;
    private int clipY1;

    Graphics(Image target) {
        this.target = target;
        clipX1 = target.width;
        clipY1 = target.height;
    }

    private static native void fill(int[] dst, int dw, int dh, int x0, int y0, int x1, int y1, int argb);

    private static native void blit(int[] dst, int dw, int dh, int x0, int y0, int x1, int y1,
                                    int[] src, int sw, int sx, int sy, int w, int h, int transform, int dx, int dy);

    private static native void line(int[] dst, int dw, int dh, int x0, int y0, int x1, int y1,
                                    int ax, int ay, int bx, int by, int argb);

    private static native void triangle(int[] dst, int dw, int dh, int x0, int y0, int x1, int y1,
                                        int ax, int ay, int bx, int by, int cx, int cy, int argb);

    private static native void text(int[] dst, int dw, int dh, int x0, int y0, int x1, int y1,
                                    String s, int face, int style, int size, int x, int baseline, int argb);

    public void translate(int x, int y) {
        tx += x;
        ty += y;
    }

    public int getTranslateX() {
        return tx;
    }

    public int getTranslateY() {
        return ty;
    }

    public void setColor(int rgb) {
        color = rgb & 0xFFFFFF;
    }

    public void setColor(int red, int green, int blue) {
        if ((red | green | blue) < 0 || red > 255 || green > 255 || blue > 255) {
            throw new IllegalArgumentException("colour component out of range");
        }
        setColor((red << 16) | (green << 8) | blue);
    }

    public int getColor() {
        return color;
    }

    public int getRedComponent() {
        return (color >> 16) & 0xFF;
    }

    public int getGreenComponent() {
        return (color >> 8) & 0xFF;
    }

    public int getBlueComponent() {
        return color & 0xFF;
    }

    public void setGrayScale(int value) {
        setColor(value, value, value);
    }

    public void setStrokeStyle(int style) {
        if (style != SOLID && style != DOTTED) {
            throw new IllegalArgumentException("stroke " + style);
        }
        stroke = style;
    }

    public int getStrokeStyle() {
        return stroke;
    }

    public void setFont(Font f) {
        font = f == null ? Font.getDefaultFont() : f;
    }

    public Font getFont() {
        return font;
    }

    public void setClip(int x, int y, int width, int height) {
        clipX0 = x + tx;
        clipY0 = y + ty;
        clipX1 = clipX0 + Math.max(width, 0);
        clipY1 = clipY0 + Math.max(height, 0);
    }

    public void clipRect(int x, int y, int width, int height) {
        int x0 = x + tx;
        int y0 = y + ty;
        int x1 = x0 + Math.max(width, 0);
        int y1 = y0 + Math.max(height, 0);
        clipX0 = Math.max(clipX0, x0);
        clipY0 = Math.max(clipY0, y0);
        clipX1 = Math.min(clipX1, x1);
        clipY1 = Math.min(clipY1, y1);
        if (clipX1 < clipX0 || clipY1 < clipY0) {
            clipX1 = clipX0;
            clipY1 = clipY0;
        }
    }

    public int getClipX() {
        return clipX0 - tx;
    }

    public int getClipY() {
        return clipY0 - ty;
    }

    public int getClipWidth() {
        return clipX1 - clipX0;
    }

    public int getClipHeight() {
        return clipY1 - clipY0;
    }

    private int argb() {
        return 0xFF000000 | color;
    }

    public void drawLine(int x1, int y1, int x2, int y2) {
        line(target.argb, target.width, target.height, clipX0, clipY0, clipX1, clipY1,
             x1 + tx, y1 + ty, x2 + tx, y2 + ty, argb());
    }

    public void fillRect(int x, int y, int width, int height) {
        if (width > 0 && height > 0) {
            fill(target.argb, target.width, target.height, Math.max(clipX0, x + tx), Math.max(clipY0, y + ty),
                 Math.min(clipX1, x + tx + width), Math.min(clipY1, y + ty + height), argb());
        }
    }

    public void drawRect(int x, int y, int width, int height) {
        if (width < 0 || height < 0) {
            return;
        }
        if (width == 0 || height == 0) {
            fillRect(x, y, width + 1, height + 1);
            return;
        }
        fillRect(x, y, width, 1);
        fillRect(x + width, y, 1, height);
        fillRect(x + 1, y + height, width, 1);
        fillRect(x, y + 1, 1, height);
    }

    public void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) {
        triangle(target.argb, target.width, target.height, clipX0, clipY0, clipX1, clipY1,
                 x1 + tx, y1 + ty, x2 + tx, y2 + ty, x3 + tx, y3 + ty, argb());
    }

    private static int bits(int v) {
        int n = 0;
        for (; v != 0; v &= v - 1) {
            n++;
        }
        return n;
    }

    public void drawString(String str, int x, int y, int anchor) {
        if (str == null) {
            throw new NullPointerException();
        }
        if (anchor == 0) {
            anchor = TOP | LEFT;
        }
        int h = anchor & (LEFT | HCENTER | RIGHT);
        int v = anchor & (TOP | BASELINE | BOTTOM);
        if (bits(h) != 1 || bits(v) != 1 || (anchor & VCENTER) != 0) {
            throw new IllegalArgumentException("anchor " + anchor);
        }
        int w = font.stringWidth(str);
        if (h == HCENTER) {
            x -= w / 2;
        } else if (h == RIGHT) {
            x -= w;
        }
        if (v == TOP) {
            y += font.getBaselinePosition();
        } else if (v == BOTTOM) {
            y -= font.getDescent();
        }
        text(target.argb, target.width, target.height, clipX0, clipY0, clipX1, clipY1, str,
             font.getFace(), font.getStyle(), font.getSize(), x + tx, y + ty, argb());
        if (font.isUnderlined()) {
            drawLine(x, y + 1, x + w - 1, y + 1);
        }
    }

    public void drawChar(char c, int x, int y, int anchor) {
        drawString(String.valueOf(c), x, y, anchor);
    }

    private static int[] anchored(int x, int y, int w, int h, int anchor) {
        if (anchor == 0) {
            anchor = TOP | LEFT;
        }
        int hz = anchor & (LEFT | HCENTER | RIGHT);
        int vt = anchor & (TOP | VCENTER | BOTTOM);
        if (bits(hz) != 1 || bits(vt) != 1 || (anchor & BASELINE) != 0) {
            throw new IllegalArgumentException("anchor " + anchor);
        }
        if (hz == HCENTER) {
            x -= w / 2;
        } else if (hz == RIGHT) {
            x -= w;
        }
        if (vt == VCENTER) {
            y -= h / 2;
        } else if (vt == BOTTOM) {
            y -= h;
        }
        return new int[] {x, y};
    }

    public void drawImage(Image img, int x, int y, int anchor) {
        if (img == null) {
            throw new NullPointerException();
        }
        int[] p = anchored(x, y, img.width, img.height, anchor);
        blit(target.argb, target.width, target.height, clipX0, clipY0, clipX1, clipY1,
             img.argb, img.width, 0, 0, img.width, img.height, 0, p[0] + tx, p[1] + ty);
    }

    /**
     * Copies a rectangle of the image this Graphics draws on to another place of
     * it, as if through a temporary copy; the translation applies, the clip does not.
     */
    public void copyArea(int xSrc, int ySrc, int width, int height, int xDest, int yDest, int anchor) {
        if (width < 0 || height < 0 || xSrc + tx < 0 || ySrc + ty < 0
                || xSrc + tx + width > target.width || ySrc + ty + height > target.height) {
            throw new IllegalArgumentException("region outside the image");
        }
        if (width == 0 || height == 0) {
            return;
        }
        int[] p = anchored(xDest, yDest, width, height, anchor);
        int[] copy = Image.transformed(target.argb, target.width, xSrc + tx, ySrc + ty, width, height, 0);
        // A plain copy: the pixels replace what is there, alpha included.
        int x0 = Math.max(p[0] + tx, 0);
        int y0 = Math.max(p[1] + ty, 0);
        int x1 = Math.min(p[0] + tx + width, target.width);
        int y1 = Math.min(p[1] + ty + height, target.height);
        for (int yy = y0; yy < y1; yy++) {
            System.arraycopy(copy, (yy - p[1] - ty) * width + (x0 - p[0] - tx), target.argb, yy * target.width + x0,
                             x1 - x0);
        }
    }

    public void drawRegion(Image src, int xSrc, int ySrc, int width, int height, int transform,
                           int xDest, int yDest, int anchor) {
        if (src == null) {
            throw new NullPointerException();
        }
        if (width < 0 || height < 0 || xSrc < 0 || ySrc < 0
                || xSrc + width > src.width || ySrc + height > src.height) {
            throw new IllegalArgumentException("region outside the source image");
        }
        if (src == target) {
            throw new IllegalArgumentException("source is the destination");
        }
        if (transform < 0 || transform > 7) {
            throw new IllegalArgumentException("transform " + transform);
        }
        if (width == 0 || height == 0) {
            return;
        }
        boolean swap = transform >= 4;
        int[] p = anchored(xDest, yDest, swap ? height : width, swap ? width : height, anchor);
        blit(target.argb, target.width, target.height, clipX0, clipY0, clipX1, clipY1,
             src.argb, src.width, xSrc, ySrc, width, height, transform, p[0] + tx, p[1] + ty);
    }

    public void drawRGB(int[] rgbData, int offset, int scanlength, int x, int y, int width, int height,
                        boolean processAlpha) {
        if (width <= 0 || height <= 0) {
            return;
        }
        int[] px = new int[width * height];
        for (int j = 0; j < height; j++) {
            for (int i = 0; i < width; i++) {
                int v = rgbData[offset + j * scanlength + i];
                px[j * width + i] = processAlpha ? v : (v | 0xFF000000);
            }
        }
        blit(target.argb, target.width, target.height, clipX0, clipY0, clipX1, clipY1,
             px, width, 0, 0, width, height, 0, x + tx, y + ty);
    }
}
