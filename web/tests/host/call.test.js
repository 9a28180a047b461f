// The page's call into its arithmetic (web/numbers-call.js), on the module
// the web preset built: only printable ASCII can be a number, so whatever
// else a field holds must reach the module as a byte that no number has.
// Handed over as it is, a NUL from a link (#a=5%00x) would end the field
// early, and the module would answer for 5; and 1001 characters of three
// bytes each, in both fields, would not fit the module's buffer, leaving
// the page without an answer where it must say "not a number".
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');

const call = require('../../numbers-call');

const ROOT = path.resolve(__dirname, '..', '..', '..');
const MODULE = process.env.ARITHDEMO_HOST_NUMBERS ??
  path.join(ROOT, 'build', 'web', 'web', 'numbers.wasm');

// A request, and each field's fault in the module's answer.
const CASES = [
  ['numbers_integers', ['5\u0000x', '3'], [], { a: 'syntax' }],
  ['numbers_integers', ['\u4e2d'.repeat(1001), '\u4e2d'.repeat(1001)], [],
    { a: 'syntax', b: 'syntax' }],
  ['numbers_floats', ['1e13\u0000', '\u00e9'.repeat(1001)], [1],
    { d: 'syntax', c: 'syntax' }],
];

const numbers = call.instantiate(fs.readFileSync(MODULE));

for (const [name, strings, extra, errors] of CASES) {
  const shown = strings.map((s) => JSON.stringify(s.slice(0, 8))).join(', ');
  test(`${name}(${shown}) is not a number, whatever its bytes`, () => {
    assert.deepEqual(call.ask(numbers, name, strings, extra), { ok: false, errors });
  });
}

// The same fields but ASCII are answered: the faults above are the
// characters', not the call's.
test('numbers_integers("5", "3") is answered', () => {
  assert.equal(call.ask(numbers, 'numbers_integers', ['5', '3']).product, '15');
});
