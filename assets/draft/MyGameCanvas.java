import java.io.IOException;
import java.util.Hashtable;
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
 * Time runs in ticks of 10 ms: every tick runs the level's events once and
 * advances the level timer obtime by 10, so every 10 ms window of the timer is
 * seen by exactly one pass of the events. Every fifth tick starts a frame:
 * objects move and animate, and after the frame's five ticks the screen is
 * drawn, which gives 20 frames a second. On the phone a thread runs frame()
 * at that rate while the canvas is shown; tick() and draw() are the steps a
 * driver can also call one by one.
 */
public class MyGameCanvas extends GameCanvas implements Runnable {
    static final int FRAME_MS = Level.TICK_MS * Level.TICKS_PER_FRAME;
    static final int START_LIVES = 3;

    private final qnmk midlet;
    private volatile Level current;
    private Level next;
    private int nextIndex;
    private boolean ending;
    private boolean over;
    private int ticks;
    private volatile Thread thread;

    public MyGameCanvas(qnmk midlet) {
        super(false);
        setFullScreenMode(true);
        this.midlet = midlet;
        current = create(0);
        if (current == null) {
            over = true;
        } else {
            current.begin(0, getWidth(), getHeight(), START_LIVES, -1, System.currentTimeMillis());
        }
    }

    /** A new, not yet started level n, or null when the game has no such level. */
    private static Level create(int n) {
        if (n < 0) {
            return null;
        }
        try {
            Class c = Class.forName(new StringBuffer("Etap").append(n).toString());
            return (Level) c.newInstance();
        } catch (Exception e) {
            return null;
        }
    }

    /**
     * One tick of the game. When the events change etap, the current level
     * plays one more tick with etap_level "end" (and etap_game "end" when the
     * chosen level does not exist); then the next level starts, keeping the
     * lives and the speed, or the game is over.
     */
    public void tick() {
        if (over) {
            return;
        }
        Level l = current;
        boolean frameStart = ticks % Level.TICKS_PER_FRAME == 0;
        int keys = frameStart ? getKeyStates() : 0;
        l.step(frameStart, keys, getWidth(), getHeight());
        ticks++;
        if (ending) {
            ending = false;
            if (next == null) {
                over = true;
            } else {
                next.begin(nextIndex, getWidth(), getHeight(), l.life, l.speed, l.seed);
                current = next;
                next = null;
                ticks = 0;
            }
        } else if (l.etap != l.levelIndex) {
            nextIndex = l.etap;
            next = create(nextIndex);
            ending = true;
            l.etap_level = "end";
            if (next == null) {
                l.etap_game = "end";
            }
        }
    }

    /** Draws the current state to the screen. */
    public void draw() {
        Graphics g = getGraphics();
        if (current != null) {
            current.render(g);
        } else {
            g.setColor(0x000000);
            g.fillRect(0, 0, getWidth(), getHeight());
        }
        if (over) {
            g.setColor(0x000000);
            g.fillRect(0, getHeight() / 2 - 12, getWidth(), 24);
            g.setColor(0xFFFFFF);
            g.drawString("GAME OVER", getWidth() / 2, getHeight() / 2 - 8, Graphics.TOP | Graphics.HCENTER);
        }
        flushGraphics();
    }

    /** Ticks up to the start of the next frame, then draws. */
    public void frame() {
        do {
            tick();
        } while (!over && ticks % Level.TICKS_PER_FRAME != 0);
        draw();
    }

    public void run() {
        Thread me = Thread.currentThread();
        while (thread == me) {
            long start = System.currentTimeMillis();
            frame();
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
        if (thread == null) {
            Thread t = new Thread(this);
            thread = t;
            t.start();
        }
    }

    public void hideNotify() {
        stop();
    }

    void stop() {
        thread = null;
    }

    public void keyPressed(int keyCode) {
        if (over) {
            midlet.exit();
        } else if (current != null) {
            current.press(keyCode);
        }
    }

    public void keyReleased(int keyCode) {
        if (current != null) {
            current.release(keyCode);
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
     * placed object of kind g and kol_obj[g] their count.
     *
     * Movement types (type_obj by kind): 1 the player steers in eight directions
     * with 4/6/2/8 (and the navigation keys) at "speed" pixels a frame while
     * "control" is true; 2 planned movement: the object patrols horizontally at
     * skorobj1 pixels a frame, starting to the right and turning back at obstacles
     * and at the edges of the level; 3 (and any other) static.
     * Modes (objtip): 1 calm, the movement of the type (the start mode); 2
     * pursuit and 3 attack (twice as fast) head for the target, 4 avoidance runs
     * from it; 5 dead: no movement, the destruction animation plays once and its
     * last frame stays. The target of modes 2 to 4 is instance kd of the player's
     * kind (the player when kd is out of range); without a player they keep to
     * their type. Backgrounds marked fon_obstacle block actives with their
     * non-empty cells; the level is at least 1000 x 1000 pixels and actives stay
     * inside it. Backgrounds are drawn by number_fon, actives in placement order
     * as the level editor shows them; number_act, kolfon, kol_events, kolstr
     * and skorobj2 are not used.
     */
    abstract static class Level {
        static final int TICK_MS = 10;
        static final int TICKS_PER_FRAME = 5;
        static final int ANIMATION_FRAMES = 2;
        static final int DOUBLE_PRESS_MS = 300;
        static final int NO_KEY = -1000;
        static final int MIN_LEVEL_SIZE = 1000;
        static final int MIN_OBJECT_SLOTS = 10;
        static final int MIN_GROUPS = 101;
        static final int MAX_LIVES_DRAWN = 20;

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
        /** "end" during the last tick of the game (the chosen next level does not exist). */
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
        /** Screen size in pixels. */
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
        /** Direction keys held, as the data class tracks them. */
        boolean left;
        boolean right;
        boolean up;
        boolean down;

        /* Run-time state. */

        int levelIndex;
        long seed;
        private int objectCount;
        private TiledLayer[] fon;
        private int[] fonOrder;
        private int levelWidth;
        private int levelHeight;
        private int player;
        private int[] direction;
        private int[] patrol;
        private boolean[] moving;
        private int[][] shown;
        private int[][][] stopFrames;
        private int[][][] goFrames;
        private int[][][] deadFrames;
        private int frames;
        private Image livesImage;
        /** Pictures by name; MISSING for those that cannot be read. */
        private final Hashtable images = new Hashtable();
        private static final Object MISSING = new Object();
        private final int[] pressed = new int[8];
        private int pressedFirst;
        private int pressedCount;
        private int pendingDouble = NO_KEY;
        private int lastKey = NO_KEY;
        private int lastKeyTime;

        /** Copies the data class's tables into the fields above. */
        abstract void load();

        /** Passes a key event to the data class and copies its direction flags. */
        abstract void keyPressed(int keyCode);

        abstract void keyReleased(int keyCode);

        /** Sets keyCode1 of the data class. */
        abstract void setKeyCode(int keyCode);

        /** The level's events, run once per tick. */
        abstract void events();

        /** Starts the level: tables, pictures, sprites and groups. speed < 0 takes the level's own speed. */
        final void begin(int index, int screenWidth, int screenHeight, int lives, int playerSpeed, long randomSeed) {
            levelIndex = index;
            etap = index;
            level = index + 1;
            width = screenWidth;
            height = screenHeight;
            seed = randomSeed;
            load();
            life = lives;
            speed = playerSpeed < 0 ? skorobj1 : playerSpeed;
            score = speed;
            buildBackgrounds();
            buildObjects();
            buildGroups();
            livesImage = picture(adlives);
            clampObjects();
            follow();
        }

        private static int at(int[] a, int i) {
            return a != null && i >= 0 && i < a.length ? a[i] : 0;
        }

        private static String at(String[] a, int i) {
            return a != null && i >= 0 && i < a.length ? a[i] : null;
        }

        /** A picture from the resources, or null when it cannot be read. */
        private Image picture(String name) {
            if (name == null) {
                return null;
            }
            Object cached = images.get(name);
            if (cached != null) {
                return cached == MISSING ? null : (Image) cached;
            }
            Image img = null;
            try {
                img = Image.createImage(name);
            } catch (IOException e) {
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
            return Image.createImage(img, 0, 0, cw, ch, Sprite.TRANS_NONE);
        }

        private static Image filled(int w, int h, int argb) {
            int[] px = new int[w * h];
            for (int i = 0; i < px.length; i++) {
                px[i] = argb;
            }
            return Image.createRGBImage(px, w, h, true);
        }

        private void buildBackgrounds() {
            int n = quanfon;
            fon = new TiledLayer[n > 0 ? n : 0];
            levelWidth = MIN_LEVEL_SIZE;
            levelHeight = MIN_LEVEL_SIZE;
            for (int k = 0; k < n; k++) {
                int cols = at(columns, k);
                int rws = at(rows, k);
                int tw = at(tileWidth, k);
                int th = at(tileHeight, k);
                if (cols <= 0 || rws <= 0 || tw <= 0 || th <= 0) {
                    continue;
                }
                int[] cells = k < pole.length ? pole[k] : new int[0];
                Image tiles = wholeCells(picture(at(adfon, k)), tw, th);
                int tileCount;
                if (tiles == null) {
                    int most = 1;
                    for (int i = 0; i < cells.length; i++) {
                        most = Math.max(most, cells[i]);
                    }
                    tiles = filled(tw, th * most, 0);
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
                fon[k] = t;
                levelWidth = Math.max(levelWidth, t.getX() + t.getWidth());
                levelHeight = Math.max(levelHeight, t.getY() + t.getHeight());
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

        private void buildObjects() {
            objectCount = quanobj > 0 ? quanobj : 0;
            int slots = Math.max(objectCount + 1, MIN_OBJECT_SLOTS);
            obj = new Sprite[slots];
            vis_obj = new boolean[slots];
            objtip = new int[slots];
            raspxobd = new int[slots];
            raspyobd = new int[slots];
            direction = new int[slots];
            patrol = new int[slots];
            moving = new boolean[slots];
            shown = new int[slots][];
            stopFrames = new int[4][slots][];
            goFrames = new int[4][slots][];
            deadFrames = new int[4][slots][];
            Image inert = filled(1, 1, 0);
            int[] first = {0};
            for (int i = 0; i < slots; i++) {
                Sprite s;
                if (i >= 1 && i <= objectCount) {
                    int k = i - 1;
                    int fw = at(tileWidthob, k);
                    int fh = at(tileHeightob, k);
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
                    }
                    s = new Sprite(strip, fw, fh);
                    vis_obj[i] = true;
                    objtip[i] = 1;
                    patrol[i] = 1;
                    raspxobd[i] = at(raspxob, k);
                    raspyobd[i] = at(raspyob, k);
                    int raw = s.getRawFrameCount();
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
                } else {
                    s = new Sprite(inert);
                    s.setVisible(false);
                }
                s.setPosition(raspxobd[i], raspyobd[i]);
                obj[i] = s;
            }
            player = 0;
            for (int i = objectCount; i >= 1; i--) {
                if (typeOf(i) == 1) {
                    player = i;
                }
            }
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
                if (groupOf(i) >= 0) {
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
                if (g >= 0) {
                    gr_obj[g][filledIn[g]++] = i;
                }
            }
        }

        /**
         * Key pressed (from the phone's event thread). Presses queue up, and each
         * tick takes one, so quick presses are each seen by the events.
         */
        final void press(int keyCode) {
            synchronized (this) {
                keyPressed(keyCode);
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

        /** One tick: movement when a frame starts, then the events once. */
        final void step(boolean frameStart, int keyStates, int screenWidth, int screenHeight) {
            width = screenWidth;
            height = screenHeight;
            if (frameStart) {
                moveObjects(keyStates);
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
            events();
            speed = score;
            keyCode1 = 0;
            setKeyCode(0);
            anykey = false;
            dbkey = NO_KEY;
            clampObjects();
            for (int i = 1; i <= objectCount; i++) {
                obj[i].setVisible(vis_obj[i]);
            }
            clampCamera();
            obtime += TICK_MS;
        }

        /** Keeps every object inside the level and puts its sprite at raspxobd/raspyobd. */
        private void clampObjects() {
            for (int i = 1; i <= objectCount; i++) {
                Sprite s = obj[i];
                raspxobd[i] = clamp(raspxobd[i], 0, levelWidth - s.getWidth());
                raspyobd[i] = clamp(raspyobd[i], 0, levelHeight - s.getHeight());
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

        private void moveObjects(int keyStates) {
            int target = 0;
            if (player > 0) {
                int g = groupOf(player);
                target = kd >= 0 && kd < kol_obj[g] ? gr_obj[g][kd] : player;
            }
            boolean playerMoved = false;
            for (int i = 1; i <= objectCount; i++) {
                moving[i] = false;
                int mode = objtip[i];
                if (mode == 5) {
                    continue;
                }
                int type = typeOf(i);
                int step = i == player ? speed : skorobj1;
                int dx = 0;
                int dy = 0;
                if (mode >= 2 && mode <= 4 && target > 0 && target != i) {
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
                if (type == 2 && mode == 1 && raspxobd[i] == oldX) {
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
         * Whether the w x h rectangle at (x, y) meets a non-empty cell of an
         * obstacle background that the same rectangle at (fromX, fromY) does not.
         */
        private boolean entersObstacle(int x, int y, int fromX, int fromY, int w, int h) {
            for (int k = 0; k < fon.length; k++) {
                TiledLayer t = fon[k];
                if (t == null || k >= fon_obstacle.length || !fon_obstacle[k]) {
                    continue;
                }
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
                        if (t.getCell(col, row) != 0 && !overlaps(fromX, fromY, w, h,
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

        /** Scrolls so that the player stays in the middle half of the screen. */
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

        private void clampCamera() {
            delraspx = clamp(delraspx, 0, levelWidth - width);
            delraspy = clamp(delraspy, 0, levelHeight - height);
        }

        /**
         * Draws the screen: backgrounds by layer, objects in placement order, the
         * lives. Layers are moved to screen positions for painting and moved back,
         * rather than translating the Graphics, which some phones draw wrongly.
         */
        final void render(Graphics g) {
            g.setClip(0, 0, width, height);
            g.setColor(0xFFFFFF);
            g.fillRect(0, 0, width, height);
            for (int n = 0; n < fonOrder.length; n++) {
                TiledLayer t = fon[fonOrder[n]];
                if (t != null) {
                    int x = t.getX();
                    int y = t.getY();
                    t.setPosition(x - delraspx, y - delraspy);
                    t.paint(g);
                    t.setPosition(x, y);
                }
            }
            for (int i = 1; i <= objectCount; i++) {
                Sprite s = obj[i];
                if (s.isVisible()) {
                    int x = s.getX();
                    int y = s.getY();
                    s.setPosition(x - delraspx, y - delraspy);
                    s.paint(g);
                    s.setPosition(x, y);
                }
            }
            int shownLives = Math.min(life, MAX_LIVES_DRAWN);
            int w = livesImage != null ? livesImage.getWidth() : lives_w;
            for (int n = 0; n < shownLives; n++) {
                int x = lives_xt + n * (w + 2);
                if (livesImage != null) {
                    g.drawImage(livesImage, x, lives_yt, Graphics.TOP | Graphics.LEFT);
                } else {
                    g.setColor(0xD00000);
                    g.fillRect(x, lives_yt, lives_w, lives_h);
                }
            }
        }
    }
}
