package javax.microedition.lcdui;

import java.awt.image.BufferedImage;

/** Font by face, style and size, measured and drawn with a desktop font. */
public final class Font {
    public static final int FACE_SYSTEM = 0;
    public static final int FACE_MONOSPACE = 32;
    public static final int FACE_PROPORTIONAL = 64;
    public static final int STYLE_PLAIN = 0;
    public static final int STYLE_BOLD = 1;
    public static final int STYLE_ITALIC = 2;
    public static final int STYLE_UNDERLINED = 4;
    public static final int SIZE_SMALL = 8;
    public static final int SIZE_MEDIUM = 0;
    public static final int SIZE_LARGE = 16;

    private static final Font DEFAULT = new Font(FACE_SYSTEM, STYLE_PLAIN, SIZE_MEDIUM);
    private static java.awt.Graphics2D measure;

    private final int face;
    private final int style;
    private final int size;
    final java.awt.Font awt;

    private Font(int face, int style, int size) {
        this.face = face;
        this.style = style;
        this.size = size;
        String family = face == FACE_MONOSPACE ? java.awt.Font.MONOSPACED : java.awt.Font.SANS_SERIF;
        int s = java.awt.Font.PLAIN;
        if ((style & STYLE_BOLD) != 0) {
            s |= java.awt.Font.BOLD;
        }
        if ((style & STYLE_ITALIC) != 0) {
            s |= java.awt.Font.ITALIC;
        }
        int points = size == SIZE_SMALL ? 9 : size == SIZE_LARGE ? 14 : 11;
        awt = new java.awt.Font(family, s, points);
    }

    public static Font getDefaultFont() {
        return DEFAULT;
    }

    public static Font getFont(int face, int style, int size) {
        if (face != FACE_SYSTEM && face != FACE_MONOSPACE && face != FACE_PROPORTIONAL) {
            throw new IllegalArgumentException("face " + face);
        }
        if ((style & ~7) != 0) {
            throw new IllegalArgumentException("style " + style);
        }
        if (size != SIZE_SMALL && size != SIZE_MEDIUM && size != SIZE_LARGE) {
            throw new IllegalArgumentException("size " + size);
        }
        return new Font(face, style, size);
    }

    public int getFace() {
        return face;
    }

    public int getStyle() {
        return style;
    }

    public int getSize() {
        return size;
    }

    public boolean isPlain() {
        return style == STYLE_PLAIN;
    }

    public boolean isBold() {
        return (style & STYLE_BOLD) != 0;
    }

    public boolean isItalic() {
        return (style & STYLE_ITALIC) != 0;
    }

    public boolean isUnderlined() {
        return (style & STYLE_UNDERLINED) != 0;
    }

    private static synchronized java.awt.FontMetrics metrics(java.awt.Font f) {
        if (measure == null) {
            measure = new BufferedImage(1, 1, BufferedImage.TYPE_INT_ARGB).createGraphics();
        }
        return measure.getFontMetrics(f);
    }

    public int getHeight() {
        return metrics(awt).getHeight();
    }

    public int getBaselinePosition() {
        return metrics(awt).getAscent();
    }

    public int stringWidth(String s) {
        return metrics(awt).stringWidth(s);
    }

    public int substringWidth(String s, int offset, int len) {
        return stringWidth(s.substring(offset, offset + len));
    }

    public int charWidth(char c) {
        return metrics(awt).charWidth(c);
    }
}
