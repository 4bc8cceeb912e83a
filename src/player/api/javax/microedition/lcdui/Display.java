package javax.microedition.lcdui;

import java.util.Hashtable;
import javax.microedition.midlet.MIDlet;

/**
 * The display of one MIDlet. setCurrent only records the displayable: nothing
 * is ever shown, so showNotify is not called and a canvas that starts its game
 * thread there stays still until a driver steps it.
 */
public class Display {
    private static final Hashtable<MIDlet, Display> displays = new Hashtable<MIDlet, Display>();
    private Displayable current;

    private Display() {
    }

    public static Display getDisplay(MIDlet m) {
        if (m == null) {
            throw new NullPointerException();
        }
        synchronized (displays) {
            Display d = displays.get(m);
            if (d == null) {
                d = new Display();
                displays.put(m, d);
            }
            return d;
        }
    }

    public Displayable getCurrent() {
        return current;
    }

    public void setCurrent(Displayable next) {
        if (next != null) {
            Displayable previous = current;
            current = next;
            HeadlessDevice.shown(previous, next);
        }
    }

    public boolean isColor() {
        return true;
    }

    public int numColors() {
        return 1 << 24;
    }

    public int numAlphaLevels() {
        return 256;
    }

    public boolean vibrate(int duration) {
        if (duration < 0) {
            throw new IllegalArgumentException();
        }
        return false;
    }

    public boolean flashBacklight(int duration) {
        if (duration < 0) {
            throw new IllegalArgumentException();
        }
        return false;
    }
}
