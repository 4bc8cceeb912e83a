package javax.microedition.lcdui;

/** Something that can be made current on the display. */
public abstract class Displayable {
    private String title;

    Displayable() {
    }

    public int getWidth() {
        return HeadlessDevice.screenWidth();
    }

    public int getHeight() {
        return HeadlessDevice.screenHeight();
    }

    /** A headless device never shows anything. */
    public boolean isShown() {
        return false;
    }

    public String getTitle() {
        return title;
    }

    public void setTitle(String s) {
        title = s;
    }

    protected void sizeChanged(int w, int h) {
    }
}
