// The CLDC 1.1 classes a phone game may use (java.lang, java.io, java.util
// as far as the phone class library offers them), as natives of the virtual
// machine of jvm.js. Strings are JS strings; arrays are typed arrays (object
// arrays JS arrays) tagged with their class; long values are BigInts.
(function (root) {
'use strict';
const torvane = root.torvane;
const { CALLED, BLOCKED, NO_VALUE, describeThrowable } = torvane.jvm;

const VOID = undefined;

function str(vm, s) {
    return s;
}

/** Java's Double.toString / Float.toString of a JS number. */
function floatingText(d, isFloat) {
    if (d !== d) return 'NaN';
    if (d === Infinity) return 'Infinity';
    if (d === -Infinity) return '-Infinity';
    if (d === 0) return (1 / d < 0) ? '-0.0' : '0.0';
    let digits;
    if (isFloat) {
        for (let p = 1; p <= 9; p++) {
            digits = Number(d.toPrecision(p));
            if (Math.fround(digits) === d) break;
        }
    } else {
        digits = d;
    }
    const a = Math.abs(digits);
    if (a >= 1e-3 && a < 1e7) {
        const s = String(digits);
        return s.indexOf('.') < 0 && s.indexOf('e') < 0 ? s + '.0' : s;
    }
    let [mant, exp] = digits.toExponential().split('e');
    if (mant.indexOf('.') < 0) mant += '.0';
    return mant + 'E' + (exp[0] === '+' ? exp.substring(1) : exp);
}

function javaHash(s) {
    let h = 0;
    for (let i = 0; i < s.length; i++) h = (Math.imul(h, 31) + s.charCodeAt(i)) | 0;
    return h;
}

function isBoxed(o) {
    return o !== null && typeof o === 'object' && o.$c && o.$c.boxed;
}

/** equals() of the values the library compares: strings and boxed values by value, the rest by identity. */
function javaEquals(a, b) {
    if (a === b) return true;
    if (a === null || b === null) return false;
    if (typeof a === 'string' || typeof b === 'string') return false;
    if (isBoxed(a) && isBoxed(b)) return a.$c === b.$c && a.value === b.value;
    return false;
}

/** The key of a Hashtable entry: strings and boxed values by value, other objects by identity. */
function tableKey(o) {
    if (typeof o === 'string') return 's' + o;
    if (isBoxed(o)) return o.$c.name + ':' + String(o.value);
    return o;
}

function utf8Encode(vm, s) {
    const bytes = new TextEncoder().encode(s);
    const a = vm.newArray('B', bytes.length);
    a.set(new Int8Array(bytes.buffer, bytes.byteOffset, bytes.length));
    return a;
}

function utf8Decode(bytes, off, len) {
    const u = new Uint8Array(bytes.buffer, bytes.byteOffset + off, len);
    return new TextDecoder('utf-8').decode(u);
}

function charsToString(a, off, len) {
    let s = '';
    for (let i = 0; i < len; i += 4096) {
        s += String.fromCharCode.apply(null, a.subarray(off + i, off + Math.min(len, i + 4096)));
    }
    return s;
}

function checkRange(vm, length, off, len) {
    if (off < 0 || len < 0 || off + len > length) {
        vm.throwNew('java/lang/IndexOutOfBoundsException', 'offset ' + off + ', length ' + len + ', size ' + length);
    }
}

function stringIndex(vm, s, i) {
    if (i < 0 || i >= s.length) vm.throwNew('java/lang/StringIndexOutOfBoundsException', 'index ' + i);
}

function nullCheck(vm, o) {
    if (o === null) vm.throwNew('java/lang/NullPointerException');
    return o;
}

function parseInteger(vm, s, radix, bits) {
    if (s === null) vm.throwNew('java/lang/NumberFormatException', 'null');
    const fail = () => vm.throwNew('java/lang/NumberFormatException', s);
    if (radix < 2 || radix > 36 || s.length === 0) fail();
    let i = 0;
    let negative = false;
    if (s[0] === '-' || s[0] === '+') {
        negative = s[0] === '-';
        i = 1;
        if (s.length === 1) fail();
    }
    let v = 0n;
    const r = BigInt(radix);
    for (; i < s.length; i++) {
        const d = parseInt(s[i], radix);
        if (isNaN(d)) fail();
        v = v * r + BigInt(d);
        if (v > (1n << BigInt(bits))) fail();
    }
    if (negative) v = -v;
    const min = -(1n << BigInt(bits - 1)), max = (1n << BigInt(bits - 1)) - 1n;
    if (v < min || v > max) fail();
    return v;
}

/**
 * Calls method `key` of obj virtually from a native on thread t, then gives
 * its value to `after`; what `after` returns is what the native's caller
 * receives. The native returns what this returns.
 */
function callThen(vm, t, obj, key, args, after) {
    const m = vm.classOf(obj).findMethod(key);
    if (m.native) {
        const r = m.native(vm, [obj].concat(args), t);
        if (r !== CALLED) return after(r);
        chainReturn(t.frames[t.frames.length - 1], after);
        return CALLED;
    }
    const f = vm.pushCall(t, m, [obj].concat(args));
    chainReturn(f, after);
    return CALLED;
}

function chainReturn(f, after) {
    const before = f.onReturn;
    f.onReturn = (v) => {
        if (before) before(v);
        const value = f.result !== undefined ? f.result : v;
        const r = after(value);
        f.result = r === undefined ? NO_VALUE : r;
    };
}

/** toString() of any value, then `after` with the text. */
function textOf(vm, t, o, after) {
    if (o === null) return after('null');
    if (typeof o === 'string') return after(o);
    return callThen(vm, t, o, 'toString()Ljava/lang/String;', [], (s) => after(s === null ? 'null' : s));
}

function appendTo(sb, s) {
    sb.$s += s;
    return sb;
}

function stringBufferMethods(name) {
    const self = 'L' + name + ';';
    const m = {
        '<init>()V': (vm, a) => { a[0].$s = ''; },
        '<init>(I)V': (vm, a) => { if (a[1] < 0) vm.throwNew('java/lang/NegativeArraySizeException'); a[0].$s = ''; },
        '<init>(Ljava/lang/String;)V': (vm, a) => { a[0].$s = nullCheck(vm, a[1]); },
        'length()I': (vm, a) => a[0].$s.length,
        'capacity()I': (vm, a) => Math.max(16, a[0].$s.length),
        'ensureCapacity(I)V': () => VOID,
        'charAt(I)C': (vm, a) => { stringIndex(vm, a[0].$s, a[1]); return a[0].$s.charCodeAt(a[1]); },
        'setCharAt(IC)V': (vm, a) => {
            const s = a[0].$s;
            stringIndex(vm, s, a[1]);
            a[0].$s = s.substring(0, a[1]) + String.fromCharCode(a[2]) + s.substring(a[1] + 1);
        },
        'setLength(I)V': (vm, a) => {
            if (a[1] < 0) vm.throwNew('java/lang/StringIndexOutOfBoundsException', String(a[1]));
            const s = a[0].$s;
            a[0].$s = a[1] <= s.length ? s.substring(0, a[1]) : s + '\0'.repeat(a[1] - s.length);
        },
        'toString()Ljava/lang/String;': (vm, a) => a[0].$s,
        ['reverse()' + self]: (vm, a) => { a[0].$s = a[0].$s.split('').reverse().join(''); return a[0]; },
        ['delete(II)' + self]: (vm, a) => {
            const s = a[0].$s;
            let end = Math.min(a[2], s.length);
            if (a[1] < 0 || a[1] > end) vm.throwNew('java/lang/StringIndexOutOfBoundsException', String(a[1]));
            a[0].$s = s.substring(0, a[1]) + s.substring(end);
            return a[0];
        },
        ['deleteCharAt(I)' + self]: (vm, a) => {
            const s = a[0].$s;
            stringIndex(vm, s, a[1]);
            a[0].$s = s.substring(0, a[1]) + s.substring(a[1] + 1);
            return a[0];
        },
        'getChars(II[CI)V': (vm, a) => {
            const s = a[0].$s, dst = nullCheck(vm, a[3]);
            if (a[1] < 0 || a[2] > s.length || a[1] > a[2]) vm.throwNew('java/lang/StringIndexOutOfBoundsException');
            checkRange(vm, dst.length, a[4], a[2] - a[1]);
            for (let i = a[1]; i < a[2]; i++) dst[a[4] + i - a[1]] = s.charCodeAt(i);
        },
        ['append(Ljava/lang/String;)' + self]: (vm, a) => appendTo(a[0], a[1] === null ? 'null' : a[1]),
        ['append(Ljava/lang/StringBuffer;)' + self]: (vm, a) => appendTo(a[0], a[1] === null ? 'null' : a[1].$s),
        ['append(I)' + self]: (vm, a) => appendTo(a[0], String(a[1])),
        ['append(J)' + self]: (vm, a) => appendTo(a[0], String(a[1])),
        ['append(C)' + self]: (vm, a) => appendTo(a[0], String.fromCharCode(a[1])),
        ['append(Z)' + self]: (vm, a) => appendTo(a[0], a[1] ? 'true' : 'false'),
        ['append(F)' + self]: (vm, a) => appendTo(a[0], floatingText(a[1], true)),
        ['append(D)' + self]: (vm, a) => appendTo(a[0], floatingText(a[1], false)),
        ['append([C)' + self]: (vm, a) => appendTo(a[0], charsToString(a[1], 0, a[1].length)),
        ['append([CII)' + self]: (vm, a) => {
            checkRange(vm, a[1].length, a[2], a[3]);
            return appendTo(a[0], charsToString(a[1], a[2], a[3]));
        },
        ['append(Ljava/lang/Object;)' + self]: (vm, a, t) => textOf(vm, t, a[1], (s) => appendTo(a[0], s)),
        ['append(Ljava/lang/CharSequence;)' + self]: (vm, a, t) => textOf(vm, t, a[1], (s) => appendTo(a[0], s)),
    };
    const insert = (at, text, vm, sb) => {
        if (at < 0 || at > sb.$s.length) vm.throwNew('java/lang/StringIndexOutOfBoundsException', String(at));
        sb.$s = sb.$s.substring(0, at) + text + sb.$s.substring(at);
        return sb;
    };
    m['insert(ILjava/lang/String;)' + self] = (vm, a) => insert(a[1], a[2] === null ? 'null' : a[2], vm, a[0]);
    m['insert(II)' + self] = (vm, a) => insert(a[1], String(a[2]), vm, a[0]);
    m['insert(IJ)' + self] = (vm, a) => insert(a[1], String(a[2]), vm, a[0]);
    m['insert(IC)' + self] = (vm, a) => insert(a[1], String.fromCharCode(a[2]), vm, a[0]);
    m['insert(IZ)' + self] = (vm, a) => insert(a[1], a[2] ? 'true' : 'false', vm, a[0]);
    m['insert(IF)' + self] = (vm, a) => insert(a[1], floatingText(a[2], true), vm, a[0]);
    m['insert(ID)' + self] = (vm, a) => insert(a[1], floatingText(a[2], false), vm, a[0]);
    m['insert(I[C)' + self] = (vm, a) => insert(a[1], charsToString(a[2], 0, a[2].length), vm, a[0]);
    m['insert(ILjava/lang/Object;)' + self] = (vm, a, t) => textOf(vm, t, a[2], (s) => insert(a[1], s, vm, a[0]));
    return m;
}

function boxed(name, desc, extra) {
    const m = {
        ['<init>(' + desc + ')V']: (vm, a) => { a[0].value = a[1]; },
        'hashCode()I': (vm, a) => {
            const v = a[0].value;
            if (desc === 'J') return Number(BigInt.asIntN(32, v ^ (v >> 32n)));
            if (desc === 'Z') return v ? 1231 : 1237;
            return v | 0;
        },
        'equals(Ljava/lang/Object;)Z': (vm, a) => (a[1] !== null && typeof a[1] === 'object' && a[1].$c === a[0].$c
            && a[1].value === a[0].value) ? 1 : 0,
        'toString()Ljava/lang/String;': (vm, a) => desc === 'C' ? String.fromCharCode(a[0].value)
            : desc === 'Z' ? (a[0].value ? 'true' : 'false') : String(a[0].value),
    };
    return { fields: { value: desc }, methods: Object.assign(m, extra), boxedType: true };
}

function box(vm, name, v) {
    const o = vm.newObject(name);
    o.value = v;
    return o;
}

function exceptionClass(superName) {
    return { super: superName, methods: {} };
}

function throwableText(vm, o) {
    return describeThrowable(vm, o);
}

// ---- threads --------------------------------------------------------------

function javaThreadOf(vm, t) {
    if (!t.java) {
        const o = vm.newObject('java/lang/Thread');
        o.target = null;
        o.priority = 5;
        o.alive = 1;
        o.$green = t;
        t.java = o;
    }
    return t.java;
}

function sleep(vm, t, ms) {
    t.state = 'sleeping';
    t.wakeAt = vm.clock() + ms;
    return BLOCKED;
}

function wait(vm, t, obj, ms) {
    if (!obj.$waiters) Object.defineProperty(obj, '$waiters', { value: [], enumerable: false });
    obj.$waiters.push(t);
    t.state = 'waiting';
    t.waitingOn = obj;
    t.wakeAt = ms > 0 ? vm.clock() + ms : 0;
    return BLOCKED;
}

function notify(vm, obj, all) {
    const w = obj.$waiters;
    if (!w) return;
    while (w.length) {
        const t = w.shift();
        t.waitingOn = null;
        t.wakeAt = 0;
        t.state = 'runnable';
        if (!all) break;
    }
}

// ---- streams ----------------------------------------------------------------

/** A new InputStream over bytes. */
function byteStream(vm, bytes) {
    const s = vm.newObject('java/io/InputStream');
    s.$bytes = bytes;
    s.$pos = 0;
    return s;
}

// ---- the classes --------------------------------------------------------------

function natives(vm) {
    const objectToString = (o) => vm.classOf(o).name.replace(/\//g, '.') + '@'
        + (vm.identityHash(o) >>> 0).toString(16);
    const defs = {
        'java/lang/Object': { methods: {
            '<init>()V': () => VOID,
            'hashCode()I': (vm, a) => vm.identityHash(a[0]),
            'equals(Ljava/lang/Object;)Z': (vm, a) => (a[0] === a[1] ? 1 : 0),
            'toString()Ljava/lang/String;': (vm, a) => objectToString(a[0]),
            'getClass()Ljava/lang/Class;': (vm, a) => vm.classObject(vm.classOf(a[0])),
            'notify()V': (vm, a) => notify(vm, a[0], false),
            'notifyAll()V': (vm, a) => notify(vm, a[0], true),
            'wait()V': (vm, a, t) => wait(vm, t, a[0], 0),
            'wait(J)V': (vm, a, t) => wait(vm, t, a[0], Number(a[1])),
            'clone()Ljava/lang/Object;': (vm, a) => {
                const o = a[0];
                if (vm.classOf(o).isArray) {
                    const c = o.slice();
                    c.$c = o.$c;
                    return c;
                }
                if (!vm.classOf(o).isSubclassOf(vm.loadClass('java/lang/Cloneable'))) {
                    vm.throwNew('java/lang/CloneNotSupportedException', vm.classOf(o).name);
                }
                return Object.assign(vm.classOf(o).instantiate(), o);
            },
        } },
        'java/lang/Cloneable': { isInterface: true },
        'java/io/Serializable': { isInterface: true },
        'java/lang/Runnable': { isInterface: true, methods: { 'run()V': null } },
        'java/lang/CharSequence': { isInterface: true },
        'java/lang/Comparable': { isInterface: true },
        'java/util/Enumeration': { isInterface: true,
            methods: { 'hasMoreElements()Z': null, 'nextElement()Ljava/lang/Object;': null } },
        'java/lang/String': { interfaces: ['java/lang/CharSequence'], methods: {
            '<init>()V': () => '',
            '<init>(Ljava/lang/String;)V': (vm, a) => nullCheck(vm, a[1]),
            '<init>([C)V': (vm, a) => charsToString(nullCheck(vm, a[1]), 0, a[1].length),
            '<init>([CII)V': (vm, a) => {
                checkRange(vm, nullCheck(vm, a[1]).length, a[2], a[3]);
                return charsToString(a[1], a[2], a[3]);
            },
            '<init>([B)V': (vm, a) => utf8Decode(nullCheck(vm, a[1]), 0, a[1].length),
            '<init>([BII)V': (vm, a) => {
                checkRange(vm, nullCheck(vm, a[1]).length, a[2], a[3]);
                return utf8Decode(a[1], a[2], a[3]);
            },
            '<init>([BLjava/lang/String;)V': (vm, a) => utf8Decode(nullCheck(vm, a[1]), 0, a[1].length),
            '<init>(Ljava/lang/StringBuffer;)V': (vm, a) => nullCheck(vm, a[1]).$s,
            'length()I': (vm, a) => a[0].length,
            'charAt(I)C': (vm, a) => { stringIndex(vm, a[0], a[1]); return a[0].charCodeAt(a[1]); },
            'compareTo(Ljava/lang/String;)I': (vm, a) => {
                const x = a[0], y = nullCheck(vm, a[1]);
                const n = Math.min(x.length, y.length);
                for (let i = 0; i < n; i++) {
                    const d = x.charCodeAt(i) - y.charCodeAt(i);
                    if (d) return d;
                }
                return x.length - y.length;
            },
            'concat(Ljava/lang/String;)Ljava/lang/String;': (vm, a) => a[0] + nullCheck(vm, a[1]),
            'endsWith(Ljava/lang/String;)Z': (vm, a) => (a[0].endsWith(nullCheck(vm, a[1])) ? 1 : 0),
            'startsWith(Ljava/lang/String;)Z': (vm, a) => (a[0].startsWith(nullCheck(vm, a[1])) ? 1 : 0),
            'startsWith(Ljava/lang/String;I)Z': (vm, a) => (a[2] >= 0 && a[0].startsWith(nullCheck(vm, a[1]), a[2]) ? 1 : 0),
            'equals(Ljava/lang/Object;)Z': (vm, a) => (a[0] === a[1] ? 1 : 0),
            'equalsIgnoreCase(Ljava/lang/String;)Z': (vm, a) => (a[1] !== null && a[0].length === a[1].length
                && a[0].toUpperCase() === a[1].toUpperCase() ? 1 : 0),
            'getBytes()[B': (vm, a) => utf8Encode(vm, a[0]),
            'getBytes(Ljava/lang/String;)[B': (vm, a) => utf8Encode(vm, a[0]),
            'getChars(II[CI)V': (vm, a) => {
                const s = a[0], dst = nullCheck(vm, a[3]);
                if (a[1] < 0 || a[2] > s.length || a[1] > a[2]) vm.throwNew('java/lang/StringIndexOutOfBoundsException');
                checkRange(vm, dst.length, a[4], a[2] - a[1]);
                for (let i = a[1]; i < a[2]; i++) dst[a[4] + i - a[1]] = s.charCodeAt(i);
            },
            'hashCode()I': (vm, a) => javaHash(a[0]),
            'indexOf(I)I': (vm, a) => a[0].indexOf(String.fromCharCode(a[1])),
            'indexOf(II)I': (vm, a) => a[0].indexOf(String.fromCharCode(a[1]), Math.max(0, a[2])),
            'indexOf(Ljava/lang/String;)I': (vm, a) => a[0].indexOf(nullCheck(vm, a[1])),
            'indexOf(Ljava/lang/String;I)I': (vm, a) => a[0].indexOf(nullCheck(vm, a[1]), Math.max(0, a[2])),
            'lastIndexOf(I)I': (vm, a) => a[0].lastIndexOf(String.fromCharCode(a[1])),
            'lastIndexOf(II)I': (vm, a) => (a[2] < 0 ? -1 : a[0].lastIndexOf(String.fromCharCode(a[1]), a[2])),
            'intern()Ljava/lang/String;': (vm, a) => a[0],
            'regionMatches(ZILjava/lang/String;II)Z': (vm, a) => {
                const [s, ignore, to, other, oo, len] = a;
                nullCheck(vm, other);
                if (to < 0 || oo < 0 || to + len > s.length || oo + len > other.length) return 0;
                let x = s.substring(to, to + len), y = other.substring(oo, oo + len);
                if (ignore) { x = x.toUpperCase(); y = y.toUpperCase(); }
                return x === y ? 1 : 0;
            },
            'replace(CC)Ljava/lang/String;': (vm, a) => a[0].split(String.fromCharCode(a[1])).join(String.fromCharCode(a[2])),
            'substring(I)Ljava/lang/String;': (vm, a) => {
                if (a[1] < 0 || a[1] > a[0].length) vm.throwNew('java/lang/StringIndexOutOfBoundsException', String(a[1]));
                return a[0].substring(a[1]);
            },
            'substring(II)Ljava/lang/String;': (vm, a) => {
                if (a[1] < 0 || a[2] > a[0].length || a[1] > a[2]) {
                    vm.throwNew('java/lang/StringIndexOutOfBoundsException', a[1] + ',' + a[2]);
                }
                return a[0].substring(a[1], a[2]);
            },
            'toCharArray()[C': (vm, a) => {
                const c = vm.newArray('C', a[0].length);
                for (let i = 0; i < a[0].length; i++) c[i] = a[0].charCodeAt(i);
                return c;
            },
            'toLowerCase()Ljava/lang/String;': (vm, a) => a[0].toLowerCase(),
            'toUpperCase()Ljava/lang/String;': (vm, a) => a[0].toUpperCase(),
            'toString()Ljava/lang/String;': (vm, a) => a[0],
            'trim()Ljava/lang/String;': (vm, a) => a[0].replace(/^[\x00-\x20]+|[\x00-\x20]+$/g, ''),
            'valueOf(Ljava/lang/Object;)Ljava/lang/String;': (vm, a, t) => textOf(vm, t, a[0], (s) => s),
            'valueOf([C)Ljava/lang/String;': (vm, a) => charsToString(a[0], 0, a[0].length),
            'valueOf([CII)Ljava/lang/String;': (vm, a) => { checkRange(vm, a[0].length, a[1], a[2]); return charsToString(a[0], a[1], a[2]); },
            'valueOf(Z)Ljava/lang/String;': (vm, a) => (a[0] ? 'true' : 'false'),
            'valueOf(C)Ljava/lang/String;': (vm, a) => String.fromCharCode(a[0]),
            'valueOf(I)Ljava/lang/String;': (vm, a) => String(a[0]),
            'valueOf(J)Ljava/lang/String;': (vm, a) => String(a[0]),
            'valueOf(F)Ljava/lang/String;': (vm, a) => floatingText(a[0], true),
            'valueOf(D)Ljava/lang/String;': (vm, a) => floatingText(a[0], false),
        } },
        'java/lang/StringBuffer': { methods: stringBufferMethods('java/lang/StringBuffer') },
        'java/lang/StringBuilder': { methods: stringBufferMethods('java/lang/StringBuilder') },
        'java/lang/Class': { methods: {
            'forName(Ljava/lang/String;)Ljava/lang/Class;': (vm, a, t) => {
                const name = nullCheck(vm, a[0]).replace(/\./g, '/');
                let c = null;
                try {
                    c = name.indexOf('[') < 0 ? vm.loadClass(name) : null;
                } catch (e) {
                    c = null;
                }
                if (!c) vm.throwNew('java/lang/ClassNotFoundException', a[0]);
                const co = vm.classObject(c);
                if (c.initialized || c.initializing) return co;
                const depth = t.frames.length;
                vm.ensureInitialized(t, c);
                if (t.frames.length === depth) return co;
                t.frames[depth].result = co;
                return CALLED;
            },
            'getName()Ljava/lang/String;': (vm, a) => a[0].jclass.name.replace(/\//g, '.'),
            'toString()Ljava/lang/String;': (vm, a) => (a[0].jclass.isInterface ? 'interface ' : 'class ')
                + a[0].jclass.name.replace(/\//g, '.'),
            'isArray()Z': (vm, a) => (a[0].jclass.isArray ? 1 : 0),
            'isInterface()Z': (vm, a) => (a[0].jclass.isInterface ? 1 : 0),
            'isInstance(Ljava/lang/Object;)Z': (vm, a) => (a[1] !== null && vm.classOf(a[1]).isSubclassOf(a[0].jclass) ? 1 : 0),
            'isAssignableFrom(Ljava/lang/Class;)Z': (vm, a) => (nullCheck(vm, a[1]).jclass.isSubclassOf(a[0].jclass) ? 1 : 0),
            'newInstance()Ljava/lang/Object;': (vm, a, t) => {
                const c = a[0].jclass;
                const init = c.methods.get('<init>()V');
                if (c.isInterface || c.isArray || !init || init.abstract) {
                    vm.throwNew('java/lang/InstantiationException', c.name.replace(/\//g, '.'));
                }
                const o = c.instantiate();
                if (init.native) {
                    init.native(vm, [o], t);
                    return o;
                }
                const f = vm.pushCall(t, init, [o]);
                f.result = o;
                if (!c.initialized && !c.initializing) vm.ensureInitialized(t, c);
                return CALLED;
            },
            'getResourceAsStream(Ljava/lang/String;)Ljava/io/InputStream;': (vm, a) => {
                let name = nullCheck(vm, a[1]);
                if (name[0] === '/') {
                    name = name.substring(1);
                } else {
                    const cn = a[0].jclass.name;
                    const slash = cn.lastIndexOf('/');
                    if (slash >= 0) name = cn.substring(0, slash + 1) + name;
                }
                const bytes = vm.resources.get(name);
                return bytes ? byteStream(vm, bytes) : null;
            },
        } },
        'java/lang/Throwable': { fields: { message: 'Ljava/lang/String;' }, methods: {
            '<init>()V': (vm, a) => { a[0].message = null; a[0].trace = vm.stackTrace(); },
            '<init>(Ljava/lang/String;)V': (vm, a) => { a[0].message = a[1]; a[0].trace = vm.stackTrace(); },
            'getMessage()Ljava/lang/String;': (vm, a) => a[0].message,
            'toString()Ljava/lang/String;': (vm, a) => throwableText(vm, a[0]),
            'printStackTrace()V': (vm, a) => {
                vm.err(throwableText(vm, a[0]) + '\n    at ' + (a[0].trace || []).join('\n    at '));
            },
        } },
        'java/lang/Boolean': boxed('java/lang/Boolean', 'Z', {
            'booleanValue()Z': (vm, a) => a[0].value,
            'valueOf(Z)Ljava/lang/Boolean;': (vm, a) => box(vm, 'java/lang/Boolean', a[0]),
        }),
        'java/lang/Character': boxed('java/lang/Character', 'C', {
            'charValue()C': (vm, a) => a[0].value,
            'valueOf(C)Ljava/lang/Character;': (vm, a) => box(vm, 'java/lang/Character', a[0]),
            'isDigit(C)Z': (vm, a) => (/\p{Nd}/u.test(String.fromCharCode(a[0])) ? 1 : 0),
            'isLowerCase(C)Z': (vm, a) => (/\p{Ll}/u.test(String.fromCharCode(a[0])) ? 1 : 0),
            'isUpperCase(C)Z': (vm, a) => (/\p{Lu}/u.test(String.fromCharCode(a[0])) ? 1 : 0),
            'toLowerCase(C)C': (vm, a) => { const s = String.fromCharCode(a[0]).toLowerCase(); return s.length === 1 ? s.charCodeAt(0) : a[0]; },
            'toUpperCase(C)C': (vm, a) => { const s = String.fromCharCode(a[0]).toUpperCase(); return s.length === 1 ? s.charCodeAt(0) : a[0]; },
            'digit(CI)I': (vm, a) => { const d = parseInt(String.fromCharCode(a[0]), a[1]); return isNaN(d) ? -1 : d; },
        }),
        'java/lang/Integer': boxed('java/lang/Integer', 'I', {
            'intValue()I': (vm, a) => a[0].value,
            'longValue()J': (vm, a) => BigInt(a[0].value),
            'parseInt(Ljava/lang/String;)I': (vm, a) => Number(parseInteger(vm, a[0], 10, 32)),
            'parseInt(Ljava/lang/String;I)I': (vm, a) => Number(parseInteger(vm, a[0], a[1], 32)),
            'valueOf(Ljava/lang/String;)Ljava/lang/Integer;': (vm, a) => box(vm, 'java/lang/Integer', Number(parseInteger(vm, a[0], 10, 32))),
            'valueOf(Ljava/lang/String;I)Ljava/lang/Integer;': (vm, a) => box(vm, 'java/lang/Integer', Number(parseInteger(vm, a[0], a[1], 32))),
            'valueOf(I)Ljava/lang/Integer;': (vm, a) => box(vm, 'java/lang/Integer', a[0]),
            'toString(I)Ljava/lang/String;': (vm, a) => String(a[0]),
            'toString(II)Ljava/lang/String;': (vm, a) => a[0].toString(a[1] >= 2 && a[1] <= 36 ? a[1] : 10),
            'toHexString(I)Ljava/lang/String;': (vm, a) => (a[0] >>> 0).toString(16),
            'toOctalString(I)Ljava/lang/String;': (vm, a) => (a[0] >>> 0).toString(8),
            'toBinaryString(I)Ljava/lang/String;': (vm, a) => (a[0] >>> 0).toString(2),
        }),
        'java/lang/Long': boxed('java/lang/Long', 'J', {
            'longValue()J': (vm, a) => a[0].value,
            'parseLong(Ljava/lang/String;)J': (vm, a) => parseInteger(vm, a[0], 10, 64),
            'parseLong(Ljava/lang/String;I)J': (vm, a) => parseInteger(vm, a[0], a[1], 64),
            'toString(J)Ljava/lang/String;': (vm, a) => String(a[0]),
            'toString(JI)Ljava/lang/String;': (vm, a) => a[0].toString(a[2] >= 2 && a[2] <= 36 ? a[2] : 10),
            'valueOf(J)Ljava/lang/Long;': (vm, a) => box(vm, 'java/lang/Long', a[0]),
        }),
        'java/lang/Math': { methods: {
            'abs(I)I': (vm, a) => (a[0] < 0 ? (-a[0]) | 0 : a[0]),
            'abs(J)J': (vm, a) => (a[0] < 0n ? BigInt.asIntN(64, -a[0]) : a[0]),
            'abs(F)F': (vm, a) => Math.abs(a[0]),
            'abs(D)D': (vm, a) => Math.abs(a[0]),
            'max(II)I': (vm, a) => (a[0] >= a[1] ? a[0] : a[1]),
            'max(JJ)J': (vm, a) => (a[0] >= a[2] ? a[0] : a[2]),
            'max(FF)F': (vm, a) => Math.max(a[0], a[1]),
            'max(DD)D': (vm, a) => Math.max(a[0], a[2]),
            'min(II)I': (vm, a) => (a[0] <= a[1] ? a[0] : a[1]),
            'min(JJ)J': (vm, a) => (a[0] <= a[2] ? a[0] : a[2]),
            'min(FF)F': (vm, a) => Math.min(a[0], a[1]),
            'min(DD)D': (vm, a) => Math.min(a[0], a[2]),
            'sin(D)D': (vm, a) => Math.sin(a[0]),
            'cos(D)D': (vm, a) => Math.cos(a[0]),
            'tan(D)D': (vm, a) => Math.tan(a[0]),
            'sqrt(D)D': (vm, a) => Math.sqrt(a[0]),
            'ceil(D)D': (vm, a) => Math.ceil(a[0]),
            'floor(D)D': (vm, a) => Math.floor(a[0]),
            'toDegrees(D)D': (vm, a) => a[0] * 180 / Math.PI,
            'toRadians(D)D': (vm, a) => a[0] / 180 * Math.PI,
        } },
        'java/lang/System': {
            statics: { out: null, err: null },
            clinit: (vm, c) => {
                c.staticFields.set('out', 'Ljava/io/PrintStream;');
                c.staticFields.set('err', 'Ljava/io/PrintStream;');
                c.statics.out = vm.newObject('java/io/PrintStream');
                c.statics.out.$write = (s) => vm.out(s);
                c.statics.err = vm.newObject('java/io/PrintStream');
                c.statics.err.$write = (s) => vm.err(s);
            },
            methods: {
                'currentTimeMillis()J': (vm) => BigInt(Math.floor(vm.clock())),
                'arraycopy(Ljava/lang/Object;ILjava/lang/Object;II)V': (vm, a) => {
                    const [src, sp, dst, dp, n] = a;
                    if (src === null || dst === null) vm.throwNew('java/lang/NullPointerException');
                    const sc = vm.classOf(src), dc = vm.classOf(dst);
                    if (!sc.isArray || !dc.isArray) vm.throwNew('java/lang/ArrayStoreException');
                    if (sp < 0 || dp < 0 || n < 0 || sp + n > src.length || dp + n > dst.length) {
                        vm.throwNew('java/lang/ArrayIndexOutOfBoundsException', 'arraycopy');
                    }
                    const prim = (c) => c.name[1] !== 'L' && c.name[1] !== '[';
                    if (prim(sc) || prim(dc)) {
                        if (sc.name !== dc.name) vm.throwNew('java/lang/ArrayStoreException');
                        if (src === dst) dst.copyWithin(dp, sp, sp + n);
                        else dst.set(src.subarray(sp, sp + n), dp);
                        return;
                    }
                    if (src === dst && sp < dp) {
                        for (let i = n - 1; i >= 0; i--) dst[dp + i] = src[sp + i];
                    } else {
                        const elem = dc.elem || (dc.elem = vm.classOfDescriptor(dc.name.substring(1)));
                        for (let i = 0; i < n; i++) {
                            const v = src[sp + i];
                            if (v !== null && !vm.classOf(v).isSubclassOf(elem)) vm.throwNew('java/lang/ArrayStoreException');
                            dst[dp + i] = v;
                        }
                    }
                },
                'gc()V': () => VOID,
                'getProperty(Ljava/lang/String;)Ljava/lang/String;': (vm, a) => {
                    const props = {
                        'microedition.configuration': 'CLDC-1.1', 'microedition.profiles': 'MIDP-2.0',
                        'microedition.encoding': 'UTF-8', 'microedition.platform': 'Torvane-web',
                        'microedition.locale': 'ru-RU',
                    };
                    return props[nullCheck(vm, a[0])] || null;
                },
                'identityHashCode(Ljava/lang/Object;)I': (vm, a) => (a[0] === null ? 0 : vm.identityHash(a[0])),
            },
        },
        'java/lang/Runtime': { methods: {
            'getRuntime()Ljava/lang/Runtime;': (vm) => vm.runtime || (vm.runtime = vm.newObject('java/lang/Runtime')),
            'freeMemory()J': () => 4n * 1024n * 1024n,
            'totalMemory()J': () => 8n * 1024n * 1024n,
            'gc()V': () => VOID,
        } },
        'java/lang/Thread': { interfaces: ['java/lang/Runnable'],
            fields: { target: 'Ljava/lang/Runnable;', priority: 'I', alive: 'Z' },
            methods: {
                '<init>()V': (vm, a) => { a[0].target = null; a[0].priority = 5; },
                '<init>(Ljava/lang/Runnable;)V': (vm, a) => { a[0].target = a[1]; a[0].priority = 5; },
                '<init>(Ljava/lang/Runnable;Ljava/lang/String;)V': (vm, a) => { a[0].target = a[1]; a[0].priority = 5; },
                '<init>(Ljava/lang/String;)V': (vm, a) => { a[0].target = null; a[0].priority = 5; },
                'run()V': (vm, a, t) => {
                    if (a[0].target === null) return VOID;
                    const m = vm.classOf(a[0].target).findMethod('run()V');
                    const r = vm.pushCall(t, m, [a[0].target]);
                    return m.native ? r : CALLED;
                },
                'start()V': (vm, a) => {
                    const o = a[0];
                    if (o.alive || o.$started) vm.throwNew('java/lang/IllegalThreadStateException');
                    o.$started = true;
                    o.alive = 1;
                    const m = vm.classOf(o).findMethod('run()V');
                    const g = vm.spawn(m, [o], o);
                    o.$green = g;
                },
                'currentThread()Ljava/lang/Thread;': (vm, a, t) => javaThreadOf(vm, t),
                'sleep(J)V': (vm, a, t) => {
                    if (a[0] < 0n) vm.throwNew('java/lang/IllegalArgumentException', 'timeout value is negative');
                    return sleep(vm, t, Number(a[0]));
                },
                'yield()V': (vm, a, t) => sleep(vm, t, 0),
                'isAlive()Z': (vm, a) => (a[0].alive ? 1 : 0),
                'join()V': (vm, a, t) => {
                    const g = a[0].$green;
                    if (!a[0].alive || !g || g === t) return VOID;
                    t.state = 'joining';
                    t.joining = g;
                    return BLOCKED;
                },
                'interrupt()V': (vm, a) => {
                    const g = a[0].$green;
                    if (g && (g.state === 'sleeping' || g.state === 'waiting')) {
                        if (g.waitingOn) vm.leaveWait(g);
                        g.state = 'runnable';
                    }
                },
                'getPriority()I': (vm, a) => a[0].priority,
                'setPriority(I)V': (vm, a) => {
                    if (a[1] < 1 || a[1] > 10) vm.throwNew('java/lang/IllegalArgumentException');
                    a[0].priority = a[1];
                },
                'activeCount()I': (vm) => vm.threads.length,
                'toString()Ljava/lang/String;': (vm, a) => 'Thread[' + a[0].priority + ']',
            } },
        'java/io/PrintStream': { methods: {} },
        'java/io/InputStream': { methods: {
            '<init>()V': () => VOID,
            'read()I': (vm, a) => {
                const s = a[0];
                if (!s.$bytes || s.$pos >= s.$bytes.length) return -1;
                return s.$bytes[s.$pos++] & 0xFF;
            },
            'read([B)I': (vm, a) => readInto(vm, a[0], nullCheck(vm, a[1]), 0, a[1].length),
            'read([BII)I': (vm, a) => readInto(vm, a[0], nullCheck(vm, a[1]), a[2], a[3]),
            'available()I': (vm, a) => (a[0].$bytes ? a[0].$bytes.length - a[0].$pos : 0),
            'skip(J)J': (vm, a) => {
                const s = a[0];
                if (!s.$bytes) return 0n;
                const n = Math.max(0, Math.min(Number(a[1]), s.$bytes.length - s.$pos));
                s.$pos += n;
                return BigInt(n);
            },
            'close()V': () => VOID,
            'mark(I)V': (vm, a) => { a[0].$mark = a[0].$pos; },
            'reset()V': (vm, a) => { a[0].$pos = a[0].$mark || 0; },
            'markSupported()Z': () => 1,
        } },
        'java/util/Vector': { fields: {}, methods: vectorMethods() },
        'java/util/Hashtable': { fields: {}, methods: hashtableMethods() },
        'torvane/Enumeration': { interfaces: ['java/util/Enumeration'], methods: {
            'hasMoreElements()Z': (vm, a) => (a[0].$i < a[0].$items.length ? 1 : 0),
            'nextElement()Ljava/lang/Object;': (vm, a) => {
                if (a[0].$i >= a[0].$items.length) vm.throwNew('java/util/NoSuchElementException');
                return a[0].$items[a[0].$i++];
            },
        } },
    };
    // PrintStream: print and println of every kind.
    const ps = defs['java/io/PrintStream'].methods;
    const kinds = { 'Ljava/lang/String;': (v) => (v === null ? 'null' : v), 'I': String, 'J': String,
        'C': (v) => String.fromCharCode(v), 'Z': (v) => (v ? 'true' : 'false'), 'F': (v) => floatingText(v, true),
        'D': (v) => floatingText(v, false), '[C': (v) => charsToString(v, 0, v.length) };
    const write = (o, s, nl) => {
        o.$line = (o.$line || '') + s;
        if (nl) { o.$write(o.$line); o.$line = ''; }
    };
    for (const k of Object.keys(kinds)) {
        ps['print(' + k + ')V'] = (vm, a) => write(a[0], kinds[k](a[1]), false);
        ps['println(' + k + ')V'] = (vm, a) => write(a[0], kinds[k](a[1]), true);
    }
    ps['print(Ljava/lang/Object;)V'] = (vm, a, t) => textOf(vm, t, a[1], (s) => { write(a[0], s, false); });
    ps['println(Ljava/lang/Object;)V'] = (vm, a, t) => textOf(vm, t, a[1], (s) => { write(a[0], s, true); });
    ps['println()V'] = (vm, a) => write(a[0], '', true);
    ps['flush()V'] = () => VOID;

    const throwables = {
        'java/lang/Exception': 'java/lang/Throwable',
        'java/lang/Error': 'java/lang/Throwable',
        'java/lang/RuntimeException': 'java/lang/Exception',
        'java/lang/ArithmeticException': 'java/lang/RuntimeException',
        'java/lang/ArrayStoreException': 'java/lang/RuntimeException',
        'java/lang/ClassCastException': 'java/lang/RuntimeException',
        'java/lang/IllegalArgumentException': 'java/lang/RuntimeException',
        'java/lang/IllegalThreadStateException': 'java/lang/IllegalArgumentException',
        'java/lang/NumberFormatException': 'java/lang/IllegalArgumentException',
        'java/lang/IllegalMonitorStateException': 'java/lang/RuntimeException',
        'java/lang/IllegalStateException': 'java/lang/RuntimeException',
        'java/lang/IndexOutOfBoundsException': 'java/lang/RuntimeException',
        'java/lang/ArrayIndexOutOfBoundsException': 'java/lang/IndexOutOfBoundsException',
        'java/lang/StringIndexOutOfBoundsException': 'java/lang/IndexOutOfBoundsException',
        'java/lang/NegativeArraySizeException': 'java/lang/RuntimeException',
        'java/lang/NullPointerException': 'java/lang/RuntimeException',
        'java/lang/SecurityException': 'java/lang/RuntimeException',
        'java/util/NoSuchElementException': 'java/lang/RuntimeException',
        'java/lang/ClassNotFoundException': 'java/lang/Exception',
        'java/lang/CloneNotSupportedException': 'java/lang/Exception',
        'java/lang/IllegalAccessException': 'java/lang/Exception',
        'java/lang/InstantiationException': 'java/lang/Exception',
        'java/lang/InterruptedException': 'java/lang/Exception',
        'java/io/IOException': 'java/lang/Exception',
        'java/io/EOFException': 'java/io/IOException',
        'java/io/UnsupportedEncodingException': 'java/io/IOException',
        'java/lang/VirtualMachineError': 'java/lang/Error',
        'java/lang/OutOfMemoryError': 'java/lang/VirtualMachineError',
        'java/lang/StackOverflowError': 'java/lang/VirtualMachineError',
        'java/lang/LinkageError': 'java/lang/Error',
        'java/lang/NoClassDefFoundError': 'java/lang/LinkageError',
        'java/lang/UnsatisfiedLinkError': 'java/lang/LinkageError',
        'java/lang/ExceptionInInitializerError': 'java/lang/LinkageError',
        'java/lang/IncompatibleClassChangeError': 'java/lang/LinkageError',
        'java/lang/AbstractMethodError': 'java/lang/IncompatibleClassChangeError',
        'java/lang/NoSuchFieldError': 'java/lang/IncompatibleClassChangeError',
        'java/lang/NoSuchMethodError': 'java/lang/IncompatibleClassChangeError',
    };
    for (const name of Object.keys(throwables)) defs[name] = exceptionClass(throwables[name]);
    vm.defineNatives(defs);
    for (const name of ['java/lang/Boolean', 'java/lang/Character', 'java/lang/Integer', 'java/lang/Long']) {
        vm.loadClass(name).boxed = true;
    }
}

function readInto(vm, s, b, off, len) {
    checkRange(vm, b.length, off, len);
    if (len === 0) return 0;
    if (!s.$bytes || s.$pos >= s.$bytes.length) return -1;
    const n = Math.min(len, s.$bytes.length - s.$pos);
    for (let i = 0; i < n; i++) b[off + i] = s.$bytes[s.$pos + i];
    s.$pos += n;
    return n;
}

function enumeration(vm, items) {
    const e = vm.newObject('torvane/Enumeration');
    e.$items = items;
    e.$i = 0;
    return e;
}

function vectorMethods() {
    const at = (vm, v, i) => {
        if (i < 0 || i >= v.$a.length) vm.throwNew('java/lang/ArrayIndexOutOfBoundsException', String(i));
    };
    const indexOf = (v, o, from) => {
        for (let i = Math.max(0, from); i < v.$a.length; i++) if (javaEquals(o, v.$a[i])) return i;
        return -1;
    };
    const lastIndexOf = (v, o, from) => {
        for (let i = Math.min(from, v.$a.length - 1); i >= 0; i--) if (javaEquals(o, v.$a[i])) return i;
        return -1;
    };
    return {
        '<init>()V': (vm, a) => { a[0].$a = []; },
        '<init>(I)V': (vm, a) => {
            if (a[1] < 0) vm.throwNew('java/lang/IllegalArgumentException', String(a[1]));
            a[0].$a = [];
        },
        '<init>(II)V': (vm, a) => { a[0].$a = []; },
        'addElement(Ljava/lang/Object;)V': (vm, a) => { a[0].$a.push(a[1]); },
        'capacity()I': (vm, a) => Math.max(10, a[0].$a.length),
        'contains(Ljava/lang/Object;)Z': (vm, a) => (indexOf(a[0], a[1], 0) >= 0 ? 1 : 0),
        'copyInto([Ljava/lang/Object;)V': (vm, a) => {
            const arr = nullCheck(vm, a[1]);
            if (arr.length < a[0].$a.length) vm.throwNew('java/lang/ArrayIndexOutOfBoundsException');
            for (let i = 0; i < a[0].$a.length; i++) arr[i] = a[0].$a[i];
        },
        'elementAt(I)Ljava/lang/Object;': (vm, a) => { at(vm, a[0], a[1]); return a[0].$a[a[1]]; },
        'elements()Ljava/util/Enumeration;': (vm, a) => enumeration(vm, a[0].$a.slice()),
        'ensureCapacity(I)V': () => VOID,
        'firstElement()Ljava/lang/Object;': (vm, a) => {
            if (!a[0].$a.length) vm.throwNew('java/util/NoSuchElementException');
            return a[0].$a[0];
        },
        'lastElement()Ljava/lang/Object;': (vm, a) => {
            if (!a[0].$a.length) vm.throwNew('java/util/NoSuchElementException');
            return a[0].$a[a[0].$a.length - 1];
        },
        'indexOf(Ljava/lang/Object;)I': (vm, a) => indexOf(a[0], a[1], 0),
        'indexOf(Ljava/lang/Object;I)I': (vm, a) => indexOf(a[0], a[1], a[2]),
        'lastIndexOf(Ljava/lang/Object;)I': (vm, a) => lastIndexOf(a[0], a[1], a[0].$a.length - 1),
        'lastIndexOf(Ljava/lang/Object;I)I': (vm, a) => {
            if (a[2] >= a[0].$a.length) vm.throwNew('java/lang/IndexOutOfBoundsException', String(a[2]));
            return lastIndexOf(a[0], a[1], a[2]);
        },
        'insertElementAt(Ljava/lang/Object;I)V': (vm, a) => {
            if (a[2] < 0 || a[2] > a[0].$a.length) vm.throwNew('java/lang/ArrayIndexOutOfBoundsException', String(a[2]));
            a[0].$a.splice(a[2], 0, a[1]);
        },
        'isEmpty()Z': (vm, a) => (a[0].$a.length === 0 ? 1 : 0),
        'removeAllElements()V': (vm, a) => { a[0].$a.length = 0; },
        'removeElement(Ljava/lang/Object;)Z': (vm, a) => {
            const i = indexOf(a[0], a[1], 0);
            if (i < 0) return 0;
            a[0].$a.splice(i, 1);
            return 1;
        },
        'removeElementAt(I)V': (vm, a) => { at(vm, a[0], a[1]); a[0].$a.splice(a[1], 1); },
        'setElementAt(Ljava/lang/Object;I)V': (vm, a) => { at(vm, a[0], a[2]); a[0].$a[a[2]] = a[1]; },
        'setSize(I)V': (vm, a) => {
            if (a[1] < 0) vm.throwNew('java/lang/ArrayIndexOutOfBoundsException', String(a[1]));
            const v = a[0].$a;
            while (v.length < a[1]) v.push(null);
            v.length = a[1];
        },
        'size()I': (vm, a) => a[0].$a.length,
        'trimToSize()V': () => VOID,
    };
}

function hashtableMethods() {
    const key = (vm, k) => tableKey(nullCheck(vm, k));
    return {
        '<init>()V': (vm, a) => { a[0].$m = new Map(); },
        '<init>(I)V': (vm, a) => {
            if (a[1] < 0) vm.throwNew('java/lang/IllegalArgumentException', String(a[1]));
            a[0].$m = new Map();
        },
        'clear()V': (vm, a) => { a[0].$m.clear(); },
        'contains(Ljava/lang/Object;)Z': (vm, a) => {
            nullCheck(vm, a[1]);
            for (const [, v] of a[0].$m.values()) if (javaEquals(a[1], v)) return 1;
            return 0;
        },
        'containsKey(Ljava/lang/Object;)Z': (vm, a) => (a[0].$m.has(key(vm, a[1])) ? 1 : 0),
        'elements()Ljava/util/Enumeration;': (vm, a) => enumeration(vm, [...a[0].$m.values()].map((e) => e[1])),
        'keys()Ljava/util/Enumeration;': (vm, a) => enumeration(vm, [...a[0].$m.values()].map((e) => e[0])),
        'get(Ljava/lang/Object;)Ljava/lang/Object;': (vm, a) => {
            const e = a[0].$m.get(key(vm, a[1]));
            return e ? e[1] : null;
        },
        'isEmpty()Z': (vm, a) => (a[0].$m.size === 0 ? 1 : 0),
        'put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;': (vm, a) => {
            nullCheck(vm, a[2]);
            const k = key(vm, a[1]);
            const e = a[0].$m.get(k);
            a[0].$m.set(k, [a[1], a[2]]);
            return e ? e[1] : null;
        },
        'remove(Ljava/lang/Object;)Ljava/lang/Object;': (vm, a) => {
            const k = key(vm, a[1]);
            const e = a[0].$m.get(k);
            a[0].$m.delete(k);
            return e ? e[1] : null;
        },
        'size()I': (vm, a) => a[0].$m.size,
    };
}

torvane.runtime = { install: natives, byteStream, floatingText, javaHash };
})(typeof globalThis !== 'undefined' ? globalThis : this);
