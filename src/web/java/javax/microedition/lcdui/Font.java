package javax.microedition.lcdui;

/**
 * Font by face, style and size. Its measures and letters are those of the
 * desktop player's fonts, taken when the game was built (the font atlas of
 * the page), so text looks and measures as in the player.
 */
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

    private final int face;
    private final int style;
    private final int size;

    private Font(int face, int style, int size) {
        this.face = face;
        this.style = style;
        this.size = size;
    }

    /** Height (0), ascent (1) or descent (2) of a font. */
    static native int measure(int face, int style, int size, int what);

    static native int textWidth(int face, int style, int size, String s);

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

    public int getHeight() {
        return measure(face, style, size, 0);
    }

    public int getBaselinePosition() {
        return measure(face, style, size, 1);
    }

    int getDescent() {
        return measure(face, style, size, 2);
    }

    public int stringWidth(String s) {
        return textWidth(face, style, size, s);
    }

    public int substringWidth(String s, int offset, int len) {
        return stringWidth(s.substring(offset, offset + len));
    }

    public int charWidth(char c) {
        return textWidth(face, style, size, String.valueOf(c));
    }
}
