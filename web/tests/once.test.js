// The browser suites' share of each table (run.js --once, as
// web/tests/CMakeLists.txt registers them): every row runs in every engine,
// a row that says eachOrigin from both origins, one that says anyOrigin from
// one of them in each engine and from both among the engines.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { BROWSERS } = require('./browsers');
const { choose } = require('./run');

const listed = (browser, origin, table) => choose(require(`./${table}`).CASES,
  { browser, origin, once: true, cases: [], release: false }).map((c) => c.name);

for (const table of ['cases', 'languages']) {
  test(`each row of ${table}.js runs in every engine, from the origins it names`, () => {
    const { CASES } = require(`./${table}`);
    const names = CASES.map((c) => c.name);
    assert.equal(new Set(names).size, names.length, 'two rows share a name');
    const seenFrom = new Map(names.map((name) => [name, new Set()]));
    for (const browser of BROWSERS) {
      const runs = Object.fromEntries(['file', 'http'].map((origin) =>
        [origin, new Set(listed(browser, origin, table))]));
      for (const c of CASES) {
        const from = ['file', 'http'].filter((origin) => runs[origin].has(c.name));
        from.forEach((origin) => seenFrom.get(c.name).add(origin));
        assert.deepEqual(from, c.anyOrigin ? [from[0]] : ['file', 'http'],
          `${browser}: "${c.name}" runs from ${from.join(' and ') || 'neither origin'}`);
      }
    }
    for (const c of CASES.filter((row) => row.anyOrigin)) {
      assert.equal(seenFrom.get(c.name).size, 2,
        `"${c.name}" runs from ${[...seenFrom.get(c.name)]} alone in every engine`);
    }
  });
}
