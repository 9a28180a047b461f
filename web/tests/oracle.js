// What "Try your own numbers" must show, from the oracle of the page's
// arithmetic (tests/numbers_oracle.py: Python's fractions and struct, not
// the page's C++): its table of cases with their answers, read once. A case
// may ask only for a request that the table holds, so that every expected
// number has been worked out apart from the code under test.
'use strict';

const { execFileSync } = require('node:child_process');
const path = require('node:path');

const ORACLE = path.join(__dirname, '..', '..', 'tests', 'numbers_oracle.py');
let table = null;
let edges = null;

function read() {
  if (table !== null) return;
  const python = process.env.ARITHDEMO_PYTHON || 'python3';
  const rows = JSON.parse(execFileSync(python, [ORACLE, '--table'],
    { encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 }));
  table = new Map(rows.map(({ request: r, answer: a }) => [JSON.stringify(r), a]));
  edges = rows.filter((row) => row.boundary).map((row) => row.request);
}

function answer(request) {
  read();
  const found = table.get(JSON.stringify(request));
  if (found === undefined) {
    throw new Error(`the oracle's table has no case ${JSON.stringify(request)}: ` +
      'add it to tests/numbers_oracle.py');
  }
  return JSON.parse(found);
}

module.exports = {
  integers: (a, b) => answer(['integers', a, b]),
  floats: (d, c, hold) => answer(['floats', d, c, hold]),
  // The requests at the boundaries of the rules that the section states
  // of a value as held: ['floats', d, c, hold] each.
  boundaries: () => { read(); return edges; },
};
