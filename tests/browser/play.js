#!/usr/bin/env node
// Plays a web build of the demo in Debian's chromium, headless, through
// puppeteer-core: the page served by a static web server, the desktop
// player's keys pressed, the game played to its victory on its own loop; its
// first frame compared with the desktop player's first frame pixel by pixel;
// the canvas checked against the game's screen; the hidden tab pausing the
// game; the touch keypad shown and working on a touch screen; no error logged.
//
//   node play.js WEB_FOLDER FIRST_FRAME.png [SCREENSHOT.png]
//
// FIRST_FRAME.png is the desktop player's first frame (GameRunner run:1
// shot:FILE); SCREENSHOT.png, when given, receives the page on a phone-sized
// touch screen. Prints what it checked; exit status 0 when all held.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const CHROMIUM = process.env.TORVANE_CHROMIUM || '/usr/bin/chromium';

function fail(message) {
    throw new Error(message);
}

/** The pixels of a PNG the runner wrote (8-bit RGB or RGBA, no interlace): { width, height, rgb: [] }. */
function readPng(file) {
    const b = fs.readFileSync(file);
    let p = 8;
    let width = 0, height = 0, type = 0;
    const idat = [];
    while (p < b.length) {
        const len = b.readUInt32BE(p);
        const kind = b.toString('latin1', p + 4, p + 8);
        const data = b.subarray(p + 8, p + 8 + len);
        if (kind === 'IHDR') {
            width = data.readUInt32BE(0);
            height = data.readUInt32BE(4);
            if (data[8] !== 8 || data[12] !== 0) fail(file + ': not an 8-bit, non-interlaced PNG');
            type = data[9];
        } else if (kind === 'IDAT') {
            idat.push(data);
        }
        p += 12 + len;
    }
    const channels = { 2: 3, 6: 4 }[type];
    if (!channels) fail(file + ': PNG colour type ' + type);
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const out = new Uint8Array(stride * height);
    for (let y = 0; y < height; y++) {
        const f = raw[y * (stride + 1)];
        for (let i = 0; i < stride; i++) {
            const x = raw[y * (stride + 1) + 1 + i];
            const a = i >= channels ? out[y * stride + i - channels] : 0;
            const up = y > 0 ? out[(y - 1) * stride + i] : 0;
            const c = i >= channels && y > 0 ? out[(y - 1) * stride + i - channels] : 0;
            let v = x;
            if (f === 1) v += a;
            else if (f === 2) v += up;
            else if (f === 3) v += (a + up) >> 1;
            else if (f === 4) {
                const pp = a + up - c, pa = Math.abs(pp - a), pb = Math.abs(pp - up), pc = Math.abs(pp - c);
                v += pa <= pb && pa <= pc ? a : pb <= pc ? up : c;
            }
            out[y * stride + i] = v & 255;
        }
    }
    const rgb = [];
    for (let i = 0; i < width * height; i++) {
        rgb.push((out[i * channels] << 16) | (out[i * channels + 1] << 8) | out[i * channels + 2]);
    }
    return { width, height, rgb };
}

/** A static web server of `dir` on a free local port. */
function serve(dir) {
    const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8' };
    const server = http.createServer((req, res) => {
        const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
        const file = path.join(dir, path.normalize(name));
        if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
            res.writeHead(404);
            res.end();
            return;
        }
        res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
        res.end(fs.readFileSync(file));
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function main() {
    const [folder, firstFramePng, screenshot] = process.argv.slice(2);
    if (!folder || !firstFramePng) fail('usage: node play.js WEB_FOLDER FIRST_FRAME.png [SCREENSHOT.png]');
    const dir = path.resolve(folder);
    const expected = readPng(firstFramePng);
    const server = await serve(dir);
    const url = 'http://127.0.0.1:' + server.address().port + '/index.html';
    const browser = await puppeteer.launch({
        executablePath: CHROMIUM,
        headless: true,
        args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
    });
    const errors = [];
    const watch = (page) => {
        page.on('console', (m) => { if (m.type() === 'error') errors.push('console: ' + m.text()); });
        page.on('pageerror', (e) => errors.push('page: ' + e.message));
        page.on('requestfailed', (r) => errors.push('request: ' + r.url()));
    };
    try {
        const page = await browser.newPage();
        watch(page);
        await page.setViewport({ width: 800, height: 600 });
        await page.goto(url, { waitUntil: 'load' });
        await page.waitForFunction(() => window.torvaneGame && window.torvaneGame.frames > 0, { timeout: 60000 });

        // The first frame, as the desktop player drew it.
        const first = await page.evaluate(() => {
            const s = window.torvaneGame.firstScreen;
            return { width: s.width, height: s.height, argb: Array.from(s.argb) };
        });
        if (first.width !== expected.width || first.height !== expected.height) {
            fail('the first frame is ' + first.width + 'x' + first.height + ', the player\'s ' + expected.width + 'x'
                + expected.height);
        }
        let differing = 0, firstDiff = '';
        for (let i = 0; i < expected.rgb.length; i++) {
            if ((first.argb[i] & 0xFFFFFF) !== expected.rgb[i]) {
                if (!differing) firstDiff = ' first at ' + (i % first.width) + ',' + Math.floor(i / first.width);
                differing++;
            }
        }
        if (differing) fail('the first frame differs from the player\'s in ' + differing + ' pixels;' + firstDiff);
        console.log('first frame: the same as the desktop player\'s, ' + expected.rgb.length + ' pixels');

        // Scaled at a whole multiple, with sharp pixels.
        const look = await page.evaluate(() => {
            const c = document.getElementById('screen');
            return { css: c.getBoundingClientRect().width / c.width, rendering: getComputedStyle(c).imageRendering };
        });
        if (!Number.isInteger(look.css) || look.css < 2) fail('the screen is scaled ' + look.css + ' times');
        if (look.rendering !== 'pixelated') fail('image-rendering is ' + look.rendering);
        console.log('screen: scaled ' + look.css + ' times, ' + look.rendering);

        const state = () => page.evaluate(() => {
            const g = window.torvaneGame;
            const level = g.field(g.canvas, 'current');
            const player = level ? g.field(level, 'player') : 0;
            return {
                frames: g.frames, screen: g.field(g.canvas, 'screen'),
                level: level ? g.field(level, 'levelIndex') + 1 : 0, life: level ? g.field(level, 'life') : 0,
                x: player > 0 ? g.field(level, 'raspxobd')[player] : -1,
            };
        });
        const frames = async (n) => {
            const from = (await state()).frames;
            await page.waitForFunction((f) => window.torvaneGame.frames >= f, { timeout: 120000, polling: 10 }, from + n);
        };
        const hold = async (key, ticks) => {
            await page.keyboard.down(key);
            await frames(Math.ceil(ticks / 5));
            await page.keyboard.up(key);
        };

        // Past the title and the first level's banner with the keypad's 5.
        await page.keyboard.press('Digit5');
        await frames(2);
        await page.keyboard.press('Digit5');
        await page.waitForFunction(() => window.torvaneGame.field(window.torvaneGame.canvas, 'screen') === 2,
            { timeout: 60000 });
        const start = await state();
        // Hidden, the game pauses; shown again, it waits in its pause menu until fire.
        await page.evaluate(() => {
            Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
            document.dispatchEvent(new Event('visibilitychange'));
        });
        const paused = await state();
        if (paused.screen !== 3) fail('hidden, the game is on screen ' + paused.screen + ', not paused');
        await new Promise((r) => setTimeout(r, 300));
        if ((await state()).frames !== paused.frames) fail('hidden, the game still draws');
        await page.evaluate(() => {
            Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
            document.dispatchEvent(new Event('visibilitychange'));
        });
        await frames(2);
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => window.torvaneGame.field(window.torvaneGame.canvas, 'screen') === 2,
            { timeout: 60000 });
        console.log('hidden tab: paused, no frames drawn; shown again and continued');

        // The demo's way to victory, held for as many ticks as its headless test holds them.
        await hold('Digit6', 420);
        const right = await state();
        if (right.x <= start.x) fail('holding 6 did not move the hero right');
        await hold('Digit8', 2000);
        await hold('Digit6', 300);
        await hold('Digit2', 300);
        await page.keyboard.press('Digit5');
        await frames(2);
        await hold('Digit8', 250);
        await page.keyboard.down('Digit6');
        await page.waitForFunction(() => window.torvaneGame.field(window.torvaneGame.canvas, 'screen') >= 4,
            { timeout: 120000 });
        await page.keyboard.up('Digit6');
        const end = await state();
        if (end.screen !== 5) fail('the game ended on screen ' + end.screen + ', not won (level ' + end.level + ')');
        console.log('played to victory: level ' + end.level + ', ' + end.life + ' lives, ' + end.frames + ' frames');

        // The canvas shows the game's screen.
        await frames(1);
        const shown = await page.evaluate(() => {
            const c = document.getElementById('screen');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            const s = window.torvaneGame.screen.argb;
            let diff = 0;
            for (let i = 0; i < s.length; i++) {
                if (((d[i * 4] << 16) | (d[i * 4 + 1] << 8) | d[i * 4 + 2]) !== (s[i] & 0xFFFFFF)) diff++;
            }
            return diff;
        });
        if (shown) fail('the canvas differs from the game\'s screen in ' + shown + ' pixels');
        console.log('canvas: the game\'s screen');
        await page.close();

        // A touch screen: the keypad is there, and its right arrow moves the hero.
        const phone = await browser.newPage();
        watch(phone);
        await phone.emulate({
            viewport: { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
            userAgent: 'Mozilla/5.0 (Linux; Android 13) Mobile',
        });
        await phone.goto(url, { waitUntil: 'load' });
        await phone.waitForFunction(() => window.torvaneGame && window.torvaneGame.frames > 0, { timeout: 60000 });
        const keypad = await phone.evaluate(() => getComputedStyle(document.getElementById('keypad')).display);
        if (keypad !== 'grid') fail('no keypad on a touch screen (display ' + keypad + ')');
        const fire = await phone.$('#keypad button[data-key="-5"]');
        const button = await phone.$('#keypad button[data-key="-4"]');
        for (let i = 0; i < 2; i++) {
            await fire.tap();
            await phone.evaluate(() => new Promise((r) => setTimeout(r, 200)));
        }
        await phone.waitForFunction(() => window.torvaneGame.field(window.torvaneGame.canvas, 'screen') === 2,
            { timeout: 60000 });
        const before = await phone.evaluate(() => {
            const g = window.torvaneGame;
            const l = g.field(g.canvas, 'current');
            return g.field(l, 'raspxobd')[g.field(l, 'player')];
        });
        const box = await button.boundingBox();
        await phone.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
        await phone.evaluate(() => new Promise((r) => setTimeout(r, 600)));
        await phone.touchscreen.touchEnd();
        const after = await phone.evaluate(() => {
            const g = window.torvaneGame;
            const l = g.field(g.canvas, 'current');
            return g.field(l, 'raspxobd')[g.field(l, 'player')];
        });
        if (after <= before) fail('the keypad\'s right arrow did not move the hero (' + before + ' -> ' + after + ')');
        console.log('touch keypad: shown, its right arrow moved the hero from ' + before + ' to ' + after);
        if (screenshot) await phone.screenshot({ path: screenshot });
        await phone.close();

        // Opened straight from the disk, it runs too.
        const disk = await browser.newPage();
        watch(disk);
        await disk.goto('file://' + path.join(dir, 'index.html'), { waitUntil: 'load' });
        await disk.waitForFunction(() => window.torvaneGame && window.torvaneGame.frames > 0, { timeout: 60000 });
        console.log('opened from the disk: it runs');
        await disk.close();

        if (errors.length) fail('the page logged errors:\n' + errors.join('\n'));
        console.log('no errors logged');
    } finally {
        await browser.close();
        server.close();
    }
}

main().catch((e) => {
    console.error('play.js: ' + e.message);
    process.exit(1);
});
