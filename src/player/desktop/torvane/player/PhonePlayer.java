package torvane.player;

import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.jar.Attributes;
import java.util.jar.JarFile;
import java.util.jar.Manifest;

/**
 * Plays a MIDP 2.0 game from its JAR.
 *
 *   java -cp PLAYER torvane.player.PhonePlayer GAME.jar [--scale N] [--screen WxH] [--level N]
 *   java -cp PLAYER torvane.player.PhonePlayer GAME.jar --headless [--screen WxH] [--level N] COMMAND...
 *
 * PLAYER holds our MIDP 2.0 API, GameRunner and this player. The MIDlet is the
 * one MIDlet-1 of the manifest names; the application properties are the
 * manifest's attributes and those of the JAD beside the JAR (same name,
 * ".jad"), which win. --level N starts at level N (from 1) through the
 * property Torvane-Start-Level. The window shows the phone screen scaled N
 * times (1 to 4, default 2; F3 changes it); see PhoneWindow for the keys.
 * --headless plays without a window through GameRunner's commands instead.
 *
 * Every run of the game gets its own class loader holding the API and the
 * JAR, so a restart starts from fresh static state, as on a phone.
 */
public final class PhonePlayer {
    private final File jar;
    private final Map<String, String> properties;
    private final String midletClass;
    private final int width;
    private final int height;
    private int scale;
    private URLClassLoader loader;

    private PhonePlayer(File jar, Map<String, String> properties, String midletClass, int width, int height, int scale) {
        this.jar = jar;
        this.properties = properties;
        this.midletClass = midletClass;
        this.width = width;
        this.height = height;
        this.scale = scale;
    }

    static void usage(String message) {
        System.err.println("torvane-play: " + message);
        System.err.println("usage: torvane-play GAME.jar [--scale 1..4] [--screen WxH] [--level N]");
        System.err.println("       torvane-play GAME.jar --headless [--screen WxH] [--level N] COMMAND...");
        System.exit(2);
    }

    /** The attributes of the JAR's manifest, then of the JAD beside it. */
    static Map<String, String> readProperties(File jar) throws IOException {
        Map<String, String> p = new LinkedHashMap<String, String>();
        try (JarFile f = new JarFile(jar)) {
            Manifest m = f.getManifest();
            if (m == null) {
                throw new IOException("the JAR has no manifest");
            }
            for (Map.Entry<Object, Object> e : m.getMainAttributes().entrySet()) {
                p.put(((Attributes.Name) e.getKey()).toString(), (String) e.getValue());
            }
        }
        String name = jar.getName();
        File jad = new File(jar.getParentFile(), (name.endsWith(".jar") ? name.substring(0, name.length() - 4) : name) + ".jad");
        if (jad.isFile()) {
            try (InputStream in = new FileInputStream(jad)) {
                String text = new String(in.readAllBytes(), StandardCharsets.UTF_8);
                for (String line : text.split("\r?\n")) {
                    int colon = line.indexOf(':');
                    if (colon > 0) {
                        p.put(line.substring(0, colon).trim(), line.substring(colon + 1).trim());
                    }
                }
            }
        }
        return p;
    }

    /** A fresh class loader with the API, the player and the game. */
    private URLClassLoader newLoader() throws IOException {
        URL own = PhonePlayer.class.getProtectionDomain().getCodeSource().getLocation();
        return new URLClassLoader(new URL[] {own, jar.toURI().toURL()}, ClassLoader.getPlatformClassLoader());
    }

    private Object deviceCall(ClassLoader l, String method, Class<?>[] types, Object... args) throws ReflectiveOperationException {
        Method m = l.loadClass("javax.microedition.lcdui.HeadlessDevice").getMethod(method, types);
        return m.invoke(null, args);
    }

    private void prepareDevice(ClassLoader l) throws ReflectiveOperationException {
        deviceCall(l, "setScreenSize", new Class<?>[] {int.class, int.class}, width, height);
        for (Map.Entry<String, String> e : properties.entrySet()) {
            deviceCall(l, "setAppProperty", new Class<?>[] {String.class, String.class}, e.getKey(), e.getValue());
        }
    }

    /** Opens the window on a fresh run of the game; F5 in the window comes back here. */
    void start() {
        try {
            if (loader != null) {
                loader.close();
            }
            loader = newLoader();
            prepareDevice(loader);
            Class<?> window = loader.loadClass("torvane.player.PhoneWindow");
            Method open = window.getMethod("open", String.class, String.class, String.class, int.class, Runnable.class,
                    java.util.function.IntConsumer.class);
            String title = properties.containsKey("MIDlet-Name") ? properties.get("MIDlet-Name") : jar.getName();
            Runnable restart = new Runnable() {
                public void run() {
                    start();
                }
            };
            java.util.function.IntConsumer scaleChanged = new java.util.function.IntConsumer() {
                public void accept(int s) {
                    scale = s;
                }
            };
            open.invoke(null, midletClass, title, jar.getAbsolutePath(), scale, restart, scaleChanged);
        } catch (InvocationTargetException e) {
            e.getCause().printStackTrace();
            System.exit(3);
        } catch (ReflectiveOperationException | IOException e) {
            e.printStackTrace();
            System.exit(3);
        }
    }

    private void headless(List<String> commands) throws Exception {
        URLClassLoader l = newLoader();
        prepareDevice(l);
        List<String> args = new ArrayList<String>();
        args.add("--screen");
        args.add(width + "x" + height);
        args.add("--midlet");
        args.add(midletClass);
        args.addAll(commands);
        Method main = l.loadClass("GameRunner").getMethod("main", String[].class);
        Thread.currentThread().setContextClassLoader(l);
        main.invoke(null, (Object) args.toArray(new String[0]));
    }

    public static void main(String[] args) throws Exception {
        if (args.length > 0 && (args[0].equals("--help") || args[0].equals("-h"))) {
            System.out.println("usage: torvane-play GAME.jar [--scale 1..4] [--screen WxH] [--level N]");
            System.out.println("       torvane-play GAME.jar --headless [--screen WxH] [--level N] COMMAND...");
            System.out.println("In the window: keypad digits, * and # as keys, arrows, Enter as select, F1/F2 the");
            System.out.println("soft keys; F3 changes the scale, F5 restarts, F12 saves a screenshot.");
            System.out.println("Headless commands: start, run:N, press:CODE, release:CODE, tap:CODE, etap:N,");
            System.out.println("objects, pixel:X,Y, shot:FILE.png (key codes: digits 48..57, * 42, # 35,");
            System.out.println("up -1, down -2, left -3, right -4, select -5, soft keys -6 and -7).");
            return;
        }
        if (args.length == 0) {
            usage("no JAR given");
        }
        File jar = new File(args[0]);
        if (!jar.isFile()) {
            usage("no such file: " + args[0]);
        }
        int scale = 2;
        int width = 176;
        int height = 208;
        String level = null;
        boolean headless = false;
        List<String> commands = new ArrayList<String>();
        for (int i = 1; i < args.length; i++) {
            String a = args[i];
            if (headless && !a.startsWith("--")) {
                commands.add(a);
                continue;
            }
            if (a.equals("--headless")) {
                headless = true;
                continue;
            }
            if (i + 1 >= args.length) {
                usage("missing value of " + a);
            }
            String v = args[++i];
            try {
                if (a.equals("--scale")) {
                    scale = Integer.parseInt(v);
                    if (scale < 1 || scale > 4) {
                        usage("the scale is 1, 2, 3 or 4: " + v);
                    }
                } else if (a.equals("--screen")) {
                    String[] wh = v.split("x");
                    width = Integer.parseInt(wh[0]);
                    height = Integer.parseInt(wh[1]);
                    if (wh.length != 2 || width <= 0 || height <= 0 || width > 1000 || height > 1000) {
                        usage("bad screen size " + v);
                    }
                } else if (a.equals("--level")) {
                    if (Integer.parseInt(v) < 1) {
                        usage("levels count from 1: " + v);
                    }
                    level = v;
                } else {
                    usage("unknown option " + a);
                }
            } catch (RuntimeException e) {
                usage("bad value of " + a + ": " + v);
            }
        }
        Map<String, String> properties;
        try {
            properties = readProperties(jar);
        } catch (IOException e) {
            usage("cannot read " + jar + ": " + e.getMessage());
            return;
        }
        if (level != null) {
            properties.put("Torvane-Start-Level", level);
        }
        // MIDlet-1: name, icon, class
        String midlet = properties.get("MIDlet-1");
        String[] parts = midlet == null ? new String[0] : midlet.split(",");
        if (parts.length != 3 || parts[2].trim().isEmpty()) {
            usage("the manifest names no MIDlet (MIDlet-1: name, icon, class)");
        }
        PhonePlayer p = new PhonePlayer(jar, properties, parts[2].trim(), width, height, scale);
        if (headless) {
            p.headless(commands);
        } else {
            p.start();
        }
    }
}
