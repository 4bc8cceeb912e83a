import javax.microedition.lcdui.Display;
import javax.microedition.midlet.MIDlet;

/**
 * The game's MIDlet. It shows the game canvas, which plays the levels Etap0,
 * Etap1, ... one after the other; the canvas runs its loop while it is shown.
 */
public class qnmk extends MIDlet {
    private MyGameCanvas canvas;

    public qnmk() {
    }

    public void startApp() {
        boolean again = canvas != null;
        if (canvas == null) {
            canvas = new MyGameCanvas(this);
        }
        Display.getDisplay(this).setCurrent(canvas);
        if (again) {
            // Started again after pauseApp: the canvas may have stayed the
            // current screen, and then the phone does not call showNotify.
            canvas.resume();
        }
    }

    public void pauseApp() {
        if (canvas != null) {
            canvas.pause();
        }
    }

    public void destroyApp(boolean unconditional) {
        if (canvas != null) {
            canvas.stop();
        }
    }

    /** Ends the application (after the game is over). */
    void exit() {
        destroyApp(true);
        notifyDestroyed();
    }
}
