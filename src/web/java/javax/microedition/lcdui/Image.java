package javax.microedition.lcdui;

import java.io.IOException;
import java.io.InputStream;

/**
 * A picture of the web build, held as ARGB pixels in an int array the page's
 * drawing natives work on. Pictures of the game's JAR were decoded when the
 * game was built; mutable images start white.
 */
public class Image {
    final int[] argb;
    final int width;
    final int height;
    private final boolean mutable;

    Image(int[] argb, int width, int height, boolean mutable) {
        this.argb = argb;
        this.width = width;
        this.height = height;
        this.mutable = mutable;
    }

    /** The decoded picture of resource `path` (no leading "/"), its size in size[0..1]; null when there is none. */
    private static native int[] resourcePicture(String path, int[] size);

    /** The decoded picture whose file bytes are these; null when the game holds no such picture. */
    private static native int[] bytesPicture(byte[] data, int offset, int length, int[] size);

    /** Copies a w x h region at (x, y) of a picture `sw` wide under a Sprite transform into a new array. */
    static native int[] transformed(int[] src, int sw, int x, int y, int w, int h, int transform);

    static native void fill(int[] a, int value);

    public static Image createImage(int width, int height) {
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException("image size " + width + "x" + height);
        }
        int[] px = new int[width * height];
        fill(px, 0xFFFFFFFF);
        return new Image(px, width, height, true);
    }

    public static Image createImage(String name) throws IOException {
        if (name == null) {
            throw new NullPointerException();
        }
        String path = name.startsWith("/") ? name.substring(1) : name;
        int[] size = new int[2];
        int[] px = resourcePicture(path, size);
        if (px == null) {
            if (HeadlessDevice.missingResourceThrowsNull()) {
                throw new NullPointerException("resource not found: " + name);
            }
            throw new IOException("resource not found: " + name);
        }
        return new Image(px, size[0], size[1], false);
    }

    public static Image createImage(byte[] data, int offset, int length) {
        if (offset < 0 || length < 0 || offset + length > data.length) {
            throw new ArrayIndexOutOfBoundsException();
        }
        int[] size = new int[2];
        int[] px = bytesPicture(data, offset, length, size);
        if (px == null) {
            throw new IllegalArgumentException("image data cannot be decoded");
        }
        return new Image(px, size[0], size[1], false);
    }

    public static Image createImage(InputStream stream) throws IOException {
        if (stream == null) {
            throw new NullPointerException();
        }
        byte[] data = new byte[4096];
        int n = 0;
        for (;;) {
            if (n == data.length) {
                byte[] more = new byte[data.length * 2];
                System.arraycopy(data, 0, more, 0, n);
                data = more;
            }
            int r = stream.read(data, n, data.length - n);
            if (r < 0) {
                break;
            }
            n += r;
        }
        int[] size = new int[2];
        int[] px = bytesPicture(data, 0, n, size);
        if (px == null) {
            throw new IOException("image data cannot be decoded");
        }
        return new Image(px, size[0], size[1], false);
    }

    public static Image createImage(Image source) {
        if (!source.mutable) {
            return source;
        }
        return new Image(transformed(source.argb, source.width, 0, 0, source.width, source.height, 0),
                source.width, source.height, false);
    }

    public static Image createImage(Image image, int x, int y, int width, int height, int transform) {
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException("region size " + width + "x" + height);
        }
        if (x < 0 || y < 0 || x + width > image.width || y + height > image.height) {
            throw new IllegalArgumentException("region outside the image");
        }
        if (transform < 0 || transform > 7) {
            throw new IllegalArgumentException("transform " + transform);
        }
        boolean swap = transform >= 4;
        return new Image(transformed(image.argb, image.width, x, y, width, height, transform),
                swap ? height : width, swap ? width : height, false);
    }

    public static Image createRGBImage(int[] rgb, int width, int height, boolean processAlpha) {
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException("image size " + width + "x" + height);
        }
        if (rgb.length < width * height) {
            throw new ArrayIndexOutOfBoundsException();
        }
        int[] px = new int[width * height];
        System.arraycopy(rgb, 0, px, 0, width * height);
        if (!processAlpha) {
            for (int i = 0; i < px.length; i++) {
                px[i] |= 0xFF000000;
            }
        }
        return new Image(px, width, height, false);
    }

    public Graphics getGraphics() {
        if (!mutable) {
            throw new IllegalStateException("immutable image");
        }
        return new Graphics(this);
    }

    public int getWidth() {
        return width;
    }

    public int getHeight() {
        return height;
    }

    public boolean isMutable() {
        return mutable;
    }

    public void getRGB(int[] rgbData, int offset, int scanlength, int x, int y, int width, int height) {
        if (x < 0 || y < 0 || x + width > this.width || y + height > this.height) {
            throw new IllegalArgumentException("region outside the image");
        }
        if (Math.abs(scanlength) < width) {
            throw new IllegalArgumentException("scan length " + scanlength);
        }
        for (int j = 0; j < height; j++) {
            System.arraycopy(argb, (y + j) * this.width + x, rgbData, offset + j * scanlength, width);
        }
    }
}
