import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.lang.reflect.Field;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import javax.imageio.ImageIO;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.HeadlessDevice;
import javax.microedition.midlet.MIDlet;

/**
 * Plays a converted game headless, step by step, and prints what happens.
 *
 *   java -cp API:GAME:RES GameRunner [--screen WxH] [--midlet CLASS] COMMAND...
 *
 * API holds the compiled javax.microedition classes and this runner, GAME the
 * compiled game (qnmk, MyGameCanvas, Etap*), RES its pictures. The MIDlet
 * (default qnmk) is started with startApp; its current canvas is then driven
 * without threads through its public tick() and draw(), on a clock of its own:
 * the game's clock (MyGameCanvas.fixedTime) stands still but for the 10 ms
 * that each tick adds before it runs, and the command clock:MS. Commands, in
 * order:
 *
 *   press:CODE    the key goes down (key codes as the phone reports them:
 *                 digits 48..57, '*' 42, '#' 35, up -1, down -2, left -3,
 *                 right -4, select -5, soft keys -6 and -7)
 *   release:CODE  the key goes up
 *   tap:CODE      press and release
 *   etap:N        sets etap of the current level to N, as the level change
 *                 actions do: after one more tick of the level, level N
 *                 (counted from 0) starts
 *   start         leaves the title screen and the first level's banner (two
 *                 presses of 5), so that the next tick plays level 1
 *   run:N         N ticks of 10 ms, drawing after every fifth and after the
 *                 last; then prints a state line:
 *                 tick=T etap=E level=L life=.. speed=.. obtime=.. player=P
 *                 x=.. y=.. camx=.. camy=.. points=.. ammo=.. weapon=..
 *                 screen=S over=0|1 exited=0|1
 *                 (S: title, intro, play, pause, over, won or failed)
 *                 (P is the player's object number, 0 and x=y=-1 without one;
 *                 T counts the ticks run so far, so lines can be told apart by it)
 *   objects       one line per placed object:
 *                 tick=T object=I group=G x=.. y=.. visible=0|1 mode=M frame=F
 *   clock:MS      the game's clock moves on MS milliseconds without a tick
 *                 (a phone whose loop runs slower than the game asks)
 *   error         prints "tick=T error=TEXT" in UTF-8: the last error the
 *                 game caught (TEXT "none" when there is none)
 *   draw          draws the current state without a tick: after start, the
 *                 level as it begins (the first frame the level view shows)
 *   pixel:X,Y     prints "tick=T pixel=X,Y rgb=RRGGBB" of the last drawn screen
 *   shot:FILE     writes the last drawn screen as PNG
 *   trace:N       N ticks as run:N plays them, a line after each tick:
 *                 tick=T (the fields of run's line) objects=X,Y,V;X,Y,V;...
 *                 (each placed object's position and visibility, from 1);
 *                 before each tick a level that has begun since gets the
 *                 random seed 0, so that two players of the same game and
 *                 keys print the same lines (the web build's runner prints
 *                 them alike)
 *   bench:N       times N frames (after N frames of warm-up) against N
 *                 drawImage calls of a screen-sized picture, the fastest of
 *                 three rounds; prints
 *                 "tick=T bench frames=N frame_us=.. drawimage_us=.. ratio=.."
 *
 * Option --property KEY=VALUE sets an attribute of the application descriptor
 * (MIDlet.getAppProperty), as a JAD does; it may be given several times.
 *
 * Option --missing-resource npe makes a missing resource throw
 * NullPointerException (as some phones do) instead of IOException.
 *
 * Option --loop phone plays the game the way a phone does instead: the
 * display shows the canvas, so startApp's setCurrent calls showNotify and the
 * game's own thread runs its run() loop in real time; the commands come from
 * this thread, as a phone's keys come from its event thread. Then run, draw, etap,
 * objects, pixel, shot and bench are refused, and these commands are added:
 *
 *   frames:N      waits until the game has drawn N more frames (at most 60 s,
 *                 else the run fails), then prints the state right after the
 *                 N-th, before the game goes on:
 *                 after=frames:N drawn=D etap=.. (the fields of run's line)
 *                 (D: frames drawn since the start)
 *   hide          the phone covers the canvas: hideNotify; then waits until
 *                 the game's loop has ended (at most 60 s, else the run fails)
 *                 and prints after=hide drawn=D etap=.. as frames:N does
 *   show          the canvas is shown again: showNotify
 *   pause         the phone pauses the application: pauseApp, and the keys
 *                 held go up without keyReleased (a paused application gets
 *                 none); then waits as hide does and prints after=pause
 *                 drawn=D etap=..
 *   resume        the phone starts it again: startApp, which sets the same
 *                 canvas current; the device does not call showNotify then
 *
 * At the end of the commands the application ends (exit status 0).
 *
 * Exit status 0, 2 for bad usage, 3 when the game throws (stack on stderr).
 */
public final class GameRunner {
    /** How long the commands of --loop phone wait for the game's own thread. */
    private static final long PHONE_WAIT_MS = 60000;

    private final Canvas canvas;
    private final Method tick;
    private final Method draw;
    private final PhoneLoop phone;
    private final MIDlet midlet;
    private int ticks;
    /** The game's clock when the runner steps it; the start is any fixed time. */
    private long clock = 1000000L;

    private GameRunner(MIDlet midlet, Canvas canvas, PhoneLoop phone) throws ReflectiveOperationException {
        this.midlet = midlet;
        this.canvas = canvas;
        this.phone = phone;
        tick = canvas.getClass().getMethod("tick");
        draw = canvas.getClass().getMethod("draw");
        if (phone == null) {
            setClock(clock);
        }
    }

    /**
     * Sets the game's clock (MyGameCanvas.fixedTime), which stands in for the
     * phone's; a canvas without one keeps the phone's clock.
     */
    private void setClock(long ms) throws ReflectiveOperationException {
        clock = ms;
        Field f;
        try {
            f = canvas.getClass().getDeclaredField("fixedTime");
        } catch (NoSuchFieldException e) {
            return;
        }
        f.setAccessible(true);
        f.setLong(null, ms);
    }

    /**
     * The frames a game draws on its own thread (--loop phone): counted after
     * every flush, and the state taken right after the frame a command waits for,
     * while the game's thread is still in that flush.
     */
    private static final class PhoneLoop implements Runnable {
        private GameRunner runner;
        private int drawn;
        private int wanted = -1;
        private String state;
        private Throwable failure;
        private Thread gameThread;

        public synchronized void run() {
            drawn++;
            gameThread = Thread.currentThread();
            if (drawn == wanted) {
                try {
                    state = runner.state();
                } catch (Throwable t) {
                    failure = t;
                }
                notifyAll();
            }
        }

        /** Waits until n more frames are drawn; the state after the last of them. */
        synchronized String frames(int n) throws InterruptedException {
            int from = drawn;
            wanted = from + n;
            state = null;
            long deadline = System.currentTimeMillis() + PHONE_WAIT_MS;
            while (state == null && failure == null) {
                long left = deadline - System.currentTimeMillis();
                if (left <= 0) {
                    throw new IllegalStateException("the game drew " + (drawn - from) + " of " + n + " frames in "
                            + PHONE_WAIT_MS / 1000 + " s: its own loop does not run");
                }
                wait(left);
            }
            if (failure != null) {
                throw new IllegalStateException("reading the state after a frame failed", failure);
            }
            return " drawn=" + wanted + state;
        }

        synchronized Thread gameThread() {
            return gameThread;
        }

        synchronized int drawn() {
            return drawn;
        }
    }

    private static Object field(Object o, String name) throws ReflectiveOperationException {
        Class<?> c = o.getClass();
        while (c != null) {
            try {
                Field f = c.getDeclaredField(name);
                f.setAccessible(true);
                return f.get(o);
            } catch (NoSuchFieldException e) {
                c = c.getSuperclass();
            }
        }
        throw new NoSuchFieldException(name);
    }

    private static int intField(Object o, String name) throws ReflectiveOperationException {
        return ((Integer) field(o, name)).intValue();
    }

    private void run(int n) throws ReflectiveOperationException {
        for (int i = 1; i <= n; i++) {
            setClock(clock + 10);
            tick.invoke(canvas);
            ticks++;
            if (ticks % 5 == 0 || i == n) {
                draw.invoke(canvas);
            }
        }
        printState();
    }

    /** The level whose random seed trace last set. */
    private Object seeded;

    private void trace(int n) throws ReflectiveOperationException {
        for (int i = 1; i <= n; i++) {
            Object level = field(canvas, "current");
            if (level != null && level != seeded) {
                seeded = level;
                setSeed(level);
            }
            setClock(clock + 10);
            tick.invoke(canvas);
            ticks++;
            if (ticks % 5 == 0 || i == n) {
                draw.invoke(canvas);
            }
            System.out.println("tick=" + ticks + state() + " objects=" + objectList());
        }
    }

    private static void setSeed(Object level) throws ReflectiveOperationException {
        for (Class<?> c = level.getClass(); c != null; c = c.getSuperclass()) {
            try {
                Field f = c.getDeclaredField("seed");
                f.setAccessible(true);
                f.setLong(level, 0L);
                return;
            } catch (NoSuchFieldException e) {
                // Declared further up, or a game without random numbers.
            }
        }
    }

    /** "X,Y,V;..." of the placed objects of the current level. */
    private String objectList() throws ReflectiveOperationException {
        Object level = field(canvas, "current");
        if (level == null) {
            return "";
        }
        int count = intField(level, "objectCount");
        int[] xs = (int[]) field(level, "raspxobd");
        int[] ys = (int[]) field(level, "raspyobd");
        boolean[] visible = (boolean[]) field(level, "vis_obj");
        StringBuilder s = new StringBuilder();
        for (int i = 1; i <= count; i++) {
            s.append(i > 1 ? ";" : "").append(xs[i]).append(',').append(ys[i]).append(',').append(visible[i] ? 1 : 0);
        }
        return s.toString();
    }

    private void printState() throws ReflectiveOperationException {
        System.out.println("tick=" + ticks + state());
    }

    /** The fields of a state line after its first: " etap=.. ... exited=..". */
    private String state() throws ReflectiveOperationException {
        Object level = field(canvas, "current");
        boolean over = ((Boolean) field(canvas, "over")).booleanValue();
        StringBuilder s = new StringBuilder();
        if (level != null) {
            int player = intField(level, "player");
            int x = -1;
            int y = -1;
            if (player > 0) {
                x = ((int[]) field(level, "raspxobd"))[player];
                y = ((int[]) field(level, "raspyobd"))[player];
            }
            s.append(" etap=").append(intField(level, "levelIndex"))
             .append(" level=").append(intField(level, "levelIndex") + 1)
             .append(" life=").append(intField(level, "life"))
             .append(" speed=").append(intField(level, "speed"))
             .append(" obtime=").append(intField(level, "obtime"))
             .append(" player=").append(player)
             .append(" x=").append(x)
             .append(" y=").append(y)
             .append(" camx=").append(intField(level, "delraspx"))
             .append(" camy=").append(intField(level, "delraspy"))
             .append(" points=").append(intField(level, "hud_points"))
             .append(" ammo=").append(intField(level, "hud_ammo"))
             .append(" weapon=").append(intField(level, "hud_weapon"));
        }
        String[] screens = {"title", "intro", "play", "pause", "over", "won", "failed"};
        s.append(" screen=").append(screens[intField(canvas, "screen")]);
        s.append(" over=").append(over ? 1 : 0);
        s.append(" exited=").append(HeadlessDevice.destroyed() ? 1 : 0);
        return s.toString();
    }

    /** hide or pause: hideNotify or pauseApp, then the game's loop must end before the state is read. */
    private void stopLoop(String command) throws ReflectiveOperationException, InterruptedException {
        if (command.equals("pause")) {
            lifecycle("pauseApp");
            HeadlessDevice.forgetKeys();
        } else {
            HeadlessDevice.hide(canvas);
        }
        Thread loop = phone.gameThread();
        if (loop != null) {
            loop.join(PHONE_WAIT_MS);
            if (loop.isAlive()) {
                throw new IllegalStateException("the game's loop still runs " + PHONE_WAIT_MS / 1000
                        + " s after " + command);
            }
        }
        System.out.println("after=" + command + " drawn=" + phone.drawn() + state());
    }

    /** Calls the MIDlet's startApp or pauseApp, as the phone does. */
    private void lifecycle(String method) throws ReflectiveOperationException {
        Method m = MIDlet.class.getDeclaredMethod(method);
        m.setAccessible(true);
        m.invoke(midlet);
    }

    /**
     * Times N frames (five ticks and a drawing each) after N frames of warm-up,
     * and N drawImage calls of one screen-sized picture in the same run; three
     * rounds, the fastest of each counts (the others are disturbed by the rest
     * of the machine).
     */
    private void bench(int n) throws ReflectiveOperationException {
        for (int i = 0; i < n * 5; i++) {
            tick.invoke(canvas);
        }
        javax.microedition.lcdui.Image picture = javax.microedition.lcdui.Image.createImage(canvas.getWidth(), canvas.getHeight());
        javax.microedition.lcdui.Graphics g = javax.microedition.lcdui.Image.createImage(canvas.getWidth(), canvas.getHeight())
                .getGraphics();
        int anchor = javax.microedition.lcdui.Graphics.TOP | javax.microedition.lcdui.Graphics.LEFT;
        for (int i = 0; i < n; i++) {
            g.drawImage(picture, 0, 0, anchor);
        }
        long frames = Long.MAX_VALUE;
        long copies = Long.MAX_VALUE;
        for (int round = 0; round < 3; round++) {
            long start = System.nanoTime();
            for (int i = 0; i < n; i++) {
                for (int k = 0; k < 5; k++) {
                    tick.invoke(canvas);
                }
                draw.invoke(canvas);
            }
            frames = Math.min(frames, System.nanoTime() - start);
            start = System.nanoTime();
            for (int i = 0; i < n; i++) {
                g.drawImage(picture, 0, 0, anchor);
            }
            copies = Math.min(copies, System.nanoTime() - start);
        }
        ticks += n * 20;
        System.out.printf("tick=%d bench frames=%d frame_us=%.1f drawimage_us=%.1f ratio=%.1f%n", ticks, n,
                frames / 1000.0 / n, copies / 1000.0 / n, (double) frames / copies);
    }

    private void printObjects() throws ReflectiveOperationException {
        Object level = field(canvas, "current");
        if (level == null) {
            return;
        }
        int count = intField(level, "objectCount");
        int[] groups = (int[]) field(level, "group_obj");
        int[] xs = (int[]) field(level, "raspxobd");
        int[] ys = (int[]) field(level, "raspyobd");
        boolean[] visible = (boolean[]) field(level, "vis_obj");
        int[] modes = (int[]) field(level, "objtip");
        Object[] sprites = (Object[]) field(level, "obj");
        for (int i = 1; i <= count; i++) {
            int frame = ((Integer) sprites[i].getClass().getMethod("getFrame").invoke(sprites[i])).intValue();
            System.out.println("tick=" + ticks + " object=" + i + " group=" + groups[i - 1] + " x=" + xs[i] + " y=" + ys[i]
                    + " visible=" + (visible[i] ? 1 : 0) + " mode=" + modes[i] + " frame=" + frame);
        }
    }

    /** The screen as last drawn; a command that reads it before the first frame is misused, not a failed game. */
    private static BufferedImage screen(String command) throws UsageError {
        BufferedImage b = HeadlessDevice.screen();
        if (b == null) {
            throw new UsageError(command + " reads the screen, but nothing has been drawn yet: run:1 draws the first frame");
        }
        return b;
    }

    /** A command line that cannot be understood. */
    private static final class UsageError extends Exception {
        private static final long serialVersionUID = 1L;

        UsageError(String message) {
            super(message);
        }
    }

    private static int number(String text, String command) throws UsageError {
        try {
            return Integer.parseInt(text.trim());
        } catch (NumberFormatException e) {
            throw new UsageError("bad number in " + command);
        }
    }

    private void command(String c) throws ReflectiveOperationException, IOException, UsageError, InterruptedException {
        int colon = c.indexOf(':');
        String name = colon < 0 ? c : c.substring(0, colon);
        String arg = colon < 0 ? "" : c.substring(colon + 1);
        boolean phoneCommand = name.equals("frames") || name.equals("hide") || name.equals("show")
                || name.equals("pause") || name.equals("resume");
        boolean anyLoop = phoneCommand || name.equals("press") || name.equals("release") || name.equals("tap")
                || name.equals("start") || name.equals("error");
        if (phone != null && !anyLoop) {
            throw new UsageError("the game's own loop plays it: " + c + " is refused with --loop phone");
        }
        if (phone == null && phoneCommand) {
            throw new UsageError(c + " needs --loop phone");
        }
        switch (name) {
        case "frames": {
            int n = number(arg, c);
            if (n < 1) {
                throw new UsageError("frames:N needs N of 1 or more");
            }
            System.out.println("after=" + c + phone.frames(n));
            break;
        }
        case "hide":
        case "pause":
            stopLoop(name);
            break;
        case "show":
            HeadlessDevice.show(canvas);
            break;
        case "resume":
            lifecycle("startApp");
            break;
        case "clock": {
            int ms = number(arg, c);
            if (ms < 0) {
                throw new UsageError("clock:MS needs MS of 0 or more");
            }
            setClock(clock + ms);
            break;
        }
        case "error": {
            Object error = field(canvas, "error");
            // In UTF-8 whatever the locale: the messages are Russian.
            byte[] line = ("tick=" + ticks + " error=" + (error == null ? "none" : error) + "\n").getBytes("UTF-8");
            System.out.flush();
            System.out.write(line, 0, line.length);
            System.out.flush();
            break;
        }
        case "press":
            HeadlessDevice.pressKey(canvas, number(arg, c));
            break;
        case "release":
            HeadlessDevice.releaseKey(canvas, number(arg, c));
            break;
        case "tap": {
            int code = number(arg, c);
            HeadlessDevice.pressKey(canvas, code);
            HeadlessDevice.releaseKey(canvas, code);
            break;
        }
        case "start":
            for (int i = 0; i < 2; i++) {
                HeadlessDevice.pressKey(canvas, 53);
                HeadlessDevice.releaseKey(canvas, 53);
            }
            break;
        case "run":
            run(number(arg, c));
            break;
        case "etap": {
            int n = number(arg, c);
            Object level = field(canvas, "current");
            Field f = level.getClass().getSuperclass().getDeclaredField("etap");
            f.setAccessible(true);
            f.setInt(level, n);
            break;
        }
        case "draw":
            draw.invoke(canvas);
            break;
        case "objects":
            printObjects();
            break;
        case "trace":
            trace(number(arg, c));
            break;
        case "bench":
            bench(number(arg, c));
            break;
        case "pixel": {
            String[] xy = arg.split(",");
            if (xy.length != 2) {
                throw new UsageError("expected pixel:X,Y");
            }
            int x = number(xy[0], c);
            int y = number(xy[1], c);
            BufferedImage b = screen(c);
            if (x < 0 || y < 0 || x >= b.getWidth() || y >= b.getHeight()) {
                throw new UsageError("pixel outside the screen: " + c);
            }
            System.out.printf("tick=%d pixel=%d,%d rgb=%06X%n", ticks, x, y, b.getRGB(x, y) & 0xFFFFFF);
            break;
        }
        case "shot":
            ImageIO.write(screen(c), "png", new File(arg));
            break;
        default:
            throw new UsageError("unknown command " + c);
        }
    }

    private static void usage(String message) {
        System.err.println("GameRunner: " + message);
        System.err.println("usage: GameRunner [--screen WxH] [--midlet CLASS] [--property KEY=VALUE] [--missing-resource io|npe] [--key-states latched|held] start|press:CODE|release:CODE|tap:CODE"
                + "|etap:N|run:N|trace:N|clock:MS|draw|objects|error|pixel:X,Y|shot:FILE|bench:N ...");
        System.err.println("       GameRunner --loop phone [options] start|press:CODE|release:CODE|tap:CODE|frames:N|hide|show|pause|resume|error ...");
        System.exit(2);
    }

    private static void failed(Throwable t) {
        System.out.flush();
        System.err.println("GameRunner: the game failed");
        t.printStackTrace();
        System.exit(3);
    }

    public static void main(String[] args) throws Exception {
        String midletName = "qnmk";
        PhoneLoop phone = null;
        int first = 0;
        while (first < args.length && args[first].startsWith("--")) {
            if (first + 1 >= args.length) {
                usage("missing value of " + args[first]);
            }
            if (args[first].equals("--screen")) {
                String[] wh = args[first + 1].split("x");
                try {
                    HeadlessDevice.setScreenSize(Integer.parseInt(wh[0]), Integer.parseInt(wh[1]));
                } catch (RuntimeException e) {
                    usage("bad screen size " + args[first + 1]);
                }
            } else if (args[first].equals("--property")) {
                int eq = args[first + 1].indexOf('=');
                if (eq <= 0) {
                    usage("expected --property KEY=VALUE");
                }
                HeadlessDevice.setAppProperty(args[first + 1].substring(0, eq), args[first + 1].substring(eq + 1));
            } else if (args[first].equals("--missing-resource")) {
                HeadlessDevice.setMissingResourceThrowsNull(args[first + 1].equals("npe"));
            } else if (args[first].equals("--key-states")) {
                if (!args[first + 1].equals("latched") && !args[first + 1].equals("held")) {
                    usage("expected --key-states latched|held");
                }
                HeadlessDevice.setKeyStatesLatched(args[first + 1].equals("latched"));
            } else if (args[first].equals("--midlet")) {
                midletName = args[first + 1];
            } else if (args[first].equals("--loop")) {
                if (!args[first + 1].equals("phone") && !args[first + 1].equals("stepped")) {
                    usage("expected --loop phone|stepped");
                }
                phone = args[first + 1].equals("phone") ? new PhoneLoop() : null;
            } else {
                usage("unknown option " + args[first]);
            }
            first += 2;
        }
        try {
            if (phone != null) {
                // Shown: setCurrent calls showNotify, which starts the game's thread.
                HeadlessDevice.setFrameListener(phone);
                HeadlessDevice.setShowing(true);
            }
            MIDlet midlet = (MIDlet) Class.forName(midletName).getDeclaredConstructor().newInstance();
            Method start = MIDlet.class.getDeclaredMethod("startApp");
            start.setAccessible(true);
            start.invoke(midlet);
            Object current = Display.getDisplay(midlet).getCurrent();
            if (!(current instanceof Canvas)) {
                throw new IllegalStateException("the MIDlet shows no canvas");
            }
            GameRunner r = new GameRunner(midlet, (Canvas) current, phone);
            if (phone != null) {
                synchronized (phone) {
                    phone.runner = r;
                }
            }
            for (int i = first; i < args.length; i++) {
                r.command(args[i]);
            }
            if (phone != null) {
                // The game's thread would keep the application alive.
                System.out.flush();
                System.exit(0);
            }
        } catch (UsageError e) {
            usage(e.getMessage());
        } catch (InvocationTargetException e) {
            failed(e.getCause());
        } catch (RuntimeException e) {
            failed(e);
        }
    }
}
