import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;

/**
 * Writes the pictures of the sample game into a folder: strips of solid
 * frames, so that a pixel of the screen tells which tile or frame is drawn.
 * tiles.png: tile 1 green, tile 2 brown (16 x 16). hero.png: frames red,
 * orange, yellow, blue (16 x 16). enemy.png: purple, pink. coin.png: gold 8 x 8.
 * lives.png and ghost.png are deliberately missing.
 */
public final class Pictures {
    public static final int GREEN = 0x20A020;
    public static final int BROWN = 0x804020;
    public static final int[] HERO = {0xE02020, 0xFF8000, 0xFFFF00, 0x2040FF};
    public static final int[] ENEMY = {0x800080, 0xFF60C0};
    public static final int GOLD = 0xFFD700;

    private Pictures() {
    }

    private static void strip(File dir, String name, int w, int h, int[] colours) throws IOException {
        BufferedImage b = new BufferedImage(w * colours.length, h, BufferedImage.TYPE_INT_ARGB);
        for (int f = 0; f < colours.length; f++) {
            for (int y = 0; y < h; y++) {
                for (int x = 0; x < w; x++) {
                    b.setRGB(f * w + x, y, 0xFF000000 | colours[f]);
                }
            }
        }
        if (!ImageIO.write(b, "png", new File(dir, name))) {
            throw new IOException("no PNG writer");
        }
    }

    public static void main(String[] args) throws IOException {
        File dir = new File(args[0]);
        if (!dir.isDirectory() && !dir.mkdirs()) {
            throw new IOException("cannot create " + dir);
        }
        strip(dir, "tiles.png", 16, 16, new int[] {GREEN, BROWN});
        strip(dir, "hero.png", 16, 16, HERO);
        strip(dir, "enemy.png", 16, 16, ENEMY);
        strip(dir, "coin.png", 8, 8, new int[] {GOLD});
    }
}
