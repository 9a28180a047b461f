// The page's arithmetic module (web/numbers.cpp as the web preset built it)
// in node, called as the page calls it: every case of the oracle's table
// (tests/numbers_oracle.py --table) must come back as the bytes the oracle
// gives, which are also what the native build must give, a NaN's sign aside.
// And the module must ask nothing of its host.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');

const ROOT = path.resolve(__dirname, '..', '..', '..');
const MODULE = process.env.ARITHDEMO_HOST_NUMBERS ??
  path.join(ROOT, 'build', 'web', 'web', 'numbers.wasm');
const PYTHON = process.env.ARITHDEMO_PYTHON ?? 'python3';

const TABLE = JSON.parse(execFileSync(PYTHON,
  [path.join(ROOT, 'tests', 'numbers_oracle.py'), '--table'],
  { encoding: 'utf8', maxBuffer: 64 << 20 }));

const compiled = WebAssembly.compile(fs.readFileSync(MODULE));

async function instantiate() {
  const instance = await WebAssembly.instantiate(await compiled, {});
  instance.exports._initialize();
  return instance.exports;
}

// The strings, NUL-terminated, one after the other in the module's buffer;
// the answer, up to its NUL.
function call(exports, name, strings, ...rest) {
  const bytes = strings.map((s) => Buffer.from(`${s}\0`, 'utf8'));
  const size = bytes.reduce((n, b) => n + b.length, 0);
  const at = exports.numbers_buffer(size);
  assert.notEqual(at, 0, `no buffer for ${size} bytes`);
  const pointers = [];
  let offset = at;
  for (const b of bytes) {
    new Uint8Array(exports.memory.buffer).set(b, offset);
    pointers.push(offset);
    offset += b.length;
  }
  const answer = exports[name](...pointers, ...rest);
  const memory = new Uint8Array(exports.memory.buffer);
  const end = memory.indexOf(0, answer);
  return Buffer.from(memory.subarray(answer, end)).toString('latin1');
}

function request(exports, [kind, x, y, held]) {
  return kind === 'integers'
    ? call(exports, 'numbers_integers', [x, y])
    : call(exports, 'numbers_floats', [x, y], held === 'double' ? 1 : 0);
}

// A NaN's sign is the device's: cleared wherever the answer shows one.
function withoutNanSigns(text) {
  const clear = (v) => {
    if (Array.isArray(v)) return v.map(clear);
    if (v === '-nan') return 'nan';
    if (v === null || typeof v !== 'object') return v;
    const out = Object.fromEntries(Object.entries(v).map(([k, x]) => [k, clear(x)]));
    if (out.kind === 'nan') {
      out.negative = false;
      out.sign = 0;
      const digits = out.bits.length - 2;
      const sign = 1n << BigInt(4 * digits - 1);
      out.bits = `0x${(BigInt(out.bits) & ~sign).toString(16).toUpperCase()
        .padStart(digits, '0')}`;
    }
    return out;
  };
  return JSON.stringify(clear(JSON.parse(text)));
}

test('imports nothing, and exports what the page calls', async () => {
  const module = await compiled;
  assert.deepEqual(WebAssembly.Module.imports(module), []);
  const exports = WebAssembly.Module.exports(module).map((e) => e.name).sort();
  assert.deepEqual(exports, ['_initialize', 'memory', 'numbers_buffer',
    'numbers_floats', 'numbers_integers']);
});

// Every load that opens the section reads the module: 22,166 bytes before
// it was split into layers and gave the facts the page now states, 25,202
// after. The bound leaves room for a row of the table of formats, not for
// a library pulled in unseen.
const MAX_BYTES = 26 * 1024;

test(`stays within ${MAX_BYTES} bytes`, () => {
  const size = fs.statSync(MODULE).size;
  assert.ok(size <= MAX_BYTES, `the module is ${size} bytes`);
});

test('gives the oracle\'s answer, byte for byte, to each case', async () => {
  const exports = await instantiate();
  for (const { request: r, answer } of TABLE) {
    const got = request(exports, r);
    const shown = r.map((f) => (f.length > 20 ? `${f.slice(0, 20)}...` : f));
    if (answer.includes('nan')) {
      assert.equal(withoutNanSigns(got), withoutNanSigns(answer), shown.join(' '));
    } else {
      assert.equal(got, answer, shown.join(' '));
    }
  }
});

// The sign a device gives a sum's NaN is its own, but within one answer a
// NaN reads alike wherever it is shown: printf's text (-nan) as its exact
// one, and a typed NaN with the sign typed (-nan, not nan).
test('a NaN shows one sign in one answer, and a typed one its typed sign', async () => {
  const exports = await instantiate();
  for (const { request: r } of TABLE) {
    if (r[0] !== 'floats') continue;
    const got = JSON.parse(request(exports, r));
    if (!got.ok) continue;
    const shown = r.map((f) => (f.length > 20 ? `${f.slice(0, 20)}...` : f)).join(' ');
    for (const line of [got.third, got.fourth, ...got.formats.map((f) => f.fourth)]) {
      if (/nan$/.test(line.exact)) assert.equal(line.printed, line.exact, shown);
    }
    for (const [name, typed] of [['d', r[1]], ['c', r[2]]]) {
      if (/^[+-]?nan$/i.test(typed)) {
        assert.equal(got[name].exact, typed.startsWith('-') ? '-nan' : 'nan', `${shown}: ${name}`);
      }
    }
  }
});

test('answers the same after other calls: nothing is left from the last', async () => {
  const exports = await instantiate();
  const first = request(exports, TABLE[0].request);
  for (const { request: r } of TABLE) request(exports, r);
  assert.equal(request(exports, TABLE[0].request), first);
});

test('refuses a buffer over 4096 bytes, and gives one of 4096', async () => {
  const exports = await instantiate();
  assert.equal(exports.numbers_buffer(4097), 0);
  assert.notEqual(exports.numbers_buffer(4096), 0);
});

// The page refuses a long field before it asks the module, with a message
// that names its limit: that limit must be the module's own, or a reader
// would be told one length and refused at another.
test('the page\'s longest field is the module\'s', async () => {
  const page = fs.readFileSync(path.join(ROOT, 'web', 'numbers-page.js'), 'utf8');
  const limit = Number(page.match(/const LIMIT = (\d+);/)[1]);
  const exports = await instantiate();
  const digits = (n) => '1'.repeat(n);
  assert.equal(JSON.parse(call(exports, 'numbers_integers', [digits(limit), '1'])).ok, true);
  assert.deepEqual(JSON.parse(call(exports, 'numbers_integers',
    [digits(limit + 1), '1'])).errors, { a: 'too_long' });
});
