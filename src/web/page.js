// The page of a web build: the phone's screen on a canvas, scaled at whole
// multiples with sharp pixels; the desktop player's keys; an on-screen keypad
// on touch screens; the game paused while its tab is hidden.
(function () {
'use strict';
const note = document.getElementById('note');
const canvas = document.getElementById('screen');
const keypad = document.getElementById('keypad');

function showNote(text) {
    note.textContent = text;
    note.style.display = 'block';
}

// The desktop player's key map: digits (and the number pad), * and #, the
// arrows, Enter for fire, F1 and F2 for the soft keys.
function keyCode(e) {
    if (/^Digit[0-9]$/.test(e.code)) return 48 + Number(e.code[5]);
    if (/^Numpad[0-9]$/.test(e.code)) return 48 + Number(e.code[6]);
    switch (e.key) {
    case '*': return 42;
    case '#': return 35;
    case 'ArrowUp': return -1;
    case 'ArrowDown': return -2;
    case 'ArrowLeft': return -3;
    case 'ArrowRight': return -4;
    case 'Enter': return -5;
    case 'F1': return -6;
    case 'F2': return -7;
    default: return 0;
    }
}

async function main() {
    const torvane = window.torvane;
    if (!torvane || !torvane.game || !torvane.library || !torvane.fonts || !torvane.midp) {
        throw new Error('the scripts of the game did not load');
    }
    const data = torvane.game;
    const [width, height] = data.screen;
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d');
    const image = context.createImageData(width, height);
    const pixels = new Uint32Array(image.data.buffer);
    const game = await torvane.midp.Game.load({
        jar: torvane.files.base64Bytes(data.jar),
        library: torvane.files.base64Bytes(torvane.library),
        fonts: torvane.fonts,
        screen: data.screen,
        out: (s) => console.log(s),
        err: (s) => console.error(s),
        onFrame: (screen) => {
            // ARGB to the canvas's RGBA bytes (little-endian ABGR words).
            const argb = screen.argb;
            for (let i = 0; i < argb.length; i++) {
                const p = argb[i];
                pixels[i] = 0xFF000000 | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
            }
            context.putImageData(image, 0, 0);
        },
    });
    document.title = game.manifest.get('MIDlet-Name') || document.title;

    const touch = window.matchMedia('(pointer: coarse)').matches || 'ontouchstart' in window
        || new URLSearchParams(location.search).has('keypad');
    if (touch) document.body.classList.add('touch');
    const fit = () => {
        const room = window.innerHeight - (touch ? keypad.offsetHeight + 16 : 0);
        const scale = Math.max(1, Math.floor(Math.min(window.innerWidth / width, room / height)));
        canvas.style.width = width * scale + 'px';
        canvas.style.height = height * scale + 'px';
    };
    fit();
    window.addEventListener('resize', fit);

    let timer = null;
    let hidden = document.hidden;
    const pump = () => {
        if (timer !== null) { clearTimeout(timer); timer = null; }
        const next = game.runThreads();
        if (next !== Infinity) timer = setTimeout(pump, Math.max(0, next - Date.now()));
    };
    const guarded = (f) => {
        try {
            f();
            // The game's menu ended it (MIDlet.notifyDestroyed): a page cannot close itself.
            if (game.canvas && game.exited()) showNote('Игра закончена. Чтобы сыграть снова, обновите страницу.');
        } catch (e) {
            console.error(e instanceof torvane.midp.JavaThrow ? torvane.midp.describeThrowable(game.vm, e.obj) : e);
        }
        pump();
    };

    const held = new Set();
    const press = (code) => { if (!held.has(code)) { held.add(code); guarded(() => game.pressKey(code)); } };
    const release = (code) => { if (held.delete(code)) guarded(() => game.releaseKey(code)); };
    window.addEventListener('keydown', (e) => {
        const code = keyCode(e);
        if (!code) return;
        e.preventDefault();
        press(code);
    });
    window.addEventListener('keyup', (e) => {
        const code = keyCode(e);
        if (!code) return;
        e.preventDefault();
        release(code);
    });
    for (const b of keypad.querySelectorAll('button')) {
        const code = Number(b.dataset.key);
        const up = (e) => { e.preventDefault(); b.classList.remove('down'); release(code); };
        b.addEventListener('pointerdown', (e) => {
            e.preventDefault();
            b.setPointerCapture(e.pointerId);
            b.classList.add('down');
            press(code);
        });
        b.addEventListener('pointerup', up);
        b.addEventListener('pointercancel', up);
        b.addEventListener('contextmenu', (e) => e.preventDefault());
    }
    // Hidden: the phone covers the canvas (hideNotify), the game pauses; shown again, it goes on.
    document.addEventListener('visibilitychange', () => {
        if (document.hidden === hidden) return;
        hidden = document.hidden;
        for (const code of [...held]) release(code);
        guarded(() => (hidden ? game.hide() : game.show()));
    });

    window.torvaneGame = game;
    guarded(() => game.start(!hidden));
}

main().catch((e) => {
    console.error(e);
    showNote(location.protocol === 'file:'
        ? 'Игра не запустилась из файла: откройте папку через веб-сервер, например «python3 -m http.server» в ней, и адрес http://localhost:8000/'
        : 'Игра не запустилась: ' + e.message);
});
})();
