import java.util.Hashtable;
import java.util.Vector;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.GameCanvas;
import javax.microedition.lcdui.game.Sprite;
import javax.microedition.lcdui.game.TiledLayer;

/**
 * The game screen and its loop. Levels are the classes Etap0, Etap1, ...
 * (level n is loaded by name, so any number of levels works); each one
 * extends the nested class Level.
 *
 * The game opens on a title screen with its name; any key starts level 1.
 * Each level begins with its number over the frozen level (1.5 s of the
 * phone's clock, whatever the loop's rate, or until a key). A soft key (one the level's events do not use) pauses the game with
 * the menu continue / again (the level) / exit. When the lives reach 0 the
 * level plays one more second, then the game is over (again: the game from its
 * first level / exit); a level change past the last level ends the game with
 * a victory. A level whose class cannot be loaded or started shows an error
 * screen that names it (again: the game from its first level / exit). The
 * texts on the screen are Russian, written as unicode escapes so that this
 * file reads the same in any encoding.
 *
 * Time runs in ticks of 10 ms: every tick runs the level's events once and
 * advances the level timer obtime by 10, so every 10 ms window of the timer is
 * seen by exactly one pass of the events. Every fifth tick starts a frame:
 * objects move and animate, and after the frame's five ticks the screen is
 * drawn, which gives 20 frames a second. On the phone a thread runs frame()
 * at that rate while the canvas is shown; tick() and draw() are the steps a
 * driver can also call one by one. Nothing the level does (its events, a
 * picture that cannot be read) stops the loop.
 *
 * The class is in sections: flow (title, levels, game over and victory), the
 * loop, the title, banners and menus on the screen, and the keys and menus.
 * The nested class Level, which the level classes extend, has its own:
 * level state, data reading, level start, keys and the tick, movement and
 * drawing. The sections stay inside these two classes rather than becoming
 * classes of their own: every class in the JAR carries its own constant pool
 * and archive entry (the sections of Level as classes cost 1 to 1.4 KB each
 * in the JAR), and phones limit the size of a JAR.
 */
public class MyGameCanvas extends GameCanvas implements Runnable {
    static final int FRAME_MS = Level.TICK_MS * Level.TICKS_PER_FRAME;
    static final int START_LIVES = 3;
    /** How long the banner of a level stays, in ms of the phone's clock. */
    static final int BANNER_MS = 1500;
    static final int DYING_TICKS = 100;
    /**
     * The application property of a debug build: "true" shows the last error
     * of the game, with the level, event row and action it came from, on the
     * screen.
     */
    static final String DEBUG_PROPERTY = "Torvane-Debug";
    /**
     * The time, for a driver that steps the game by hand (the headless
     * runner): when not negative, it stands in for the phone's clock.
     */
    static long fixedTime = -1;

    /* Screens. */
    static final int TITLE = 0;
    static final int INTRO = 1;
    static final int PLAY = 2;
    static final int PAUSE = 3;
    static final int OVER = 4;
    static final int WON = 5;
    /** A level that cannot be loaded. */
    static final int FAILED = 6;
    /** Continue, Again, Exit; Again, Exit. */
    private static final String[] PAUSE_MENU = {"\u041f\u0440\u043e\u0434\u043e\u043b\u0436\u0438\u0442\u044c", "\u0417\u0430\u043d\u043e\u0432\u043e", "\u0412\u044b\u0445\u043e\u0434"};
    private static final String[] END_MENU = {"\u0417\u0430\u043d\u043e\u0432\u043e", "\u0412\u044b\u0445\u043e\u0434"};

    private final qnmk midlet;
    private volatile Level current;
    private Level next;
    private int nextIndex;
    private boolean ending;
    private boolean lost;
    private int screen = TITLE;
    /** Game over or victory. */
    private boolean over;
    private int choice;
    /** When the banner of the level ends, in ms of the clock. */
    private long bannerEnd;
    /** The number of levels the game has (from the data of its first level), or 0 when unknown. */
    private int levelCount;
    /** The level (counted from 0) that could not be loaded, on the error screen. */
    private int failedIndex;
    private int dying;
    private int ticks;
    private int livesAtStart;
    private int speedAtStart;
    /** Points, ammunition and weapon number at the start of the level (hud_points, hud_ammo, hud_weapon). */
    private int[] valuesAtStart;
    private String name;
    /** The title screen's picture (null: none) and the line under the name (null: the default), from the layout. */
    private Image titleImage;
    private String titleLine;
    /** The last error caught, for a debug build. */
    private String error;
    /** A debug build: the last error is shown on the screen. */
    private boolean debug;
    private volatile Thread thread;
    /** Held while the game steps, draws or takes a key: the loop and the keys come from different threads. */
    private final Object lock = new Object();

    /*
     * ---- Flow -------------------------------------------------------------
     * Title, the levels one after the other, game over and victory.
     */

    public MyGameCanvas(qnmk midlet) {
        super(false);
        setFullScreenMode(true);
        this.midlet = midlet;
        String n = null;
        try {
            n = midlet.getAppProperty("MIDlet-Name");
            debug = "true".equals(midlet.getAppProperty(DEBUG_PROPERTY));
        } catch (Throwable t) {
            n = null;
        }
        current = create(0);
        if (current != null) {
            try {
                current.load();
                levelCount = current.quanlevel;
                if (n == null) {
                    n = current.game_name;
                }
                current.loadHud();
                titleLine = current.title_line;
                if (current.adtitle != null) {
                    titleImage = Image.createImage(current.adtitle);
                }
            } catch (Throwable t) {
                error = t.toString();
            }
        }
        name = n != null ? n : "";
    }

    /** The phone's clock in ms, or the time a driver set. */
    static long now() {
        return fixedTime >= 0 ? fixedTime : System.currentTimeMillis();
    }

    /**
     * Whether level n (counted from 0) belongs to the game: below the number of
     * levels when it is known, else when its class can be found.
     */
    private boolean exists(int n) {
        if (n < 0) {
            return false;
        }
        if (levelCount > 0) {
            return n < levelCount;
        }
        try {
            Class.forName(new StringBuffer("Etap").append(n).toString());
            return true;
        } catch (Throwable e) {
            return false;
        }
    }

    /** A new, not yet started level n, or null when the game has no such level. */
    private Level create(int n) {
        if (n < 0) {
            return null;
        }
        try {
            Class c = Class.forName(new StringBuffer("Etap").append(n).toString());
            return (Level) c.newInstance();
        } catch (Throwable e) {
            if (exists(n)) {
                error = e.toString();
            }
            return null;
        }
    }

    /**
     * Starts level l (index n) with these lives and speed, and the points,
     * ammunition and weapon number of values (none for a new game), shown first
     * with its number; most is the most lives of the game before it (0 for a
     * new game).
     */
    private void enter(Level l, int n, int lives, int most, int speed, int[] values) {
        if (l == null) {
            fail(n);
            return;
        }
        try {
            l.begin(n, getWidth(), getHeight(), lives, speed, System.currentTimeMillis());
        } catch (Throwable e) {
            error = e.toString();
            fail(n);
            return;
        }
        l.mostLives = Math.max(l.mostLives, most);
        if (values != null && values.length >= 3) {
            l.hud_points = values[0];
            l.hud_ammo = values[1];
            l.hud_weapon = values[2];
        }
        current = l;
        livesAtStart = l.life;
        speedAtStart = l.speed;
        valuesAtStart = l.values();
        next = null;
        ending = false;
        dying = 0;
        ticks = 0;
        screen = INTRO;
        bannerEnd = now() + BANNER_MS;
        getKeyStates();
    }

    private void finish(int s) {
        screen = s;
        over = true;
        choice = 0;
    }

    /** Level n (counted from 0) cannot be loaded: the error screen, never a victory. */
    private void fail(int n) {
        failedIndex = n;
        finish(FAILED);
    }

    private void restartGame() {
        over = false;
        int first = startLevel();
        Level l = create(first);
        if (l == null && !exists(first)) {
            first = 0;
            l = create(0);
        }
        enter(l, first, START_LIVES, 0, -1, null);
    }

    /**
     * The level a game starts at (counted from 0): the application property
     * Torvane-Start-Level (a level number from 1) when a player sets it, to
     * play from the level being edited; else the first level.
     */
    private int startLevel() {
        try {
            String s = midlet.getAppProperty("Torvane-Start-Level");
            return s == null ? 0 : Integer.parseInt(s.trim()) - 1;
        } catch (Throwable t) {
            return 0;
        }
    }

    /**
     * A tick of the level being played. When the events change etap, the level
     * plays one more tick with etap_level "end" (and etap_game "end" when the
     * chosen level does not exist); then the next level starts, keeping the
     * lives and the speed, or the game ends: with a victory after the last
     * level, as lost when the lives ran out, on the error screen when the
     * next level exists but cannot be loaded.
     */
    private void step() {
        if (screen != PLAY) {
            getKeyStates();
            if (screen == INTRO && now() >= bannerEnd) {
                screen = PLAY;
            }
            return;
        }
        Level l = current;
        resumeLevelClocks();
        boolean frameStart = ticks % Level.TICKS_PER_FRAME == 0;
        int keys = frameStart ? getKeyStates() : 0;
        l.step(frameStart, keys, getWidth(), getHeight());
        if (l.error != null) {
            error = l.error;
        }
        ticks++;
        if (ending) {
            if (next == null && exists(nextIndex)) {
                fail(nextIndex);
            } else if (next == null) {
                finish(lost ? OVER : WON);
            } else {
                enter(next, nextIndex, l.life, l.mostLives, l.speed, l.values());
            }
        } else if (l.etap != l.levelIndex) {
            nextIndex = l.etap;
            next = create(nextIndex);
            ending = true;
            lost = nextIndex < l.levelIndex;
            l.etap_level = "end";
            if (next == null && !exists(nextIndex)) {
                l.etap_game = "end";
            }
        } else if (l.life <= 0) {
            if (++dying >= DYING_TICKS) {
                ending = true;
                lost = true;
                next = null;
                nextIndex = -1;
                l.etap_game = "end";
            }
        } else {
            dying = 0;
        }
    }

    /*
     * ---- The loop ---------------------------------------------------------
     * Ticks and frames on the phone's thread, while the canvas is shown.
     */

    /** One tick of the game; an error is kept for the debug screen and the game goes on. */
    public void tick() {
        synchronized (lock) {
            try {
                step();
            } catch (Throwable t) {
                error = t.toString();
            }
        }
    }

    /** Ticks up to the start of the next frame, then draws. */
    public void frame() {
        do {
            tick();
        } while (screen == PLAY && ticks % Level.TICKS_PER_FRAME != 0);
        draw();
    }

    /** Draws the current state to the screen. */
    public void draw() {
        Graphics g = getGraphics();
        synchronized (lock) {
            try {
                paintScreen(g);
            } catch (Throwable t) {
                error = t.toString();
            }
        }
        // Outside the lock: a phone may hold its display lock while it delivers keys.
        flushGraphics();
    }

    public void run() {
        Thread me = Thread.currentThread();
        while (thread == me) {
            long start = System.currentTimeMillis();
            try {
                frame();
            } catch (Throwable t) {
                error = t.toString();
            }
            long wait = FRAME_MS - (System.currentTimeMillis() - start);
            try {
                Thread.sleep(wait > 1 ? wait : 1);
            } catch (InterruptedException e) {
                return;
            }
        }
    }

    /** Shown: the game runs. A loop left over from an earlier showing ends on its own. */
    public void showNotify() {
        resume();
    }

    /**
     * Starts the loop unless it runs. Called when the canvas is shown and when
     * the application is started again: a phone need not call showNotify after
     * pauseApp and startApp when the canvas stayed the current screen.
     */
    void resume() {
        synchronized (lock) {
            if (thread == null) {
                Thread t = new Thread(this);
                thread = t;
                t.start();
            }
        }
    }

    /** Back from the pause menu: the level's clocks (its timer and countdown) stood still in the pause. */
    private void resumeLevelClocks() {
        if (current != null) {
            current.resumeClocks();
        }
    }

    /** Hidden (a call, another application): the game waits in its pause menu. */
    public void hideNotify() {
        pause();
    }

    /**
     * The game waits in its pause menu with no key held, and its loop ends:
     * when the canvas is hidden and when the application is paused.
     */
    void pause() {
        synchronized (lock) {
            if (screen == PLAY) {
                screen = PAUSE;
                choice = 0;
                if (current != null) {
                    current.holdClocks();
                }
            }
            // A phone need not deliver the releases of keys held while the game is hidden.
            try {
                if (current != null) {
                    current.releaseAll();
                }
            } catch (Throwable t) {
                error = t.toString();
            }
        }
        stop();
    }

    void stop() {
        synchronized (lock) {
            thread = null;
        }
    }

    /*
     * ---- Title, banners and menus -----------------------------------------
     * The screens around the level, drawn over it.
     */

    private void paintScreen(Graphics g) {
        int w = getWidth();
        int h = getHeight();
        g.setClip(0, 0, w, h);
        Font big = Font.getFont(Font.FACE_SYSTEM, Font.STYLE_BOLD, Font.SIZE_LARGE);
        if (screen == FAILED) {
            g.setColor(0x000000);
            g.fillRect(0, 0, w, h);
            // "Level N" / "cannot be loaded"
            banner(g, big, new StringBuffer("\u0423\u0440\u043e\u0432\u0435\u043d\u044c ").append(failedIndex + 1).toString(),
                    "\u043d\u0435 \u0437\u0430\u0433\u0440\u0443\u0436\u0430\u0435\u0442\u0441\u044f", END_MENU);
        } else if (screen == TITLE || current == null) {
            // The rule of core/hud/hudpaint.h, drawTitle.
            g.setColor(0x102040);
            g.fillRect(0, 0, w, h);
            if (titleImage != null) {
                g.drawImage(titleImage, (w - titleImage.getWidth()) / 2, (h - titleImage.getHeight()) / 2,
                        Graphics.TOP | Graphics.LEFT);
            }
            g.setColor(0xFFFFFF);
            g.setFont(big);
            g.drawString(name, w / 2, h / 3, Graphics.TOP | Graphics.HCENTER);
            g.setFont(Font.getFont(Font.FACE_SYSTEM, Font.STYLE_PLAIN, Font.SIZE_SMALL));
            String line = titleLine != null && titleLine.length() > 0 ? titleLine
                    : "\u041d\u0430\u0436\u043c\u0438\u0442\u0435 \u043a\u043b\u0430\u0432\u0438\u0448\u0443";
            g.drawString(line, w / 2, h * 2 / 3, Graphics.TOP | Graphics.HCENTER);
        } else {
            current.render(g, w, h);
            g.setClip(0, 0, w, h);
            if (screen == INTRO) {
                banner(g, big, new StringBuffer("\u0423\u0440\u043e\u0432\u0435\u043d\u044c ").append(current.levelIndex + 1).toString(), null, null);
            } else if (screen == PAUSE) {
                banner(g, big, "\u041f\u0430\u0443\u0437\u0430", null, PAUSE_MENU);
            } else if (screen == OVER) {
                banner(g, big, "\u0418\u0433\u0440\u0430 \u043e\u043a\u043e\u043d\u0447\u0435\u043d\u0430", null, END_MENU);
            } else if (screen == WON) {
                banner(g, big, "\u041f\u043e\u0431\u0435\u0434\u0430!", null, END_MENU);
            }
        }
        if (debug && error != null) {
            paintError(g, w);
        }
    }

    /** The last error on top of the screen, in as many lines as it takes (a debug build). */
    private void paintError(Graphics g, int w) {
        Font f = Font.getFont(Font.FACE_SYSTEM, Font.STYLE_PLAIN, Font.SIZE_SMALL);
        String text = error;
        Vector lines = new Vector();
        int start = 0;
        while (start < text.length() && lines.size() < 6) {
            int end = start + 1;
            int fits = end;
            while (end <= text.length() && f.substringWidth(text, start, end - start) <= w - 2) {
                fits = end;
                end++;
            }
            // Break after a blank when the line has one.
            int blank = text.lastIndexOf(' ', fits - 1);
            if (fits < text.length() && blank > start) {
                fits = blank + 1;
            }
            lines.addElement(text.substring(start, fits));
            start = fits;
        }
        g.setFont(f);
        g.setColor(0x000000);
        g.fillRect(0, 0, w, lines.size() * f.getHeight() + 2);
        g.setColor(0xFFFF00);
        for (int i = 0; i < lines.size(); i++) {
            g.drawString((String) lines.elementAt(i), 1, 1 + i * f.getHeight(), Graphics.TOP | Graphics.LEFT);
        }
    }

    /**
     * A dark box in the middle of the screen with a heading, a line below it
     * (note, or null) and a menu (highlighted: choice).
     */
    private void banner(Graphics g, Font big, String heading, String note, String[] menu) {
        Font small = Font.getDefaultFont();
        int lines = (menu == null ? 0 : menu.length) + (note == null ? 0 : 1);
        int boxH = big.getHeight() + lines * (small.getHeight() + 2) + 8;
        int top = (getHeight() - boxH) / 2;
        g.setColor(0x000000);
        g.fillRect(0, top, getWidth(), boxH);
        g.setColor(0xFFFFFF);
        g.setFont(big);
        g.drawString(heading, getWidth() / 2, top + 4, Graphics.TOP | Graphics.HCENTER);
        g.setFont(small);
        int y = top + 4 + big.getHeight();
        if (note != null) {
            g.drawString(note, getWidth() / 2, y, Graphics.TOP | Graphics.HCENTER);
            y += small.getHeight() + 2;
        }
        lines = menu == null ? 0 : menu.length;
        for (int i = 0; i < lines; i++) {
            g.setColor(i == choice ? 0xFFD000 : 0xC0C0C0);
            String item = i == choice ? new StringBuffer("> ").append(menu[i]).append(" <").toString() : menu[i];
            g.drawString(item, getWidth() / 2, y, Graphics.TOP | Graphics.HCENTER);
            y += small.getHeight() + 2;
        }
    }

    /*
     * ---- Keys and menus ---------------------------------------------------
     * Keys go to the menus, or to the level being played.
     */

    private static boolean isUp(int keyCode) {
        return keyCode == -1 || keyCode == 50;
    }

    private static boolean isDown(int keyCode) {
        return keyCode == -2 || keyCode == 56;
    }

    private static boolean isSelect(int keyCode) {
        return keyCode == -5 || keyCode == 53 || keyCode == -6;
    }

    public void keyPressed(int keyCode) {
        synchronized (lock) {
            try {
                press(keyCode);
            } catch (Throwable t) {
                error = t.toString();
            }
        }
    }

    private void press(int keyCode) {
        if (screen == TITLE) {
            restartGame();
        } else if (screen == INTRO) {
            screen = PLAY;
        } else if (screen == PLAY) {
            if (current.opensMenu(keyCode)) {
                screen = PAUSE;
                choice = 0;
                current.holdClocks();
            } else {
                current.press(keyCode, gameKeyBit(keyCode));
            }
        } else {
            String[] menu = screen == PAUSE ? PAUSE_MENU : END_MENU;
            if (isUp(keyCode)) {
                choice = (choice + menu.length - 1) % menu.length;
            } else if (isDown(keyCode)) {
                choice = (choice + 1) % menu.length;
            } else if (screen == PAUSE && keyCode == -7) {
                screen = PLAY;
                resumeLevelClocks();
            } else if (isSelect(keyCode)) {
                // The pause menu holds "continue" before the two items of the end menu.
                int item = screen == PAUSE ? choice : choice + 1;
                if (item == 0) {
                    screen = PLAY;
                    resumeLevelClocks();
                } else if (item == 2) {
                    midlet.exit();
                } else if (screen == PAUSE) {
                    enter(create(current.levelIndex), current.levelIndex, livesAtStart, current.mostLives, speedAtStart,
                            valuesAtStart);
                } else {
                    restartGame();
                }
            }
        }
    }

    /** The getKeyStates bit of the key's game action, or 0 (a phone may refuse a key code). */
    private int gameKeyBit(int keyCode) {
        try {
            int a = getGameAction(keyCode);
            return a > 0 && a < 31 ? 1 << a : 0;
        } catch (Throwable t) {
            return 0;
        }
    }

    public void keyReleased(int keyCode) {
        synchronized (lock) {
            try {
                // Also in the menus: a key held when the game paused must not stay down for the level.
                if (current != null) {
                    current.release(keyCode);
                }
            } catch (Throwable t) {
                error = t.toString();
            }
        }
    }

    /**
     * One level of the game. The level class Etap<n> copies the tables of its data
     * class Etap<n>data into the fields below (load), passes key events on to the
     * data class, and ends with the events method, whose lines read and write the
     * fields of the first group below.
     *
     * Placed active objects are numbered from 1 (element 0 of their arrays and the
     * elements past the last object, up to 9, hold hidden, inert sprites, so that
     * values such as obj[9].getX() are always defined). Object kinds (groups) are
     * numbered from 1 as in the data class; gr_obj[g][i] is the number of the i-th
     * placed object of kind g and kol_obj[g] their count, for every g up to 100
     * (an empty group has count 0). Objects deleted in the level editor
     * (placed_obj false) belong to no group, stay hidden and never move.
     *
     * Movement types (type_obj by kind): 1 the player steers in eight directions
     * with 4/6/2/8 (and the navigation keys) at "speed" pixels a frame while
     * "control" is true; 2 planned movement: the object's centre follows the
     * points of its path (path_obj) one after the other, from the last back to
     * the first, at skorobj1 pixels a frame, skipping a point it cannot reach;
     * without a path it patrols horizontally, starting to the right and turning
     * back at obstacles and at the edges of the level; 3 (and any other) static.
     * Modes (objtip): 1 calm, the movement of the type (the start mode); 2
     * pursuit and 3 attack (twice as fast) head for the target, 4 avoidance runs
     * from it; 5 dead: no movement, the destruction animation plays once and its
     * last frame stays. The pursuit and attack actions set tar_obj[i] to an
     * object of the chosen group, and object i heads for the nearest member of
     * that group, other than itself, that is shown and alive (none while there
     * is none); when tar_obj[i] is 0 it heads for instance kd of the player's
     * kind (the player when kd is out of range). Backgrounds marked
     * fon_obstacle block actives with their non-empty cells, the others with
     * the cells of the tiles fon_solid lists for them; the level is at
     * least 1000 x 1000 pixels and actives stay inside it. Backgrounds are drawn
     * by number_fon: only their cells on the screen, none under a background
     * whose opaque cells cover them, and when the screen scrolls only the strip
     * it uncovers (the rest is kept from the frame before); the level outside
     * the span of the backgrounds is dark, and backgrounds smaller than the
     * screen stay in its middle. Actives are drawn in
     * placement order as the level editor shows them. Texts and bars keep their place on the screen
     * (the screen frame of the level editor); every bar shows the lives, full at
     * the most lives of the game so far. Without a bar the lives are drawn in a
     * strip below the level; a game with an interface layout draws the band and
     * the indicators of its layout instead. number_act, kolfon, kol_events, kolstr, lives_xt,
     * lives_yt and skorobj2 are not used.
     */
    abstract static class Level {
        /*
         * ---- Level state --------------------------------------------------
         * What the events read and write, and what the level keeps while it runs.
         * Set up by the level start below; changed by the keys, the tick, the
         * movement and the events; read by the drawing.
         */

        static final int TICK_MS = 10;
        static final int TICKS_PER_FRAME = 5;
        static final int NO_KEY = -1000;

        /* Names for the events. */

        /** Milliseconds since the level started: 0 in its first tick, +10 each tick. */
        int obtime;
        /** obtime split into hours, minutes (0..59), seconds (0..59) and hundredths (0..99). */
        int obtime_hour;
        int obtime_minute;
        int obtime_second;
        int obtime_hundred;
        /** "end" during the last tick of the level. */
        String etap_level = "";
        /** "end" during the last tick of the game (no next level, or the lives ran out). */
        String etap_game = "";
        /** Number of placed objects that are visible and not dead. */
        int nobject;
        /**
         * The key pressed a second time within 300 ms, during the tick after that
         * press, else NO_KEY: digit keys as their digit (dbkey==5), other keys as
         * their key code, which the constants below name (star and pound equal
         * the characters '*' and '#').
         */
        int dbkey = NO_KEY;
        static final int vu = -1;
        static final int vd = -2;
        static final int vl = -3;
        static final int vr = -4;
        static final int venter = -5;
        static final int ls = -6;
        static final int rs = -7;
        static final int star = 42;
        static final int pound = 35;
        /** A key press is handled in this tick (presses queue up, one a tick). */
        boolean anykey;
        /** Key code of that press, else 0 (also read as etapNdata.keyCode1). */
        int keyCode1;
        /** Not used by the game; declared beside keyCode1 as in the data classes. */
        int keyCode2;
        /** Lives of the player; kept from level to level. */
        int life;
        /** Speed of the player in pixels a frame; kept from level to level. */
        int speed;
        /** Writing score sets the speed: score holds the speed while the events run. */
        int score;
        /** Points, ammunition and weapon number the events set and the interface shows; kept from level to level. */
        int hud_points;
        int hud_ammo;
        int hud_weapon;
        /** Seconds of a countdown the events start (after they have run); -1 when they start none. */
        int hud_countdown = -1;
        /** When the countdown runs out, in ms of now(); 0 while none runs. */
        long hud_deadline;
        /** True in the one tick in which the countdown runs out. */
        boolean hud_timeout;
        /** Size in pixels of the screen's play area (the screen without the lives strip). */
        int width;
        int height;
        /** Number of this level counted from 1. */
        int level;
        /** A random number 0..99, new every tick. */
        int number;
        /** Index of the level counted from 0; changing it moves the game to that level. */
        int etap;
        Sprite[] obj;
        boolean[] vis_obj;
        int[] objtip;
        /** Position of each placed object in the level; writing it moves the object. */
        int[] raspxobd;
        int[] raspyobd;
        int[][] gr_obj;
        int[] kol_obj;
        /** Instance index (within the player's kind) that pursuit and attack head for. */
        int kd;
        /**
         * An object of the group that object i pursues, attacks or avoids: it
         * heads for the nearest member of that group that is visible and alive
         * (0: instance kd of the player's kind).
         */
        int[] tar_obj;
        /** Texts and bars shown, numbered from 1. */
        boolean[] vis_text;
        boolean[] vis_bar;
        /** Left and top edge of the screen in the level; the screen follows the player. */
        int delraspx;
        int delraspy;
        /** False while the keys do not steer the player. */
        boolean control = true;
        /*
         * The key condition of level L reads etapLdata.keyCode1 with L counted from
         * 1, while the data object of that level is etap(L-1)data. These aliases
         * give every level the name it needs; a level's own data object hides the
         * alias of the same name.
         */
        Level etap1data = this;
        Level etap2data = this;
        Level etap3data = this;
        Level etap4data = this;
        Level etap5data = this;
        Level etap6data = this;
        Level etap7data = this;
        Level etap8data = this;
        Level etap9data = this;
        Level etap10data = this;
        Level etap11data = this;
        Level etap12data = this;
        Level etap13data = this;
        Level etap14data = this;
        Level etap15data = this;
        Level etap16data = this;
        Level etap17data = this;
        Level etap18data = this;
        Level etap19data = this;
        Level etap20data = this;

        /* Run-time state. */

        int levelIndex;
        long seed;
        /** The last error of the events, or null. */
        String error;
        private int objectCount;
        private TiledLayer[] fon;
        private boolean[][] fonOpaque;
        private int[] fonOrder;
        /** The backgrounds that block actives with some of their cells. */
        private int[] obstacles;
        /**
         * By background, whether each tile number blocks actives; null for a
         * background whose every non-empty cell blocks them (fon_obstacle).
         */
        private boolean[][] solidTiles;
        /** The level: from (0, 0), at least MIN_LEVEL_SIZE, further where backgrounds reach. */
        private int levelWidth;
        private int levelHeight;
        private int player;
        /** Frames each object shows, and by direction and object its frames standing, walking and dead. */
        private int[][] shown;
        private int[][][] stopFrames;
        private int[][][] goFrames;
        private int[][][] deadFrames;
        /**
         * The most lives of the game so far: a bar is full at this many. Not
         * private: the canvas carries it into the next level, and a private
         * field would need accessor methods in the class file.
         */
        int mostLives;

        /*
         * ---- Data reading -------------------------------------------------
         * The tables of the level's data class, which the level class copies in
         * (load), the methods the level class implements, and the reader of the
         * tables the data class keeps packed in strings.
         */

        /* Tables of the data class, copied by load(). */

        int quanfon;
        boolean[] fon_obstacle;
        int kol_events;
        int[] columns;
        int[] rows;
        int kolfon;
        int[] tileWidth;
        int[] tileHeight;
        String[] adfon;
        int[][] pole;
        int[] fonxt;
        int[] fonyt;
        int quanobj;
        int[] group_obj;
        int[] type_obj;
        String[] adobj;
        int[] tileWidthob;
        int[] tileHeightob;
        String adlives;
        int lives_xt;
        int lives_yt;
        int lives_w;
        int lives_h;
        int kolstr;
        int[] raspxob;
        int[] raspyob;
        int[][][] obj_go;
        int[][][] obj_stop;
        int[][][] obj_dead;
        int[] number_act;
        int[] number_fon;
        int skorobj1;
        int skorobj2;
        /** False for a placed object or background deleted in the level editor. */
        boolean[] placed_obj;
        boolean[] placed_fon;
        /** Planned path of each placed object: x1, y1, x2, y2, ... in the level. */
        int[][] path_obj;
        /** Texts: position, colour 0xRRGGBB, font (type 0..2, size 0..2 or -1, Font style bits), lines. */
        int quantext;
        int[] textx;
        int[] texty;
        int[] text_color;
        int[] text_face;
        int[] text_size;
        int[] text_style;
        String[][] text_lines;
        /** Bars: picture, position, picture size, vertical or horizontal. */
        int quanbar;
        String[] adbar;
        int[] barx;
        int[] bary;
        int[] bar_w;
        int[] bar_h;
        boolean[] bar_vert;
        /** Soft keys that open the pause menu in this level (those its events do not use). */
        int[] soft_keys;
        String game_name;
        /** The number of levels of the game. */
        int quanlevel;
        /**
         * Where each text and bar is shown: true on the screen (its position
         * counts from the screen's corner, it never scrolls), false on the
         * level (it scrolls with the level like an object).
         */
        boolean[] text_screen;
        boolean[] bar_screen;
        int[][] fon_solid;
        /*
         * The interface layout, when the designer laid one out (loadHud copies
         * it; without one hud_kind stays null and the lives strip is drawn).
         * By indicator: kind (0 lives, 1 timer, 2 points, 3 ammunition, 4
         * weapon), style (0 bar, 1 row of pictures, 2 number, 3 picture chosen
         * by the value), anchor (0 to 8: top left, top, top right, left,
         * centre, right, bottom left, bottom, bottom right) and the distances
         * from it, picture, caption, colour 0xRRGGBB, font size (0 small, 1
         * medium, 2 large), whether a timer counts down, its seconds, the value
         * at which a bar is full. Then the title screen's picture and the line
         * under the game's name.
         */
        int hud_band;
        int[] hud_kind;
        int[] hud_style;
        int[] hud_anchor;
        int[] hud_dx;
        int[] hud_dy;
        String[] adhud;
        String[] hud_caption;
        int[] hud_color;
        int[] hud_font;
        boolean[] hud_down;
        int[] hud_seconds;
        int[] hud_maximum;
        String adtitle;
        String title_line;
        /** Direction keys held, as the data class tracks them. */
        boolean left;
        boolean right;
        boolean up;
        boolean down;

        /** Copies the data class's tables into the fields above. */
        abstract void load();

        /** Copies the interface layout of the data class; only the level class of a game with a layout has one. */
        void loadHud() {
        }

        /** Passes a key event to the data class and copies its direction flags. */
        abstract void keyPressed(int keyCode);

        abstract void keyReleased(int keyCode);

        /** Sets keyCode1 of the data class. */
        abstract void setKeyCode(int keyCode);

        /** The level's events, run once per tick. */
        abstract void events();

        /**
         * An event line threw: what it threw is kept for the debug screen with
         * the level, the event row and the action it came from (both from 1),
         * and the next line runs.
         */
        final void eventFailed(int row, int action, Throwable e) {
            // "Level L, row R, action A: ..."
            error = new StringBuffer("\u0423\u0440\u043e\u0432\u0435\u043d\u044c ").append(level)
                    .append(", \u0441\u0442\u0440\u043e\u043a\u0430 ").append(row)
                    .append(", \u0434\u0435\u0439\u0441\u0442\u0432\u0438\u0435 ").append(action).append(": ")
                    .append(e.toString()).toString();
        }

        /*
         * ---- Tests of the events ------------------------------------------
         * What the conditions of collision and detection ask of two objects.
         * They read vis_obj and objtip themselves, so a change an event made
         * earlier in the same tick is seen at once.
         */

        /** Whether placed object i takes part in the level: shown and not dead. */
        final boolean present(int i) {
            return placedObject(i) && vis_obj[i] && objtip[i] != 5;
        }

        /** Whether objects a and b, two different objects both present, overlap. */
        final boolean touches(int a, int b) {
            if (a == b || !present(a) || !present(b)) {
                return false;
            }
            // The sprites take their visibility at the end of the tick; here it must be now.
            obj[a].setVisible(true);
            obj[b].setVisible(true);
            return obj[a].collidesWith(obj[b], false);
        }

        /** Whether object a touches another member of group g. */
        final boolean touchesGroup(int a, int g) {
            for (int k = 0; g >= 0 && g < kol_obj.length && k < kol_obj[g]; k++) {
                if (touches(a, gr_obj[g][k])) {
                    return true;
                }
            }
            return false;
        }

        /** A table of the data class written as the text of its initialiser, "{{1,2,},{},}", in parts. */
        static int[] ints(String[] parts) {
            return (int[]) unpack(parts, 1);
        }

        static int[][] ints2(String[] parts) {
            return (int[][]) unpack(parts, 2);
        }

        static int[][][] ints3(String[] parts) {
            return (int[][][]) unpack(parts, 3);
        }

        private static Object unpack(String[] parts, int depth) {
            StringBuffer b = new StringBuffer();
            for (int i = 0; i < parts.length; i++) {
                b.append(parts[i]);
            }
            int[] at = {0};
            return list(b.toString(), at, depth);
        }

        /** The list at s[at[0]] ("{" ... "}"), then past its "," if any. */
        private static Object list(String s, int[] at, int depth) {
            int i = at[0] + 1;
            Object result;
            if (depth == 1) {
                int[] v = new int[16];
                int n = 0;
                while (s.charAt(i) != '}') {
                    int end = s.indexOf(',', i);
                    if (n == v.length) {
                        int[] w = new int[n * 2];
                        System.arraycopy(v, 0, w, 0, n);
                        v = w;
                    }
                    v[n++] = Integer.parseInt(s.substring(i, end));
                    i = end + 1;
                }
                int[] out = new int[n];
                System.arraycopy(v, 0, out, 0, n);
                result = out;
            } else {
                Vector items = new Vector();
                at[0] = i;
                while (s.charAt(at[0]) != '}') {
                    items.addElement(list(s, at, depth - 1));
                }
                i = at[0];
                if (depth == 2) {
                    int[][] out = new int[items.size()][];
                    items.copyInto(out);
                    result = out;
                } else {
                    int[][][] out = new int[items.size()][][];
                    items.copyInto(out);
                    result = out;
                }
            }
            i++;
            if (i < s.length() && s.charAt(i) == ',') {
                i++;
            }
            at[0] = i;
            return result;
        }

        /*
         * ---- Level start --------------------------------------------------
         * Tables, pictures, backgrounds, sprites, groups, texts and bars.
         */

        static final int MIN_LEVEL_SIZE = 1000;
        static final int MIN_OBJECT_SLOTS = 10;
        static final int MIN_GROUPS = 101;
        static final int MIN_ITEMS = 21;
        /** The largest stand-in picture, in pixels: sizes from the level's data may be anything. */
        static final int MAX_FILLED = 1 << 20;
        /** Pictures by name; MISSING for those that cannot be read. */
        private final Hashtable images = new Hashtable();
        private static final Object MISSING = new Object();

        /** Starts the level: tables, pictures, sprites and groups. speed < 0 takes the level's own speed. */
        final void begin(int index, int screenWidth, int screenHeight, int lives, int playerSpeed, long randomSeed) {
            levelIndex = index;
            etap = index;
            level = index + 1;
            seed = randomSeed;
            load();
            loadHud();
            life = lives;
            mostLives = Math.max(1, lives);
            speed = playerSpeed < 0 ? skorobj1 : playerSpeed;
            score = speed;
            buildBackgrounds();
            buildObjects();
            buildGroups();
            livesImage = picture(adlives);
            buildItems();
            setScreen(screenWidth, screenHeight);
            clampObjects();
            follow();
        }

        /** The play area: the screen, without the lives strip when no bar shows the lives. */
        private void setScreen(int screenWidth, int screenHeight) {
            width = screenWidth;
            height = Math.max(1, screenHeight - strip);
        }

        private static int at(int[] a, int i) {
            return a != null && i >= 0 && i < a.length ? a[i] : 0;
        }

        private static String at(String[] a, int i) {
            return a != null && i >= 0 && i < a.length ? a[i] : null;
        }

        private static boolean at(boolean[] a, int i, boolean otherwise) {
            return a != null && i >= 0 && i < a.length ? a[i] : otherwise;
        }

        /** A picture from the resources, or null when it cannot be read (whatever the phone throws). */
        private Image picture(String name) {
            if (name == null) {
                return null;
            }
            Object cached = images.get(name);
            if (cached != null) {
                return cached == MISSING ? null : (Image) cached;
            }
            Image img;
            try {
                img = Image.createImage(name);
            } catch (Throwable e) {
                img = null;
            }
            images.put(name, img != null ? (Object) img : MISSING);
            return img;
        }

        /** Cuts img down to whole cells of w x h; null when not even one cell fits. */
        private static Image wholeCells(Image img, int w, int h) {
            if (img == null || w <= 0 || h <= 0 || img.getWidth() < w || img.getHeight() < h) {
                return null;
            }
            int cw = img.getWidth() / w * w;
            int ch = img.getHeight() / h * h;
            if (cw == img.getWidth() && ch == img.getHeight()) {
                return img;
            }
            try {
                return Image.createImage(img, 0, 0, cw, ch, Sprite.TRANS_NONE);
            } catch (Throwable e) {
                return null;
            }
        }

        /** A w x h picture of one colour; null when w x h is not a size of at most MAX_FILLED pixels. */
        private static Image filled(int w, int h, int argb) {
            if (w <= 0 || h <= 0 || w > MAX_FILLED / h) {
                return null;
            }
            int[] px = new int[w * h];
            for (int i = 0; i < px.length; i++) {
                px[i] = argb;
            }
            return Image.createRGBImage(px, w, h, true);
        }

        /** For each tile of img (from 1), whether all its pixels are opaque. */
        private static boolean[] opaqueTiles(Image img, int tw, int th) {
            int perRow = img.getWidth() / tw;
            int count = perRow * (img.getHeight() / th);
            boolean[] opaque = new boolean[count + 1];
            int[] px = new int[tw * th];
            try {
                for (int t = 1; t <= count; t++) {
                    img.getRGB(px, 0, tw, (t - 1) % perRow * tw, (t - 1) / perRow * th, tw, th);
                    boolean all = true;
                    for (int i = 0; i < px.length && all; i++) {
                        all = (px[i] >>> 24) == 0xFF;
                    }
                    opaque[t] = all;
                }
            } catch (Throwable e) {
                return new boolean[count + 1];
            }
            return opaque;
        }

        private void buildBackgrounds() {
            int n = quanfon > 0 ? quanfon : 0;
            fon = new TiledLayer[n];
            fonOpaque = new boolean[n][];
            levelWidth = MIN_LEVEL_SIZE;
            levelHeight = MIN_LEVEL_SIZE;
            for (int k = 0; k < n; k++) {
                try {
                    buildBackground(k);
                } catch (Throwable e) {
                    fon[k] = null;
                }
                TiledLayer t = fon[k];
                if (t != null) {
                    levelWidth = Math.max(levelWidth, t.getX() + t.getWidth());
                    levelHeight = Math.max(levelHeight, t.getY() + t.getHeight());
                }
            }
            solidTiles = new boolean[fon.length][];
            int count = 0;
            for (int k = 0; k < fon.length; k++) {
                if (fon[k] != null && !at(fon_obstacle, k, false)) {
                    solidTiles[k] = solidTileTable(k);
                }
                if (fon[k] != null && (at(fon_obstacle, k, false) || solidTiles[k] != null)) {
                    count++;
                }
            }
            obstacles = new int[count];
            count = 0;
            for (int k = 0; k < fon.length; k++) {
                if (fon[k] != null && (at(fon_obstacle, k, false) || solidTiles[k] != null)) {
                    obstacles[count++] = k;
                }
            }
            fonOrder = new int[fon.length];
            for (int k = 0; k < fon.length; k++) {
                int j = k;
                while (j > 0 && at(number_fon, fonOrder[j - 1]) > at(number_fon, k)) {
                    fonOrder[j] = fonOrder[j - 1];
                    j--;
                }
                fonOrder[j] = k;
            }
        }

        /**
         * The tiles of background k that fon_solid lists, as a table by tile
         * number; null when it lists none.
         */
        private boolean[] solidTileTable(int k) {
            int[] listed = fon_solid != null && k < fon_solid.length ? fon_solid[k] : null;
            if (listed == null || listed.length == 0) {
                return null;
            }
            int most = 0;
            for (int i = 0; i < listed.length; i++) {
                most = Math.max(most, listed[i]);
            }
            boolean[] table = new boolean[most + 1];
            boolean any = false;
            for (int i = 0; i < listed.length; i++) {
                if (listed[i] > 0) {
                    table[listed[i]] = true;
                    any = true;
                }
            }
            return any ? table : null;
        }

        private void buildBackground(int k) {
            int cols = at(columns, k);
            int rws = at(rows, k);
            int tw = at(tileWidth, k);
            int th = at(tileHeight, k);
            if (!at(placed_fon, k, true) || cols <= 0 || rws <= 0 || tw <= 0 || th <= 0) {
                return;
            }
            int[] cells = pole != null && k < pole.length && pole[k] != null ? pole[k] : new int[0];
            Image tiles = wholeCells(picture(at(adfon, k)), tw, th);
            int tileCount;
            if (tiles == null) {
                int most = 1;
                for (int i = 0; i < cells.length; i++) {
                    most = Math.max(most, cells[i]);
                }
                tiles = most <= MAX_FILLED / th ? filled(tw, th * most, 0) : null;
                if (tiles == null) {
                    return;
                }
                tileCount = most;
            } else {
                tileCount = (tiles.getWidth() / tw) * (tiles.getHeight() / th);
            }
            TiledLayer t = new TiledLayer(cols, rws, tiles, tw, th);
            for (int r = 0; r < rws; r++) {
                for (int c = 0; c < cols; c++) {
                    int v = at(cells, r * cols + c);
                    t.setCell(c, r, v > 0 && v <= tileCount ? v : 0);
                }
            }
            t.setPosition(at(fonxt, k), at(fonyt, k));
            fonOpaque[k] = opaqueTiles(tiles, tw, th);
            fon[k] = t;
        }

        /** Frames of table t for direction d and object k that exist in a strip of raw frames, or null. */
        private static int[] frameList(int[][][] t, int d, int k, int raw) {
            if (t == null || d >= t.length || t[d] == null || k >= t[d].length || t[d][k] == null) {
                return null;
            }
            int[] src = t[d][k];
            int n = 0;
            for (int i = 0; i < src.length; i++) {
                if (src[i] >= 0 && src[i] < raw) {
                    n++;
                }
            }
            if (n == 0) {
                return null;
            }
            int[] out = new int[n];
            n = 0;
            for (int i = 0; i < src.length; i++) {
                if (src[i] >= 0 && src[i] < raw) {
                    out[n++] = src[i];
                }
            }
            return out;
        }

        private boolean placedObject(int i) {
            return i >= 1 && i <= objectCount && at(placed_obj, i - 1, true);
        }

        private void buildObjects() {
            objectCount = quanobj > 0 ? quanobj : 0;
            int slots = Math.max(objectCount + 1, MIN_OBJECT_SLOTS);
            obj = new Sprite[slots];
            vis_obj = new boolean[slots];
            objtip = new int[slots];
            tar_obj = new int[slots];
            raspxobd = new int[slots];
            raspyobd = new int[slots];
            direction = new int[slots];
            patrol = new int[slots];
            pathNext = new int[slots];
            moving = new boolean[slots];
            shown = new int[slots][];
            stopFrames = new int[4][slots][];
            goFrames = new int[4][slots][];
            deadFrames = new int[4][slots][];
            Image inert = filled(1, 1, 0);
            for (int i = 0; i < slots; i++) {
                Sprite s = null;
                objtip[i] = 1;
                if (placedObject(i)) {
                    try {
                        s = buildObject(i);
                    } catch (Throwable e) {
                        s = null;
                    }
                }
                if (s == null) {
                    s = new Sprite(inert);
                    s.setVisible(false);
                    vis_obj[i] = false;
                    for (int d = 0; d < 4; d++) {
                        stopFrames[d][i] = goFrames[d][i] = deadFrames[d][i] = new int[] {0};
                    }
                    shown[i] = stopFrames[0][i];
                }
                s.setPosition(raspxobd[i], raspyobd[i]);
                obj[i] = s;
            }
            player = 0;
            for (int i = objectCount; i >= 1; i--) {
                if (placedObject(i) && typeOf(i) == 1) {
                    player = i;
                }
            }
        }

        private Sprite buildObject(int i) {
            int k = i - 1;
            int fw = at(tileWidthob, k);
            int fh = at(tileHeightob, k);
            raspxobd[i] = at(raspxob, k);
            raspyobd[i] = at(raspyob, k);
            Image strip = picture(at(adobj, k));
            if (strip != null && (fw <= 0 || fh <= 0)) {
                fw = strip.getWidth();
                fh = strip.getHeight();
            }
            strip = wholeCells(strip, fw, fh);
            if (strip == null) {
                fw = fw > 0 ? fw : 16;
                fh = fh > 0 ? fh : 16;
                strip = filled(fw, fh, 0xFFFF00FF);
                if (strip == null) {
                    return null;
                }
            }
            Sprite s = new Sprite(strip, fw, fh);
            vis_obj[i] = true;
            patrol[i] = 1;
            int raw = s.getRawFrameCount();
            int[] first = {0};
            for (int d = 0; d < 4; d++) {
                int[] stop = frameList(obj_stop, d, k, raw);
                if (stop == null) {
                    stop = frameList(obj_stop, 0, k, raw);
                }
                if (stop == null) {
                    stop = first;
                }
                int[] go = frameList(obj_go, d, k, raw);
                int[] dead = frameList(obj_dead, d, k, raw);
                stopFrames[d][i] = stop;
                goFrames[d][i] = go != null ? go : stop;
                deadFrames[d][i] = dead != null ? dead : stop;
            }
            shown[i] = stopFrames[0][i];
            s.setFrameSequence(shown[i]);
            return s;
        }

        private int groupOf(int i) {
            return at(group_obj, i - 1);
        }

        private int typeOf(int i) {
            return at(type_obj, groupOf(i));
        }

        private void buildGroups() {
            int groups = MIN_GROUPS;
            for (int i = 1; i <= objectCount; i++) {
                groups = Math.max(groups, groupOf(i) + 1);
            }
            kol_obj = new int[groups];
            for (int i = 1; i <= objectCount; i++) {
                if (groupOf(i) >= 0 && placedObject(i)) {
                    kol_obj[groupOf(i)]++;
                }
            }
            gr_obj = new int[groups][];
            for (int g = 0; g < groups; g++) {
                gr_obj[g] = new int[kol_obj[g]];
            }
            int[] filledIn = new int[groups];
            for (int i = 1; i <= objectCount; i++) {
                int g = groupOf(i);
                if (g >= 0 && placedObject(i)) {
                    gr_obj[g][filledIn[g]++] = i;
                }
            }
        }

        /** Fonts of the texts, pictures of the bars, and where the lives go. */
        private void buildItems() {
            int texts = Math.max(quantext, 0);
            int bars = Math.max(quanbar, 0);
            vis_text = new boolean[Math.max(texts + 1, MIN_ITEMS)];
            vis_bar = new boolean[Math.max(bars + 1, MIN_ITEMS)];
            textFont = new Font[texts];
            textImage = new Image[texts];
            for (int n = 0; n < texts; n++) {
                vis_text[n + 1] = true;
                int face = at(text_face, n);
                int size = at(text_size, n);
                try {
                    textFont[n] = Font.getFont(face == 1 ? Font.FACE_MONOSPACE : face == 2 ? Font.FACE_PROPORTIONAL
                            : Font.FACE_SYSTEM, at(text_style, n) & 7, size == 0 ? Font.SIZE_SMALL
                            : size == 2 ? Font.SIZE_LARGE : Font.SIZE_MEDIUM);
                } catch (Throwable e) {
                    textFont[n] = Font.getDefaultFont();
                }
                textImage[n] = textPicture(n);
            }
            barImage = new Image[bars];
            livesOnBar = false;
            for (int n = 0; n < bars; n++) {
                vis_bar[n + 1] = true;
                barImage[n] = picture(at(adbar, n));
                livesOnBar |= barPlaced(n);
            }
            int h = livesImage != null ? livesImage.getHeight() : lives_h;
            strip = livesOnBar ? 0 : Math.max(h, 8) + 4;
            if (hud_kind != null) {
                strip = Math.max(hud_band, 0);
                buildHud();
            }
        }

        /** A bar at x 0 or y 0 has not been placed: the level editor does not draw it either. */
        private boolean barPlaced(int n) {
            return at(barx, n) != 0 && at(bary, n) != 0;
        }

        /*
         * ---- Keys and the tick --------------------------------------------
         * Key presses queue up for the events; a tick moves the objects when a
         * frame starts and then runs the events once.
         */

        static final int DOUBLE_PRESS_MS = 300;
        private final int[] pressed = new int[8];
        private int pressedFirst;
        private int pressedCount;
        private int pendingDouble = NO_KEY;
        /**
         * Direction keys pressed since the last frame began: a tap that goes
         * down and up between two frames still moves the player one step,
         * whether or not the phone's getKeyStates reports it.
         */
        private int taps;
        private int lastKey = NO_KEY;
        private int lastKeyTime;

        /** Whether key keyCode opens the pause menu in this level. */
        final boolean opensMenu(int keyCode) {
            for (int i = 0; soft_keys != null && i < soft_keys.length; i++) {
                if (soft_keys[i] == keyCode) {
                    return true;
                }
            }
            return false;
        }

        /**
         * Key pressed (from the phone's event thread), with the getKeyStates bit
         * of its game action (0 for none). Presses queue up, and each tick takes
         * one, so quick presses are each seen by the events.
         */
        final void press(int keyCode, int gameKeys) {
            synchronized (this) {
                keyPressed(keyCode);
                taps |= gameKeys | (left ? GameCanvas.LEFT_PRESSED : 0) | (right ? GameCanvas.RIGHT_PRESSED : 0)
                        | (up ? GameCanvas.UP_PRESSED : 0) | (down ? GameCanvas.DOWN_PRESSED : 0);
                if (pressedCount < pressed.length) {
                    pressed[(pressedFirst + pressedCount) % pressed.length] = keyCode;
                    pressedCount++;
                }
                if (keyCode == lastKey && obtime - lastKeyTime <= DOUBLE_PRESS_MS) {
                    pendingDouble = keyCode >= 48 && keyCode <= 57 ? keyCode - 48 : keyCode;
                    lastKey = NO_KEY;
                } else {
                    lastKey = keyCode;
                    lastKeyTime = obtime;
                }
            }
        }

        final void release(int keyCode) {
            synchronized (this) {
                keyReleased(keyCode);
            }
        }

        /** Every steering key up, as if released. */
        final void releaseAll() {
            synchronized (this) {
                keyReleased(52);
                keyReleased(54);
                keyReleased(50);
                keyReleased(56);
                taps = 0;
            }
        }

        /** When the level's first tick ran, in ms of now(); -1 before it. */
        private long startTime = -1;

        /**
         * At the level's start, the countdown of the layout's first timer that
         * counts down from some seconds; the events may start it anew.
         */
        private void startLayoutCountdown() {
            for (int i = 0; hud_kind != null && i < hud_kind.length; i++) {
                if (hud_kind[i] == 1 && at(hud_down, i, false) && at(hud_seconds, i) > 0) {
                    hud_deadline = Math.max(1, now() + at(hud_seconds, i) * 1000L);
                    return;
                }
            }
        }

        /** While the game waits in its pause menu, when the pause began in ms of now(); -1 while it plays. */
        private long heldAt = -1;

        /** The pause menu opens: the level's timer and countdown stand still, on the screen too. */
        final void holdClocks() {
            heldAt = now();
        }

        /** The level's clock: now(), held where the pause began while the game waits in its pause menu. */
        final long clock() {
            return heldAt >= 0 ? heldAt : now();
        }

        /** Back from the pause menu: the pause left the level's timer and countdown where they were. */
        final void resumeClocks() {
            if (heldAt < 0) {
                return;
            }
            long ms = now() - heldAt;
            heldAt = -1;
            if (ms <= 0) {
                return;
            }
            if (startTime >= 0) {
                startTime += ms;
            }
            if (hud_deadline != 0) {
                hud_deadline += ms;
            }
        }

        /** Seconds left of the countdown, rounded up; 0 when none runs. */
        final int hud_secondsLeft() {
            if (hud_deadline == 0) {
                return 0;
            }
            long left = hud_deadline - clock();
            return left <= 0 ? 0 : (int) ((left + 999) / 1000);
        }

        /** The values a level passes on to the next one. */
        final int[] values() {
            return new int[] {hud_points, hud_ammo, hud_weapon};
        }

        /** One tick: movement when a frame starts, then the events once. */
        final void step(boolean frameStart, int keyStates, int screenWidth, int screenHeight) {
            setScreen(screenWidth, screenHeight);
            if (frameStart) {
                int tapped;
                synchronized (this) {
                    tapped = taps;
                    taps = 0;
                }
                moveObjects(keyStates | tapped);
                animate();
            }
            synchronized (this) {
                keyCode1 = 0;
                anykey = pressedCount > 0;
                if (anykey) {
                    keyCode1 = pressed[pressedFirst];
                    pressedFirst = (pressedFirst + 1) % pressed.length;
                    pressedCount--;
                }
                dbkey = pendingDouble;
                pendingDouble = NO_KEY;
            }
            setKeyCode(keyCode1);
            obtime_hundred = obtime / 10 % 100;
            obtime_second = obtime / 1000 % 60;
            obtime_minute = obtime / 60000 % 60;
            obtime_hour = obtime / 3600000;
            seed = seed * 1103515245L + 12345L;
            number = (int) ((seed >>> 16) & 0x7FFF) % 100;
            nobject = 0;
            for (int i = 1; i <= objectCount; i++) {
                if (vis_obj[i] && objtip[i] != 5) {
                    nobject++;
                }
            }
            score = speed;
            if (obtime == 0) {
                startTime = now();
                startLayoutCountdown();
            }
            hud_timeout = hud_deadline != 0 && now() >= hud_deadline;
            if (hud_timeout) {
                hud_deadline = 0;
            }
            try {
                events();
            } catch (Throwable e) {
                error = e.toString();
            }
            speed = score;
            if (hud_countdown >= 0) {
                hud_deadline = Math.max(1, now() + hud_countdown * 1000L);
                hud_countdown = -1;
            }
            keyCode1 = 0;
            setKeyCode(0);
            anykey = false;
            dbkey = NO_KEY;
            mostLives = Math.max(mostLives, life);
            clampObjects();
            for (int i = 0; i < obj.length; i++) {
                if (!placedObject(i)) {
                    vis_obj[i] = false;
                }
                obj[i].setVisible(vis_obj[i]);
            }
            clampCamera();
            obtime += TICK_MS;
        }

        /*
         * ---- Movement -----------------------------------------------------
         * Objects by movement type and mode, obstacles, animation, and the
         * screen that follows the player.
         */

        static final int ANIMATION_FRAMES = 2;
        private int[] direction;
        private int[] patrol;
        private int[] pathNext;
        private boolean[] moving;
        private int frames;

        /**
         * Keeps every object inside the level, or no further out than where it
         * was placed (an object placed partly off the level stays there, drawn
         * clipped), and puts its sprite at raspxobd/raspyobd.
         */
        private void clampObjects() {
            for (int i = 1; i <= objectCount; i++) {
                Sprite s = obj[i];
                int px = at(raspxob, i - 1);
                int py = at(raspyob, i - 1);
                raspxobd[i] = clamp(raspxobd[i], Math.min(0, px), Math.max(levelWidth - s.getWidth(), px));
                raspyobd[i] = clamp(raspyobd[i], Math.min(0, py), Math.max(levelHeight - s.getHeight(), py));
                s.setPosition(raspxobd[i], raspyobd[i]);
            }
        }

        private static int clamp(int v, int lo, int hi) {
            if (hi < lo) {
                hi = lo;
            }
            return v < lo ? lo : v > hi ? hi : v;
        }

        private static int toward(int distance, int step) {
            return clamp(distance, -step, step);
        }

        /**
         * The object that object i heads for in modes 2 to 4, or 0 for none: the
         * nearest present member of the group of tar_obj[i], other than i.
         */
        private int targetOf(int i, int fallback) {
            int t = tar_obj[i];
            if (t == 0) {
                return fallback;
            }
            if (!placedObject(t)) {
                return 0;
            }
            int g = groupOf(t);
            int best = 0;
            long bestDistance = 0;
            int cx = raspxobd[i] + obj[i].getWidth() / 2;
            int cy = raspyobd[i] + obj[i].getHeight() / 2;
            for (int k = 0; g >= 0 && g < kol_obj.length && k < kol_obj[g]; k++) {
                int o = gr_obj[g][k];
                if (o == i || !present(o)) {
                    continue;
                }
                long dx = raspxobd[o] + obj[o].getWidth() / 2 - cx;
                long dy = raspyobd[o] + obj[o].getHeight() / 2 - cy;
                long d = dx * dx + dy * dy;
                if (best == 0 || d < bestDistance) {
                    best = o;
                    bestDistance = d;
                }
            }
            return best;
        }

        private void moveObjects(int keyStates) {
            int fallback = 0;
            if (player > 0) {
                int g = groupOf(player);
                fallback = g >= 0 && kd >= 0 && kd < kol_obj[g] ? gr_obj[g][kd] : player;
            }
            boolean playerMoved = false;
            for (int i = 1; i <= objectCount; i++) {
                moving[i] = false;
                int mode = objtip[i];
                if (mode == 5 || !placedObject(i)) {
                    continue;
                }
                int type = typeOf(i);
                int step = i == player ? speed : skorobj1;
                int target = mode >= 2 && mode <= 4 ? targetOf(i, fallback) : 0;
                int[] path = type == 2 && path_obj != null && i - 1 < path_obj.length ? path_obj[i - 1] : null;
                boolean onPath = path != null && path.length >= 2 && (target <= 0 || target == i);
                int dx = 0;
                int dy = 0;
                if (target > 0 && target != i) {
                    if (mode == 3) {
                        step *= 2;
                    }
                    dx = toward(raspxobd[target] - raspxobd[i], step);
                    dy = toward(raspyobd[target] - raspyobd[i], step);
                    if (mode == 4) {
                        dx = raspxobd[target] >= raspxobd[i] ? -step : step;
                        dy = raspyobd[target] >= raspyobd[i] ? -step : step;
                    }
                } else if (type == 1) {
                    if (control) {
                        boolean l = left || (keyStates & GameCanvas.LEFT_PRESSED) != 0;
                        boolean r = right || (keyStates & GameCanvas.RIGHT_PRESSED) != 0;
                        boolean u = up || (keyStates & GameCanvas.UP_PRESSED) != 0;
                        boolean d = down || (keyStates & GameCanvas.DOWN_PRESSED) != 0;
                        dx = ((r ? 1 : 0) - (l ? 1 : 0)) * step;
                        dy = ((d ? 1 : 0) - (u ? 1 : 0)) * step;
                    }
                } else if (onPath) {
                    int p = pathNext[i] % (path.length / 2);
                    dx = toward(path[2 * p] - obj[i].getWidth() / 2 - raspxobd[i], step);
                    dy = toward(path[2 * p + 1] - obj[i].getHeight() / 2 - raspyobd[i], step);
                    if (dx == 0 && dy == 0) {
                        pathNext[i] = p + 1;
                    }
                } else if (type == 2) {
                    dx = patrol[i] * step;
                }
                if (dx == 0 && dy == 0) {
                    continue;
                }
                if (dx != 0 && Math.abs(dx) >= Math.abs(dy)) {
                    direction[i] = dx > 0 ? 0 : 2;
                } else {
                    direction[i] = dy < 0 ? 1 : 3;
                }
                int oldX = raspxobd[i];
                moving[i] = tryMove(i, dx, dy);
                if (onPath && !moving[i]) {
                    pathNext[i]++;
                } else if (type == 2 && !onPath && mode == 1 && raspxobd[i] == oldX) {
                    patrol[i] = -patrol[i];
                }
                if (i == player && moving[i]) {
                    playerMoved = true;
                }
            }
            if (playerMoved) {
                follow();
            }
        }

        /**
         * Moves object i by dx, then by dy, each step only when it does not enter
         * an obstacle cell the object does not already touch (so an object placed
         * on an obstacle can leave it, but not pass through it).
         */
        private boolean tryMove(int i, int dx, int dy) {
            Sprite s = obj[i];
            int w = s.getWidth();
            int h = s.getHeight();
            int x = raspxobd[i];
            int y = raspyobd[i];
            int nx = clamp(x + dx, 0, levelWidth - w);
            if (nx != x && !entersObstacle(nx, y, x, y, w, h)) {
                x = nx;
            }
            int ny = clamp(y + dy, 0, levelHeight - h);
            if (ny != y && !entersObstacle(x, ny, x, y, w, h)) {
                y = ny;
            }
            boolean moved = x != raspxobd[i] || y != raspyobd[i];
            raspxobd[i] = x;
            raspyobd[i] = y;
            s.setPosition(x, y);
            return moved;
        }

        private static boolean overlaps(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2) {
            return x1 < x2 + w2 && x2 < x1 + w1 && y1 < y2 + h2 && y2 < y1 + h1;
        }

        /**
         * Whether the w x h rectangle at (x, y) meets a blocking cell of a
         * background that the same rectangle at (fromX, fromY) does not. Only
         * the cells under the rectangle are looked at.
         */
        private boolean entersObstacle(int x, int y, int fromX, int fromY, int w, int h) {
            for (int n = 0; n < obstacles.length; n++) {
                TiledLayer t = fon[obstacles[n]];
                boolean[] solid = solidTiles[obstacles[n]];
                int cw = t.getCellWidth();
                int ch = t.getCellHeight();
                int l = Math.max(x, t.getX());
                int top = Math.max(y, t.getY());
                int r = Math.min(x + w, t.getX() + t.getWidth());
                int b = Math.min(y + h, t.getY() + t.getHeight());
                if (l >= r || top >= b) {
                    continue;
                }
                for (int row = (top - t.getY()) / ch; row <= (b - 1 - t.getY()) / ch; row++) {
                    for (int col = (l - t.getX()) / cw; col <= (r - 1 - t.getX()) / cw; col++) {
                        int cell = t.getCell(col, row);
                        if (cell != 0 && (solid == null || cell > 0 && cell < solid.length && solid[cell])
                                && !overlaps(fromX, fromY, w, h,
                                t.getX() + col * cw, t.getY() + row * ch, cw, ch)) {
                            return true;
                        }
                    }
                }
            }
            return false;
        }

        /** Chooses each object's frames by mode, movement and direction, and steps the animation. */
        private void animate() {
            frames++;
            boolean advance = frames % ANIMATION_FRAMES == 0;
            for (int i = 1; i <= objectCount; i++) {
                int d = direction[i];
                int[] want = objtip[i] == 5 ? deadFrames[d][i] : moving[i] ? goFrames[d][i] : stopFrames[d][i];
                Sprite s = obj[i];
                if (want != shown[i]) {
                    shown[i] = want;
                    s.setFrameSequence(want);
                } else if (advance && !(objtip[i] == 5 && s.getFrame() == s.getFrameSequenceLength() - 1)) {
                    s.nextFrame();
                }
            }
        }

        /**
         * Scrolls so that the player stays in the middle half of the screen
         * (the rule of core/level/gameframe.h, followPlayer and clampCamera; the
         * level view draws the first frame by it).
         */
        private void follow() {
            if (player > 0) {
                Sprite p = obj[player];
                int mx = width / 4;
                int my = height / 4;
                int x = raspxobd[player];
                int y = raspyobd[player];
                if (x < delraspx + mx) {
                    delraspx = x - mx;
                }
                if (x + p.getWidth() > delraspx + width - mx) {
                    delraspx = x + p.getWidth() - width + mx;
                }
                if (y < delraspy + my) {
                    delraspy = y - my;
                }
                if (y + p.getHeight() > delraspy + height - my) {
                    delraspy = y + p.getHeight() - height + my;
                }
            }
            clampCamera();
        }

        /**
         * Keeps the screen inside the level; a level smaller than the screen is
         * shown from its corner (0, 0), never centred.
         */
        private void clampCamera() {
            delraspx = clamp(delraspx, 0, levelWidth - width);
            delraspy = clamp(delraspy, 0, levelHeight - height);
        }

        /*
         * ---- Drawing ------------------------------------------------------
         * Backgrounds (kept between frames), objects, texts, bars and lives.
         * The level view of the editor draws by the same rules, written down in
         * core/level/gameframe.h: tiles, sprites with their transparency, text
         * origin and size, bars, the lives strip, the surround and the camera.
         */

        /** The level is white where nothing is drawn; around the level (a screen larger than it) this colour. */
        static final int OUTSIDE = 0x202020;
        private Image livesImage;
        private Font[] textFont;
        /** Each text drawn once, its background transparent (null: drawn line by line). */
        private Image[] textImage;
        /** The backgrounds of the play area as last drawn, at the screen position backX, backY. */
        private Image back;
        private boolean backValid;
        private int backX;
        private int backY;
        private Image[] barImage;
        private boolean livesOnBar;
        private int strip;

        private String[] linesOf(int n) {
            return text_lines != null && n < text_lines.length && text_lines[n] != null ? text_lines[n] : new String[0];
        }

        /**
         * Text n drawn once into a picture whose background is transparent, so
         * that a frame draws it with one call; null when the phone cannot.
         */
        private Image textPicture(int n) {
            String[] lines = linesOf(n);
            Font f = textFont[n];
            int w = 0;
            for (int i = 0; i < lines.length; i++) {
                w = Math.max(w, f.stringWidth(lines[i]));
            }
            int h = lines.length * f.getHeight();
            if (w <= 0 || h <= 0) {
                return null;
            }
            try {
                int color = at(text_color, n) & 0xFFFFFF;
                int key = color == 0xFF00FF ? 0x00FF00 : 0xFF00FF;
                Image img = Image.createImage(w, h);
                Graphics g = img.getGraphics();
                g.setColor(key);
                g.fillRect(0, 0, w, h);
                g.setFont(f);
                g.setColor(color);
                for (int i = 0; i < lines.length; i++) {
                    g.drawString(lines[i], 0, i * f.getHeight(), Graphics.TOP | Graphics.LEFT);
                }
                int[] px = new int[w * h];
                img.getRGB(px, 0, w, 0, 0, w, h);
                for (int i = 0; i < px.length; i++) {
                    px[i] = (px[i] & 0xFFFFFF) == key ? 0 : px[i] | 0xFF000000;
                }
                return Image.createRGBImage(px, w, h, true);
            } catch (Throwable e) {
                return null;
            }
        }

        /** Whether background k lies over the w x h rectangle at (x, y) of the level with opaque tiles only. */
        private boolean covers(int k, int x, int y, int w, int h) {
            TiledLayer t = fon[k];
            boolean[] opaque = fonOpaque[k];
            if (t == null || t.getX() > x || t.getY() > y || t.getX() + t.getWidth() < x + w || t.getY() + t.getHeight() < y + h) {
                return false;
            }
            int cw = t.getCellWidth();
            int ch = t.getCellHeight();
            int c0 = (x - t.getX()) / cw;
            int c1 = (x + w - 1 - t.getX()) / cw;
            int r1 = (y + h - 1 - t.getY()) / ch;
            for (int r = (y - t.getY()) / ch; r <= r1; r++) {
                for (int c = c0; c <= c1; c++) {
                    int v = t.getCell(c, r);
                    if (v <= 0 || v >= opaque.length || !opaque[v]) {
                        return false;
                    }
                }
            }
            return true;
        }

        /**
         * Draws the backgrounds into the w x h rectangle at (x, y) of the play
         * area: only their cells there, and none below a background whose
         * opaque cells cover the whole rectangle. Layers are moved to screen
         * positions for painting and moved back, rather than translating the
         * Graphics, which some phones draw wrongly.
         */
        private void paintBackgrounds(Graphics g, int x, int y, int w, int h) {
            g.setClip(x, y, w, h);
            int lx = delraspx + x;
            int ly = delraspy + y;
            int first = fonOrder.length;
            while (first > 0 && !covers(fonOrder[first - 1], lx, ly, w, h)) {
                first--;
            }
            if (first == 0) {
                // Inside the level white, as in the editor; around it a dark surround.
                int ml = Math.max(lx, 0);
                int mt = Math.max(ly, 0);
                int mr = Math.min(lx + w, levelWidth);
                int mb = Math.min(ly + h, levelHeight);
                if (ml > lx || mt > ly || mr < lx + w || mb < ly + h) {
                    g.setColor(OUTSIDE);
                    g.fillRect(x, y, w, h);
                }
                if (ml < mr && mt < mb) {
                    g.setColor(0xFFFFFF);
                    g.fillRect(ml - delraspx, mt - delraspy, mr - ml, mb - mt);
                }
            } else {
                first--;
            }
            for (int n = first; n < fonOrder.length; n++) {
                TiledLayer t = fon[fonOrder[n]];
                if (t != null && overlaps(t.getX(), t.getY(), t.getWidth(), t.getHeight(), lx, ly, w, h)) {
                    int tx = t.getX();
                    int ty = t.getY();
                    t.setPosition(tx - delraspx, ty - delraspy);
                    t.paint(g);
                    t.setPosition(tx, ty);
                }
            }
        }

        /**
         * The backgrounds of the play area. They never change, so the picture of
         * the last frame is kept: when the screen scrolls it is shifted, and only
         * the uncovered strips are drawn anew.
         */
        private void drawBackgrounds(Graphics g) {
            try {
                if (back == null || back.getWidth() != width || back.getHeight() != height) {
                    back = null;
                    back = Image.createImage(width, height);
                    backValid = false;
                }
            } catch (Throwable e) {
                back = null;
            }
            if (back == null) {
                paintBackgrounds(g, 0, 0, width, height);
                return;
            }
            Graphics b = back.getGraphics();
            int dx = delraspx - backX;
            int dy = delraspy - backY;
            boolean whole = !backValid || Math.abs(dx) >= width || Math.abs(dy) >= height;
            if (!whole && (dx != 0 || dy != 0)) {
                try {
                    b.copyArea(Math.max(dx, 0), Math.max(dy, 0), width - Math.abs(dx), height - Math.abs(dy),
                            Math.max(-dx, 0), Math.max(-dy, 0), Graphics.TOP | Graphics.LEFT);
                    if (dx != 0) {
                        paintBackgrounds(b, dx > 0 ? width - dx : 0, 0, Math.abs(dx), height);
                    }
                    if (dy != 0) {
                        paintBackgrounds(b, 0, dy > 0 ? height - dy : 0, width, Math.abs(dy));
                    }
                } catch (Throwable e) {
                    whole = true;
                }
            }
            if (whole) {
                paintBackgrounds(b, 0, 0, width, height);
            }
            backX = delraspx;
            backY = delraspy;
            backValid = true;
            g.drawImage(back, 0, 0, Graphics.TOP | Graphics.LEFT);
        }

        /** Draws the screen: backgrounds by layer, objects in placement order, the texts and bars, and the lives. */
        final void render(Graphics g, int screenWidth, int screenHeight) {
            drawBackgrounds(g);
            g.setClip(0, 0, width, height);
            for (int i = 1; i <= objectCount; i++) {
                Sprite s = obj[i];
                if (s.isVisible() && overlaps(s.getX(), s.getY(), s.getWidth(), s.getHeight(), delraspx, delraspy, width, height)) {
                    int x = s.getX();
                    int y = s.getY();
                    s.setPosition(x - delraspx, y - delraspy);
                    s.paint(g);
                    s.setPosition(x, y);
                }
            }
            for (int n = 0; n < textFont.length; n++) {
                if (vis_text[n + 1]) {
                    drawText(g, n);
                }
            }
            for (int n = 0; n < barImage.length; n++) {
                if (vis_bar[n + 1] && barPlaced(n)) {
                    drawBar(g, n);
                }
            }
            g.setClip(0, 0, screenWidth, screenHeight);
            if (hud_kind != null) {
                drawHud(g, screenWidth, screenHeight);
            } else if (!livesOnBar) {
                drawLives(g, screenWidth, screenHeight);
            }
        }

        /** Text n: on the screen kept inside the play area, on the level where it lies. */
        private void drawText(Graphics g, int n) {
            String[] lines = linesOf(n);
            Font f = textFont[n];
            Image img = textImage[n];
            int w = 0;
            if (img != null) {
                w = img.getWidth();
            } else {
                for (int i = 0; i < lines.length; i++) {
                    w = Math.max(w, f.stringWidth(lines[i]));
                }
            }
            int x = at(textx, n) - delraspx;
            int y = at(texty, n) - delraspy;
            if (at(text_screen, n, true)) {
                x = clamp(at(textx, n), 0, width - w);
                y = clamp(at(texty, n), 0, height - lines.length * f.getHeight());
            }
            if (img != null) {
                g.drawImage(img, x, y, Graphics.TOP | Graphics.LEFT);
                return;
            }
            g.setFont(f);
            g.setColor(at(text_color, n));
            for (int i = 0; i < lines.length; i++) {
                g.drawString(lines[i], x, y + i * f.getHeight(), Graphics.TOP | Graphics.LEFT);
            }
        }

        /** Bar n filled in proportion to the lives: from the left, or from the bottom when vertical. */
        private void drawBar(Graphics g, int n) {
            Image img = barImage[n];
            int w = img != null ? img.getWidth() : Math.max(at(bar_w, n), 16);
            int h = img != null ? img.getHeight() : Math.max(at(bar_h, n), 4);
            int x = at(barx, n) - delraspx;
            int y = at(bary, n) - delraspy;
            if (at(bar_screen, n, true)) {
                x = clamp(at(barx, n), 0, width - w);
                y = clamp(at(bary, n), 0, height - h);
            }
            int part = clamp(life, 0, mostLives);
            boolean vertical = at(bar_vert, n, false);
            int pw = vertical ? w : w * part / mostLives;
            int ph = vertical ? h * part / mostLives : h;
            g.setColor(0x404040);
            g.drawRect(x, y, w - 1, h - 1);
            if (pw <= 0 || ph <= 0) {
                return;
            }
            if (img != null) {
                g.drawRegion(img, 0, h - ph, pw, ph, Sprite.TRANS_NONE, x, y + h - ph, Graphics.TOP | Graphics.LEFT);
            } else {
                g.setColor(0xD00000);
                g.fillRect(x, y + h - ph, pw, ph);
            }
        }

        /** The lives in the strip below the play area: one picture a life, or one and the number. */
        private void drawLives(Graphics g, int screenWidth, int screenHeight) {
            int top = height;
            g.setColor(0x000000);
            g.fillRect(0, top, screenWidth, screenHeight - top);
            int w = livesImage != null ? livesImage.getWidth() : lives_w > 0 ? lives_w : 8;
            int h = livesImage != null ? livesImage.getHeight() : lives_h > 0 ? lives_h : 8;
            int fit = Math.max(1, (screenWidth - 2) / (w + 2));
            int shown = life <= fit ? life : 1;
            int y = top + (screenHeight - top - h) / 2;
            for (int n = 0; n < shown; n++) {
                int x = 2 + n * (w + 2);
                if (livesImage != null) {
                    g.drawImage(livesImage, x, y, Graphics.TOP | Graphics.LEFT);
                } else {
                    g.setColor(0xD00000);
                    g.fillRect(x, y, w, h);
                }
            }
            if (life > fit) {
                g.setFont(Font.getFont(Font.FACE_SYSTEM, Font.STYLE_PLAIN, Font.SIZE_SMALL));
                g.setColor(0xFFFFFF);
                g.drawString(new StringBuffer("x ").append(life).toString(), 4 + w, top + 1, Graphics.TOP | Graphics.LEFT);
            }
        }

        /*
         * The indicators of the interface layout, by the rules of
         * core/hud/hudpaint.h (the interface window draws by them too): the
         * band, then each indicator where its anchor puts it.
         */

        private Image[] hudImage;
        /** The small, medium and large plain system fonts. */
        private Font[] hudFonts;
        /** By indicator, the text last drawn, the value it shows and its width: built again only when the value changes. */
        private String[] hudText;
        private int[] hudShown;
        private int[] hudWidth;
        /** Where place() put the last indicator. */
        private int hudX;
        private int hudY;

        private void buildHud() {
            int n = hud_kind.length;
            hudImage = new Image[n];
            hudText = new String[n];
            hudShown = new int[n];
            hudWidth = new int[n];
            for (int i = 0; i < n; i++) {
                hudImage[i] = picture(at(adhud, i));
            }
            hudFonts = new Font[3];
            int[] sizes = {Font.SIZE_SMALL, Font.SIZE_MEDIUM, Font.SIZE_LARGE};
            for (int k = 0; k < 3; k++) {
                try {
                    hudFonts[k] = Font.getFont(Font.FACE_SYSTEM, Font.STYLE_PLAIN, sizes[k]);
                } catch (Throwable e) {
                    hudFonts[k] = Font.getDefaultFont();
                }
            }
        }

        /** The band and the indicators [hud_band]. */
        private void drawHud(Graphics g, int screenWidth, int screenHeight) {
            if (hud_band > 0) {
                int b = Math.min(hud_band, screenHeight);
                g.setColor(0x000000);
                g.fillRect(0, screenHeight - b, screenWidth, b);
            }
            for (int i = 0; i < hud_kind.length; i++) {
                try {
                    drawIndicator(g, i, screenWidth, screenHeight);
                } catch (Throwable e) {
                    // What one indicator cannot draw on some phone leaves the others.
                }
                g.setClip(0, 0, screenWidth, screenHeight);
            }
        }

        /** The value indicator i shows. */
        private int hudValue(int i) {
            switch (hud_kind[i]) {
            case 0:
                return life;
            case 1:
                return timerSeconds(i);
            case 2:
                return hud_points;
            case 3:
                return hud_ammo;
            case 4:
                return hud_weapon;
            default:
                return 0;
            }
        }

        /**
         * A timer counting down shows the countdown (its own seconds before the
         * level's first tick, 0 when none runs); one counting up the seconds
         * since the level's first tick.
         */
        private int timerSeconds(int i) {
            if (at(hud_down, i, false)) {
                if (hud_deadline != 0) {
                    return hud_secondsLeft();
                }
                return startTime < 0 ? at(hud_seconds, i) : 0;
            }
            long t = startTime < 0 ? 0 : (clock() - startTime) / 1000;
            return t <= 0 ? 0 : t >= 0x7FFFFFFF ? 0x7FFFFFFF : (int) t;
        }

        /** Puts a w x h indicator i at its anchor [indicatorRect]: hudX, hudY. */
        private void place(int i, int w, int h, int screenWidth, int screenHeight) {
            int a = clamp(at(hud_anchor, i), 0, 8);
            int dx = at(hud_dx, i);
            int dy = at(hud_dy, i);
            int column = a % 3;
            int row = a / 3;
            hudX = column == 0 ? dx : column == 1 ? (screenWidth - w) / 2 + dx : screenWidth - w - dx;
            hudY = row == 0 ? dy : row == 1 ? (screenHeight - h) / 2 + dy : screenHeight - h - dy;
        }

        private void drawIndicator(Graphics g, int i, int screenWidth, int screenHeight) {
            int value = hudValue(i);
            Image img = hudImage[i];
            int style = at(hud_style, i);
            if (style == 0) {
                hudBar(g, i, value, img, screenWidth, screenHeight);
            } else if (style == 1) {
                hudPictures(g, i, value, img, screenWidth, screenHeight);
            } else if (style == 2) {
                Font f = hudFonts[clamp(at(hud_font, i), 0, 2)];
                String caption = at(hud_caption, i);
                String text = textOf(i, caption != null ? caption : "", value, f);
                place(i, hudWidth[i], f.getHeight(), screenWidth, screenHeight);
                g.setFont(f);
                g.setColor(at(hud_color, i));
                g.drawString(text, hudX, hudY, Graphics.TOP | Graphics.LEFT);
            } else if (style == 3) {
                hudPicture(g, value, img, i, screenWidth, screenHeight);
            }
        }

        /** The prefix and the value as text in font f, kept while the value stays; its width in hudWidth[i]. */
        private String textOf(int i, String prefix, int value, Font f) {
            if (hudText[i] == null || hudShown[i] != value) {
                hudText[i] = new StringBuffer(prefix).append(value).toString();
                hudShown[i] = value;
                hudWidth[i] = f.stringWidth(hudText[i]);
            }
            return hudText[i];
        }

        /** A bar filled from the left in proportion to the value [hud_bar]. */
        private void hudBar(Graphics g, int i, int value, Image img, int screenWidth, int screenHeight) {
            int w = img != null ? img.getWidth() : 16;
            int h = img != null ? img.getHeight() : 4;
            place(i, w, h, screenWidth, screenHeight);
            int full = Math.max(1, hud_kind[i] == 0 ? mostLives : at(hud_maximum, i));
            int part = clamp(value, 0, full);
            int pw = (int) ((long) w * part / full);
            g.setColor(0x404040);
            g.drawRect(hudX, hudY, w - 1, h - 1);
            if (pw <= 0) {
                return;
            }
            if (img != null) {
                g.drawRegion(img, 0, 0, pw, h, Sprite.TRANS_NONE, hudX, hudY, Graphics.TOP | Graphics.LEFT);
            } else {
                g.setColor(0xD00000);
                g.fillRect(hudX, hudY, pw, h);
            }
        }

        /** One picture a unit, or one and "x N" when the row would not lie within the screen [hud_pictures]. */
        private void hudPictures(Graphics g, int i, int value, Image img, int screenWidth, int screenHeight) {
            if (value <= 0) {
                return;
            }
            int w = img != null ? img.getWidth() : 8;
            int h = img != null ? img.getHeight() : 8;
            boolean collapsed = false;
            if (value > 1) {
                // More than the screen has pixels never fit; the row's width is then not computed.
                collapsed = value > screenWidth;
                if (!collapsed) {
                    int row = value * w + (value - 1) * 2;
                    place(i, row, h, screenWidth, screenHeight);
                    collapsed = hudX < 0 || hudX + row > screenWidth;
                }
            }
            if (collapsed) {
                Font f = hudFonts[0];
                String count = textOf(i, "x ", value, f);
                place(i, w + 2 + hudWidth[i], Math.max(h, f.getHeight()), screenWidth, screenHeight);
                unitPicture(g, img, w, h, hudX, hudY);
                g.setFont(f);
                g.setColor(0xFFFFFF);
                g.drawString(count, hudX + w + 2, hudY, Graphics.TOP | Graphics.LEFT);
                return;
            }
            place(i, value * w + (value - 1) * 2, h, screenWidth, screenHeight);
            for (int n = 0; n < value; n++) {
                unitPicture(g, img, w, h, hudX + n * (w + 2), hudY);
            }
        }

        private static void unitPicture(Graphics g, Image img, int w, int h, int x, int y) {
            if (img != null) {
                g.drawImage(img, x, y, Graphics.TOP | Graphics.LEFT);
            } else {
                g.setColor(0xD00000);
                g.fillRect(x, y, w, h);
            }
        }

        /** Frame number value of a strip of square frames [hud_picture]. */
        private void hudPicture(Graphics g, int value, Image img, int i, int screenWidth, int screenHeight) {
            if (img == null) {
                place(i, 8, 8, screenWidth, screenHeight);
                if (value >= 0) {
                    g.setColor(0xD00000);
                    g.fillRect(hudX, hudY, 8, 8);
                }
                return;
            }
            int side = img.getHeight();
            int frames = img.getWidth() / side;
            if (frames < 1) {
                return;
            }
            place(i, side, side, screenWidth, screenHeight);
            if (value >= 0 && value < frames) {
                g.drawRegion(img, value * side, 0, side, side, Sprite.TRANS_NONE, hudX, hudY, Graphics.TOP | Graphics.LEFT);
            }
        }
    }
}
