#!/usr/bin/env node
// Prints what the web build's virtual machine offers a game: one line per
// class, method and field a game's class file may refer to, as
// "CLASS", "CLASS.NAME(DESC)" or "CLASS.NAME:DESC", inherited members listed
// under every class that has them. The web build refuses a game that refers
// to anything else (members.txt beside the scripts holds this list).
//
//   node members.js LIBRARY_CLASSES_DIR
'use strict';
const fs = require('fs');
const path = require('path');
require('./jvm.js');
require('./runtime.js');
require('./files.js');
require('./midp.js');
const torvane = globalThis.torvane;

function classFiles(dir, prefix, out) {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
        if (e.isDirectory()) classFiles(path.join(dir, e.name), prefix + e.name + '/', out);
        else if (e.name.endsWith('.class')) out.set(prefix + e.name.slice(0, -6), fs.readFileSync(path.join(dir, e.name)));
    }
    return out;
}

const vm = new torvane.jvm.VM({});
torvane.runtime.install(vm);
const names = new Set(vm.natives.keys());
for (const [name, bytes] of classFiles(process.argv[2], '', new Map())) {
    vm.addClassFile(name, new Uint8Array(bytes));
    names.add(name);
}
const lines = new Set();
for (const name of names) {
    if (name.startsWith('native:') || name.startsWith('torvane/')) continue;
    const c = vm.loadClass(name);
    lines.add(name);
    for (let k = c; k; k = k.superClass) {
        for (const key of k.methods.keys()) if (key !== '<clinit>()V') lines.add(name + '.' + key);
        for (const [field, key] of k.fieldKeys) lines.add(name + '.' + field);
        for (const field of k.staticFields.keys()) lines.add(name + '.' + field);
        const walk = (i) => {
            for (const key of i.methods.keys()) lines.add(name + '.' + key);
            for (const field of i.staticFields.keys()) lines.add(name + '.' + field);
            i.interfaces.forEach(walk);
        };
        k.interfaces.forEach(walk);
    }
}
process.stdout.write([...lines].sort().join('\n') + '\n');

// The library's own references must all be there: a class of it that calls
// what the machine lacks would fail only when a game reaches that call.
let unresolved = 0;
for (const [name, bytes] of classFiles(process.argv[2], '', new Map())) {
    const cf = torvane.jvm.parseClass(new Uint8Array(bytes));
    for (const k of cf.cp) {
        if (!k || (k.tag !== 9 && k.tag !== 10 && k.tag !== 11)) continue;
        const owner = cf.cp[cf.cp[k.cls].name].s;
        const nat = cf.cp[k.nat];
        const member = cf.cp[nat.name].s;
        const key = owner + '.' + member + (k.tag === 9 ? '' : cf.cp[nat.desc].s);
        if (!owner.startsWith('[') && !lines.has(key)) {
            process.stderr.write(name + ' refers to ' + key + ', which the machine lacks\n');
            unresolved++;
        }
    }
}
process.exitCode = unresolved ? 1 : 0;
