#!/usr/bin/env node
// Times frames of a web build in Debian's chromium, headless: the page's
// scripts with page.js replaced by a driver that steps the game as the
// desktop player's headless runner does for its bench command (past the title
// and the banner, 6 held, five ticks and a drawing a frame, drawn onto the
// page's canvas), N frames of warm-up, then the fastest of three rounds of N.
//
//   node bench.js WEB_FOLDER N
//
// Prints "frame_ms=.." (exit status 0), or why it could not.
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const driver = `
(async () => {
    const n = Number(new URLSearchParams(location.search).get('frames'));
    const data = torvane.game;
    const canvas = document.getElementById('screen');
    canvas.width = data.screen[0];
    canvas.height = data.screen[1];
    const context = canvas.getContext('2d');
    const image = context.createImageData(canvas.width, canvas.height);
    const pixels = new Uint32Array(image.data.buffer);
    const game = await torvane.midp.Game.load({
        jar: torvane.files.base64Bytes(data.jar), library: torvane.files.base64Bytes(torvane.library),
        fonts: torvane.fonts, screen: data.screen,
        onFrame: (s) => {
            for (let i = 0; i < s.argb.length; i++) {
                const p = s.argb[i];
                pixels[i] = 0xFF000000 | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
            }
            context.putImageData(image, 0, 0);
        },
    });
    game.start(false);
    for (let i = 0; i < 2; i++) { game.pressKey(53); game.releaseKey(53); }
    game.pressKey(54);
    const frame = () => { for (let k = 0; k < 5; k++) game.step('tick'); game.step('draw'); };
    for (let i = 0; i < n; i++) frame();
    let best = Infinity;
    for (let round = 0; round < 3; round++) {
        const start = performance.now();
        for (let i = 0; i < n; i++) frame();
        best = Math.min(best, (performance.now() - start) / n);
    }
    window.benchResult = best;
})().catch((e) => { window.benchError = String(e && e.stack || e); });
`;

async function main() {
    const [folder, frames] = process.argv.slice(2);
    if (!folder || !(Number(frames) > 0)) throw new Error('usage: node bench.js WEB_FOLDER N');
    const dir = path.resolve(folder);
    const browser = await puppeteer.launch({
        executablePath: process.env.TORVANE_CHROMIUM || '/usr/bin/chromium',
        headless: true,
        args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--allow-file-access-from-files'],
    });
    try {
        const page = await browser.newPage();
        await page.setRequestInterception(true);
        page.on('request', (r) => {
            if (r.url().endsWith('/page.js')) r.respond({ status: 200, contentType: 'text/javascript', body: driver });
            else r.continue();
        });
        await page.goto('file://' + path.join(dir, 'index.html') + '?frames=' + Number(frames));
        await page.waitForFunction(() => window.benchResult !== undefined || window.benchError !== undefined,
            { timeout: 0, polling: 200 });
        const error = await page.evaluate(() => window.benchError);
        if (error) throw new Error(error);
        console.log('frame_ms=' + (await page.evaluate(() => window.benchResult)).toFixed(2));
    } finally {
        await browser.close();
    }
}

main().catch((e) => {
    console.error('bench.js: ' + e.message);
    process.exit(1);
});
