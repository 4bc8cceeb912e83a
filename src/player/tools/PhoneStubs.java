import java.io.File;
import java.io.IOException;
import java.io.PrintWriter;
import java.lang.reflect.Constructor;
import java.lang.reflect.Field;
import java.lang.reflect.Member;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;
import java.util.TreeSet;

/**
 * Writes the Java sources of the class library a phone game is compiled
 * against: the classes and members of the allowed list (CLDC 1.1 as a phone
 * offers it) and the public face of our MIDP 2.0 classes, with empty bodies.
 * Compiled as the boot class path of the phone build, it makes every use of
 * anything else a compile error that names the class or method.
 *
 * usage: java PhoneStubs.java ALLOWED API_CLASSES OUT_DIR
 */
public class PhoneStubs {
    // Types the compiler itself needs, whether listed or not.
    static final String[] ALWAYS = {"java.lang.Object", "java.lang.String", "java.lang.StringBuffer", "java.lang.Class",
        "java.lang.Throwable", "java.lang.Exception", "java.lang.RuntimeException", "java.lang.Error",
        "java.lang.Cloneable", "java.io.Serializable", "java.lang.NoClassDefFoundError",
        "java.lang.ClassNotFoundException"};
    // Our classes that are no part of MIDP 2.0.
    static final Set<String> NOT_MIDP = Set.of("javax.microedition.lcdui.HeadlessDevice");

    final Map<String, Class<?>> classes = new TreeMap<>();
    final Map<String, Set<String>> listed = new TreeMap<>();   // class -> "name" or "name:descriptor"
    final Set<String> api = new TreeSet<>();

    public static void main(String[] args) throws Exception {
        if (args.length != 3) {
            System.err.println("usage: PhoneStubs ALLOWED API_CLASSES OUT_DIR");
            System.exit(2);
        }
        new PhoneStubs().run(new File(args[0]), new File(args[1]), new File(args[2]));
    }

    void run(File allowed, File apiDir, File out) throws Exception {
        for (String line : Files.readAllLines(allowed.toPath(), StandardCharsets.UTF_8)) {
            line = line.trim();
            if (line.isEmpty() || line.startsWith("#"))
                continue;
            int dot = line.indexOf('.');
            String cls = (dot < 0 ? line : line.substring(0, dot)).replace('/', '.');
            Set<String> members = listed.computeIfAbsent(cls, k -> new TreeSet<>());
            if (dot >= 0)
                members.add(line.substring(dot + 1));
            add(Class.forName(cls, false, null));
        }
        for (String name : ALWAYS) {
            listed.computeIfAbsent(name, k -> new TreeSet<>());
            add(Class.forName(name, false, null));
        }
        URLClassLoader loader = new URLClassLoader(new URL[] {apiDir.toURI().toURL()}, null);
        List<String> apiNames = new ArrayList<>();
        collect(apiDir, "", apiNames);
        for (String name : apiNames) {
            if (!name.startsWith("javax.microedition.") || NOT_MIDP.contains(name) || name.contains("$"))
                continue;
            Class<?> c = Class.forName(name, false, loader);
            if (Modifier.isPublic(c.getModifiers())) {
                api.add(name);
                add(c);
            }
        }
        // Exceptions thrown by kept members join the library with their superclasses.
        boolean grown = true;
        while (grown) {
            grown = false;
            for (Class<?> c : new ArrayList<>(classes.values())) {
                for (Member m : members(c)) {
                    Class<?>[] thrown = m instanceof Method ? ((Method) m).getExceptionTypes()
                        : m instanceof Constructor ? ((Constructor<?>) m).getExceptionTypes() : new Class<?>[0];
                    for (Class<?> t : thrown)
                        grown |= add(t);
                }
            }
        }
        for (Class<?> c : classes.values())
            write(c, out);
    }

    static void collect(File dir, String pkg, List<String> names) {
        File[] files = dir.listFiles();
        if (files == null)
            return;
        Arrays.sort(files);
        for (File f : files) {
            if (f.isDirectory())
                collect(f, pkg + f.getName() + ".", names);
            else if (f.getName().endsWith(".class"))
                names.add(pkg + f.getName().substring(0, f.getName().length() - 6));
        }
    }

    // Adds the class (its stub extends the nearest superclass that the library
    // holds); true when it was new.
    boolean add(Class<?> c) {
        return classes.putIfAbsent(c.getName(), c) == null;
    }

    boolean known(Class<?> t) {
        while (t.isArray())
            t = t.getComponentType();
        return t.isPrimitive() || classes.containsKey(t.getName());
    }

    boolean isApi(Class<?> c) {
        return api.contains(c.getName());
    }

    boolean wanted(Class<?> c, String name, String descriptor) {
        Set<String> m = listed.get(c.getName());
        return m != null && (m.contains(name) || m.contains(name + ":" + descriptor));
    }

    static boolean visible(int mod) {
        return Modifier.isPublic(mod) || Modifier.isProtected(mod);
    }

    // The members of `c` the library offers, in a stable order.
    List<Member> members(Class<?> c) {
        List<Member> result = new ArrayList<>();
        boolean all = isApi(c);
        for (Constructor<?> k : c.getDeclaredConstructors()) {
            if (!visible(k.getModifiers()) || k.isSynthetic() || !typesKnown(k.getParameterTypes(), void.class))
                continue;
            if (all || wanted(c, "<init>", descriptor(k.getParameterTypes(), void.class)))
                result.add(k);
        }
        for (Method m : c.getDeclaredMethods()) {
            if (!visible(m.getModifiers()) || m.isSynthetic() || m.isBridge()
                || !typesKnown(m.getParameterTypes(), m.getReturnType()))
                continue;
            if (all || wanted(c, m.getName(), descriptor(m.getParameterTypes(), m.getReturnType())))
                result.add(m);
        }
        for (Field f : c.getDeclaredFields()) {
            if (!visible(f.getModifiers()) || f.isSynthetic() || !known(f.getType()))
                continue;
            if (all || wanted(c, f.getName(), descriptor(f.getType())))
                result.add(f);
        }
        result.sort(Comparator.comparing(PhoneStubs::signature));
        return result;
    }

    boolean typesKnown(Class<?>[] params, Class<?> ret) {
        if (!known(ret))
            return false;
        for (Class<?> p : params)
            if (!known(p))
                return false;
        return true;
    }

    static String signature(Member m) {
        if (m instanceof Method)
            return "2" + m.getName() + descriptor(((Method) m).getParameterTypes(), ((Method) m).getReturnType());
        if (m instanceof Constructor)
            return "1" + descriptor(((Constructor<?>) m).getParameterTypes(), void.class);
        return "0" + m.getName();
    }

    static String descriptor(Class<?> t) {
        if (t.isArray())
            return "[" + descriptor(t.getComponentType());
        if (t == void.class) return "V";
        if (t == int.class) return "I";
        if (t == long.class) return "J";
        if (t == boolean.class) return "Z";
        if (t == byte.class) return "B";
        if (t == char.class) return "C";
        if (t == short.class) return "S";
        if (t == float.class) return "F";
        if (t == double.class) return "D";
        return "L" + t.getName().replace('.', '/') + ";";
    }

    static String descriptor(Class<?>[] params, Class<?> ret) {
        StringBuilder s = new StringBuilder("(");
        for (Class<?> p : params)
            s.append(descriptor(p));
        return s.append(')').append(descriptor(ret)).toString();
    }

    static String type(Class<?> t) {
        return t.isArray() ? type(t.getComponentType()) + "[]" : t.getName().replace('$', '.');
    }

    static String defaultValue(Class<?> t) {
        if (t == boolean.class)
            return "false";
        if (t.isPrimitive())
            return "(" + t.getName() + ") 0";
        return "(" + type(t) + ") null";
    }

    static String literal(Object v) {
        if (v instanceof String) {
            StringBuilder s = new StringBuilder("\"");
            for (char ch : ((String) v).toCharArray())
                s.append(ch >= 32 && ch < 127 && ch != '"' && ch != '\\' ? String.valueOf(ch) : String.format("\\u%04x", (int) ch));
            return s.append('"').toString();
        }
        if (v instanceof Character)
            return "(char) " + (int) (Character) v;
        if (v instanceof Long)
            return v + "L";
        if (v instanceof Float) {
            float f = (Float) v;
            return Float.isNaN(f) ? "0.0f / 0.0f" : Float.isInfinite(f) ? (f > 0 ? "1.0f / 0.0f" : "-1.0f / 0.0f")
                : Float.floatToIntBits(f) == Float.floatToIntBits(Float.MIN_VALUE) ? "Float.intBitsToFloat(1)"
                : Float.toString(f) + "f";
        }
        if (v instanceof Double) {
            double d = (Double) v;
            return Double.isNaN(d) ? "0.0d / 0.0d" : Double.isInfinite(d) ? (d > 0 ? "1.0d / 0.0d" : "-1.0d / 0.0d")
                : Double.toString(d) + "d";
        }
        if (v instanceof Byte)
            return "(byte) " + v;
        if (v instanceof Short)
            return "(short) " + v;
        return String.valueOf(v);
    }

    // The nearest superclass that the library holds.
    Class<?> superOf(Class<?> c) {
        Class<?> s = c.getSuperclass();
        while (s != null && !classes.containsKey(s.getName()))
            s = s.getSuperclass();
        return s;
    }

    Set<Class<?>> interfacesOf(Class<?> c) {
        Set<Class<?>> result = new LinkedHashSet<>();
        for (Class<?> i : c.getInterfaces()) {
            if (classes.containsKey(i.getName()))
                result.add(i);
            else
                result.addAll(interfacesOf(i));
        }
        return result;
    }

    List<Constructor<?>> constructors(Class<?> c) {
        List<Constructor<?>> result = new ArrayList<>();
        for (Member m : members(c))
            if (m instanceof Constructor)
                result.add((Constructor<?>) m);
        return result;
    }

    // The arguments with which a constructor of `c` calls one of its superclass.
    String superCall(Class<?> c) {
        Class<?> s = superOf(c);
        if (s == null)
            return "";
        List<Constructor<?>> ks = constructors(s);
        if (ks.isEmpty())
            return "";   // the superclass keeps a hidden constructor without arguments
        for (Constructor<?> k : ks)
            if (k.getParameterCount() == 0)
                return "";
        StringBuilder call = new StringBuilder("super(");
        Class<?>[] p = ks.get(0).getParameterTypes();
        for (int i = 0; i < p.length; i++)
            call.append(i > 0 ? ", " : "").append(defaultValue(p[i]));
        return call.append(");").toString();
    }

    static String throwsClause(Class<?>[] thrown) {
        if (thrown.length == 0)
            return "";
        StringBuilder s = new StringBuilder(" throws ");
        for (int i = 0; i < thrown.length; i++)
            s.append(i > 0 ? ", " : "").append(type(thrown[i]));
        return s.toString();
    }

    static String params(Class<?>[] p) {
        StringBuilder s = new StringBuilder();
        for (int i = 0; i < p.length; i++)
            s.append(i > 0 ? ", " : "").append(type(p[i])).append(" p").append(i);
        return s.toString();
    }

    void write(Class<?> c, File out) throws IOException, IllegalAccessException {
        String pkg = c.getPackage().getName();
        File dir = new File(out, pkg.replace('.', File.separatorChar));
        dir.mkdirs();
        File file = new File(dir, c.getSimpleName() + ".java");
        try (PrintWriter w = new PrintWriter(file, StandardCharsets.UTF_8)) {
            w.println("package " + pkg + ";");
            int mod = c.getModifiers();
            boolean iface = c.isInterface();
            String head = "public " + (iface ? "interface " : (Modifier.isFinal(mod) ? "final " : "")
                + (Modifier.isAbstract(mod) ? "abstract " : "") + "class ") + c.getSimpleName();
            Class<?> s = superOf(c);
            if (!iface && s != null && s != Object.class)
                head += " extends " + type(s);
            Set<Class<?>> ifs = interfacesOf(c);
            if (!ifs.isEmpty()) {
                head += iface ? " extends " : " implements ";
                int i = 0;
                for (Class<?> x : ifs)
                    head += (i++ > 0 ? ", " : "") + type(x);
            }
            w.println(head + " {");
            String superCall = superCall(c);
            if (!iface && constructors(c).isEmpty() && c != Object.class)
                w.println("    " + (Modifier.isFinal(mod) ? "private " : "protected ") + c.getSimpleName() + "() { "
                    + superCall + " }");
            for (Member m : members(c)) {
                int mm = m.getModifiers();
                String access = Modifier.isPublic(mm) ? "public " : "protected ";
                if (m instanceof Field) {
                    Field f = (Field) m;
                    String decl = access + (Modifier.isStatic(mm) ? "static " : "") + (Modifier.isFinal(mm) ? "final " : "")
                        + type(f.getType()) + " " + f.getName();
                    if (iface)
                        decl = type(f.getType()) + " " + f.getName();
                    Object constant = null;
                    if (Modifier.isStatic(mm) && Modifier.isFinal(mm) && (f.getType().isPrimitive() || f.getType() == String.class)) {
                        f.setAccessible(true);
                        constant = f.get(null);
                    }
                    if (constant != null)
                        w.println("    " + decl + " = " + literal(constant) + ";");
                    else if (Modifier.isFinal(mm))
                        w.println("    " + decl + " = " + defaultValue(f.getType()) + ";");
                    else
                        w.println("    " + decl + ";");
                } else if (m instanceof Constructor) {
                    Constructor<?> k = (Constructor<?>) m;
                    w.println("    " + access + c.getSimpleName() + "(" + params(k.getParameterTypes()) + ")"
                        + throwsClause(k.getExceptionTypes()) + " { " + superCall + " }");
                } else {
                    Method x = (Method) m;
                    String decl = (Modifier.isStatic(mm) ? "static " : "") + (Modifier.isFinal(mm) ? "final " : "")
                        + type(x.getReturnType()) + " " + x.getName() + "(" + params(x.getParameterTypes()) + ")"
                        + throwsClause(x.getExceptionTypes());
                    if (iface)
                        w.println("    " + decl + ";");
                    else if (Modifier.isAbstract(mm))
                        w.println("    " + access + "abstract " + decl + ";");
                    else if (x.getReturnType() == void.class)
                        w.println("    " + access + decl + " { }");
                    else
                        w.println("    " + access + decl + " { return " + defaultValue(x.getReturnType()) + "; }");
                }
            }
            w.println("}");
        }
    }
}
