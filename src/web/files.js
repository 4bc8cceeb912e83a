// The files of a game: its JAR read (entries inflated by the platform's raw
// inflate: DecompressionStream in a browser, zlib under node) and its PNG
// pictures decoded to ARGB pixels.
(function (root) {
'use strict';
const torvane = root.torvane = root.torvane || {};

function base64Bytes(text) {
    if (typeof Buffer !== 'undefined') {
        const b = Buffer.from(text, 'base64');
        return new Uint8Array(b.buffer, b.byteOffset, b.length);
    }
    const s = atob(text);
    const out = new Uint8Array(s.length);
    for (let i = 0; i < s.length; i++) out[i] = s.charCodeAt(i);
    return out;
}

/** The entries of a ZIP archive: [{ name, method, data }] with data still compressed. */
function zipEntries(bytes) {
    const dv = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let end = bytes.length - 22;
    while (end >= 0 && dv.getUint32(end, true) !== 0x06054b50) end--;
    if (end < 0) throw new Error('not a ZIP archive');
    const count = dv.getUint16(end + 10, true);
    let p = dv.getUint32(end + 16, true);
    const entries = [];
    for (let i = 0; i < count; i++) {
        if (dv.getUint32(p, true) !== 0x02014b50) throw new Error('damaged ZIP directory');
        const method = dv.getUint16(p + 10, true);
        const size = dv.getUint32(p + 20, true);
        const nameLength = dv.getUint16(p + 28, true);
        const extra = dv.getUint16(p + 30, true);
        const comment = dv.getUint16(p + 32, true);
        const local = dv.getUint32(p + 42, true);
        const name = new TextDecoder('utf-8').decode(bytes.subarray(p + 46, p + 46 + nameLength));
        const dataAt = local + 30 + dv.getUint16(local + 26, true) + dv.getUint16(local + 28, true);
        entries.push({ name, method, data: bytes.subarray(dataAt, dataAt + size) });
        p += 46 + nameLength + extra + comment;
    }
    return entries;
}

/** Inflates with the platform: a promise of the bytes. format: 'deflate-raw' or 'deflate' (zlib). */
function inflate(data, format) {
    if (typeof process !== 'undefined' && process.versions && process.versions.node && typeof require !== 'undefined') {
        const zlib = require('zlib');
        const out = format === 'deflate-raw' ? zlib.inflateRawSync(data) : zlib.inflateSync(data);
        return Promise.resolve(new Uint8Array(out.buffer, out.byteOffset, out.length));
    }
    const stream = new Blob([data]).stream().pipeThrough(new DecompressionStream(format));
    return new Response(stream).arrayBuffer().then((b) => new Uint8Array(b));
}

/** The files of a JAR: a promise of a Map from entry name to bytes. */
async function readJar(bytes) {
    const files = new Map();
    for (const e of zipEntries(bytes)) {
        if (e.name.endsWith('/')) continue;
        if (e.method === 0) files.set(e.name, e.data);
        else if (e.method === 8) files.set(e.name, await inflate(e.data, 'deflate-raw'));
        else throw new Error('ZIP method ' + e.method + ' of ' + e.name);
    }
    return files;
}

/** A promise of the decoded PNG: { width, height, argb: Int32Array }; null when it is no PNG this decoder reads. */
async function decodePng(bytes) {
    const sig = [137, 80, 78, 71, 13, 10, 26, 10];
    for (let i = 0; i < 8; i++) if (bytes[i] !== sig[i]) return null;
    const dv = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let p = 8;
    let width = 0, height = 0, depth = 0, type = 0, interlace = 0;
    let palette = null, trns = null;
    const idat = [];
    while (p + 8 <= bytes.length) {
        const len = dv.getUint32(p);
        const kind = String.fromCharCode(bytes[p + 4], bytes[p + 5], bytes[p + 6], bytes[p + 7]);
        const data = bytes.subarray(p + 8, p + 8 + len);
        if (kind === 'IHDR') {
            width = dv.getUint32(p + 8);
            height = dv.getUint32(p + 12);
            depth = data[8];
            type = data[9];
            interlace = data[12];
        } else if (kind === 'PLTE') {
            palette = data;
        } else if (kind === 'tRNS') {
            trns = data;
        } else if (kind === 'IDAT') {
            idat.push(data);
        } else if (kind === 'IEND') {
            break;
        }
        p += 12 + len;
    }
    if (!width || !height || interlace !== 0) return null;
    const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[type];
    if (!channels || ![1, 2, 4, 8, 16].includes(depth)) return null;
    let total = 0;
    for (const d of idat) total += d.length;
    const z = new Uint8Array(total);
    let at = 0;
    for (const d of idat) { z.set(d, at); at += d.length; }
    const raw = await inflate(z, 'deflate');
    const bitsPerPixel = channels * depth;
    const stride = Math.ceil(width * bitsPerPixel / 8);
    const bpp = Math.max(1, bitsPerPixel >> 3);
    const rows = new Uint8Array(stride * height);
    let prev = new Uint8Array(stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = rows.subarray(y * stride, (y + 1) * stride);
        for (let i = 0; i < stride; i++) {
            const a = i >= bpp ? out[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
            let v = line[i];
            switch (filter) {
            case 1: v += a; break;
            case 2: v += b; break;
            case 3: v += (a + b) >> 1; break;
            case 4: {
                const pp = a + b - c, pa = Math.abs(pp - a), pb = Math.abs(pp - b), pc = Math.abs(pp - c);
                v += (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                break;
            }
            default: break;
            }
            out[i] = v & 0xFF;
        }
        prev = out;
    }
    const argb = new Int32Array(width * height);
    const sample = (row, index) => {
        // The index-th sample of a row, scaled to 8 bits.
        if (depth === 8) return row[index];
        if (depth === 16) return row[index * 2];
        const perByte = 8 / depth;
        const v = (row[Math.floor(index / perByte)] >> ((perByte - 1 - index % perByte) * depth)) & ((1 << depth) - 1);
        return type === 3 ? v : Math.round(v * 255 / ((1 << depth) - 1));
    };
    const raw16 = (row, index) => (depth === 16 ? (row[index * 2] << 8) | row[index * 2 + 1] : sample(row, index));
    for (let y = 0; y < height; y++) {
        const row = rows.subarray(y * stride, (y + 1) * stride);
        for (let x = 0; x < width; x++) {
            let r, g, b, a = 255;
            if (type === 0) {
                r = g = b = sample(row, x);
                if (trns && trns.length >= 2 && raw16(row, x) === ((trns[0] << 8) | trns[1])) a = 0;
            } else if (type === 2) {
                r = sample(row, x * 3); g = sample(row, x * 3 + 1); b = sample(row, x * 3 + 2);
                if (trns && trns.length >= 6 && raw16(row, x * 3) === ((trns[0] << 8) | trns[1])
                    && raw16(row, x * 3 + 1) === ((trns[2] << 8) | trns[3])
                    && raw16(row, x * 3 + 2) === ((trns[4] << 8) | trns[5])) a = 0;
            } else if (type === 3) {
                const i = sample(row, x);
                if (!palette || i * 3 + 2 >= palette.length) return null;
                r = palette[i * 3]; g = palette[i * 3 + 1]; b = palette[i * 3 + 2];
                a = trns && i < trns.length ? trns[i] : 255;
            } else if (type === 4) {
                r = g = b = sample(row, x * 2); a = sample(row, x * 2 + 1);
            } else {
                r = sample(row, x * 4); g = sample(row, x * 4 + 1); b = sample(row, x * 4 + 2); a = sample(row, x * 4 + 3);
            }
            argb[y * width + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return { width, height, argb };
}

/** The manifest's attributes: a Map of name to value. */
function manifestAttributes(bytes) {
    const text = new TextDecoder('utf-8').decode(bytes).replace(/\r\n/g, '\n').replace(/\n /g, '');
    const out = new Map();
    for (const line of text.split('\n')) {
        const colon = line.indexOf(':');
        if (colon > 0) out.set(line.substring(0, colon).trim(), line.substring(colon + 1).trim());
    }
    return out;
}

torvane.files = { base64Bytes, zipEntries, inflate, readJar, decodePng, manifestAttributes };
})(typeof globalThis !== 'undefined' ? globalThis : this);
