#!/usr/bin/env node
// The page's arithmetic module as tests/numbers_oracle.py --cli drives a
// native build: a request a line on standard input (integers, a, b; or
// floats, d, c, single|double; tab-separated), its answer a line on
// standard output. Each goes through web/numbers-call.js, as the page sends
// it, so that the oracle holds what the page is given, byte for byte.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const call = require('../../numbers-call.js');

const MODULE = process.env.ARITHDEMO_HOST_NUMBERS ??
  path.join(__dirname, '..', '..', '..', 'build', 'web', 'web', 'numbers.wasm');
const numbers = call.instantiate(fs.readFileSync(MODULE));

const lines = fs.readFileSync(0, 'utf8').split('\n');
if (lines.at(-1) === '') lines.pop();
const out = [];
for (const line of lines) {
  const [kind, x, y, hold] = line.split('\t');
  if (kind === 'integers') out.push(call.answer(numbers, 'numbers_integers', [x, y]));
  else if (kind === 'floats') {
    out.push(call.answer(numbers, 'numbers_floats', [x, y], [hold === 'double' ? 1 : 0]));
  } else {
    process.stderr.write(`numbers-answers: not a request: ${line.slice(0, 40)}\n`);
    process.exit(1);
  }
}
process.stdout.write(out.map((answer) => `${answer}\n`).join(''));
