// The page's words in node, as web/words.js and web/sentences.js say them in
// each language (web/make-page --words): a count takes the plural form that
// its language's rule gives it, whole or with decimals as shown, and each
// language's gettext Plural-Forms (po/languages.json) numbers its forms as
// that rule, CLDR's through Intl.PluralRules, names them.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const { readFileSync } = require('node:fs');
const path = require('node:path');

const ROOT = path.join(__dirname, '..', '..');
const words = require('../words.js');
const TABLE = JSON.parse(readFileSync(path.join(ROOT, 'po', 'languages.json'), 'utf8'));
const LANGUAGES = [TABLE.source, ...TABLE.languages];
const wordsOf = (tag) => JSON.parse(execFileSync(process.env.ARITHDEMO_PYTHON || 'python3',
  [path.join(ROOT, 'web', 'make-page'), '--words', tag], { encoding: 'utf8' }));
const unisolated = (text) => text.replace(/[\u2066-\u2069]/g, '');

// The category each count takes, by CLDR's rules for English, French and
// Arabic (as a table, written out here): 0.5 is one in French and other in
// Arabic, 0 one in French and zero in Arabic, 11 and 100 many and other in
// Arabic; a count with decimals shown is never one in English (1.00 units),
// and is one in Arabic where its value is 1. A count written briefly, as
// the figure writes a tiny distance (6.0×10⁻⁸ units, web/digits.js), is
// read as its value, 0.000000060, not as 6.0.
const COUNTS = ['0', '0.5', '1', '2', '3', '11', '100', '1.00', '1.50', '0.50', '103', '111',
  '6.0×10⁻⁸', '1.1×10¹', '1.0×10⁰', '2.5×10^-3'];
const CATEGORIES = {
  en: ['other', 'other', 'one', 'other', 'other', 'other', 'other', 'other', 'other', 'other', 'other', 'other',
    'other', 'other', 'other', 'other'],
  fr: ['one', 'one', 'one', 'other', 'other', 'other', 'other', 'one', 'one', 'one', 'other', 'other',
    'one', 'other', 'one', 'one'],
  ar: ['zero', 'other', 'one', 'two', 'few', 'many', 'other', 'one', 'other', 'other', 'few', 'many',
    'other', 'many', 'one', 'other'],
};

test('a count takes its language\'s plural form, whole or with decimals', () => {
  for (const [tag, wanted] of Object.entries(CATEGORIES)) {
    const lang = LANGUAGES.find((x) => x.tag === tag);
    const forms = Object.fromEntries(lang.plural_categories.map((c) => [c, `<${c}> {n}`]));
    words.use({ tag, dir: lang.dir, words: { 'test.count': { count: 'n', ...forms } } });
    const said = COUNTS.map((n) => unisolated(words.say('test.count', { n })).split(' ')[0]);
    assert.deepEqual(said, wanted.map((c) => `<${c}>`), `${tag}: ${COUNTS.join(' ')}`);
  }
});

// The catalogues' own words, as the page says them: the English units and
// the French and Arabic ones in the figure, Arabic's bits in a strip.
const SAID = {
  en: { 'figure.units-from-d': ['d + 0 units', 'd + 0.5 units', 'd + 1 unit', 'd + 2 units',
    'd + 3 units', 'd + 11 units', 'd + 100 units'] },
  fr: { 'figure.units-from-d': ['d + 0 unité', 'd + 0.5 unité', 'd + 1 unité', 'd + 2 unités',
    'd + 3 unités', 'd + 11 unités', 'd + 100 unités'] },
  ar: {
    'figure.units-from-d': ['d + 0 وحدة', 'd + 0.5 وحدة', 'd + 1 وحدة', 'd + 2 وحدتان',
      'd + 3 وحدات', 'd + 11 وحدةً', 'd + 100 وحدة'],
    'bits.exponent': ['الأس، 0 بت', 'الأس، 0.5 بت', 'الأس، 1 بت', 'الأس، 2 بتّان',
      'الأس، 3 بتات', 'الأس، 11 بتًا', 'الأس، 100 بت'],
  },
};

test('the catalogues\' counts in English, French and Arabic', () => {
  for (const [tag, messages] of Object.entries(SAID)) {
    words.use(wordsOf(tag));
    for (const [key, wanted] of Object.entries(messages)) {
      const name = key === 'bits.exponent' ? 'bits' : 'units';
      const said = COUNTS.slice(0, 7).map((n) => unisolated(words.say(key, { [name]: n })));
      assert.deepEqual(said, wanted, `${tag} ${key}`);
    }
  }
  // A count with two decimals, as a distance is shown: singular in French
  // below 2.
  words.use(wordsOf('fr'));
  assert.equal(unisolated(words.say('figure.units-from-d', { units: '0.50' })), 'd + 0.50 unité');
  // And a tiny one, as the figure writes it (1e23 + 1 in double): 0.00000006.
  assert.equal(unisolated(words.say('figure.units-from-d', { units: '6.0×10⁻⁸' })), 'd + 6.0×10⁻⁸ unité');
});

// gettext's rule, a C expression of n, read as JavaScript (its operators
// are the same), for the whole numbers, which gettext's counts are.
const gettextRule = (forms) => new Function('n', // eslint-disable-line no-new-func
  `return Number(${/plural=(.+);$/.exec(forms)[1]});`);

test('each language\'s Plural-Forms numbers its forms as CLDR names them', () => {
  const counts = [...Array(1001).keys(), 1001, 1002, 1011, 1100, 100000, 1000000, 2000000];
  for (const lang of LANGUAGES) {
    const index = gettextRule(lang.plural_forms);
    const cldr = new Intl.PluralRules(lang.tag);
    for (const n of counts) {
      const category = cldr.select(n);
      const wanted = lang.plural_categories.includes(category) ? category : 'other';
      assert.equal(lang.plural_categories[index(n)], wanted,
        `${lang.tag}: n = ${n} is ${category} in CLDR, form ${index(n)} in gettext`);
    }
  }
});
