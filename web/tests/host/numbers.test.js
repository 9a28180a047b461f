// The page's arithmetic module (web/numbers.cpp as the web preset built it)
// in node, called as the page calls it, through web/numbers-call.js: the
// module must ask nothing of its host, and answer the same whatever it was
// asked before. Every case of the oracle's table must come back as the
// bytes the oracle gives, which the native build must give too:
// tests/numbers_oracle.py holds the module to them through
// numbers-answers.js (web_host_numbers_match_the_oracle).
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const call = require('../../numbers-call.js');

const ROOT = path.resolve(__dirname, '..', '..', '..');
const MODULE = process.env.ARITHDEMO_HOST_NUMBERS ??
  path.join(ROOT, 'build', 'web', 'web', 'numbers.wasm');
const PYTHON = process.env.ARITHDEMO_PYTHON ?? 'python3';

const TABLE = JSON.parse(execFileSync(PYTHON,
  [path.join(ROOT, 'tests', 'numbers_oracle.py'), '--table'],
  { encoding: 'utf8', maxBuffer: 64 << 20 }));

const BYTES = fs.readFileSync(MODULE);
const instantiate = () => call.instantiate(BYTES);

function request(exports, [kind, x, y, held]) {
  return kind === 'integers'
    ? call.answer(exports, 'numbers_integers', [x, y])
    : call.answer(exports, 'numbers_floats', [x, y], [held === 'double' ? 1 : 0]);
}

test('imports nothing, and exports what the page calls', () => {
  const module = new WebAssembly.Module(BYTES);
  assert.deepEqual(WebAssembly.Module.imports(module), []);
  const exports = WebAssembly.Module.exports(module).map((e) => e.name).sort();
  assert.deepEqual(exports, ['_initialize', 'memory', 'numbers_buffer',
    'numbers_field_max', 'numbers_floats', 'numbers_integers']);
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

// The sign a device gives a sum's NaN is its own, but within one answer a
// NaN reads alike wherever it is shown: printf's text (-nan) as its exact
// one, and a typed NaN with the sign typed (-nan, not nan).
test('a NaN shows one sign in one answer, and a typed one its typed sign', () => {
  const exports = instantiate();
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

test('answers the same after other calls: nothing is left from the last', () => {
  const exports = instantiate();
  const first = request(exports, TABLE[0].request);
  for (const { request: r } of TABLE) request(exports, r);
  assert.equal(request(exports, TABLE[0].request), first);
});

test('refuses a buffer over 4096 bytes, and gives one of 4096', () => {
  const exports = instantiate();
  assert.equal(exports.numbers_buffer(4097), 0);
  assert.notEqual(exports.numbers_buffer(4096), 0);
});

// The page refuses a long field before it asks the module, with a message
// that names the limit the module gives it: a field of that many characters
// must be taken, and one more refused as too long, or a reader would be told
// one length and refused at another.
test('the longest field the module names is the one it takes', () => {
  const exports = instantiate();
  const limit = call.fieldMax(exports);
  const digits = (n) => '1'.repeat(n);
  assert.equal(call.ask(exports, 'numbers_integers', [digits(limit), '1']).ok, true);
  assert.deepEqual(call.ask(exports, 'numbers_integers', [digits(limit + 1), '1']).errors,
    { a: 'too_long' });
});
