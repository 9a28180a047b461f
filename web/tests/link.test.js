// The link to "Try your own numbers" (web/numbers-link.js): its one reader,
// which decides in the page's head whether to load the section, and its one
// writer, held to the links the page has always taken and to each other.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { test } = require('node:test');

const link = require(path.join(__dirname, '..', 'numbers-link.js'));
const { starts } = require(path.join(__dirname, '..', 'messages.json'));

// A fragment, and the fields it gives (null: nothing for the section, so it
// neither opens nor loads it).
const READS = [
  ['#a=46341&b=46341', { a: '46341', b: '46341' }],
  ['#d=0.1&c=0.2&hold=double', { d: '0.1', c: '0.2', hold: 'double' }],
  ['#try', {}],
  // The explanation's own anchors, and a page opened without one.
  ['#why', null], ['#source', null], ['', null], ['#', null], ['#tryx', null],
  // A field given without its value, or a name that only starts as one.
  ['#a', null], ['#aa=3', null], ['#A=4', null],
  // A field after a stranger still counts; the stranger is left out.
  ['#x=1&a=2', { a: '2' }], ['#try&c=5', { c: '5' }],
  // A hold the page does not know is a link to the section all the same,
  // the hold left at its starting value.
  ['#hold=quad', {}], ['#hold=single&d=1', { hold: 'single', d: '1' }],
  // Given twice, the last counts; an = in a value is the value's.
  ['#a=1&a=2', { a: '2' }], ['#c=1=2', { c: '1=2' }],
  // Escaped as the writer escapes, and a stray % left as it stands.
  ['#a=%E2%88%921', { a: '\u22121' }], ['#a=%&b=2', { a: '%', b: '2' }],
  // A + typed by hand, as a teacher writes 1e+16 on a board, is a plus.
  ['#d=1e+16&c=6.02e%2B23', { d: '1e+16', c: '6.02e+23' }],
];

// A fragment, and the hold it gave that the page does not know (null: none).
const HOLDS_GIVEN = [['#hold=banana', 'banana'], ['#d=1&hold=quad', 'quad'], ['#hold=', ''],
  ['#hold=double', null], ['#d=1', null], ['#try', null], ['#why', null]];

test('a hold that is neither single nor double is named, for the page to say so', () => {
  for (const [hash, hold] of HOLDS_GIVEN) assert.equal(link.unknownHold(hash), hold, hash);
});

test('the reader gives each field a fragment holds, and null for none', () => {
  for (const [hash, given] of READS) assert.deepEqual(link.read(hash), given, hash);
});

test('the writer writes only what differs from the start, and the reader reads it back', () => {
  const starting = starts[0].fields;
  assert.equal(link.write(starting, starting), link.TRY);
  const odd = { ...starting, a: '-1 & 2', d: '3,14', c: '1e+5%', hold: 'double' };
  for (const values of [odd, { ...starting, d: '1e+16' }, ...starts.map((start) => ({ ...starting, ...start.fields }))]) {
    const hash = link.write(values, starting);
    // Escaped: a raw + or space would not read back as itself everywhere.
    assert.match(hash, /^#[\w.~=&%-]*$/, hash);
    assert.deepEqual({ ...starting, ...link.read(hash) }, values, hash);
    for (const k of link.FIELDS) {
      assert.equal(hash.includes(`${k}=`), values[k] !== starting[k], `${hash}: ${k}`);
    }
  }
});

// A fragment, and the parts it is about, which the section opens first.
const ABOUT = [['#a=46341&b=46341', ['ints']], ['#d=0.1&c=0.2&hold=double', ['floats']],
  ['#hold=double', ['floats']], ['#try', ['ints', 'floats']],
  ['#a=46341&d=0.1', ['ints', 'floats']]];

test('a link is about the parts whose fields it gives, #try about both', () => {
  for (const [hash, parts] of ABOUT) assert.deepEqual(link.partsOf(link.read(hash)), parts, hash);
});
