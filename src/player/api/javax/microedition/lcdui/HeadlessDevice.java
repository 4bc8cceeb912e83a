package javax.microedition.lcdui;

import java.awt.image.BufferedImage;
import java.util.HashMap;
import java.util.Map;
import java.util.WeakHashMap;

/**
 * The phone behind this API when it runs on a desktop without a display. Not a
 * MIDP class: a test driver uses it to set the screen size, deliver key events,
 * and read back the last flushed frame. Games must not refer to it.
 */
public final class HeadlessDevice {
    private static int width = 128;
    private static int height = 176;
    private static int heldKeys;
    private static int latchedKeys;
    private static boolean latching = true;
    private static BufferedImage screen;
    private static boolean destroyed;
    private static boolean missingThrowsNull;
    private static final Map<Canvas, Boolean> suppressing = new WeakHashMap<Canvas, Boolean>();
    private static final Map<String, String> appProperties = new HashMap<String, String>();
    private static boolean showing;
    private static Runnable frameListener;

    private HeadlessDevice() {
    }

    public static synchronized void setScreenSize(int w, int h) {
        if (w <= 0 || h <= 0) {
            throw new IllegalArgumentException("screen size " + w + "x" + h);
        }
        width = w;
        height = h;
    }

    public static synchronized int screenWidth() {
        return width;
    }

    public static synchronized int screenHeight() {
        return height;
    }

    /** Called by GameCanvas: game keys of this canvas do not reach keyPressed/keyReleased. */
    public static synchronized void suppressGameKeys(Canvas c, boolean suppress) {
        suppressing.put(c, Boolean.valueOf(suppress));
    }

    private static synchronized boolean suppressed(Canvas c, int keyCode) {
        Boolean s = suppressing.get(c);
        return s != null && s.booleanValue() && gameBit(c, keyCode) != 0;
    }

    private static int gameBit(Canvas c, int keyCode) {
        if (keyCode == 0) {
            return 0;
        }
        int action = c.getGameAction(keyCode);
        return action == 0 ? 0 : 1 << action;
    }

    /** The key goes down: its game action bit is held and latched, then keyPressed runs. */
    public static void pressKey(Canvas c, int keyCode) {
        synchronized (HeadlessDevice.class) {
            int bit = gameBit(c, keyCode);
            heldKeys |= bit;
            latchedKeys |= bit;
        }
        if (!suppressed(c, keyCode)) {
            c.deliverKeyPressed(keyCode);
        }
    }

    /** The key goes up: its game action bit is no longer held, then keyReleased runs. */
    public static void releaseKey(Canvas c, int keyCode) {
        synchronized (HeadlessDevice.class) {
            heldKeys &= ~gameBit(c, keyCode);
        }
        if (!suppressed(c, keyCode)) {
            c.deliverKeyReleased(keyCode);
        }
    }

    /**
     * Every key is up, and no keyReleased runs: the keys let go of while the
     * application was paused, whose releases a phone does not deliver.
     */
    public static synchronized void forgetKeys() {
        heldKeys = 0;
        latchedKeys = 0;
    }

    /**
     * Whether getKeyStates also reports keys pressed and released since its
     * previous call, as MIDP asks (true), or only the keys held now, as some
     * phones do (false).
     */
    public static synchronized void setKeyStatesLatched(boolean latched) {
        latching = latched;
    }

    /** Game keys held now or pressed since the previous call (GameCanvas.getKeyStates). */
    public static synchronized int takeKeyStates() {
        int s = latching ? heldKeys | latchedKeys : heldKeys;
        latchedKeys = 0;
        return s;
    }

    /** Copies a frame buffer to the screen (GameCanvas.flushGraphics), then tells the frame listener. */
    public static void flush(Image buffer) {
        Runnable listener;
        synchronized (HeadlessDevice.class) {
            BufferedImage b = buffer.pixels;
            if (screen == null || screen.getWidth() != b.getWidth() || screen.getHeight() != b.getHeight()) {
                screen = new BufferedImage(b.getWidth(), b.getHeight(), BufferedImage.TYPE_INT_ARGB);
            }
            // Both are TYPE_INT_ARGB pictures of the same size: copy the pixels as they are.
            int[] from = ((java.awt.image.DataBufferInt) b.getRaster().getDataBuffer()).getData();
            int[] to = ((java.awt.image.DataBufferInt) screen.getRaster().getDataBuffer()).getData();
            System.arraycopy(from, 0, to, 0, from.length);
            listener = frameListener;
        }
        if (listener != null) {
            listener.run();
        }
    }

    /** Runs after every flush, on the thread that flushed (a window repaints from it). */
    public static synchronized void setFrameListener(Runnable listener) {
        frameListener = listener;
    }

    /**
     * Whether the current displayable is on a screen. Off (the default), nothing
     * is ever shown and a driver steps the game; on (a window), Display.setCurrent
     * hides the previous canvas and shows the next, which starts its game loop.
     */
    public static void setShowing(boolean on) {
        synchronized (HeadlessDevice.class) {
            showing = on;
        }
    }

    /** Called by Display.setCurrent. */
    static void shown(Displayable previous, Displayable next) {
        synchronized (HeadlessDevice.class) {
            if (!showing || previous == next) {
                return;
            }
        }
        if (previous instanceof Canvas) {
            ((Canvas) previous).deliverHideNotify();
        }
        if (next instanceof Canvas) {
            ((Canvas) next).deliverShowNotify();
        }
    }

    /**
     * Something of the phone covers the canvas (a call, another application):
     * its hideNotify runs on the caller's thread, as on the phone's event thread.
     */
    public static void hide(Canvas c) {
        c.deliverHideNotify();
    }

    /** The canvas is on the screen again: its showNotify runs on the caller's thread. */
    public static void show(Canvas c) {
        c.deliverShowNotify();
    }

    /** Sets an attribute of the application descriptor (MIDlet.getAppProperty); null removes it. */
    public static synchronized void setAppProperty(String key, String value) {
        if (value == null) {
            appProperties.remove(key);
        } else {
            appProperties.put(key, value);
        }
    }

    public static synchronized String appProperty(String key) {
        return appProperties.get(key);
    }

    /** The last flushed frame, or null before the first flush. */
    public static synchronized BufferedImage screen() {
        return screen;
    }

    /** Whether a missing resource makes Image.createImage throw NullPointerException rather than IOException. */
    public static synchronized void setMissingResourceThrowsNull(boolean npe) {
        missingThrowsNull = npe;
    }

    static synchronized boolean missingResourceThrowsNull() {
        return missingThrowsNull;
    }

    /** Called by MIDlet.notifyDestroyed. */
    public static synchronized void markDestroyed() {
        destroyed = true;
    }

    public static synchronized boolean destroyed() {
        return destroyed;
    }
}
