#!/usr/bin/env node
// Plays a web build headless under node, step by step, and prints what
// happens, as the desktop player's headless runner (GameRunner) does, so that
// the two can be compared line by line.
//
//   node run-node.js WEB_DIR [--screen WxH] [--property KEY=VALUE] [--missing-resource io|npe]
//                    [--key-states latched|held] COMMAND...
//
// WEB_DIR is a "<game>-web" folder written by the web build. The MIDlet is
// started without showing its canvas; the commands drive it as GameRunner's
// do: start, press:CODE, release:CODE, tap:CODE, etap:N, run:N, trace:N,
// clock:MS, draw, objects, error, pixel:X,Y, shot:FILE (PNG), on the same stepped
// clock. Exit status 0, 2 for bad usage, 3 when the game throws.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

function usage(message) {
    process.stderr.write('run-node: ' + message + '\n');
    process.stderr.write('usage: node run-node.js WEB_DIR [--screen WxH] [--property KEY=VALUE] start|press:CODE|release:CODE'
        + '|tap:CODE|etap:N|run:N|trace:N|clock:MS|draw|objects|error|pixel:X,Y|shot:FILE ...\n');
    process.exit(2);
}

/** Loads the scripts of a web build folder as the page does, in order. */
function loadScripts(dir) {
    const order = ['jvm.js', 'runtime.js', 'files.js', 'midp.js', 'library.js', 'fonts.js', 'game.js'];
    for (const name of order) {
        const file = path.join(dir, name);
        if (!fs.existsSync(file)) usage('missing ' + file);
        require(path.resolve(file));
    }
    return globalThis.torvane;
}

function pngOf(screen) {
    const { width, height, argb } = screen;
    const raw = Buffer.alloc((width * 4 + 1) * height);
    for (let y = 0; y < height; y++) {
        raw[y * (width * 4 + 1)] = 0;
        for (let x = 0; x < width; x++) {
            const p = argb[y * width + x];
            const o = y * (width * 4 + 1) + 1 + x * 4;
            raw[o] = (p >> 16) & 255; raw[o + 1] = (p >> 8) & 255; raw[o + 2] = p & 255; raw[o + 3] = (p >>> 24) & 255;
        }
    }
    const crcTable = [];
    for (let n = 0; n < 256; n++) {
        let c = n;
        for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        crcTable.push(c >>> 0);
    }
    const crc = (buf) => {
        let c = 0xFFFFFFFF;
        for (const b of buf) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
        return (c ^ 0xFFFFFFFF) >>> 0;
    };
    const chunk = (type, data) => {
        const len = Buffer.alloc(4);
        len.writeUInt32BE(data.length);
        const td = Buffer.concat([Buffer.from(type, 'latin1'), data]);
        const c = Buffer.alloc(4);
        c.writeUInt32BE(crc(td));
        return Buffer.concat([len, td, c]);
    };
    const ihdr = Buffer.alloc(13);
    ihdr.writeUInt32BE(width, 0);
    ihdr.writeUInt32BE(height, 4);
    ihdr[8] = 8; ihdr[9] = 6; ihdr[10] = 0; ihdr[11] = 0; ihdr[12] = 0;
    return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
        chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

const SCREENS = ['title', 'intro', 'play', 'pause', 'over', 'won', 'failed'];

class Runner {
    constructor(game) {
        this.game = game;
        this.ticks = 0;
        this.seeded = null;
        // The game's clock (MyGameCanvas.fixedTime) stands still but for the
        // 10 ms each tick adds and the command clock:MS, as in GameRunner.
        this.clock = 1000000;
    }

    setClock(ms) {
        this.clock = ms;
        if (!this.game.canvas) return;
        for (let c = this.game.canvas.$c; c; c = c.superClass) {
            if (c.statics && 'fixedTime' in c.statics) {
                c.statics.fixedTime = BigInt(ms);
                return;
            }
        }
    }

    number(text, command) {
        const v = Number(text.trim());
        if (text.trim() === '' || !Number.isInteger(v)) throw new UsageError('bad number in ' + command);
        return v;
    }

    /** The fields of a state line after "tick=T", as GameRunner prints them. */
    state() {
        const g = this.game;
        const level = g.field(g.canvas, 'current');
        let s = '';
        if (level !== null) {
            const player = g.field(level, 'player');
            let x = -1, y = -1;
            if (player > 0) {
                x = g.field(level, 'raspxobd')[player];
                y = g.field(level, 'raspyobd')[player];
            }
            const index = g.field(level, 'levelIndex');
            s += ' etap=' + index + ' level=' + (index + 1) + ' life=' + g.field(level, 'life')
                + ' speed=' + g.field(level, 'speed') + ' obtime=' + g.field(level, 'obtime')
                + ' player=' + player + ' x=' + x + ' y=' + y
                + ' camx=' + g.field(level, 'delraspx') + ' camy=' + g.field(level, 'delraspy')
                + ' points=' + g.field(level, 'hud_points') + ' ammo=' + g.field(level, 'hud_ammo')
                + ' weapon=' + g.field(level, 'hud_weapon');
        }
        s += ' screen=' + SCREENS[g.field(g.canvas, 'screen')];
        s += ' over=' + (g.field(g.canvas, 'over') ? 1 : 0);
        s += ' exited=' + (g.exited() ? 1 : 0);
        return s;
    }

    objectList() {
        const g = this.game;
        const level = g.field(g.canvas, 'current');
        if (level === null) return '';
        const count = g.field(level, 'objectCount');
        const xs = g.field(level, 'raspxobd'), ys = g.field(level, 'raspyobd'), vis = g.field(level, 'vis_obj');
        const parts = [];
        for (let i = 1; i <= count; i++) parts.push(xs[i] + ',' + ys[i] + ',' + (vis[i] ? 1 : 0));
        return parts.join(';');
    }

    stepTicks(n, each) {
        for (let i = 1; i <= n; i++) {
            if (each) this.seedNewLevel();
            this.setClock(this.clock + 10);
            this.game.step('tick');
            this.ticks++;
            if (this.ticks % 5 === 0 || i === n) this.game.step('draw');
            if (each) each();
        }
    }

    seedNewLevel() {
        const g = this.game;
        const level = g.field(g.canvas, 'current');
        if (level !== null && level !== this.seeded) {
            this.seeded = level;
            if (g.hasField(level, 'seed')) g.setField(level, 'seed', 0n);
        }
    }

    command(c) {
        const g = this.game;
        const colon = c.indexOf(':');
        const name = colon < 0 ? c : c.substring(0, colon);
        const arg = colon < 0 ? '' : c.substring(colon + 1);
        switch (name) {
        case 'press': g.pressKey(this.number(arg, c)); break;
        case 'release': g.releaseKey(this.number(arg, c)); break;
        case 'tap': { const k = this.number(arg, c); g.pressKey(k); g.releaseKey(k); break; }
        case 'start': for (let i = 0; i < 2; i++) { g.pressKey(53); g.releaseKey(53); } break;
        case 'run':
            this.stepTicks(this.number(arg, c), null);
            console.log('tick=' + this.ticks + this.state());
            break;
        case 'trace':
            this.stepTicks(this.number(arg, c), () => {
                console.log('tick=' + this.ticks + this.state() + ' objects=' + this.objectList());
            });
            break;
        case 'clock': {
            const ms = this.number(arg, c);
            if (ms < 0) throw new UsageError('clock:MS needs MS of 0 or more');
            this.setClock(this.clock + ms);
            break;
        }
        case 'error': {
            const error = g.field(g.canvas, 'error');
            console.log('tick=' + this.ticks + ' error=' + (error === null ? 'none' : String(error)));
            break;
        }
        case 'draw': g.step('draw'); break;
        case 'etap': g.setField(g.field(g.canvas, 'current'), 'etap', this.number(arg, c)); break;
        case 'objects': {
            const level = g.field(g.canvas, 'current');
            if (level === null) break;
            const count = g.field(level, 'objectCount');
            const groups = g.field(level, 'group_obj'), xs = g.field(level, 'raspxobd'), ys = g.field(level, 'raspyobd');
            const vis = g.field(level, 'vis_obj'), modes = g.field(level, 'objtip'), sprites = g.field(level, 'obj');
            for (let i = 1; i <= count; i++) {
                const frame = g.vm.callVirtual(sprites[i], 'getFrame()I', []);
                console.log('tick=' + this.ticks + ' object=' + i + ' group=' + groups[i - 1] + ' x=' + xs[i] + ' y=' + ys[i]
                    + ' visible=' + (vis[i] ? 1 : 0) + ' mode=' + modes[i] + ' frame=' + frame);
            }
            break;
        }
        case 'pixel': {
            const xy = arg.split(',');
            if (xy.length !== 2) throw new UsageError('expected pixel:X,Y');
            const x = this.number(xy[0], c), y = this.number(xy[1], c);
            const s = g.screen;
            if (!s) throw new Error('nothing has been drawn yet');
            if (x < 0 || y < 0 || x >= s.width || y >= s.height) throw new UsageError('pixel outside the screen: ' + c);
            const rgb = (s.argb[y * s.width + x] & 0xFFFFFF).toString(16).toUpperCase().padStart(6, '0');
            console.log('tick=' + this.ticks + ' pixel=' + x + ',' + y + ' rgb=' + rgb);
            break;
        }
        case 'shot':
            if (!g.screen) throw new Error('nothing has been drawn yet');
            fs.writeFileSync(arg, pngOf(g.screen));
            break;
        default:
            throw new UsageError('unknown command ' + c);
        }
    }
}

class UsageError extends Error {}

async function main() {
    const args = process.argv.slice(2);
    if (args.length < 1) usage('missing WEB_DIR');
    const torvane = loadScripts(args[0]);
    const data = torvane.game;
    let first = 1;
    const options = {};
    const properties = {};
    while (first < args.length && args[first].startsWith('--')) {
        if (first + 1 >= args.length) usage('missing value of ' + args[first]);
        if (args[first] === '--property') {
            const eq = args[first + 1].indexOf('=');
            if (eq <= 0) usage('expected --property KEY=VALUE');
            properties[args[first + 1].substring(0, eq)] = args[first + 1].substring(eq + 1);
        } else {
            options[args[first].substring(2)] = args[first + 1];
        }
        first += 2;
    }
    let screen = data.screen;
    for (const name of Object.keys(options)) {
        const v = options[name];
        if (name === 'screen') {
            const wh = v.split('x').map(Number);
            if (wh.length !== 2 || !(wh[0] > 0) || !(wh[1] > 0)) usage('bad screen size ' + v);
            screen = wh;
        } else if (name === 'missing-resource') {
            if (v !== 'io' && v !== 'npe') usage('expected --missing-resource io|npe');
        } else if (name === 'key-states') {
            if (v !== 'latched' && v !== 'held') usage('expected --key-states latched|held');
        } else {
            usage('unknown option --' + name);
        }
    }
    let failed = false;
    const game = await torvane.midp.Game.load({
        jar: torvane.files.base64Bytes(data.jar),
        library: torvane.files.base64Bytes(torvane.library),
        fonts: torvane.fonts,
        screen,
        properties,
        out: (s) => process.stdout.write(s + '\n'),
        err: (s) => { process.stderr.write(s + '\n'); },
    });
    const runner = new Runner(game);
    try {
        const device = 'javax/microedition/lcdui/HeadlessDevice';
        if (options['missing-resource'] === 'npe') game.callStatic(device, 'setMissingResourceThrowsNull(Z)V', [1]);
        if (options['key-states'] === 'held') game.callStatic(device, 'setKeyStatesLatched(Z)V', [0]);
        game.start(false);
        runner.setClock(runner.clock);
        for (const c of args.slice(first)) runner.command(c);
    } catch (e) {
        if (e instanceof UsageError) usage(e.message);
        process.stderr.write('run-node: the game failed\n');
        if (e instanceof torvane.midp.JavaThrow) {
            process.stderr.write(torvane.midp.describeThrowable(game.vm, e.obj) + '\n    at '
                + (e.obj.trace || []).join('\n    at ') + '\n');
        } else {
            process.stderr.write((e && e.stack) || String(e));
            process.stderr.write('\n');
        }
        failed = true;
    }
    process.exitCode = failed ? 3 : 0;
}

main();
