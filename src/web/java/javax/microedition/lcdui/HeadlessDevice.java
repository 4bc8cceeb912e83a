package javax.microedition.lcdui;

import java.util.Hashtable;

/**
 * The phone behind the MIDP classes in the web build: the page's screen and
 * keys. The shared MIDP classes (Canvas, GameCanvas, Display, MIDlet) call it
 * as they call the desktop player's device; the page calls the static methods
 * a driver uses (keys, showing, hiding) through the virtual machine.
 */
public final class HeadlessDevice {
    private static int width = 176;
    private static int height = 208;
    private static int heldKeys;
    private static int latchedKeys;
    private static boolean latching = true;
    private static boolean destroyed;
    private static boolean missingThrowsNull;
    private static final Hashtable<Canvas, String> suppressing = new Hashtable<Canvas, String>();
    private static final Hashtable<String, String> appProperties = new Hashtable<String, String>();
    private static boolean showing;

    private HeadlessDevice() {
    }

    /** Shows a flushed frame on the page. */
    private static native void present(int[] argb, int width, int height);

    public static void setScreenSize(int w, int h) {
        if (w <= 0 || h <= 0) {
            throw new IllegalArgumentException("screen size " + w + "x" + h);
        }
        width = w;
        height = h;
    }

    public static int screenWidth() {
        return width;
    }

    public static int screenHeight() {
        return height;
    }

    public static void suppressGameKeys(Canvas c, boolean suppress) {
        suppressing.put(c, suppress ? "yes" : "no");
    }

    private static boolean suppressed(Canvas c, int keyCode) {
        return "yes".equals(suppressing.get(c)) && gameBit(c, keyCode) != 0;
    }

    private static int gameBit(Canvas c, int keyCode) {
        if (keyCode == 0) {
            return 0;
        }
        int action = c.getGameAction(keyCode);
        return action == 0 ? 0 : 1 << action;
    }

    public static void pressKey(Canvas c, int keyCode) {
        int bit = gameBit(c, keyCode);
        heldKeys |= bit;
        latchedKeys |= bit;
        if (!suppressed(c, keyCode)) {
            c.deliverKeyPressed(keyCode);
        }
    }

    public static void releaseKey(Canvas c, int keyCode) {
        heldKeys &= ~gameBit(c, keyCode);
        if (!suppressed(c, keyCode)) {
            c.deliverKeyReleased(keyCode);
        }
    }

    public static void setKeyStatesLatched(boolean latched) {
        latching = latched;
    }

    public static int takeKeyStates() {
        int s = latching ? heldKeys | latchedKeys : heldKeys;
        latchedKeys = 0;
        return s;
    }

    public static void flush(Image buffer) {
        present(buffer.argb, buffer.width, buffer.height);
    }

    public static void setShowing(boolean on) {
        showing = on;
    }

    static void shown(Displayable previous, Displayable next) {
        if (!showing || previous == next) {
            return;
        }
        if (previous instanceof Canvas) {
            ((Canvas) previous).deliverHideNotify();
        }
        if (next instanceof Canvas) {
            ((Canvas) next).deliverShowNotify();
        }
    }

    public static void hide(Canvas c) {
        c.deliverHideNotify();
    }

    public static void show(Canvas c) {
        c.deliverShowNotify();
    }

    public static void setAppProperty(String key, String value) {
        if (value == null) {
            appProperties.remove(key);
        } else {
            appProperties.put(key, value);
        }
    }

    public static String appProperty(String key) {
        return appProperties.get(key);
    }

    public static void setMissingResourceThrowsNull(boolean npe) {
        missingThrowsNull = npe;
    }

    static boolean missingResourceThrowsNull() {
        return missingThrowsNull;
    }

    public static void markDestroyed() {
        destroyed = true;
    }

    public static boolean destroyed() {
        return destroyed;
    }
}
