package javax.microedition.midlet;

import javax.microedition.lcdui.HeadlessDevice;

/**
 * Base class of an application. The headless device never calls the life-cycle
 * methods on its own: a driver calls startApp (through reflection, as the
 * application management software would) and reads the device state afterwards.
 */
public abstract class MIDlet {
    protected MIDlet() {
    }

    protected abstract void startApp() throws MIDletStateChangeException;

    protected abstract void pauseApp();

    protected abstract void destroyApp(boolean unconditional) throws MIDletStateChangeException;

    /** Tells the device that the application has entered the destroyed state. */
    public final void notifyDestroyed() {
        HeadlessDevice.markDestroyed();
    }

    public final void notifyPaused() {
    }

    public final void resumeRequest() {
    }

    /** An attribute of the application's descriptor or manifest, as the device was given them; null when absent. */
    public final String getAppProperty(String key) {
        if (key == null) {
            throw new NullPointerException();
        }
        return HeadlessDevice.appProperty(key);
    }
}
