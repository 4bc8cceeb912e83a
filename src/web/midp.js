// The lowest level of the web build's MIDP 2.0 classes (pixels, letters, the
// screen) as natives, and the game: its JAR loaded into the virtual machine,
// its MIDlet started, stepped or left to run its own loop.
(function (root) {
'use strict';
const torvane = root.torvane;
const { VM, JavaThrow, describeThrowable } = torvane.jvm;

// ---- pixels -------------------------------------------------------------------

function mul8(a, b) {
    return Math.round(a * b / 255);
}

/** Source pixel offset of destination pixel (dx, dy) of a w x h region under a Sprite transform. */
function sourceOf(transform, dx, dy, w, h) {
    switch (transform) {
    case 0: return [dx, dy];
    case 2: return [w - 1 - dx, dy];
    case 3: return [w - 1 - dx, h - 1 - dy];
    case 1: return [dx, h - 1 - dy];
    case 5: return [dy, h - 1 - dx];
    case 6: return [w - 1 - dy, dx];
    case 7: return [w - 1 - dy, h - 1 - dx];
    case 4: return [dy, dx];
    default: return [dx, dy];
    }
}

/** Source pixel `s` over destination pixel `d` (both ARGB), as the player's drawing does it. */
function over(s, d) {
    const sa = s >>> 24;
    if (sa === 255) return s;
    if (sa === 0) return d;
    const da = d >>> 24;
    const f = 255 - sa;
    const ra = sa + mul8(f, da);
    let r = mul8(sa, (s >> 16) & 255) + mul8(f, mul8(da, (d >> 16) & 255));
    let g = mul8(sa, (s >> 8) & 255) + mul8(f, mul8(da, (d >> 8) & 255));
    let b = mul8(sa, s & 255) + mul8(f, mul8(da, d & 255));
    if (ra > 0 && ra < 255) {
        r = Math.min(255, Math.round(r * 255 / ra));
        g = Math.min(255, Math.round(g * 255 / ra));
        b = Math.min(255, Math.round(b * 255 / ra));
    }
    return (ra << 24) | (r << 16) | (g << 8) | b;
}

function clipBox(dw, dh, x0, y0, x1, y1) {
    return [Math.max(0, x0), Math.max(0, y0), Math.min(dw, x1), Math.min(dh, y1)];
}

function plot(dst, dw, box, x, y, argb) {
    if (x >= box[0] && y >= box[1] && x < box[2] && y < box[3]) dst[y * dw + x] = argb;
}

function fontKey(face, style, size) {
    return (face === 32 ? 'mono' : 'sans') + '/' + (style & 3) + '/' + size;
}

function fontOf(vm, face, style, size) {
    const fonts = vm.fonts || {};
    const f = fonts[fontKey(face, style, size)];
    if (!f) throw new Error('the page has no font ' + fontKey(face, style, size));
    if (!f.bits) {
        f.bits = new Map();
        for (const code of Object.keys(f.g)) {
            const g = f.g[code];
            f.bits.set(Number(code), { adv: g[0], left: g[1], top: g[2], w: g[3], h: g[4], ink: unpack(g[5], g[3] * g[4]) });
        }
    }
    return f;
}

function unpack(text, n) {
    const bytes = torvane.files.base64Bytes(text);
    const ink = new Uint8Array(n);
    for (let i = 0; i < n; i++) ink[i] = (bytes[i >> 3] >> (7 - (i & 7))) & 1;
    return ink;
}

function glyphOf(f, code) {
    return f.bits.get(code) || f.bits.get(0xFFFF) || { adv: 0, left: 0, top: 0, w: 0, h: 0, ink: new Uint8Array(0) };
}

function textWidth(f, s) {
    let w = 0;
    for (let i = 0; i < s.length; i++) w += glyphOf(f, s.charCodeAt(i)).adv;
    return w;
}

function midpNatives(vm, game) {
    const pictureOut = (pic, size) => {
        if (!pic) return null;
        size[0] = pic.width;
        size[1] = pic.height;
        const a = vm.newArray('I', pic.argb.length);
        a.set(pic.argb);
        return a;
    };
    vm.defineNatives({
        'native:javax/microedition/lcdui/Image': { methods: {
            'resourcePicture(Ljava/lang/String;[I)[I': (vm, a) => pictureOut(game.pictures.get(a[0]), a[1]),
            'bytesPicture([BII[I)[I': (vm, a) => {
                const data = new Uint8Array(a[0].buffer, a[0].byteOffset + a[1], a[2]);
                return pictureOut(game.pictureOfBytes(data), a[3]);
            },
            'transformed([IIIIIII)[I': (vm, a) => {
                const [src, sw, x, y, w, h, transform] = a;
                const swap = transform >= 4;
                const dw = swap ? h : w, dh = swap ? w : h;
                const out = vm.newArray('I', dw * dh);
                for (let dy = 0; dy < dh; dy++) {
                    for (let dx = 0; dx < dw; dx++) {
                        const s = sourceOf(transform, dx, dy, w, h);
                        out[dy * dw + dx] = src[(y + s[1]) * sw + x + s[0]];
                    }
                }
                return out;
            },
            'fill([II)V': (vm, a) => { a[0].fill(a[1]); },
        } },
        'native:javax/microedition/lcdui/Graphics': { methods: {
            'fill([IIIIIIII)V': (vm, a) => {
                const [dst, dw, dh, x0, y0, x1, y1, argb] = a;
                const b = clipBox(dw, dh, x0, y0, x1, y1);
                for (let y = b[1]; y < b[3]; y++) dst.fill(argb, y * dw + b[0], y * dw + b[2]);
            },
            'blit([IIIIIII[IIIIIIIII)V': (vm, a) => {
                const [dst, dw, dh, x0, y0, x1, y1, src, sw, sx, sy, w, h, transform, dx, dy] = a;
                const swap = transform >= 4;
                const rw = swap ? h : w, rh = swap ? w : h;
                const b = clipBox(dw, dh, Math.max(x0, dx), Math.max(y0, dy), Math.min(x1, dx + rw), Math.min(y1, dy + rh));
                if (transform === 0) {
                    for (let y = b[1]; y < b[3]; y++) {
                        let si = (sy + y - dy) * sw + sx + b[0] - dx;
                        let di = y * dw + b[0];
                        for (let x = b[0]; x < b[2]; x++, si++, di++) {
                            const s = src[si];
                            const sa = s >>> 24;
                            if (sa === 255) dst[di] = s;
                            else if (sa !== 0) dst[di] = over(s, dst[di]);
                        }
                    }
                    return;
                }
                for (let y = b[1]; y < b[3]; y++) {
                    for (let x = b[0]; x < b[2]; x++) {
                        const s = sourceOf(transform, x - dx, y - dy, w, h);
                        const p = src[(sy + s[1]) * sw + sx + s[0]];
                        dst[y * dw + x] = over(p, dst[y * dw + x]);
                    }
                }
            },
            'line([IIIIIIIIIIII)V': (vm, a) => {
                const [dst, dw, dh, x0, y0, x1, y1, ax, ay, bx, by, argb] = a;
                const box = clipBox(dw, dh, x0, y0, x1, y1);
                let x = ax, y = ay;
                const sx = bx > ax ? 1 : -1, sy = by > ay ? 1 : -1;
                const ddx = Math.abs(bx - ax), ddy = Math.abs(by - ay);
                let err = ddx - ddy;
                for (;;) {
                    plot(dst, dw, box, x, y, argb);
                    if (x === bx && y === by) break;
                    const e2 = 2 * err;
                    if (e2 > -ddy) { err -= ddy; x += sx; }
                    if (e2 < ddx) { err += ddx; y += sy; }
                }
            },
            'triangle([IIIIIIIIIIIIII)V': (vm, a) => {
                const [dst, dw, dh, x0, y0, x1, y1, ax, ay, bx, by, cx, cy, argb] = a;
                const box = clipBox(dw, dh, x0, y0, x1, y1);
                const top = Math.max(box[1], Math.min(ay, by, cy)), bottom = Math.min(box[3], Math.max(ay, by, cy));
                const edges = [[ax, ay, bx, by], [bx, by, cx, cy], [cx, cy, ax, ay]];
                for (let y = top; y < bottom; y++) {
                    const yc = y + 0.5;
                    const xs = [];
                    for (const [px, py, qx, qy] of edges) {
                        if ((py <= yc && qy > yc) || (qy <= yc && py > yc)) xs.push(px + (yc - py) * (qx - px) / (qy - py));
                    }
                    if (xs.length < 2) continue;
                    xs.sort((p, q) => p - q);
                    const from = Math.max(box[0], Math.ceil(xs[0] - 0.5)), to = Math.min(box[2], Math.ceil(xs[xs.length - 1] - 0.5));
                    for (let x = from; x < to; x++) dst[y * dw + x] = argb;
                }
            },
            'text([IIIIIIILjava/lang/String;IIIIII)V': (vm, a) => {
                const [dst, dw, dh, x0, y0, x1, y1, s, face, style, size, x, baseline, argb] = a;
                const box = clipBox(dw, dh, x0, y0, x1, y1);
                const f = fontOf(vm, face, style, size);
                let pen = x;
                for (let i = 0; i < s.length; i++) {
                    const g = glyphOf(f, s.charCodeAt(i));
                    for (let j = 0; j < g.h; j++) {
                        for (let k = 0; k < g.w; k++) {
                            if (g.ink[j * g.w + k]) plot(dst, dw, box, pen + g.left + k, baseline - g.top + j, argb);
                        }
                    }
                    pen += g.adv;
                }
            },
        } },
        'native:javax/microedition/lcdui/Font': { methods: {
            'measure(IIII)I': (vm, a) => {
                const f = fontOf(vm, a[0], a[1], a[2]);
                return [f.h, f.a, f.d][a[3]];
            },
            'textWidth(IIILjava/lang/String;)I': (vm, a) => {
                if (a[3] === null) vm.throwNew('java/lang/NullPointerException');
                return textWidth(fontOf(vm, a[0], a[1], a[2]), a[3]);
            },
        } },
        'native:javax/microedition/lcdui/HeadlessDevice': { methods: {
            'present([III)V': (vm, a) => game.present(a[0], a[1], a[2]),
        } },
    });
}

// ---- the game -------------------------------------------------------------------

const DEVICE = 'javax/microedition/lcdui/HeadlessDevice';

class Game {
    /**
     * A game of the web build, loaded: options.jar and options.library are the
     * bytes of the game's JAR and of the web MIDP classes; options.fonts the
     * font atlas; options.screen [width, height]. A promise.
     */
    static async load(options) {
        const game = new Game(options);
        await game.init();
        return game;
    }

    constructor(options) {
        this.options = options;
        this.vm = new VM({ out: options.out, err: options.err, clock: options.clock });
        this.vm.fonts = options.fonts;
        this.pictures = new Map();
        this.picturesBySize = new Map();
        this.screen = null;
        this.firstScreen = null;
        this.frames = 0;
        this.onFrame = options.onFrame || null;
        this.canvas = null;
        this.midlet = null;
    }

    async init() {
        const vm = this.vm;
        torvane.runtime.install(vm);
        midpNatives(vm, this);
        const library = await torvane.files.readJar(this.options.library);
        for (const [name, bytes] of library) {
            if (name.endsWith('.class')) vm.addClassFile(name.substring(0, name.length - 6), bytes);
        }
        const files = await torvane.files.readJar(this.options.jar);
        this.manifest = torvane.files.manifestAttributes(files.get('META-INF/MANIFEST.MF') || new Uint8Array(0));
        for (const [name, bytes] of files) {
            if (name.endsWith('.class')) {
                vm.addClassFile(name.substring(0, name.length - 6), bytes);
            } else if (!name.startsWith('META-INF/')) {
                vm.resources.set(name, bytes);
                if (name.toLowerCase().endsWith('.png')) {
                    const pic = await torvane.files.decodePng(bytes);
                    if (pic) {
                        pic.bytes = bytes;
                        this.pictures.set(name, pic);
                        const list = this.picturesBySize.get(bytes.length) || [];
                        list.push(pic);
                        this.picturesBySize.set(bytes.length, list);
                    }
                }
            }
        }
        const midlet = (this.manifest.get('MIDlet-1') || '').split(',');
        this.midletClass = (midlet[2] || 'qnmk').trim().replace(/\./g, '/');
        const screen = this.options.screen || [176, 208];
        this.callStatic(DEVICE, 'setScreenSize(II)V', [screen[0], screen[1]]);
        for (const [k, v] of this.manifest) this.callStatic(DEVICE, 'setAppProperty(Ljava/lang/String;Ljava/lang/String;)V', [k, v]);
        for (const k of Object.keys(this.options.properties || {})) {
            this.callStatic(DEVICE, 'setAppProperty(Ljava/lang/String;Ljava/lang/String;)V', [k, this.options.properties[k]]);
        }
    }

    pictureOfBytes(data) {
        for (const pic of this.picturesBySize.get(data.length) || []) {
            let same = true;
            for (let i = 0; i < data.length && same; i++) same = data[i] === pic.bytes[i];
            if (same) return pic;
        }
        return null;
    }

    present(argb, width, height) {
        this.screen = { argb: Int32Array.from(argb), width, height };
        if (!this.firstScreen) this.firstScreen = this.screen;
        this.frames++;
        if (this.onFrame) this.onFrame(this.screen);
    }

    callStatic(className, key, args) {
        const c = this.vm.loadClass(className);
        if (!c) throw new Error('no class ' + className);
        const m = c.findMethod(key);
        if (!m) throw new Error('no method ' + className + '.' + key);
        return this.vm.call(m, args);
    }

    /**
     * Starts the MIDlet (its constructor, then startApp). Showing: the display
     * shows the canvas, so its showNotify runs and the game's own thread plays;
     * else a driver steps it (tick, draw). The canvas shown.
     */
    start(showing) {
        const vm = this.vm;
        this.callStatic(DEVICE, 'setShowing(Z)V', [showing ? 1 : 0]);
        const c = vm.loadClass(this.midletClass);
        if (!c) throw new Error('the game has no MIDlet class ' + this.midletClass);
        const midlet = c.instantiate();
        vm.call(c.methods.get('<init>()V'), [midlet]);
        this.midlet = midlet;
        vm.call(c.findMethod('startApp()V'), [midlet]);
        const display = this.callStatic('javax/microedition/lcdui/Display',
            'getDisplay(Ljavax/microedition/midlet/MIDlet;)Ljavax/microedition/lcdui/Display;', [midlet]);
        this.canvas = vm.callVirtual(display, 'getCurrent()Ljavax/microedition/lcdui/Displayable;', []);
        if (!this.canvas) throw new Error('the MIDlet shows no canvas');
        return this.canvas;
    }

    pressKey(code) {
        this.callStatic(DEVICE, 'pressKey(Ljavax/microedition/lcdui/Canvas;I)V', [this.canvas, code]);
    }

    releaseKey(code) {
        this.callStatic(DEVICE, 'releaseKey(Ljavax/microedition/lcdui/Canvas;I)V', [this.canvas, code]);
    }

    hide() {
        this.callStatic(DEVICE, 'hide(Ljavax/microedition/lcdui/Canvas;)V', [this.canvas]);
    }

    show() {
        this.callStatic(DEVICE, 'show(Ljavax/microedition/lcdui/Canvas;)V', [this.canvas]);
    }

    exited() {
        return this.callStatic(DEVICE, 'destroyed()Z', []) !== 0 || !!this.vm.exited;
    }

    /** A public no-argument method of the canvas ("tick", "draw"), as the headless runner steps a game. */
    step(name) {
        this.vm.callVirtual(this.canvas, name + '()V', []);
    }

    /** Runs the game's threads until each waits; the clock time of the next wake-up (Infinity: none). */
    runThreads() {
        return this.vm.runThreads();
    }

    /** Field `name` of a Java object, looked up from its class upwards. */
    field(o, name) {
        for (let c = o.$c; c; c = c.superClass) {
            const k = c.fieldKeys.get(name);
            if (k !== undefined) return o[k];
        }
        throw new Error('no field ' + name + ' in ' + o.$c.name);
    }

    hasField(o, name) {
        for (let c = o.$c; c; c = c.superClass) if (c.fieldKeys.has(name)) return true;
        return false;
    }

    setField(o, name, value) {
        for (let c = o.$c; c; c = c.superClass) {
            const k = c.fieldKeys.get(name);
            if (k !== undefined) { o[k] = value; return; }
        }
        throw new Error('no field ' + name + ' in ' + o.$c.name);
    }
}

torvane.midp = { Game, JavaThrow, describeThrowable, over };
})(typeof globalThis !== 'undefined' ? globalThis : this);
