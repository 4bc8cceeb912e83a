// A small Java virtual machine for CLDC 1.1 games: class files of versions 45
// to 52 are parsed and interpreted; long values are BigInts, float and double
// JS numbers (float rounded with Math.fround). Threads are green: each has its
// own stack of frames and gives way only where Java code blocks (sleep, wait,
// join, yield) or ends, so monitors need no work. Library classes come from
// natives (runtime.js, midp.js) and from class files (the web MIDP classes and
// the game's JAR).
(function (root) {
'use strict';
const torvane = root.torvane = root.torvane || {};

/** A Java throwable travelling through JS code. */
class JavaThrow {
    constructor(obj) { this.obj = obj; }
}

// What a native returns when it pushed frames instead of giving a value.
const CALLED = { called: true };
// What a native returns when its thread must wait.
const BLOCKED = { blocked: true };
// A frame's result that gives its caller no value.
const NO_VALUE = { none: true };

function utf8Modified(bytes, start, len) {
    let s = '';
    const end = start + len;
    for (let i = start; i < end;) {
        const a = bytes[i++];
        if (a < 0x80) {
            s += String.fromCharCode(a);
        } else if ((a & 0xE0) === 0xC0) {
            const b = bytes[i++];
            s += String.fromCharCode(((a & 0x1F) << 6) | (b & 0x3F));
        } else {
            const b = bytes[i++], c = bytes[i++];
            s += String.fromCharCode(((a & 0x0F) << 12) | ((b & 0x3F) << 6) | (c & 0x3F));
        }
    }
    return s;
}

/** The parts of a class file the interpreter needs. */
function parseClass(bytes) {
    const dv = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let p = 0;
    const u1 = () => bytes[p++];
    const u2 = () => { const v = dv.getUint16(p); p += 2; return v; };
    const u4 = () => { const v = dv.getUint32(p); p += 4; return v; };
    if (u4() !== 0xCAFEBABE) throw new Error('not a class file');
    u2();
    const major = u2();
    if (major < 45 || major > 52) throw new Error('class file version ' + major);
    const count = u2();
    const cp = new Array(count);
    for (let i = 1; i < count; i++) {
        const tag = u1();
        switch (tag) {
        case 1: { const len = u2(); cp[i] = { tag, s: utf8Modified(bytes, p, len) }; p += len; break; }
        case 3: cp[i] = { tag, v: dv.getInt32(p) }; p += 4; break;
        case 4: cp[i] = { tag, v: dv.getFloat32(p) }; p += 4; break;
        case 5: cp[i] = { tag, v: dv.getBigInt64(p) }; p += 8; i++; break;
        case 6: cp[i] = { tag, v: dv.getFloat64(p) }; p += 8; i++; break;
        case 7: cp[i] = { tag, name: u2() }; break;
        case 8: cp[i] = { tag, str: u2() }; break;
        case 9: case 10: case 11: cp[i] = { tag, cls: u2(), nat: u2() }; break;
        case 12: cp[i] = { tag, name: u2(), desc: u2() }; break;
        case 15: cp[i] = { tag }; p += 3; break;
        case 16: cp[i] = { tag }; p += 2; break;
        case 18: cp[i] = { tag }; p += 4; break;
        default: throw new Error('constant pool tag ' + tag);
        }
    }
    const utf = (i) => cp[i].s;
    const access = u2();
    const name = utf(cp[u2()].name);
    const superIndex = u2();
    const superName = superIndex ? utf(cp[superIndex].name) : null;
    const interfaces = [];
    for (let n = u2(); n > 0; n--) interfaces.push(utf(cp[u2()].name));
    const readAttributes = (into) => {
        for (let n = u2(); n > 0; n--) {
            const aname = utf(u2());
            const len = u4();
            into(aname, p, len);
            p += len;
        }
    };
    const fields = [];
    for (let n = u2(); n > 0; n--) {
        const f = { access: u2(), name: utf(u2()), desc: utf(u2()), constant: undefined };
        readAttributes((aname, at) => {
            if (aname === 'ConstantValue') f.constant = dv.getUint16(at);
        });
        fields.push(f);
    }
    const methods = [];
    for (let n = u2(); n > 0; n--) {
        const m = { access: u2(), name: utf(u2()), desc: utf(u2()), code: null };
        readAttributes((aname, at) => {
            if (aname !== 'Code') return;
            const save = p;
            p = at;
            m.maxStack = u2();
            m.maxLocals = u2();
            const len = u4();
            m.code = bytes.subarray(p, p + len);
            p += len;
            m.handlers = [];
            for (let k = u2(); k > 0; k--) {
                m.handlers.push({ start: u2(), end: u2(), pc: u2(), type: u2() });
            }
            readAttributes((inner, iat) => {
                if (inner !== 'LineNumberTable') return;
                const lines = [];
                const c = dv.getUint16(iat);
                for (let k = 0; k < c; k++) {
                    lines.push(dv.getUint16(iat + 2 + k * 4), dv.getUint16(iat + 4 + k * 4));
                }
                m.lines = lines;
            });
            p = save;
        });
        methods.push(m);
    }
    let sourceFile = null;
    readAttributes((aname, at) => {
        if (aname === 'SourceFile') sourceFile = utf(dv.getUint16(at));
    });
    return { access, name, superName, interfaces, fields, methods, cp, sourceFile };
}

/** Number of argument slots of a method descriptor, and its return kind. */
function parseDescriptor(desc) {
    const args = [];
    let i = 1;
    while (desc[i] !== ')') {
        const start = i;
        while (desc[i] === '[') i++;
        if (desc[i] === 'L') i = desc.indexOf(';', i);
        args.push(desc.substring(start, i + 1));
        i++;
    }
    const ret = desc.substring(i + 1);
    let slots = 0;
    for (const a of args) slots += (a === 'J' || a === 'D') ? 2 : 1;
    return { args, slots, ret };
}

function defaultValue(desc) {
    switch (desc[0]) {
    case 'J': return 0n;
    case 'B': case 'C': case 'S': case 'I': case 'Z': case 'F': case 'D': return 0;
    default: return null;
    }
}

const ACC_STATIC = 0x0008, ACC_NATIVE = 0x0100, ACC_INTERFACE = 0x0200, ACC_ABSTRACT = 0x0400;

class JClass {
    constructor(vm, name) {
        this.vm = vm;
        this.name = name;
        this.superClass = null;
        this.interfaces = [];
        this.methods = new Map();     // name + desc -> method, declared here
        this.fieldKeys = new Map();   // name -> key of an instance field declared here
        this.staticFields = new Map();// name -> desc of a static field declared here
        this.statics = Object.create(null);
        this.instanceDefaults = [];   // [key, value] of every instance field, superclasses first
        this.virtualCache = new Map();
        this.initialized = false;
        this.initializing = false;
        this.isInterface = false;
        this.isArray = name[0] === '[';
        this.classObject = null;
        this.sourceFile = null;
        this.cp = null;
        this.resolved = null;
        this.make = null;
    }

    /** Is an instance of this class also one of `other`? */
    isSubclassOf(other) {
        if (this === other) return true;
        if (this.isArray) {
            if (!other.isArray) {
                return other.name === 'java/lang/Object' || other.name === 'java/lang/Cloneable'
                    || other.name === 'java/io/Serializable';
            }
            const a = this.name.substring(1), b = other.name.substring(1);
            if (a[0] === 'L' || a[0] === '[') {
                if (b[0] !== 'L' && b[0] !== '[') return false;
                return this.vm.classOfDescriptor(a).isSubclassOf(this.vm.classOfDescriptor(b));
            }
            return a === b;
        }
        for (let c = this; c; c = c.superClass) {
            if (c === other) return true;
            for (const i of c.interfaces) {
                if (i.isSubclassOf(other)) return true;
            }
        }
        return false;
    }

    /** The method name+desc as found from this class upwards (and in interfaces). */
    findMethod(key) {
        let m = this.virtualCache.get(key);
        if (m !== undefined) return m;
        m = null;
        for (let c = this; c && !m; c = c.superClass) m = c.methods.get(key) || null;
        if (!m) {
            const look = (c) => {
                for (const i of c.interfaces) {
                    const f = i.methods.get(key) || look(i);
                    if (f) return f;
                }
                return null;
            };
            for (let c = this; c && !m; c = c.superClass) m = look(c);
        }
        this.virtualCache.set(key, m);
        return m;
    }

    /** The class that declares static field `name`, from this class upwards. */
    staticOwner(name) {
        for (let c = this; c; c = c.superClass) {
            if (c.staticFields.has(name)) return c;
            for (const i of c.interfaces) {
                const o = i.staticOwner(name);
                if (o) return o;
            }
        }
        return null;
    }

    fieldKey(name) {
        for (let c = this; c; c = c.superClass) {
            const k = c.fieldKeys.get(name);
            if (k !== undefined) return k;
        }
        throw new Error('no field ' + name + ' in ' + this.name);
    }

    /** A new instance with every field at its default value. */
    instantiate() {
        if (!this.make) {
            const body = ['const o = {};'];
            const values = [];
            for (const [key, value] of this.instanceDefaults) {
                body.push('o[' + JSON.stringify(key) + '] = v[' + values.length + '];');
                values.push(value);
            }
            body.push('o.$c = c; return o;');
            const f = new Function('c', 'v', body.join('\n'));
            this.make = () => f(this, values);
        }
        return this.make();
    }
}

class Frame {
    constructor(method, locals) {
        this.m = method;
        this.pc = 0;
        this.locals = locals;
        this.stack = new Array(method.maxStack || 0);
        this.sp = 0;
        this.result = undefined;   // when set, what the caller receives instead of the return value
        this.onReturn = null;      // called with the return value when the frame returns to JS
    }
}

class Thread {
    constructor(vm, javaThread) {
        this.vm = vm;
        this.frames = [];
        this.java = javaThread;    // the java.lang.Thread object
        this.state = 'runnable';   // runnable, sleeping, waiting, joining, dead
        this.wakeAt = 0;
        this.waitingOn = null;
        this.joining = null;
        this.interrupted = false;
        this.id = vm.nextThreadId++;
    }
}

class VM {
    constructor(options) {
        this.options = options || {};
        this.classes = new Map();
        this.natives = new Map();      // class name -> native definition
        this.classBytes = new Map();   // class name -> bytes (library first, then the game)
        this.resources = new Map();    // resource name -> bytes
        this.pictures = new Map();     // resource name -> decoded picture
        this.threads = [];
        this.current = null;
        this.nextThreadId = 1;
        this.nextHash = 1;
        this.out = this.options.out || ((s) => console.log(s));
        this.err = this.options.err || ((s) => console.error(s));
        this.clock = this.options.clock || (() => Date.now());
        this.steps = 0;
    }

    /** Native classes: { name: { super, interfaces, fields, statics, methods: { 'name(desc)': fn } } }. */
    defineNatives(defs) {
        for (const name of Object.keys(defs)) this.natives.set(name, defs[name]);
    }

    addClassFile(name, bytes) {
        if (!this.classBytes.has(name)) this.classBytes.set(name, bytes);
    }

    hasClass(name) {
        return this.classes.has(name) || this.natives.has(name) || this.classBytes.has(name);
    }

    /** The loaded class `name` ("java/lang/String", "[I"); null when there is none. */
    loadClass(name) {
        let c = this.classes.get(name);
        if (c) return c;
        if (name[0] === '[') {
            c = new JClass(this, name);
            c.superClass = this.loadClass('java/lang/Object');
            c.initialized = true;
            this.classes.set(name, c);
            return c;
        }
        const nat = this.natives.get(name);
        if (nat) return this.defineNativeClass(name, nat);
        const bytes = this.classBytes.get(name);
        if (!bytes) return null;
        return this.defineClass(parseClass(bytes));
    }

    classOrThrow(name) {
        const c = this.loadClass(name);
        if (!c) this.throwNew('java/lang/NoClassDefFoundError', name.replace(/\//g, '.'));
        return c;
    }

    classOfDescriptor(d) {
        if (d[0] === 'L') return this.classOrThrow(d.substring(1, d.length - 1));
        if (d[0] === '[') return this.classOrThrow(d);
        return this.classOrThrow(d);  // primitive: a class of its own name
    }

    linkSuper(c, superName, interfaces) {
        if (superName) {
            c.superClass = this.loadClass(superName);
            if (!c.superClass) throw new Error('missing class ' + superName + ' (super class of ' + c.name + ')');
            c.instanceDefaults = c.superClass.instanceDefaults.slice();
        }
        for (const i of interfaces || []) {
            const ic = this.loadClass(i);
            if (!ic) throw new Error('missing interface ' + i + ' of ' + c.name);
            c.interfaces.push(ic);
        }
    }

    addField(c, name, desc, isStatic) {
        if (isStatic) {
            c.staticFields.set(name, desc);
            c.statics[name] = defaultValue(desc);
            return;
        }
        let key = name;
        for (let s = c.superClass; s; s = s.superClass) {
            if ([...s.fieldKeys.values()].includes(key)) { key = c.name + '.' + name; break; }
        }
        c.fieldKeys.set(name, key);
        c.instanceDefaults.push([key, defaultValue(desc)]);
    }

    defineNativeClass(name, def) {
        const c = new JClass(this, name);
        this.classes.set(name, c);
        c.isInterface = !!def.isInterface;
        this.linkSuper(c, name === 'java/lang/Object' ? null : (def.super || 'java/lang/Object'), def.interfaces);
        for (const f of Object.keys(def.fields || {})) this.addField(c, f, def.fields[f], false);
        for (const f of Object.keys(def.statics || {})) {
            c.staticFields.set(f, 'I');
            c.statics[f] = def.statics[f];
        }
        for (const key of Object.keys(def.methods || {})) {
            const paren = key.indexOf('(');
            const mname = key.substring(0, paren), desc = key.substring(paren);
            const d = parseDescriptor(desc);
            const fn = def.methods[key];
            c.methods.set(key, {
                cls: c, name: mname, desc, key, native: fn, argSlots: d.slots, ret: d.ret,
                isStatic: false, access: 0, abstract: fn === null,
            });
        }
        c.initialized = !def.clinit;
        c.nativeInit = def.clinit || null;
        if (def.clinit) { def.clinit(this, c); c.initialized = true; }
        return c;
    }

    defineClass(cf) {
        const c = new JClass(this, cf.name);
        this.classes.set(cf.name, c);
        c.isInterface = (cf.access & ACC_INTERFACE) !== 0;
        c.sourceFile = cf.sourceFile;
        this.linkSuper(c, cf.superName, cf.interfaces);
        c.cp = cf.cp;
        c.resolved = new Array(cf.cp.length);
        for (const f of cf.fields) {
            const isStatic = (f.access & ACC_STATIC) !== 0;
            this.addField(c, f.name, f.desc, isStatic);
            if (isStatic && f.constant !== undefined) {
                const k = cf.cp[f.constant];
                c.statics[f.name] = k.tag === 8 ? cf.cp[k.str].s : (k.tag === 4 ? Math.fround(k.v) : k.v);
            }
        }
        const natives = this.natives.get('native:' + cf.name);
        for (const m of cf.methods) {
            const key = m.name + m.desc;
            const d = parseDescriptor(m.desc);
            const method = {
                cls: c, name: m.name, desc: m.desc, key, access: m.access, code: m.code, maxStack: m.maxStack,
                maxLocals: m.maxLocals, handlers: m.handlers, lines: m.lines, argSlots: d.slots, ret: d.ret,
                isStatic: (m.access & ACC_STATIC) !== 0, native: null,
            };
            if (m.access & ACC_NATIVE) {
                method.native = natives && natives.methods[key];
                if (!method.native) {
                    method.native = () => this.throwNew('java/lang/UnsatisfiedLinkError', cf.name + '.' + key);
                }
            }
            if ((m.access & ACC_ABSTRACT) && !m.code) method.abstract = true;
            // A getter ("aload_0; getfield; ireturn or areturn") is run without a frame of its own.
            const k = m.code;
            if (k && k.length === 5 && !method.isStatic && k[0] === 0x2a && k[1] === 0xb4 && (k[4] === 0xac || k[4] === 0xb0)
                && m.handlers.length === 0) {
                method.getter = (k[2] << 8) | k[3];
            }
            c.methods.set(key, method);
        }
        return c;
    }

    /** The java.lang.Class object of class c. */
    classObject(c) {
        if (!c.classObject) {
            const o = this.loadClass('java/lang/Class').instantiate();
            o.jclass = c;
            c.classObject = o;
        }
        return c.classObject;
    }

    /** The class of a value: strings and arrays included. */
    classOf(v) {
        if (typeof v === 'string') return this.stringClass || (this.stringClass = this.loadClass('java/lang/String'));
        return v.$c;
    }

    newObject(name) {
        return this.classOrThrow(name).instantiate();
    }

    /** A new Java array of a descriptor's element type ("I", "Ljava/lang/Object;"). */
    newArray(elem, n) {
        if (n < 0) this.throwNew('java/lang/NegativeArraySizeException', String(n));
        let a;
        switch (elem) {
        case 'Z': case 'B': a = new Int8Array(n); break;
        case 'C': a = new Uint16Array(n); break;
        case 'S': a = new Int16Array(n); break;
        case 'I': a = new Int32Array(n); break;
        case 'F': a = new Float32Array(n); break;
        case 'D': a = new Float64Array(n); break;
        case 'J': a = new BigInt64Array(n); break;
        default: a = new Array(n).fill(null);
        }
        a.$c = this.loadClass('[' + elem);
        return a;
    }

    newMultiArray(desc, dims, at) {
        const n = dims[at];
        const elem = desc.substring(1);
        const a = this.newArray(elem, n);
        if (at + 1 < dims.length) {
            for (let i = 0; i < n; i++) a[i] = this.newMultiArray(elem, dims, at + 1);
        }
        return a;
    }

    /** Throws a new Java exception of class `name` with `message`. */
    throwNew(name, message) {
        const e = this.newObject(name);
        e.message = message === undefined ? null : message;
        e.trace = this.stackTrace();
        throw new JavaThrow(e);
    }

    /** The Java frames of the current thread, innermost first, as "Class.method(File:line)". */
    stackTrace() {
        const t = this.current;
        const out = [];
        if (!t) return out;
        for (let i = t.frames.length - 1; i >= 0; i--) {
            const f = t.frames[i];
            out.push(f.m.cls.name.replace(/\//g, '.') + '.' + f.m.name + '(' + (f.m.cls.sourceFile || '?') + ':'
                + lineOf(f.m, f.pc) + ')');
        }
        return out;
    }

    identityHash(o) {
        if (typeof o === 'string') return o.length;
        if (o.$h === undefined) {
            Object.defineProperty(o, '$h', { value: (this.nextHash++ * 0x9E3779B1) | 0, enumerable: false });
        }
        return o.$h;
    }

    /** Makes class c ready (its static initializers run) on thread t; true when nothing had to be pushed. */
    ensureInitialized(t, c) {
        if (c.initialized || c.initializing) return true;
        // The chain of superclasses not yet initialized: the top one runs first, so it is pushed last.
        const chain = [];
        for (let k = c; k && !k.initialized && !k.initializing; k = k.superClass) chain.push(k);
        for (const k of chain) {
            k.initializing = true;
            const clinit = k.methods.get('<clinit>()V');
            if (clinit) {
                const f = new Frame(clinit, new Array(clinit.maxLocals));
                f.onReturn = () => { k.initialized = true; k.initializing = false; };
                t.frames.push(f);
            } else {
                k.initialized = true;
                k.initializing = false;
            }
        }
        return false;
    }

    // ---- threads -------------------------------------------------------

    /** A new green thread that runs method m with args (this first for an instance method). */
    spawn(method, args, javaThread) {
        const t = new Thread(this, javaThread || null);
        this.pushCall(t, method, args);
        this.threads.push(t);
        return t;
    }

    /** Pushes a frame calling m with args on thread t (natives run at once). */
    pushCall(t, m, args) {
        if (m.native) {
            const saved = this.current;
            this.current = t;
            try {
                return m.native(this, args, t);
            } finally {
                this.current = saved;
            }
        }
        if (m.abstract) throw new Error('abstract method ' + m.cls.name + '.' + m.key);
        const locals = new Array(m.maxLocals);
        for (let i = 0; i < args.length; i++) locals[i] = args[i];
        const f = new Frame(m, locals);
        t.frames.push(f);
        return f;
    }

    /**
     * Calls Java method m with args on a thread of its own and runs it to its
     * end; the value returned. A Java exception escapes as JavaThrow. The
     * thread may not block.
     */
    call(m, args) {
        const t = new Thread(this, null);
        let result;
        let done = false;
        t.catcher = (e) => { t.failure = e; };
        if (m.native) {
            const saved = this.current;
            this.current = t;
            try {
                result = m.native(this, args, t);
            } finally {
                this.current = saved;
            }
            if (result !== CALLED) return result;
            result = undefined;
        } else {
            this.pushCall(t, m, args);
            t.frames[0].onReturn = (v) => { result = v; done = true; };
            if (!m.cls.initialized && !m.cls.initializing) this.ensureInitialized(t, m.cls);
        }
        if (m.native) t.frames[0].onReturn = (v) => { result = v; done = true; };
        const saved = this.current;
        try {
            this.execute(t, Infinity);
        } finally {
            this.current = saved;
        }
        if (t.failure) throw t.failure;
        if (!done) throw new Error('the call of ' + m.cls.name + '.' + m.key + ' blocked');
        return result;
    }

    /** Calls method `key` of object o virtually; the value returned. */
    callVirtual(o, key, args) {
        const m = this.classOf(o).findMethod(key);
        if (!m) throw new Error('no method ' + key + ' in ' + this.classOf(o).name);
        return this.call(m, [o].concat(args || []));
    }

    /**
     * Runs the threads that can run until none can; the time (by the clock)
     * of the earliest wake-up, Infinity when no thread waits for the clock.
     */
    runThreads(budget) {
        for (;;) {
            const now = this.clock();
            let ran = false;
            let next = Infinity;
            for (const t of this.threads.slice()) {
                if (t.state === 'sleeping' || (t.state === 'waiting' && t.wakeAt)) {
                    if (t.wakeAt <= now) {
                        if (t.waitingOn) this.leaveWait(t);
                        t.state = 'runnable';
                    } else {
                        next = Math.min(next, t.wakeAt);
                    }
                }
                if (t.state === 'runnable') {
                    this.execute(t, budget || Infinity);
                    ran = true;
                    if (t.state === 'sleeping' || (t.state === 'waiting' && t.wakeAt)) next = Math.min(next, t.wakeAt);
                }
            }
            this.threads = this.threads.filter((t) => t.state !== 'dead');
            if (!ran) return next;
            if (this.threads.every((t) => t.state !== 'runnable') && next > this.clock()) return next;
        }
    }

    leaveWait(t) {
        const w = t.waitingOn.$waiters;
        if (w) {
            const i = w.indexOf(t);
            if (i >= 0) w.splice(i, 1);
        }
        t.waitingOn = null;
        t.wakeAt = 0;
    }

    threadEnded(t) {
        t.state = 'dead';
        for (const other of this.threads) {
            if (other.state === 'joining' && other.joining === t) other.state = 'runnable';
        }
        if (t.java) t.java.alive = 0;
    }

    uncaught(t, e) {
        const o = e.obj;
        this.err('Exception in thread: ' + describeThrowable(this, o) + '\n    at ' + (o.trace || []).join('\n    at '));
    }

    // ---- the interpreter ---------------------------------------------------

    /** Runs thread t until it blocks or ends (or `budget` instructions, then it stays runnable). */
    execute(t, budget) {
        this.current = t;
        const vm = this;
        let frame, m, code, pc, stack, sp, locals, cls, opPc = 0;
        const load = () => {
            frame = t.frames[t.frames.length - 1];
            m = frame.m; code = m.code; pc = frame.pc; stack = frame.stack; sp = frame.sp;
            locals = frame.locals; cls = m.cls;
        };
        const save = () => { frame.pc = pc; frame.sp = sp; };
        // Returns from the top frame with value v (undefined for void; wide for long and double).
        const doReturn = (v, wide) => {
            t.frames.pop();
            if (frame.onReturn) frame.onReturn(v);
            if (frame.result !== undefined) { v = frame.result === NO_VALUE ? undefined : frame.result; wide = false; }
            if (t.frames.length === 0) {
                this.threadEnded(t);
                return false;
            }
            load();
            if (v !== undefined) {
                stack[sp++] = v;
                if (wide) stack[sp++] = undefined;
            }
            frame.sp = sp;
            return true;
        };
        while (t.frames.length) {
            load();
            try {
                for (;;) {
                    if (--budget < 0) { save(); return; }
                    opPc = pc;
                    const op = code[pc++];
                    switch (op) {
                    case 0x00: break;
                    case 0x01: stack[sp++] = null; break;
                    case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07: case 0x08:
                        stack[sp++] = op - 3; break;
                    case 0x09: case 0x0a: stack[sp++] = BigInt(op - 9); stack[sp++] = undefined; break;
                    case 0x0b: case 0x0c: case 0x0d: stack[sp++] = op - 0x0b; break;
                    case 0x0e: case 0x0f: stack[sp++] = op - 0x0e; stack[sp++] = undefined; break;
                    case 0x10: stack[sp++] = (code[pc++] << 24) >> 24; break;
                    case 0x11: stack[sp++] = ((code[pc] << 24) >> 16) | code[pc + 1]; pc += 2; break;
                    case 0x12: stack[sp++] = constant(vm, cls, code[pc++]); break;
                    case 0x13: stack[sp++] = constant(vm, cls, (code[pc] << 8) | code[pc + 1]); pc += 2; break;
                    case 0x14: stack[sp++] = constant(vm, cls, (code[pc] << 8) | code[pc + 1]); stack[sp++] = undefined; pc += 2; break;
                    case 0x15: case 0x17: case 0x19: stack[sp++] = locals[code[pc++]]; break;
                    case 0x16: case 0x18: stack[sp++] = locals[code[pc++]]; stack[sp++] = undefined; break;
                    case 0x1a: case 0x1b: case 0x1c: case 0x1d: stack[sp++] = locals[op - 0x1a]; break;
                    case 0x1e: case 0x1f: case 0x20: case 0x21: stack[sp++] = locals[op - 0x1e]; stack[sp++] = undefined; break;
                    case 0x22: case 0x23: case 0x24: case 0x25: stack[sp++] = locals[op - 0x22]; break;
                    case 0x26: case 0x27: case 0x28: case 0x29: stack[sp++] = locals[op - 0x26]; stack[sp++] = undefined; break;
                    case 0x2a: case 0x2b: case 0x2c: case 0x2d: stack[sp++] = locals[op - 0x2a]; break;
                    case 0x2e: case 0x30: case 0x32: case 0x33: case 0x34: case 0x35: {
                        const i = stack[--sp], a = stack[--sp];
                        checkIndex(vm, a, i);
                        stack[sp++] = a[i];
                        break;
                    }
                    case 0x2f: case 0x31: {
                        const i = stack[--sp], a = stack[--sp];
                        checkIndex(vm, a, i);
                        stack[sp++] = a[i]; stack[sp++] = undefined;
                        break;
                    }
                    case 0x36: case 0x38: case 0x3a: locals[code[pc++]] = stack[--sp]; break;
                    case 0x37: case 0x39: sp--; locals[code[pc++]] = stack[--sp]; break;
                    case 0x3b: case 0x3c: case 0x3d: case 0x3e: locals[op - 0x3b] = stack[--sp]; break;
                    case 0x3f: case 0x40: case 0x41: case 0x42: sp--; locals[op - 0x3f] = stack[--sp]; break;
                    case 0x43: case 0x44: case 0x45: case 0x46: locals[op - 0x43] = stack[--sp]; break;
                    case 0x47: case 0x48: case 0x49: case 0x4a: sp--; locals[op - 0x47] = stack[--sp]; break;
                    case 0x4b: case 0x4c: case 0x4d: case 0x4e: locals[op - 0x4b] = stack[--sp]; break;
                    case 0x4f: case 0x51: case 0x54: case 0x55: case 0x56: {
                        const v = stack[--sp], i = stack[--sp], a = stack[--sp];
                        checkIndex(vm, a, i);
                        a[i] = v;
                        break;
                    }
                    case 0x50: case 0x52: {
                        sp--;
                        const v = stack[--sp], i = stack[--sp], a = stack[--sp];
                        checkIndex(vm, a, i);
                        a[i] = v;
                        break;
                    }
                    case 0x53: {
                        const v = stack[--sp], i = stack[--sp], a = stack[--sp];
                        checkIndex(vm, a, i);
                        if (v !== null && !vm.classOf(v).isSubclassOf(elementClass(vm, a.$c))) {
                            vm.throwNew('java/lang/ArrayStoreException', vm.classOf(v).name);
                        }
                        a[i] = v;
                        break;
                    }
                    case 0x57: sp--; break;
                    case 0x58: sp -= 2; break;
                    case 0x59: stack[sp] = stack[sp - 1]; sp++; break;
                    case 0x5a: { const a = stack[sp - 1], b = stack[sp - 2]; stack[sp - 2] = a; stack[sp - 1] = b; stack[sp++] = a; break; }
                    case 0x5b: { const a = stack[sp - 1], b = stack[sp - 2], c = stack[sp - 3]; stack[sp - 3] = a; stack[sp - 2] = c; stack[sp - 1] = b; stack[sp++] = a; break; }
                    case 0x5c: stack[sp] = stack[sp - 2]; stack[sp + 1] = stack[sp - 1]; sp += 2; break;
                    case 0x5d: { const a = stack[sp - 1], b = stack[sp - 2], c = stack[sp - 3]; stack[sp - 3] = b; stack[sp - 2] = a; stack[sp - 1] = c; stack[sp] = b; stack[sp + 1] = a; sp += 2; break; }
                    case 0x5e: { const a = stack[sp - 1], b = stack[sp - 2], c = stack[sp - 3], d = stack[sp - 4]; stack[sp - 4] = b; stack[sp - 3] = a; stack[sp - 2] = d; stack[sp - 1] = c; stack[sp] = b; stack[sp + 1] = a; sp += 2; break; }
                    case 0x5f: { const a = stack[sp - 1]; stack[sp - 1] = stack[sp - 2]; stack[sp - 2] = a; break; }
                    case 0x60: sp--; stack[sp - 1] = (stack[sp - 1] + stack[sp]) | 0; break;
                    case 0x61: sp -= 2; stack[sp - 2] = BigInt.asIntN(64, stack[sp - 2] + stack[sp]); break;
                    case 0x62: sp--; stack[sp - 1] = Math.fround(stack[sp - 1] + stack[sp]); break;
                    case 0x63: sp -= 2; stack[sp - 2] = stack[sp - 2] + stack[sp]; break;
                    case 0x64: sp--; stack[sp - 1] = (stack[sp - 1] - stack[sp]) | 0; break;
                    case 0x65: sp -= 2; stack[sp - 2] = BigInt.asIntN(64, stack[sp - 2] - stack[sp]); break;
                    case 0x66: sp--; stack[sp - 1] = Math.fround(stack[sp - 1] - stack[sp]); break;
                    case 0x67: sp -= 2; stack[sp - 2] = stack[sp - 2] - stack[sp]; break;
                    case 0x68: sp--; stack[sp - 1] = Math.imul(stack[sp - 1], stack[sp]); break;
                    case 0x69: sp -= 2; stack[sp - 2] = BigInt.asIntN(64, stack[sp - 2] * stack[sp]); break;
                    case 0x6a: sp--; stack[sp - 1] = Math.fround(stack[sp - 1] * stack[sp]); break;
                    case 0x6b: sp -= 2; stack[sp - 2] = stack[sp - 2] * stack[sp]; break;
                    case 0x6c: sp--; if (stack[sp] === 0) vm.throwNew('java/lang/ArithmeticException', '/ by zero');
                        stack[sp - 1] = (stack[sp - 1] / stack[sp]) | 0; break;
                    case 0x6d: sp -= 2; if (stack[sp] === 0n) vm.throwNew('java/lang/ArithmeticException', '/ by zero');
                        stack[sp - 2] = BigInt.asIntN(64, stack[sp - 2] / stack[sp]); break;
                    case 0x6e: sp--; stack[sp - 1] = Math.fround(stack[sp - 1] / stack[sp]); break;
                    case 0x6f: sp -= 2; stack[sp - 2] = stack[sp - 2] / stack[sp]; break;
                    case 0x70: sp--; if (stack[sp] === 0) vm.throwNew('java/lang/ArithmeticException', '/ by zero');
                        stack[sp - 1] = (stack[sp - 1] % stack[sp]) | 0; break;
                    case 0x71: sp -= 2; if (stack[sp] === 0n) vm.throwNew('java/lang/ArithmeticException', '/ by zero');
                        stack[sp - 2] = BigInt.asIntN(64, stack[sp - 2] % stack[sp]); break;
                    case 0x72: sp--; stack[sp - 1] = Math.fround(stack[sp - 1] % stack[sp]); break;
                    case 0x73: sp -= 2; stack[sp - 2] = stack[sp - 2] % stack[sp]; break;
                    case 0x74: stack[sp - 1] = (-stack[sp - 1]) | 0; break;
                    case 0x75: stack[sp - 2] = BigInt.asIntN(64, -stack[sp - 2]); break;
                    case 0x76: stack[sp - 1] = -stack[sp - 1]; break;
                    case 0x77: stack[sp - 2] = -stack[sp - 2]; break;
                    case 0x78: sp--; stack[sp - 1] = stack[sp - 1] << stack[sp]; break;
                    case 0x79: sp--; stack[sp - 2] = BigInt.asIntN(64, stack[sp - 2] << BigInt(stack[sp] & 63)); break;
                    case 0x7a: sp--; stack[sp - 1] = stack[sp - 1] >> stack[sp]; break;
                    case 0x7b: sp--; stack[sp - 2] = stack[sp - 2] >> BigInt(stack[sp] & 63); break;
                    case 0x7c: sp--; stack[sp - 1] = (stack[sp - 1] >>> stack[sp]) | 0; break;
                    case 0x7d: sp--; stack[sp - 2] = BigInt.asIntN(64, BigInt.asUintN(64, stack[sp - 2]) >> BigInt(stack[sp] & 63)); break;
                    case 0x7e: sp--; stack[sp - 1] = stack[sp - 1] & stack[sp]; break;
                    case 0x7f: sp -= 2; stack[sp - 2] = stack[sp - 2] & stack[sp]; break;
                    case 0x80: sp--; stack[sp - 1] = stack[sp - 1] | stack[sp]; break;
                    case 0x81: sp -= 2; stack[sp - 2] = stack[sp - 2] | stack[sp]; break;
                    case 0x82: sp--; stack[sp - 1] = stack[sp - 1] ^ stack[sp]; break;
                    case 0x83: sp -= 2; stack[sp - 2] = stack[sp - 2] ^ stack[sp]; break;
                    case 0x84: { const i = code[pc++]; locals[i] = (locals[i] + ((code[pc++] << 24) >> 24)) | 0; break; }
                    case 0x85: stack[sp - 1] = BigInt(stack[sp - 1]); stack[sp++] = undefined; break;
                    case 0x86: stack[sp - 1] = Math.fround(stack[sp - 1]); break;
                    case 0x87: stack[sp++] = undefined; break;
                    case 0x88: sp--; stack[sp - 1] = Number(BigInt.asIntN(32, stack[sp - 1])); break;
                    case 0x89: sp--; stack[sp - 1] = Math.fround(Number(stack[sp - 1])); break;
                    case 0x8a: stack[sp - 2] = Number(stack[sp - 2]); break;
                    case 0x8b: stack[sp - 1] = toInt(stack[sp - 1]); break;
                    case 0x8c: stack[sp - 1] = toLong(stack[sp - 1]); stack[sp++] = undefined; break;
                    case 0x8d: stack[sp++] = undefined; break;
                    case 0x8e: sp--; stack[sp - 1] = toInt(stack[sp - 1]); break;
                    case 0x8f: stack[sp - 2] = toLong(stack[sp - 2]); break;
                    case 0x90: sp--; stack[sp - 1] = Math.fround(stack[sp - 1]); break;
                    case 0x91: stack[sp - 1] = (stack[sp - 1] << 24) >> 24; break;
                    case 0x92: stack[sp - 1] = stack[sp - 1] & 0xFFFF; break;
                    case 0x93: stack[sp - 1] = (stack[sp - 1] << 16) >> 16; break;
                    case 0x94: { sp -= 3; const a = stack[sp - 1], b = stack[sp + 1]; stack[sp - 1] = a > b ? 1 : a < b ? -1 : 0; break; }
                    case 0x95: case 0x96: { sp--; const a = stack[sp - 1], b = stack[sp];
                        stack[sp - 1] = a > b ? 1 : a < b ? -1 : a === b ? 0 : (op === 0x95 ? -1 : 1); break; }
                    case 0x97: case 0x98: { sp -= 3; const a = stack[sp - 1], b = stack[sp + 1];
                        stack[sp - 1] = a > b ? 1 : a < b ? -1 : a === b ? 0 : (op === 0x97 ? -1 : 1); break; }
                    case 0x99: if (stack[--sp] === 0) pc = opPc + branch(code, pc); else pc += 2; break;
                    case 0x9a: if (stack[--sp] !== 0) pc = opPc + branch(code, pc); else pc += 2; break;
                    case 0x9b: if (stack[--sp] < 0) pc = opPc + branch(code, pc); else pc += 2; break;
                    case 0x9c: if (stack[--sp] >= 0) pc = opPc + branch(code, pc); else pc += 2; break;
                    case 0x9d: if (stack[--sp] > 0) pc = opPc + branch(code, pc); else pc += 2; break;
                    case 0x9e: if (stack[--sp] <= 0) pc = opPc + branch(code, pc); else pc += 2; break;
                    case 0x9f: case 0xa5: sp -= 2; if (stack[sp] === stack[sp + 1]) pc = opPc + branch(code, pc); else pc += 2; break;
                    case 0xa0: case 0xa6: sp -= 2; if (stack[sp] !== stack[sp + 1]) pc = opPc + branch(code, pc); else pc += 2; break;
                    case 0xa1: sp -= 2; if (stack[sp] < stack[sp + 1]) pc = opPc + branch(code, pc); else pc += 2; break;
                    case 0xa2: sp -= 2; if (stack[sp] >= stack[sp + 1]) pc = opPc + branch(code, pc); else pc += 2; break;
                    case 0xa3: sp -= 2; if (stack[sp] > stack[sp + 1]) pc = opPc + branch(code, pc); else pc += 2; break;
                    case 0xa4: sp -= 2; if (stack[sp] <= stack[sp + 1]) pc = opPc + branch(code, pc); else pc += 2; break;
                    case 0xa7: pc = opPc + branch(code, pc); break;
                    case 0xa8: stack[sp++] = pc + 2; pc = opPc + branch(code, pc); break;
                    case 0xa9: pc = locals[code[pc]]; break;
                    case 0xaa: {
                        pc = (opPc + 4) & ~3;
                        const def = int32(code, pc), lo = int32(code, pc + 4), hi = int32(code, pc + 8);
                        const v = stack[--sp];
                        pc = (v < lo || v > hi) ? opPc + def : opPc + int32(code, pc + 12 + (v - lo) * 4);
                        break;
                    }
                    case 0xab: {
                        pc = (opPc + 4) & ~3;
                        const def = int32(code, pc), n = int32(code, pc + 4);
                        const v = stack[--sp];
                        let target = opPc + def;
                        for (let k = 0; k < n; k++) {
                            if (int32(code, pc + 8 + k * 8) === v) { target = opPc + int32(code, pc + 12 + k * 8); break; }
                        }
                        pc = target;
                        break;
                    }
                    case 0xac: case 0xae: case 0xb0: {
                        const v = stack[--sp];
                        if (!doReturn(v, false)) return;
                        break;
                    }
                    case 0xad: case 0xaf: {
                        sp--;
                        const v = stack[--sp];
                        if (!doReturn(v, true)) return;
                        break;
                    }
                    case 0xb1:
                        if (!doReturn(undefined, false)) return;
                        break;
                    case 0xb2: case 0xb3: {
                        const ref = resolveStatic(vm, cls, (code[pc] << 8) | code[pc + 1]);
                        if (!ref.owner.initialized && !ref.owner.initializing) {
                            pc = opPc; save(); vm.ensureInitialized(t, ref.owner); load(); break;
                        }
                        pc += 2;
                        if (op === 0xb2) {
                            stack[sp++] = ref.owner.statics[ref.name];
                            if (ref.wide) stack[sp++] = undefined;
                        } else {
                            if (ref.wide) sp--;
                            ref.owner.statics[ref.name] = stack[--sp];
                        }
                        break;
                    }
                    case 0xb4: {
                        const ref = resolveField(vm, cls, (code[pc] << 8) | code[pc + 1]);
                        pc += 2;
                        const o = stack[sp - 1];
                        if (o === null) vm.throwNew('java/lang/NullPointerException', 'getfield ' + ref.key);
                        stack[sp - 1] = o[ref.key];
                        if (ref.wide) stack[sp++] = undefined;
                        break;
                    }
                    case 0xb5: {
                        const ref = resolveField(vm, cls, (code[pc] << 8) | code[pc + 1]);
                        pc += 2;
                        if (ref.wide) sp--;
                        const v = stack[--sp], o = stack[--sp];
                        if (o === null) vm.throwNew('java/lang/NullPointerException', 'putfield ' + ref.key);
                        o[ref.key] = v;
                        break;
                    }
                    case 0xb6: case 0xb7: case 0xb8: case 0xb9: {
                        const ref = resolveMethod(vm, cls, (code[pc] << 8) | code[pc + 1], op);
                        let target = ref.method;
                        if (op === 0xb8 && !target.cls.initialized && !target.cls.initializing) {
                            pc = opPc; save(); vm.ensureInitialized(t, target.cls); load(); break;
                        }
                        const n = ref.argSlots + (op === 0xb8 ? 0 : 1);
                        const base = sp - n;
                        if (op !== 0xb8) {
                            const self = stack[base];
                            if (self === null || self === undefined) {
                                vm.throwNew('java/lang/NullPointerException', ref.name + ' on null');
                            }
                            if (op !== 0xb7) {
                                const rc = typeof self === 'string' ? vm.classOf(self) : self.$c;
                                if (rc !== ref.cls) {
                                    target = rc.findMethod(ref.key);
                                    if (!target) vm.throwNew('java/lang/AbstractMethodError', rc.name + '.' + ref.key);
                                }
                            }
                        }
                        pc = opPc + (op === 0xb9 ? 5 : 3);
                        if (target.getter !== undefined) {
                            const value = stack[base][resolveField(vm, target.cls, target.getter).key];
                            sp = base;
                            stack[sp++] = value;
                            break;
                        }
                        if (target.native) {
                            const args = stack.slice(base, sp);
                            sp = base;
                            save();
                            const r = target.native(vm, args, t);
                            if (r === CALLED) { load(); break; }
                            if (r === BLOCKED) { return; }
                            if (target.key.startsWith('<init>') && target.cls.name === 'java/lang/String') {
                                replaceRef(frame, args[0], r);
                                sp = frame.sp;
                                break;
                            }
                            if (target.ret !== 'V') {
                                stack[sp++] = r;
                                if (target.ret === 'J' || target.ret === 'D') stack[sp++] = undefined;
                            }
                            frame.sp = sp;
                            if (t.state !== 'runnable') return;
                            break;
                        }
                        if (target.abstract) vm.throwNew('java/lang/AbstractMethodError', target.cls.name + '.' + target.key);
                        const nl = new Array(target.maxLocals);
                        for (let k = 0; k < n; k++) nl[k] = stack[base + k];
                        sp = base;
                        save();
                        const f = new Frame(target, nl);
                        t.frames.push(f);
                        if (t.frames.length > 3000) {
                            t.frames.pop();
                            vm.throwNew('java/lang/StackOverflowError');
                        }
                        load();
                        break;
                    }
                    case 0xbb: {
                        const c = resolveClass(vm, cls, (code[pc] << 8) | code[pc + 1]);
                        if (!c.initialized && !c.initializing) {
                            pc = opPc; save(); vm.ensureInitialized(t, c); load(); break;
                        }
                        pc = opPc + 3;
                        stack[sp++] = c.instantiate();
                        break;
                    }
                    case 0xbc: {
                        const elem = 'ZCFDBSIJ'[code[pc++] - 4];
                        stack[sp - 1] = vm.newArray(elem, stack[sp - 1]);
                        break;
                    }
                    case 0xbd: {
                        const c = resolveClass(vm, cls, (code[pc] << 8) | code[pc + 1]);
                        pc += 2;
                        stack[sp - 1] = vm.newArray(c.isArray ? c.name : 'L' + c.name + ';', stack[sp - 1]);
                        break;
                    }
                    case 0xbe: {
                        const a = stack[sp - 1];
                        if (a === null) vm.throwNew('java/lang/NullPointerException', 'arraylength');
                        stack[sp - 1] = a.length;
                        break;
                    }
                    case 0xbf: {
                        const e = stack[sp - 1];
                        if (e === null) vm.throwNew('java/lang/NullPointerException', 'throw null');
                        throw new JavaThrow(e);
                    }
                    case 0xc0: {
                        const c = resolveClass(vm, cls, (code[pc] << 8) | code[pc + 1]);
                        pc += 2;
                        const o = stack[sp - 1];
                        if (o !== null && !vm.classOf(o).isSubclassOf(c)) {
                            vm.throwNew('java/lang/ClassCastException', vm.classOf(o).name.replace(/\//g, '.'));
                        }
                        break;
                    }
                    case 0xc1: {
                        const c = resolveClass(vm, cls, (code[pc] << 8) | code[pc + 1]);
                        pc += 2;
                        const o = stack[sp - 1];
                        stack[sp - 1] = o !== null && vm.classOf(o).isSubclassOf(c) ? 1 : 0;
                        break;
                    }
                    case 0xc2: case 0xc3: sp--; break;
                    case 0xc4: {
                        const wop = code[pc++];
                        const i = (code[pc] << 8) | code[pc + 1];
                        pc += 2;
                        if (wop === 0x84) {
                            const d = ((code[pc] << 24) >> 16) | code[pc + 1];
                            pc += 2;
                            locals[i] = (locals[i] + d) | 0;
                        } else if (wop >= 0x15 && wop <= 0x19) {
                            stack[sp++] = locals[i];
                            if (wop === 0x16 || wop === 0x18) stack[sp++] = undefined;
                        } else if (wop >= 0x36 && wop <= 0x3a) {
                            if (wop === 0x37 || wop === 0x39) sp--;
                            locals[i] = stack[--sp];
                        } else if (wop === 0xa9) {
                            pc = locals[i];
                        }
                        break;
                    }
                    case 0xc5: {
                        const c = resolveClass(vm, cls, (code[pc] << 8) | code[pc + 1]);
                        const dims = code[pc + 2];
                        pc += 3;
                        sp -= dims;
                        const sizes = stack.slice(sp, sp + dims);
                        for (const s of sizes) if (s < 0) vm.throwNew('java/lang/NegativeArraySizeException', String(s));
                        stack[sp++] = vm.newMultiArray(c.name, sizes, 0);
                        break;
                    }
                    case 0xc6: if (stack[--sp] === null) pc = opPc + branch(code, pc); else pc += 2; break;
                    case 0xc7: if (stack[--sp] !== null) pc = opPc + branch(code, pc); else pc += 2; break;
                    case 0xc8: pc = opPc + int32(code, pc); break;
                    case 0xc9: stack[sp++] = pc + 4; pc = opPc + int32(code, pc); break;
                    default:
                        throw new Error('opcode ' + op + ' at ' + m.cls.name + '.' + m.key + ':' + opPc);
                    }
                }
            } catch (e) {
                let thrown = e;
                if (!(e instanceof JavaThrow)) {
                    if (e instanceof RangeError && /BigInt/.test(e.message)) {
                        thrown = catchJs(vm, 'java/lang/ArithmeticException', '/ by zero');
                    } else if (e instanceof RangeError && /call stack/.test(e.message)) {
                        thrown = catchJs(vm, 'java/lang/StackOverflowError', null);
                    } else {
                        if (e instanceof Error) e.message += ' (in ' + m.cls.name + '.' + m.key + ' at ' + opPc + ')';
                        throw e;
                    }
                }
                if (!thrown.obj.trace) thrown.obj.trace = vm.stackTrace();
                // Unwind to a handler.
                frame.pc = opPc;
                let handled = false;
                let top = true;
                while (t.frames.length) {
                    const f = t.frames[t.frames.length - 1];
                    const h = findHandler(vm, f, top || !f.m.code ? f.pc : f.pc - 1, thrown.obj);
                    top = false;
                    if (h >= 0) {
                        f.pc = h;
                        f.stack[0] = thrown.obj;
                        f.sp = 1;
                        handled = true;
                        break;
                    }
                    t.frames.pop();
                    if (f.m.name === '<clinit>') { f.m.cls.initializing = false; }
                }
                if (!handled) {
                    this.threadEnded(t);
                    if (t.catcher) t.catcher(thrown); else this.uncaught(t, thrown);
                    return;
                }
            }
        }
    }
}

function elementClass(vm, arrayClass) {
    return arrayClass.elem || (arrayClass.elem = vm.classOfDescriptor(arrayClass.name.substring(1)));
}

function catchJs(vm, name, message) {
    try {
        vm.throwNew(name, message === null ? undefined : message);
    } catch (e) {
        return e;
    }
    return null;
}

function lineOf(m, pc) {
    const lines = m.lines;
    if (!lines) return -1;
    let line = -1;
    for (let i = 0; i < lines.length; i += 2) {
        if (lines[i] <= pc) line = lines[i + 1];
    }
    return line;
}

function findHandler(vm, f, pc, obj) {
    const m = f.m;
    if (!m.handlers) return -1;
    for (const h of m.handlers) {
        if (pc >= h.start && pc < h.end) {
            if (h.type === 0) return h.pc;
            let c;
            try {
                c = resolveClass(vm, m.cls, h.type);
            } catch (e) {
                continue;
            }
            if (vm.classOf(obj).isSubclassOf(c)) return h.pc;
        }
    }
    return -1;
}

function replaceRef(frame, from, to) {
    const s = frame.stack;
    for (let i = 0; i < frame.sp; i++) if (s[i] === from) s[i] = to;
    const l = frame.locals;
    for (let i = 0; i < l.length; i++) if (l[i] === from) l[i] = to;
}

function branch(code, pc) {
    return ((code[pc] << 24) >> 16) | code[pc + 1];
}

function int32(code, p) {
    return (code[p] << 24) | (code[p + 1] << 16) | (code[p + 2] << 8) | code[p + 3];
}

function checkIndex(vm, a, i) {
    if (a === null) vm.throwNew('java/lang/NullPointerException', 'array');
    if (i < 0 || i >= a.length) vm.throwNew('java/lang/ArrayIndexOutOfBoundsException', String(i));
}

function toInt(v) {
    if (v !== v) return 0;
    if (v >= 2147483647) return 2147483647;
    if (v <= -2147483648) return -2147483648;
    return Math.trunc(v) | 0;
}

function toLong(v) {
    if (v !== v) return 0n;
    if (v >= 9223372036854775807) return 9223372036854775807n;
    if (v <= -9223372036854775808) return -9223372036854775808n;
    return BigInt(Math.trunc(v));
}

function constant(vm, cls, i) {
    const r = cls.resolved[i];
    if (r !== undefined) return r;
    const k = cls.cp[i];
    let v;
    switch (k.tag) {
    case 3: case 5: case 6: v = k.v; break;
    case 4: v = Math.fround(k.v); break;
    case 8: v = cls.cp[k.str].s; break;
    case 7: v = vm.classObject(vm.classOrThrow(cls.cp[k.name].s)); break;
    default: throw new Error('ldc of constant tag ' + k.tag);
    }
    cls.resolved[i] = v;
    return v;
}

function resolveClass(vm, cls, i) {
    let r = cls.resolved[i];
    if (r) return r;
    const name = cls.cp[cls.cp[i].name].s;
    r = vm.classOrThrow(name);
    cls.resolved[i] = r;
    return r;
}

function memberRef(cls, i) {
    const k = cls.cp[i];
    const nat = cls.cp[k.nat];
    return { className: cls.cp[cls.cp[k.cls].name].s, name: cls.cp[nat.name].s, desc: cls.cp[nat.desc].s };
}

function resolveField(vm, cls, i) {
    let r = cls.resolved[i];
    if (r) return r;
    const ref = memberRef(cls, i);
    const c = vm.classOrThrow(ref.className);
    r = { key: c.fieldKey(ref.name), wide: ref.desc === 'J' || ref.desc === 'D' };
    cls.resolved[i] = r;
    return r;
}

function resolveStatic(vm, cls, i) {
    let r = cls.resolved[i];
    if (r) return r;
    const ref = memberRef(cls, i);
    const c = vm.classOrThrow(ref.className);
    const owner = c.staticOwner(ref.name);
    if (!owner) vm.throwNew('java/lang/NoSuchFieldError', ref.className + '.' + ref.name);
    r = { owner, name: ref.name, wide: ref.desc === 'J' || ref.desc === 'D' };
    cls.resolved[i] = r;
    return r;
}

function resolveMethod(vm, cls, i, op) {
    let r = cls.resolved[i];
    if (r) return r;
    const ref = memberRef(cls, i);
    const c = vm.classOrThrow(ref.className);
    const key = ref.name + ref.desc;
    const method = c.findMethod(key);
    if (!method) vm.throwNew('java/lang/NoSuchMethodError', ref.className + '.' + key);
    const d = parseDescriptor(ref.desc);
    r = { method, cls: c, key, name: ref.name, argSlots: d.slots };
    cls.resolved[i] = r;
    return r;
}

function describeThrowable(vm, o) {
    const name = vm.classOf(o).name.replace(/\//g, '.');
    return o.message !== null && o.message !== undefined ? name + ': ' + o.message : name;
}

torvane.jvm = { VM, JavaThrow, CALLED, BLOCKED, NO_VALUE, Frame, parseClass, parseDescriptor, describeThrowable, lineOf };
})(typeof globalThis !== 'undefined' ? globalThis : this);
