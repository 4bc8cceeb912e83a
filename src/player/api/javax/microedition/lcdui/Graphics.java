package javax.microedition.lcdui;

import java.awt.AlphaComposite;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.Rectangle;
import java.awt.image.BufferedImage;

/**
 * Drawing on an image (a mutable Image or a GameCanvas buffer). Coordinates are
 * translated by translate(); the clip is kept in translated coordinates, as in
 * MIDP. Rectangles, lines, text, images and image regions are supported.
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

    private final BufferedImage target;
    private final Graphics2D g;
    private int tx;
    private int ty;
    private int color;
    private int stroke = SOLID;
    private Font font = Font.getDefaultFont();

    Graphics(BufferedImage target) {
        this.target = target;
        g = target.createGraphics();
        g.setComposite(AlphaComposite.SrcOver);
        g.setClip(0, 0, target.getWidth(), target.getHeight());
        setColor(0);
    }

    public void translate(int x, int y) {
        tx += x;
        ty += y;
        g.translate(x, y);
    }

    public int getTranslateX() {
        return tx;
    }

    public int getTranslateY() {
        return ty;
    }

    public void setColor(int rgb) {
        color = rgb & 0xFFFFFF;
        g.setColor(new Color(color));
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
        g.setClip(x, y, Math.max(width, 0), Math.max(height, 0));
    }

    public void clipRect(int x, int y, int width, int height) {
        g.clipRect(x, y, Math.max(width, 0), Math.max(height, 0));
    }

    private Rectangle clip() {
        Rectangle r = g.getClipBounds();
        return r == null ? new Rectangle(0, 0, 0, 0) : r;
    }

    public int getClipX() {
        return clip().x;
    }

    public int getClipY() {
        return clip().y;
    }

    public int getClipWidth() {
        return clip().width;
    }

    public int getClipHeight() {
        return clip().height;
    }

    public void drawLine(int x1, int y1, int x2, int y2) {
        g.drawLine(x1, y1, x2, y2);
    }

    public void fillRect(int x, int y, int width, int height) {
        if (width > 0 && height > 0) {
            g.fillRect(x, y, width, height);
        }
    }

    public void drawRect(int x, int y, int width, int height) {
        if (width >= 0 && height >= 0) {
            g.drawRect(x, y, width, height);
        }
    }

    public void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) {
        g.fillPolygon(new int[] {x1, x2, x3}, new int[] {y1, y2, y3}, 3);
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
        if (Integer.bitCount(h) != 1 || Integer.bitCount(v) != 1 || (anchor & VCENTER) != 0) {
            throw new IllegalArgumentException("anchor " + anchor);
        }
        java.awt.FontMetrics m = g.getFontMetrics(font.awt);
        int w = m.stringWidth(str);
        if (h == HCENTER) {
            x -= w / 2;
        } else if (h == RIGHT) {
            x -= w;
        }
        if (v == TOP) {
            y += m.getAscent();
        } else if (v == BOTTOM) {
            y -= m.getDescent();
        }
        g.setFont(font.awt);
        g.drawString(str, x, y);
        if (font.isUnderlined()) {
            g.drawLine(x, y + 1, x + w - 1, y + 1);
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
        if (Integer.bitCount(hz) != 1 || Integer.bitCount(vt) != 1 || (anchor & BASELINE) != 0) {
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
        int[] p = anchored(x, y, img.getWidth(), img.getHeight(), anchor);
        g.drawImage(img.pixels, p[0], p[1], null);
    }

    /**
     * Copies a rectangle of the image this Graphics draws on to another place of
     * it, as if through a temporary copy; the translation applies, the clip does not.
     */
    public void copyArea(int xSrc, int ySrc, int width, int height, int xDest, int yDest, int anchor) {
        if (width < 0 || height < 0 || xSrc + tx < 0 || ySrc + ty < 0
                || xSrc + tx + width > target.getWidth() || ySrc + ty + height > target.getHeight()) {
            throw new IllegalArgumentException("region outside the image");
        }
        if (width == 0 || height == 0) {
            return;
        }
        int[] p = anchored(xDest, yDest, width, height, anchor);
        int[] px = target.getRGB(xSrc + tx, ySrc + ty, width, height, null, 0, width);
        int x0 = Math.max(p[0] + tx, 0);
        int y0 = Math.max(p[1] + ty, 0);
        int x1 = Math.min(p[0] + tx + width, target.getWidth());
        int y1 = Math.min(p[1] + ty + height, target.getHeight());
        if (x0 < x1 && y0 < y1) {
            int offset = (y0 - p[1] - ty) * width + (x0 - p[0] - tx);
            target.setRGB(x0, y0, x1 - x0, y1 - y0, px, offset, width);
        }
    }

    public void drawRegion(Image src, int xSrc, int ySrc, int width, int height, int transform,
                           int xDest, int yDest, int anchor) {
        if (src == null) {
            throw new NullPointerException();
        }
        if (width < 0 || height < 0 || xSrc < 0 || ySrc < 0
                || xSrc + width > src.getWidth() || ySrc + height > src.getHeight()) {
            throw new IllegalArgumentException("region outside the source image");
        }
        if (src.pixels == target) {
            throw new IllegalArgumentException("source is the destination");
        }
        if (width == 0 || height == 0) {
            return;
        }
        boolean swap = Image.swapsAxes(transform);
        int dw = swap ? height : width;
        int dh = swap ? width : height;
        int[] p = anchored(xDest, yDest, dw, dh, anchor);
        if (transform == 0) {
            g.drawImage(src.pixels, p[0], p[1], p[0] + width, p[1] + height,
                        xSrc, ySrc, xSrc + width, ySrc + height, null);
        } else {
            g.drawImage(Image.copy(src.pixels, xSrc, ySrc, width, height, transform), p[0], p[1], null);
        }
    }

    public void drawRGB(int[] rgbData, int offset, int scanlength, int x, int y, int width, int height,
                        boolean processAlpha) {
        if (width <= 0 || height <= 0) {
            return;
        }
        BufferedImage b = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        for (int j = 0; j < height; j++) {
            for (int i = 0; i < width; i++) {
                int v = rgbData[offset + j * scanlength + i];
                b.setRGB(i, j, processAlpha ? v : (v | 0xFF000000));
            }
        }
        g.drawImage(b, x, y, null);
    }
}
