package javax.microedition.lcdui;

import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import javax.imageio.ImageIO;

/**
 * A picture, held as ARGB pixels. Immutable images come from resources, byte
 * arrays, streams, RGB arrays or regions of other images; mutable ones from
 * createImage(width, height) and start white.
 */
public class Image {
    final BufferedImage pixels;
    private final boolean mutable;

    private Image(BufferedImage pixels, boolean mutable) {
        this.pixels = pixels;
        this.mutable = mutable;
    }

    public static Image createImage(int width, int height) {
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException("image size " + width + "x" + height);
        }
        BufferedImage b = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        int[] row = new int[width];
        java.util.Arrays.fill(row, 0xFFFFFFFF);
        for (int y = 0; y < height; y++) {
            b.setRGB(0, y, width, 1, row, 0, width);
        }
        return new Image(b, true);
    }

    /** Loads a resource from the class path; a name without a leading "/" is taken from the root too. */
    public static Image createImage(String name) throws IOException {
        if (name == null) {
            throw new NullPointerException();
        }
        String path = name.startsWith("/") ? name : "/" + name;
        InputStream in = Image.class.getResourceAsStream(path);
        if (in == null) {
            if (HeadlessDevice.missingResourceThrowsNull()) {
                throw new NullPointerException("resource not found: " + name);
            }
            throw new IOException("resource not found: " + name);
        }
        try {
            return createImage(in);
        } finally {
            in.close();
        }
    }

    public static Image createImage(byte[] data, int offset, int length) {
        if (offset < 0 || length < 0 || offset + length > data.length) {
            throw new ArrayIndexOutOfBoundsException();
        }
        try {
            return createImage(new ByteArrayInputStream(data, offset, length));
        } catch (IOException e) {
            throw new IllegalArgumentException("image data cannot be decoded");
        }
    }

    public static Image createImage(InputStream stream) throws IOException {
        if (stream == null) {
            throw new NullPointerException();
        }
        BufferedImage read = ImageIO.read(stream);
        if (read == null) {
            throw new IOException("image data cannot be decoded");
        }
        BufferedImage b = new BufferedImage(read.getWidth(), read.getHeight(), BufferedImage.TYPE_INT_ARGB);
        java.awt.Graphics2D g = b.createGraphics();
        g.drawImage(read, 0, 0, null);
        g.dispose();
        return new Image(b, false);
    }

    /** Immutable copy of a mutable image; an immutable image is returned as it is. */
    public static Image createImage(Image source) {
        if (!source.mutable) {
            return source;
        }
        return new Image(copy(source.pixels, 0, 0, source.getWidth(), source.getHeight(), 0), false);
    }

    public static Image createImage(Image image, int x, int y, int width, int height, int transform) {
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException("region size " + width + "x" + height);
        }
        if (x < 0 || y < 0 || x + width > image.getWidth() || y + height > image.getHeight()) {
            throw new IllegalArgumentException("region outside the image");
        }
        return new Image(copy(image.pixels, x, y, width, height, transform), false);
    }

    public static Image createRGBImage(int[] rgb, int width, int height, boolean processAlpha) {
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException("image size " + width + "x" + height);
        }
        if (rgb.length < width * height) {
            throw new ArrayIndexOutOfBoundsException();
        }
        BufferedImage b = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        int[] row = new int[width];
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                int p = rgb[y * width + x];
                row[x] = processAlpha ? p : (p | 0xFF000000);
            }
            b.setRGB(0, y, width, 1, row, 0, width);
        }
        return new Image(b, false);
    }

    public Graphics getGraphics() {
        if (!mutable) {
            throw new IllegalStateException("immutable image");
        }
        return new Graphics(pixels);
    }

    public int getWidth() {
        return pixels.getWidth();
    }

    public int getHeight() {
        return pixels.getHeight();
    }

    public boolean isMutable() {
        return mutable;
    }

    public void getRGB(int[] rgbData, int offset, int scanlength, int x, int y, int width, int height) {
        if (x < 0 || y < 0 || x + width > getWidth() || y + height > getHeight()) {
            throw new IllegalArgumentException("region outside the image");
        }
        if (Math.abs(scanlength) < width) {
            throw new IllegalArgumentException("scan length " + scanlength);
        }
        for (int j = 0; j < height; j++) {
            for (int i = 0; i < width; i++) {
                rgbData[offset + j * scanlength + i] = pixels.getRGB(x + i, y + j);
            }
        }
    }

    /** Source pixel of destination pixel (dx, dy) for a region w x h under a Sprite transform. */
    static int[] sourceOf(int transform, int dx, int dy, int w, int h) {
        switch (transform) {
        case 0: return new int[] {dx, dy};                         // TRANS_NONE
        case 2: return new int[] {w - 1 - dx, dy};                 // TRANS_MIRROR
        case 3: return new int[] {w - 1 - dx, h - 1 - dy};         // TRANS_ROT180
        case 1: return new int[] {dx, h - 1 - dy};                 // TRANS_MIRROR_ROT180
        case 5: return new int[] {dy, h - 1 - dx};                 // TRANS_ROT90
        case 6: return new int[] {w - 1 - dy, dx};                 // TRANS_ROT270
        case 7: return new int[] {w - 1 - dy, h - 1 - dx};         // TRANS_MIRROR_ROT90
        case 4: return new int[] {dy, dx};                         // TRANS_MIRROR_ROT270
        default: throw new IllegalArgumentException("transform " + transform);
        }
    }

    static boolean swapsAxes(int transform) {
        return transform >= 4;
    }

    static BufferedImage copy(BufferedImage src, int x, int y, int w, int h, int transform) {
        boolean swap = swapsAxes(transform);
        int dw = swap ? h : w;
        int dh = swap ? w : h;
        BufferedImage out = new BufferedImage(dw, dh, BufferedImage.TYPE_INT_ARGB);
        for (int dy = 0; dy < dh; dy++) {
            for (int dx = 0; dx < dw; dx++) {
                int[] s = sourceOf(transform, dx, dy, w, h);
                out.setRGB(dx, dy, src.getRGB(x + s[0], y + s[1]));
            }
        }
        return out;
    }
}
