import java.io.IOException;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.Base64;
import java.util.TreeSet;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/**
 * Writes the font atlas of the web build: for every face, style and size of
 * this API's Font, its height, ascent and descent and, for each character of
 * CHARS (and the printable ASCII characters), its advance and its letter as
 * this API draws it, so that the page draws and measures text exactly as the
 * desktop player does.
 *
 *   java -cp API FontAtlas CHARS_FILE OUT.js
 *
 * OUT.js sets torvane.fonts to { "sans|mono/STYLE/SIZE": { h, a, d, g: {
 * CODE: [advance, left, top, width, height, base64 bits] } } }, with left and
 * top measured from the pen position on the baseline.
 */
public final class FontAtlas {
    private static final int PEN_X = 16;
    private static final int BASELINE = 40;
    private static final int SIZE = 64;

    private FontAtlas() {
    }

    public static void main(String[] args) throws IOException {
        if (args.length != 2) {
            System.err.println("usage: FontAtlas CHARS_FILE OUT.js");
            System.exit(2);
        }
        TreeSet<Integer> chars = new TreeSet<Integer>();
        for (int c = 32; c < 127; c++) {
            chars.add(c);
        }
        String text = new String(Files.readAllBytes(Paths.get(args[0])), StandardCharsets.UTF_8);
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c >= 32 && !Character.isSurrogate(c)) {
                chars.add((int) c);
            }
        }
        StringBuilder out = new StringBuilder("torvane.fonts = {\n");
        int[] faces = {Font.FACE_SYSTEM, Font.FACE_MONOSPACE};
        String[] names = {"sans", "mono"};
        int[] sizes = {Font.SIZE_SMALL, Font.SIZE_MEDIUM, Font.SIZE_LARGE};
        boolean first = true;
        for (int fi = 0; fi < faces.length; fi++) {
            for (int style = 0; style < 4; style++) {
                for (int size : sizes) {
                    Font f = Font.getFont(faces[fi], style, size);
                    out.append(first ? "" : ",\n").append('"').append(names[fi]).append('/').append(style).append('/')
                       .append(size).append("\": ");
                    first = false;
                    font(out, f, chars);
                }
            }
        }
        out.append("\n};\n");
        try (Writer w = new OutputStreamWriter(Files.newOutputStream(Paths.get(args[1])), StandardCharsets.UTF_8)) {
            w.write(out.toString());
        }
    }

    private static int[] ink(Font f, String s, int anchor) {
        Image img = Image.createImage(SIZE, SIZE);
        Graphics g = img.getGraphics();
        g.setColor(0);
        g.setFont(f);
        g.drawString(s, PEN_X, BASELINE, anchor);
        int[] px = new int[SIZE * SIZE];
        img.getRGB(px, 0, SIZE, 0, 0, SIZE, SIZE);
        return px;
    }

    private static boolean inked(int p) {
        return ((p >> 16) & 0xFF) < 128;
    }

    /** The last row with ink, -1 when none. */
    private static int bottomRow(int[] px) {
        for (int y = SIZE - 1; y >= 0; y--) {
            for (int x = 0; x < SIZE; x++) {
                if (inked(px[y * SIZE + x])) {
                    return y;
                }
            }
        }
        return -1;
    }

    private static void font(StringBuilder out, Font f, TreeSet<Integer> chars) {
        // The descent is where a bottom-anchored text's baseline lies above the anchor.
        int descent = bottomRow(ink(f, "H", Graphics.BASELINE | Graphics.LEFT))
                - bottomRow(ink(f, "H", Graphics.BOTTOM | Graphics.LEFT));
        out.append("{\"h\": ").append(f.getHeight()).append(", \"a\": ").append(f.getBaselinePosition())
           .append(", \"d\": ").append(descent).append(", \"g\": {");
        boolean first = true;
        for (int c : chars) {
            String s = String.valueOf((char) c);
            int[] px = ink(f, s, Graphics.BASELINE | Graphics.LEFT);
            int x0 = SIZE, y0 = SIZE, x1 = -1, y1 = -1;
            for (int y = 0; y < SIZE; y++) {
                for (int x = 0; x < SIZE; x++) {
                    if (inked(px[y * SIZE + x])) {
                        x0 = Math.min(x0, x);
                        y0 = Math.min(y0, y);
                        x1 = Math.max(x1, x);
                        y1 = Math.max(y1, y);
                    }
                }
            }
            int w = x1 < 0 ? 0 : x1 - x0 + 1;
            int h = y1 < 0 ? 0 : y1 - y0 + 1;
            byte[] bits = new byte[(w * h + 7) / 8];
            for (int y = 0; y < h; y++) {
                for (int x = 0; x < w; x++) {
                    if (inked(px[(y0 + y) * SIZE + x0 + x])) {
                        int i = y * w + x;
                        bits[i >> 3] |= (byte) (0x80 >> (i & 7));
                    }
                }
            }
            out.append(first ? "" : ", ").append('"').append(c).append("\": [").append(f.stringWidth(s)).append(", ")
               .append(w == 0 ? 0 : x0 - PEN_X).append(", ").append(h == 0 ? 0 : BASELINE - y0).append(", ").append(w)
               .append(", ").append(h).append(", \"").append(Base64.getEncoder().encodeToString(bits)).append("\"]");
            first = false;
        }
        out.append("}}");
    }
}
