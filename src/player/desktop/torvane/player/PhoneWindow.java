package torvane.player;

import java.awt.Color;
import java.awt.Dimension;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.event.KeyAdapter;
import java.awt.event.KeyEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.lang.reflect.Method;
import java.util.HashSet;
import java.util.Set;
import java.util.function.IntConsumer;
import javax.imageio.ImageIO;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.HeadlessDevice;
import javax.microedition.midlet.MIDlet;
import javax.swing.JFrame;
import javax.swing.JPanel;
import javax.swing.SwingUtilities;
import javax.swing.Timer;

/**
 * The phone screen in a window. Keys: digits (also on the number pad), '*' and
 * '#' as the keypad; the arrows as navigation; Enter as fire (select); F1 and
 * F2 as the left and right soft keys; F3 changes the scale (1x to 4x); F5
 * restarts the game; F12 saves a screenshot beside the JAR. The title shows
 * the game's name, the frames per second and the scale. Loaded by PhonePlayer
 * in the class loader of one run of the game.
 */
public final class PhoneWindow extends JPanel {
    private static final long serialVersionUID = 1L;

    private final JFrame frame = new JFrame();
    private final String title;
    private final File jar;
    private final Runnable restart;
    private final IntConsumer scaleChanged;
    private final Set<Integer> held = new HashSet<Integer>();
    private MIDlet midlet;
    private int scale;
    private int frames;
    private int fps;
    private boolean closing;

    private PhoneWindow(String title, File jar, int scale, Runnable restart, IntConsumer scaleChanged) {
        this.title = title;
        this.jar = jar;
        this.scale = scale;
        this.restart = restart;
        this.scaleChanged = scaleChanged;
        setBackground(Color.BLACK);
        setFocusable(true);
        setFocusTraversalKeysEnabled(false);
    }

    /** Opens the window and starts the MIDlet `midletClass` of the JAR at `jarPath`. */
    public static void open(final String midletClass, final String title, final String jarPath, final int scale,
            final Runnable restart, final IntConsumer scaleChanged) {
        SwingUtilities.invokeLater(new Runnable() {
            public void run() {
                PhoneWindow w = new PhoneWindow(title, new File(jarPath), scale, restart, scaleChanged);
                w.show(midletClass);
            }
        });
    }

    private void show(String midletClass) {
        frame.setDefaultCloseOperation(JFrame.DO_NOTHING_ON_CLOSE);
        frame.addWindowListener(new WindowAdapter() {
            public void windowClosing(WindowEvent e) {
                System.exit(0);
            }
        });
        frame.setResizable(false);
        frame.add(this);
        resize();
        frame.setLocationByPlatform(true);
        addKeyListener(new KeyAdapter() {
            public void keyPressed(KeyEvent e) {
                PhoneWindow.this.keyPressed(e);
            }

            public void keyReleased(KeyEvent e) {
                PhoneWindow.this.keyReleased(e);
            }
        });
        HeadlessDevice.setShowing(true);
        HeadlessDevice.setFrameListener(new Runnable() {
            public void run() {
                synchronized (PhoneWindow.this) {
                    frames++;
                }
                repaint();
            }
        });
        new Timer(1000, e -> {
            synchronized (PhoneWindow.this) {
                fps = frames;
                frames = 0;
            }
            updateTitle();
            if (HeadlessDevice.destroyed()) {
                System.exit(0);
            }
        }).start();
        updateTitle();
        frame.setVisible(true);
        requestFocusInWindow();
        try {
            midlet = (MIDlet) Class.forName(midletClass, true, getClass().getClassLoader()).getDeclaredConstructor()
                    .newInstance();
            Method start = MIDlet.class.getDeclaredMethod("startApp");
            start.setAccessible(true);
            start.invoke(midlet);
        } catch (Exception e) {
            Throwable t = e instanceof java.lang.reflect.InvocationTargetException ? e.getCause() : e;
            System.err.println("torvane-play: the game did not start");
            t.printStackTrace();
        }
    }

    private void resize() {
        setPreferredSize(new Dimension(HeadlessDevice.screenWidth() * scale, HeadlessDevice.screenHeight() * scale));
        frame.pack();
    }

    private void updateTitle() {
        int shown;
        synchronized (this) {
            shown = fps;
        }
        frame.setTitle(title + " — " + shown + " кадр/с — " + scale + "x");
    }

    protected void paintComponent(Graphics g) {
        super.paintComponent(g);
        BufferedImage screen = HeadlessDevice.screen();
        if (screen == null) {
            return;
        }
        Graphics2D g2 = (Graphics2D) g;
        g2.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_NEAREST_NEIGHBOR);
        synchronized (HeadlessDevice.class) {
            g2.drawImage(screen, 0, 0, screen.getWidth() * scale, screen.getHeight() * scale, null);
        }
    }

    /** The phone's key code for a key of the keyboard, 0 for none. */
    static int phoneKey(KeyEvent e) {
        char c = e.getKeyChar();
        if (c == '*') {
            return 42;
        }
        if (c == '#') {
            return 35;
        }
        int k = e.getKeyCode();
        if (k >= KeyEvent.VK_0 && k <= KeyEvent.VK_9) {
            return '0' + (k - KeyEvent.VK_0);
        }
        if (k >= KeyEvent.VK_NUMPAD0 && k <= KeyEvent.VK_NUMPAD9) {
            return '0' + (k - KeyEvent.VK_NUMPAD0);
        }
        switch (k) {
        case KeyEvent.VK_MULTIPLY: return 42;
        case KeyEvent.VK_NUMBER_SIGN: return 35;
        case KeyEvent.VK_UP: case KeyEvent.VK_KP_UP: return -1;
        case KeyEvent.VK_DOWN: case KeyEvent.VK_KP_DOWN: return -2;
        case KeyEvent.VK_LEFT: case KeyEvent.VK_KP_LEFT: return -3;
        case KeyEvent.VK_RIGHT: case KeyEvent.VK_KP_RIGHT: return -4;
        case KeyEvent.VK_ENTER: return -5;
        case KeyEvent.VK_F1: return -6;
        case KeyEvent.VK_F2: return -7;
        default: return 0;
        }
    }

    private Canvas canvas() {
        if (midlet == null) {
            return null;
        }
        Displayable d = Display.getDisplay(midlet).getCurrent();
        return d instanceof Canvas ? (Canvas) d : null;
    }

    private void keyPressed(KeyEvent e) {
        switch (e.getKeyCode()) {
        case KeyEvent.VK_F3:
            scale = scale % 4 + 1;
            scaleChanged.accept(scale);
            resize();
            updateTitle();
            return;
        case KeyEvent.VK_F5:
            restartGame();
            return;
        case KeyEvent.VK_F12:
            screenshot();
            return;
        default:
            break;
        }
        int code = phoneKey(e);
        Canvas c = canvas();
        // A held key repeats on the keyboard, not on a phone keypad.
        if (code != 0 && c != null && held.add(Integer.valueOf(code))) {
            HeadlessDevice.pressKey(c, code);
        }
    }

    private void keyReleased(KeyEvent e) {
        int code = phoneKey(e);
        Canvas c = canvas();
        if (code != 0 && c != null && held.remove(Integer.valueOf(code))) {
            HeadlessDevice.releaseKey(c, code);
        }
    }

    private void restartGame() {
        if (closing) {
            return;
        }
        closing = true;
        stopGame();
        HeadlessDevice.setFrameListener(null);
        frame.dispose();
        restart.run();
    }

    private void stopGame() {
        if (midlet == null) {
            return;
        }
        try {
            Method destroy = MIDlet.class.getDeclaredMethod("destroyApp", boolean.class);
            destroy.setAccessible(true);
            destroy.invoke(midlet, Boolean.TRUE);
        } catch (Exception e) {
            e.printStackTrace();
        }
    }

    private void screenshot() {
        BufferedImage screen = HeadlessDevice.screen();
        if (screen == null) {
            return;
        }
        String base = jar.getName().endsWith(".jar") ? jar.getName().substring(0, jar.getName().length() - 4) : jar.getName();
        File dir = jar.getAbsoluteFile().getParentFile();
        File shot;
        int n = 1;
        do {
            shot = new File(dir, base + "-" + n + ".png");
            n++;
        } while (shot.exists());
        try {
            BufferedImage copy;
            synchronized (HeadlessDevice.class) {
                copy = new BufferedImage(screen.getWidth(), screen.getHeight(), BufferedImage.TYPE_INT_RGB);
                copy.getGraphics().drawImage(screen, 0, 0, null);
            }
            ImageIO.write(copy, "png", shot);
            System.out.println("torvane-play: " + shot.getPath());
            frame.setTitle(title + " — снимок " + shot.getName());
        } catch (IOException ex) {
            System.err.println("torvane-play: cannot write " + shot + ": " + ex.getMessage());
        }
    }
}
