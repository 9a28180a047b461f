// What a person does with the page, and what they must then see: one row a
// case, run in every engine. A row says whether what it proves depends on
// where the page came from, with the reason: `eachOrigin` (loading, the
// address, the language choice) runs it from a file and over http,
// `anyOrigin` from one of them in each engine (run.js --once).
//
// A row's steps are keys typed or pressed, text pasted, elements clicked
// (by id, or by a CSS selector), `axe`, which runs axe-core's every rule on
// the page as it stands and fails on anything it finds, and `see`, which
// waits until the page shows all it names (a value; { has: [...], lacks:
// [...] }, texts that it must hold and must not, or for a table, rows; or { nanAnySign: value },
// a value but for the sign of a NaN, which is the device's): each a key of
// run.js's pageState, which says beside each what it reads, and reads only
// those a step names. A `print` step prints the page on A4 (Chromium) and
// fails on more pages than it names; `media` lays it out for print or
// screen. A row that expects the program to be still running also waits a
// moment to see that it stays so. `quiet` names texts of the
// console's complaints that a case causes on purpose. `needs` names what an
// engine's driver must be able to do for the row; `page` picks a test page
// other than the real one; `release` marks the rows that the release's
// check runs on the unpacked web zip (run.js --release); `hash` is the
// fragment the page is opened with; `open.scripting: false` opens the page
// with scripting off.
//
// That moment is the page's own: two frames drawn, whatever the machine's
// speed, after which what came before them is done. As on a slow device,
// `holdFrames` and `freeFrames` hold the page's frames back and let them
// come; `typeAndClick` [field, text, button] clicks a button and, in the
// click's own task, just before the page hears it, replaces a field's text;
// `freeModule` hands its program's module to a test page that holds it
// back (held-module).
'use strict';

const { readFileSync } = require('node:fs');
const path = require('node:path');

const ROOT = path.join(__dirname, '..', '..');
const read = (...parts) => readFileSync(path.join(ROOT, ...parts), 'utf8');
const OUT = read('tests', 'expected_output.txt');
const SOURCE = read('src', 'arithdemo.cpp');
const LICENSE = read('LICENSE').trim().split('\n');
const PROJECT = read('CMakeLists.txt').match(
  /project\(\s*arithdemo\s+VERSION\s+(\S+)\s+DESCRIPTION\s+"([^"]+)"/);
const [, VERSION, DESCRIPTION] = PROJECT;

// Where a paragraph of why.md wraps, the page must keep a space between
// the last word of one line and the first of the next.
const WHY = read('docs', 'why.md');
const plain = (word) => word.replace(/\*\*|`/g, '');
const WRAPS = WHY.split(/\n\s*\n/)
  .filter((block) => !/^\s*(\||!\[|#)/.test(block))
  .flatMap((block) => {
    const lines = block.trim().split('\n');
    return lines.slice(1).map((next, i) =>
      `${plain(lines[i].trim().split(/\s+/).pop())} ` +
      `${plain(next.trim().split(/\s+/)[0])}`);
  });
// Its parts' headings, which the page must show too.
const PARTS = WHY.split('\n').filter((line) => line.startsWith('## '))
  .map((line) => plain(line.slice(3)));

const terminal = require('../words');
const RUNNING = terminal.say('terminal.running');
const exited = (status) => terminal.say('terminal.exited', { status });
const KEYS_HINT = terminal.say('terminal.hint-keys');
const waits = { status: RUNNING, focus: 'line' };
const ended = { status: exited(0), focus: 'again' };
// A person reads the four lines before typing; keys pressed sooner are
// echoed before them, as a terminal echoes what is typed ahead.
const shown = ['see', { screen: OUT, ...waits }];
const running = { eof: 'enabled', again: 'hidden' };
const over = { eof: 'disabled', again: 'enabled' };
// The page with both of its closed parts open, the source and the licence.
const opened = [['click', 'show-source'], ['click', 'show-licence']];

// Run before the page's scripts: what the page does with WebAssembly,
// seen from outside it (pageState's `wasm`). `jspi`, whether the engine has
// JSPI as the page opens; `compiled`, the builds it compiles, Asyncify's
// known by its asyncify_start_unwind; `throughJspi`, whether it runs one
// through WebAssembly.promising. The JSPI build is the smaller and the
// faster: 27 KB of base64, in the page itself, not 41 in a file of its own.
const WATCH_WASM = `(() => {
  const seen = { compiled: [], throughJspi: false,
    jspi: typeof WebAssembly.Suspending === 'function' &&
      typeof WebAssembly.promising === 'function' };
  window.arithdemoWasm = seen;
  const { Module, compile, promising } = WebAssembly;
  const build = (module) => {
    seen.compiled.push(Module.exports(module)
      .some((e) => e.name === 'asyncify_start_unwind') ? 'asyncify' : 'jspi');
    return module;
  };
  WebAssembly.Module = new Proxy(Module,
    { construct: (target, args) => build(Reflect.construct(target, args)) });
  WebAssembly.compile = (...args) => compile(...args).then(build);
  const { instantiate } = WebAssembly;
  WebAssembly.instantiate = (source, ...rest) => (source instanceof Module
    ? instantiate(source, ...rest)
    : instantiate(source, ...rest).then((made) => { build(made.module); return made; }));
  if (promising) {
    WebAssembly.promising = (f) => { seen.throughJspi = true; return promising(f); };
  }
})();`;

// Run before the page's scripts: at each frame, before the engine lays it
// out and paints it, whether the terminal's output stands in it without
// the four lines, until a frame shows them (pageState's `frames`).
const WATCH_FRAMES = `(() => {
  const seen = { withoutLines: 0, withLines: false };
  window.arithdemoFrames = seen;
  const look = () => {
    const output = document.getElementById('output');
    if (output && output.textContent === ${JSON.stringify(OUT)}) {
      seen.withLines = true;
      return;
    }
    if (output) seen.withoutLines += 1;
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
})();`;

// "Try your own numbers": what the section must show for each input is the
// oracle's (tests/numbers_oracle.py, Python's fractions and struct, not the
// page's C++), read through oracle.js, and put as the page puts it, in the
// words of the page's table (web/messages.json, through words.js). Some
// rows below hold the page to its English as well, word for word.
const oracle = require('./oracle');
const { say } = require('../words');
// What a text that says `key` must hold where only some of its values are
// known: the pieces of its words between those not given (a value may be
// given as its start, then SAID_ON).
const SAID_ON = '\u0000';
const saying = (key, values = {}) => say(key, new Proxy(values,
  { get: (known, name) => (name in known ? known[name] : SAID_ON) }))
  .split(SAID_ON).map((piece) => piece.trim()).filter((piece) => /[^\W\d_]{2}/u.test(piece));

const sign = (text) => text.replace(/^-/, '\u2212');
const held = (value, wrapped) => (wrapped ? say('section.wrapped', { value: sign(value) })
  : sign(value));
// What C++ makes of a row's x * y, from the oracle's facts of it (whether
// the operands are promoted to int, the product undefined, narrowed back):
// its word, then its reason.
const cxx = (r) => {
  const at = { type: r.type, power: power(r.bits) };
  const undefinedShown = `. ${say('section.undefined-shown')}`;
  let word = 'fits';
  let why;
  if (!r.promoted) {
    if (r.undefined) [word, why] = ['undefined', say('section.cxx-undefined', at) + undefinedShown];
    else if (r.full === r.product) why = say('section.cxx-fits', at);
    else [word, why] = ['wraps', say('section.cxx-modular', at)];
  } else if (r.undefined) {
    [word, why] = ['undefined', say('section.cxx-promoted-undefined', at) + undefinedShown];
  } else if (!r.narrowed) {
    why = say('section.cxx-promoted-fits', at);
  } else {
    [word, why] = ['wraps', say(r.signed ? 'section.cxx-narrowed-signed'
      : 'section.cxx-narrowed-unsigned', at)];
  }
  return `${say(`section.verdict-${word}`)} (${why})`;
};
// The true product is the oracle's product of a and b as typed, never of
// the factors a width holds. The program's width, 32 bits, comes first.
const intRows = (a, b) => {
  const answer = oracle.integers(a, b);
  const rows = answer.rows.filter((r) => r.bits === 32)
    .concat(answer.rows.filter((r) => r.bits !== 32));
  return rows.map((r) =>
    [say(r.signed ? 'section.width-signed' : 'section.width-unsigned', { bits: r.bits }),
      `${held(r.a, r.a_wrapped)}\u00a0\u00d7\u00a0${held(r.b, r.b_wrapped)}`, sign(r.product),
      sign(answer.product),
      say(r.agree ? 'section.yes' : 'section.no'), cxx(r)]);
};
const sumRows = (f) => [['(\u2212d + d) + c', f.third.printed, sign(f.third.exact)],
  ['\u2212d + (d + c)', f.fourth.printed, sign(f.fourth.exact)]];
// The formats' table, put as the page puts the module's answer: each row
// as the oracle gives it, so that a format added there is one here too.
const kebab = (name) => name.replace(/_/g, '-');
// A power of two as the page writes it, in superscript digits: 2⁻⁵⁴.
const power = (e) => `2${e < 0 ? '⁻' : ''}${[...String(Math.abs(e))]
  .map((digit) => '⁰¹²³⁴⁵⁶⁷⁸⁹'[digit]).join('')}`;
const formatRows = (f) => f.formats.map((x) => [
  say('section.format', { format: x.name, digits: x.digits, bits: 4 * x.hex_digits }),
  say(x.by === 'device' ? 'section.by-device' : `section.by-${kebab(x.why)}`),
  x.sum_range === 'within' ? `${power(x.spacing_exp)} = ${x.spacing}`
    : say(`section.spacing-${kebab(x.sum_range)}`),
  sign(x.sum),
  x.fourth.printed === x.fourth.exact || !/\d/.test(x.fourth.exact)
    ? say('section.prints', { value: x.fourth.printed })
    : say('section.prints-exactly', { value: x.fourth.printed, exact: sign(x.fourth.exact) })]);
const floatsShown = (d, c, hold) => {
  const f = oracle.floats(d, c, hold);
  return { sums: { nanAnySign: sumRows(f) }, formats: { nanAnySign: formatRows(f) },
    stored: { has: [`held in ${hold} precision`, `as ${sign(f.d.exact)}, bits ${f.d.bits}`,
      `as ${sign(f.c.exact)}, bits ${f.c.bits}`] } };
};

// The program's own results, from its expected output: the products of
// its first two lines and the sums of its last two.
const [LINE1, LINE2, LINE3, LINE4] = OUT.trim().split('\n')
  .map((text) => text.split(' = ')[1]);
// The factors the program squares, as its first two lines print them.
const [FIRST, SECOND] = OUT.trim().split('\n').map((text) => text.split('*')[0].trim());
const EXPLORE = ['click', 'show-explore'];
const ready = ['see', { exploreReady: true }];
// The program's numbers, where the section starts.
const DEFAULT_FIELDS = { a: '50000', b: '50000', d: '1e13', c: '3.14', hold: 'single' };
// The starting points, as a teacher reaches for them, each an entry of the
// page's table: its button's id, and the fields a person would type for it.
const { starts: STARTS } = JSON.parse(read('web', 'messages.json'));
const shows = (fields, base = DEFAULT_FIELDS) => {
  const all = { ...base, ...fields };
  return { fields: all, ints: intRows(all.a, all.b), ...floatsShown(all.d, all.c, all.hold),
    fieldErrors: { a: '', b: '', d: '', c: '' }, figureDrawn: true };
};
const typeFields = (fields) => Object.entries(fields).map(([name, value]) =>
  (name === 'hold' ? ['click', `ex-hold-${value}`] : ['retype', [`ex-${name}`, value]]));
const MESSAGES = {
  int: say('section.int-syntax'),
  intEmpty: say('section.int-empty'),
  float: say('section.float-syntax'),
  floatEmpty: say('section.float-empty'),
  // The limit it names is the module's.
  long: say('section.too-long', { limit: 1000 }),
};
const noInts = { ints: [] };
const noFloats = { sums: [], formats: [], stored: '', figureDrawn: false, figureWords: '' };
const BAD = [
  { field: 'a', text: '', message: MESSAGES.intEmpty, gone: noInts },
  { field: 'b', text: 'abc', message: MESSAGES.int, gone: noInts },
  { field: 'a', text: '3,14', message: MESSAGES.int, gone: noInts },
  { field: 'd', text: '', message: MESSAGES.floatEmpty, gone: noFloats },
  { field: 'c', text: 'pi', message: MESSAGES.float, gone: noFloats },
  { field: 'd', text: '1,2,3', message: MESSAGES.float, gone: noFloats },
];

// Sums whose figure is easy to get wrong: d and d + c in different
// binades, ties either way, a negative sum, the least unit in a normal and
// a subnormal sum, zero, d far finer than the sum, and c a sliver of a unit.
const FIGURE_SUMS = [['0.1', '0.2', 'double'], ['1e16', '1', 'single'], ['1e23', '1', 'double'],
  ['1', '1e20', 'double'],
  ['9007199254740994', '1', 'double'], ['-1e16', '-1', 'double'], ['1', '-3', 'double'],
  ['-1e13', '3.14', 'single'], ['3e-308', '1e-320', 'double'], ['1e-320', '1e-320', 'double'],
  ['0', '0', 'double'], ['1.0000000000000002', '1', 'double'], ['1e-300', '1e300', 'double'],
  ['1e13', '3.14', 'single'], ['+0.5', '0.25', 'single']];

const startOf = (id) => STARTS.find((start) => start.id === id);
// The page's languages, by their tags, English first.
const LANGUAGES = JSON.parse(read('po', 'languages.json'));
const PAGE_TAGS = [LANGUAGES.source, ...LANGUAGES.languages].map((lang) => lang.tag);
// A phone's window and a desktop's.
const FORMS = { phone: { width: 360, height: 740 }, desktop: { width: 1280, height: 800 } };
const link = require('../numbers-link');
const linkOf = (start) => link.write({ ...DEFAULT_FIELDS, ...start.fields }, DEFAULT_FIELDS);
// What a starting point is about: the parts whose fields it sets (the
// program's own numbers, both), and the part its question is about.
const { partsOf } = link;
const askedIn = (start) => start.part || partsOf(start.fields)[0];
// Its question, shown, and what to notice, a click away, where it asks.
const noticesOf = (id) => {
  const start = startOf(id);
  const part = askedIn(start);
  return [`${part}-question: ${say('section.predict', { question: start.question })}`,
    `${part}-notice: ${say('section.notice')}${start.notice}`];
};
// The results a question must not tell: the 32-bit products, the true one
// and the two printed sums (those of more than a digit or two).
const answersOf = (fields) => {
  const ints = oracle.integers(fields.a, fields.b);
  const floats = oracle.floats(fields.d, fields.c, fields.hold);
  return [...ints.rows.filter((r) => r.bits === 32).map((r) => sign(r.product)),
    sign(ints.product), floats.third.printed, floats.fourth.printed]
    .filter((text) => text.length > 3);
};
// The parts as a start opens them: those it is about open, in the
// program's order, then the other, closed to the line of its results.
const partLine = {
  ints: (f) => {
    const answer = oracle.integers(f.a, f.b);
    const row = (signed) => sign(answer.rows.find((r) => r.bits === 32 && r.signed === signed)
      .product);
    return say('section.ints-said', { a: sign(f.a), b: sign(f.b), signed: row(true),
      unsigned: row(false), exact: sign(answer.product) });
  },
  floats: (f) => {
    const answer = oracle.floats(f.d, f.c, f.hold);
    return say('section.floats-line', { d: f.d, c: f.c, format: say(`section.held-${f.hold}`),
      third: answer.third.printed, fourth: answer.fourth.printed });
  },
};
const partsShown = (start) => {
  const about = partsOf(start.fields);
  const fields = { ...DEFAULT_FIELDS, ...start.fields };
  return about.map((part) => `${part}-part: open`).concat(Object.keys(link.PARTS)
    .filter((part) => !about.includes(part))
    .map((part) => `${part}-part: closed: ${partLine[part](fields)}`));
};
// What a part prints: the result that answers its question, and its
// strips of bits (32-bit signed; d, c and d + c).
const RESULT = { ints: 'ints-table', floats: 'sums-table' };
const PRINTED_STRIPS = { ints: 1, floats: 3 };
// Every disclosure of the section that a part's numbers leave standing,
// opened: the bits, the other widths, the formats and the reasons of the
// first rows.
const OPEN_ALL = [['click', '#ints-bits summary'], ['click', '#ints-widths summary'],
  ['click', '#floats-bits summary'], ['click', '#formats-more summary'],
  ['click', 'ex-more-formats'], ['click', '#ints-table tbody tr:nth-child(1) .why'],
  ['click', '#ints-table tbody tr:nth-child(2) .why']];
// A row's cells in the words of the page's table, for rows written out
// by hand.
const width = (bits, kind) => say(`section.width-${kind}`, { bits });
const wrapped = (value) => say('section.wrapped', { value });
const verdict = (word, why) => `${say(`section.verdict-${word}`)} (${why})`;
const shownAnyway = say('section.undefined-shown');
const example = (plus, bits, kind, typed, taken, value) => say(`section.wrapped-example${plus}`,
  { width: width(bits, kind), typed, taken, held: value });
const EXPLORE_CASES = [
  {
    // Nothing of it is read until it is wanted; opened, it shows the
    // program's numbers and the program's results.
    name: 'the section loads when opened and shows the program\'s results',
    eachOrigin: 'loading: the section\'s scripts and module, fetched from the file or the host',
    release: true,
    steps: [shown, ['see', { exploreLoaded: false, open: [] }], EXPLORE, ready,
      ['see', { open: ['explore', 'ints-part', 'floats-part'], ...shows({}),
        row32: { signed: sign(oracle.integers('50000', '50000').rows[4].product),
          unsigned: LINE2 }, printed: [LINE3, LINE4],
        // Both of the program's integer lines, though a and b are one pair.
        intsProgram: say('section.program-lines', { first: FIRST, firstProduct: LINE1,
          second: SECOND, secondProduct: LINE2 }) }],
      ['click', '[data-start="first"]'],
      ['see', { row32: { signed: LINE1, unsigned: LINE1 }, intsProgram: '' }],
      ['click', 'line'], ['type', '7'], ['press', 'Enter'],
      ['see', { screen: `${OUT}7\n`, ...ended }]],
  },
  ...STARTS.map(({ id, fields }) => {
    // Each starting point sets its own fields and leaves the others as
    // they were: here, as every other starting point, clicked in turn,
    // left them.
    const others = STARTS.filter((start) => start.id !== id);
    return {
      name: `the starting point ${id}, clicked, shows what the oracle gives`,
      anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
      hash: '#try',
      steps: [ready, ...others.map((start) => ['click', `[data-start="${start.id}"]`]),
        ['click', `[data-start="${id}"]`],
        ['see', shows(fields, others.reduce((all, start) => ({ ...all, ...start.fields }),
          DEFAULT_FIELDS))]],
    };
  }),
  ...STARTS.map(({ id, fields }) => ({
    name: `the starting point ${id}, typed, shows what the oracle gives`,
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#try',
    steps: [ready, ...typeFields(fields), ['see', shows(fields)]],
  })),
  ...BAD.map(({ field, text, message, gone }) => ({
    name: `${field} typed as "${text}" says why beside it and shows no result`,
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#try',
    steps: [ready, ['retype', [`ex-${field}`, text]],
      ['see', { fieldErrors: { a: '', b: '', d: '', c: '', [field]: message },
        invalid: [field], ...gone }],
      // The other part of the section, and the terminal, keep working.
      ...(gone === noInts
        ? [['click', '[data-start="tenths"]'], ['see', floatsShown('0.1', '0.2', 'double')]]
        : [['click', '[data-start="46341"]'], ['see', { ints: intRows('46341', '46341') }]]),
      ['click', 'line'], ['type', '1'], ['press', 'Enter'], ['see', ended]],
  })),
  {
    // Awkward factors, each row held to the oracle's facts, and some cells
    // word for word: the true product is of a and b as typed (65536 squared
    // is 2^32 in every row, never the wrapped factors' 0); an 8- or 16-bit
    // product is one of int, never an overflow of the narrow width, except
    // where int overflows (uint16_t 65535 squared); the wrap note works one
    // wrapped factor out, a signed one in its signed range.
    name: 'each width says truly what C++ makes of a and b, for awkward factors',
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#try',
    steps: [ready,
      ...[['127', '2'], ['65535', '65535'], ['12', '12'], ['-1', '-1'], ['0', '-1'],
        ['-128', '-1'], ['-9223372036854775808', '-1'], ['2147483648', '9223372036854775808']]
        .flatMap(([a, b]) => [...typeFields({ a, b }), ['see', { ints: intRows(a, b) }]]),
      ...typeFields({ a: '65536', b: '65536' }),
      ['see', { ints: { has: [[width(8, 'signed'),
        `${wrapped('0')}\u00a0\u00d7\u00a0${wrapped('0')}`, '0', '4294967296', say('section.no'),
        verdict('fits', say('section.cxx-promoted-fits', { type: 'int8_t' }))]] },
      intsNote: { has: [example('', 8, 'signed', '65536', '65536', '0')] } }],
      ...typeFields({ a: '127', b: '2' }),
      ['see', { ints: { has: [[width(8, 'signed'), '127\u00a0\u00d7\u00a02', '−2', '254',
        say('section.no'),
        verdict('wraps', say('section.cxx-narrowed-signed', { type: 'int8_t', power: '2⁸' }))]] },
      intsNote: '' }],
      ...typeFields({ a: '65535', b: '65535' }),
      ['see', { ints: { has: [[width(16, 'unsigned'), '65535\u00a0\u00d7\u00a065535', '1',
        '4294836225', say('section.no'),
        verdict('undefined', `${say('section.cxx-promoted-undefined')}. ${shownAnyway}`)]] } }],
      ...typeFields({ a: '50000', b: '50000' }),
      ['see', { ints: { has: [[width(32, 'signed'), '50000\u00a0\u00d7\u00a050000', '−1794967296',
        '2500000000', say('section.no'),
        verdict('undefined',
          `${say('section.cxx-undefined', { type: 'int32_t' })}. ${shownAnyway}`)],
      [width(32, 'unsigned'), '50000\u00a0\u00d7\u00a050000', '2500000000', '2500000000',
        say('section.yes'), verdict('fits', say('section.cxx-fits', { type: 'uint32_t' }))]] },
      intsNote: { has: [example('', 16, 'signed', '50000', '65536', '−15536')] } }],
      // A factor wrapped in 32 bits is worked out there, under the rows that
      // show it; one wrapped only in another width, under those.
      ...typeFields({ a: '-1', b: '1' }),
      ['see', { intsNote: { has: [example('-plus', 32, 'unsigned', '−1', '4294967296',
        '4294967295')] } }],
      ...typeFields({ a: '40000', b: '40000' }), ['see', { intsNote: { has: [
        example('', 16, 'signed', '40000', '65536', '−25536')] } }]],
  },
  {
    // The figure's words for awkward sums, each fact the oracle's: the
    // binade is the one where d + c lies, not d's (0.1 + 0.2), with its
    // sign (a negative sum) or as the subnormal range (only where the sum
    // is below 2^-1022: 3e-308 + 1e-320 has the least unit, yet is
    // normal); a tie is named as one; taking d away again is called exact
    // only where it is; no tick counts more than six digits, and no
    // distance of a sum that is not a neighbour is 0.00 units.
    name: 'the figure names the binade of d + c, its ties and its neighbours truly',
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#try',
    steps: [ready, ...FIGURE_SUMS.flatMap(([d, c, hold]) => {
      const answer = oracle.floats(d, c, hold);
      const f = answer.figure;
      const unit = `${power(f.unit_exp)}${SAID_ON}`;
      let binade = saying('figure.spacing', { low: power(f.top_exp), high: power(f.top_exp + 1),
        unit });
      if (f.subnormal || f.top_exp === null) {
        binade = saying('figure.spacing-subnormal', { least: power(-1022), unit });
      } else if (f.negative) {
        binade = saying('figure.spacing', { low: `\u2212${power(f.top_exp + 1)}`,
          high: `\u2212${power(f.top_exp)}`, unit });
      }
      const tie = saying('figure.rounding-tie');
      let rounding = saying('figure.rounding');
      if (f.tie) rounding = tie;
      else if (f.nearest === 'exact') rounding = [];
      return [...typeFields({ d, c, hold }), ['see', { figureTickDigits: { atMost: 6 },
        figureWords: { has: [say('figure.heading'), ...binade,
          // The groupings' prints said alike or apart, as the sums table
          // prints them (each cut where it runs long).
          ...saying(answer.third.printed === answer.fourth.printed ? 'figure.printed-same'
            : 'figure.printed-differ'),
          ...rounding,
          say(f.subtraction_exact ? 'figure.taking-exact' : 'figure.taking-rounds')],
        lacks: ['0.00 units', ...(f.tie ? [] : tie),
          // An exact sum has one number there, not two neighbours.
          ...(f.nearest === 'exact' ? saying('figure.neighbours').slice(0, 1) : [])] } }]];
    }),
    // Each number with the digits that tell it from its neighbours, worked
    // out by hand: 0.1 as a double to where it leaves 0.1, the sum and its
    // neighbours to where they part; the ticks counting units from the
    // lower neighbour, or from d where it is near; a sum a sliver of a unit
    // from d, in that sliver's digits.
    ...[[['0.1', '0.2', 'double'], '\u22121 0 1 2', [
      say('figure.d-double', { d: '0.1000000000000000055511…', typed: '0.1' }),
      `${say('figure.sum', { sum: '0.300000000000000016…' })} ${say('figure.sum-units',
        { units: say('figure.units-from-below', { units: '0.5' }) })}`,
      say('figure.neighbours', { below: say('figure.lower'), belowValue: '= 0.299999999999999988…',
        above: say('figure.upper'), aboveValue: '= 0.300000000000000044…' }),
      `${say('figure.upper')} = 0.300000000000000044…`]],
    [['1e13', '3.14', 'single'], '1606 1607 1608 1609', [
      `${say('figure.units-from-d', { units: '1607' })} = d + 3.138671875`,
      `${say('figure.units-from-d', { units: '1608' })} = d + 3.140625`,
      say('figure.sum-units', { units: say('figure.units-from-d', { units: '1607.68' }) }),
      ...saying('figure.rounding', { toNearest: '0.32',
        nearest: say('figure.units-from-d', { units: '1608' }) })]],
    [['1e23', '1', 'double'], '\u22121 0 = d 1 2', [
      say('figure.units-from-d', { units: '6.0×10⁻⁸' }),
      ...saying('figure.rounding', { toNearest: '6.0×10⁻⁸', nearest: 'd' })]],
    [['1', '1e20', 'double'], '\u22121 0 1 2', [
      say('figure.units-from-below', { units: '0.000061' })]]]
      .flatMap(([fields, ticks, told]) => [...typeFields({ d: fields[0], c: fields[1],
        hold: fields[2] }), ['see', { figureTicks: ticks, figureWords: { has: told },
        // The caption under it a sentence, not the figure's words again.
        figureCaption: { atMost: 120 } }]])],
  },
  {
    // What a person types that the page must take: an exponent with a
    // plus, a space after a number, a decimal comma with an exponent, a
    // field of exactly the limit; and what it must refuse for what it is:
    // letters that are not ASCII are not a number, whatever their bytes.
    name: 'the fields take 1e+16, a trailing space, 6,02e23 and 1000 digits, and call é not a number',
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#try',
    steps: [ready, ...typeFields({ d: '1e+16', c: '1', hold: 'double' }),
      ['see', { fieldErrors: { a: '', b: '', d: '', c: '' }, ...floatsShown('1e+16', '1', 'double') }],
      ...typeFields({ d: '6.02e+23', hold: 'single' }),
      ['see', { fieldErrors: { a: '', b: '', d: '', c: '' }, ...floatsShown('6.02e+23', '1', 'single') }],
      ['retype', ['ex-a', '46341 ']], ['retype', ['ex-b', '46341']],
      ['see', { fieldErrors: { a: '', b: '', d: '', c: '' }, ints: intRows('46341', '46341') }],
      ['retype', ['ex-d', '6,02e23']],
      ['see', { fieldErrors: { a: '', b: '', d: '', c: '' }, invalid: [],
        fieldNotes: { d: say('section.comma', { value: '6.02e23' }), c: '' } }],
      // Pasted into the emptied field: WebKit's driver pastes by an event,
      // at the caret.
      ['retype', ['ex-c', '']], ['paste', '\u00e9'.repeat(501)],
      ['see', { fieldErrors: { a: '', b: '', d: '', c: MESSAGES.float }, invalid: ['c'] }],
      ['retype', ['ex-a', '']], ['paste', '1'.repeat(1000)],
      ['see', { fieldErrors: { a: '', b: '', d: '', c: MESSAGES.float }, invalid: ['c'] }]],
  },
  {
    // The starting points set the format they name; a link that gives only
    // the format opens in it.
    name: 'd = 1e16, c = 1 sets single precision after a double one; #hold=double opens in double',
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#hold=double',
    steps: [shown, ready, ['see', { fields: { ...DEFAULT_FIELDS, hold: 'double' } }],
      ['click', '[data-start="tenths"]'], ['click', '[data-start="lost"]'],
      ['see', { fields: { ...DEFAULT_FIELDS, d: '1e16', c: '1', hold: 'single' } }]],
  },
  {
    // d held exactly is not called rounded; each part's announcement is
    // its own, so an edit of d leaves the integers' sentence standing.
    name: 'an exact d is not called rounded, and an edit of d is announced in its own place',
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#a=46341&b=46341',
    steps: [shown, ready, ['click', '#floats-part > summary'],
      ...typeFields({ d: '0.5', c: '0.25' }),
      ['see', { figureWords: { has: ['with d = 0.5. '], lacks: ['as a float'] },
        said: { has: ['46341 \u00d7 46341', '(\u2212d + d) + c prints 0.250000'] } }],
      ['retype', ['ex-c', 'x']], ['see', { said: { has: ['46341 \u00d7 46341',
        say('section.floats-mistake')], lacks: ['0.250000'] } }]],
  },
  {
    // Sums whose rows are easy to get wrong: past the largest finite
    // number (infinity, not 2^128), NaNs, a tie at %f's sixth decimal.
    name: 'the sums and formats tables hold for sums past the largest number, NaNs and ties',
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#try',
    steps: [ready, ...[['3.4028235e38', '3.4028235e38', 'single'],
      ['1.7976931348623157e308', '1.7976931348623157e308', 'double'],
      ['3.4028234663852886e38', '2e31', 'double'], ['NaN', '-nan', 'single'],
      ['0', '0.0078125', 'single'], ['-0.0078125', '0', 'double']]
      .flatMap(([d, c, hold]) => [...typeFields({ d, c, hold }), ['see', floatsShown(d, c, hold)]])],
  },
  {
    // An engine without Uint8Array.fromBase64 decodes the modules itself.
    name: 'without Uint8Array.fromBase64 the program and the section still run',
    anyOrigin: 'the page decodes bytes it holds, alike whatever it came from',
    needs: ['initScript'],
    open: { initScript: 'delete Uint8Array.fromBase64;' },
    hash: '#a=46341&b=46341',
    steps: [shown, ready, ['see', { ints: intRows('46341', '46341') }],
      ['type', '5'], ['press', 'Enter'], ['see', { screen: `${OUT}5\n`, ...ended }]],
  },
  {
    // Where the ticks count from d, d is drawn once: on its own tick where
    // the ticks reach it (d + c a unit or so from d), else beyond a break
    // on the side where it lies, right of the ticks for a sum below d;
    // where they count from the lower neighbour (d far from the sum), not
    // at all.
    name: 'the figure draws d once, on the side where it lies',
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#try',
    steps: [ready, ...[[['1e13', '3.14', 'single'], 'left'], [['1e16', '1', 'single'], 'tick'],
      [['1', '1e-16', 'double'], 'tick'], [['-0', '-0', 'double'], 'tick'],
      [['-1e13', '-3.14', 'single'], 'right'], [['1', '-3', 'double'], null],
      [['-1e16', '-1', 'double'], 'tick']]
      .flatMap(([[d, c, hold], at]) => [...typeFields({ d, c, hold }),
        ['see', { figureOrigin: at ? { drawn: 1, at } : { drawn: 0 } }]])],
  },
  // Every text of the figure inside it, apart from the others and from the
  // rounding's arrow, and not squeezed illegibly, for the starting points
  // and awkward sums, from the narrowest phone to a desktop.
  ...[320, 360, 768, 1024, 1280].map((width) => ({
    name: `the figure's labels are legible and apart at ${width} px, for awkward sums`,
    anyOrigin: 'how the page is drawn, alike whatever it came from',
    needs: ['viewport'],
    open: { viewport: { width, height: 900 } },
    hash: '#try',
    steps: [ready, ...[...FIGURE_SUMS, ['1e-40', '0', 'single'], ['-0', '-0', 'double'],
      ['1', '1e-16', 'double'], ['1.7976931348623157e308', '9e291', 'double']]
      .flatMap(([d, c, hold]) => [...typeFields({ d, c, hold }),
        ['see', { fields: { ...DEFAULT_FIELDS, d, c, hold }, figureUnreadable: [] }]])],
  })),
  {
    // Many write a decimal comma: it is read as the point, and said so.
    name: 'a decimal comma is read as the point, and the page says so',
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#try',
    steps: [ready, ['retype', ['ex-c', '3,14']],
      ['see', { fieldErrors: { a: '', b: '', d: '', c: '' },
        fieldNotes: { d: '', c: say('section.comma', { value: '3.14' }) },
        printed: [LINE3, LINE4] }]],
  },
  {
    // Beyond binary32's range: held as infinity, and why; no figure.
    name: 'a d beyond the format\'s range is shown as the machine holds it, inf',
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#try',
    steps: [ready, ['retype', ['ex-d', '1e39']], ['retype', ['ex-c', '1']],
      ['see', { fieldErrors: { a: '', b: '', d: '', c: '' },
        ...floatsShown('1e39', '1', 'single'), figureDrawn: false }],
      ['see', { stored: { has: saying('section.stored-overflow', { name: 'd', typed: '1e39',
        format: say('section.held-single') }) } }],
      ['retype', ['ex-d', '1e309']], ['click', 'ex-hold-double'],
      ['see', { ...floatsShown('1e309', '1', 'double'), figureDrawn: false }],
      // Finite, but beyond binary32: its row says so, not "not finite".
      ['retype', ['ex-d', '1e300']],
      ['see', { ...floatsShown('1e300', '1', 'double'), figureDrawn: true }]],
  },
  {
    // How d is held is said of the value as held, at each rule's boundary
    // (the oracle's, each with its negative twin): subnormal only where
    // the value held is one (1.1754943e-38 rounds to the least normal
    // number, 2⁻¹²⁶), zero from half the least subnormal down (a tie at
    // 2⁻¹⁵⁰, to the even 0) and not just above it, infinity from half a
    // spacing past the largest finite number (2¹²⁸ − 2¹⁰³) and not just
    // below it; each sentence naming its rule's boundary.
    name: 'how d is held is said of the value as held, at each rule\'s boundary',
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#d=1&c=0',
    steps: [ready, ...oracle.boundaries().flatMap(([, d, c, hold]) => {
      const f = oracle.floats(d, c, hold);
      const edge = { single: { least: -126, half: -150, top: 128, past: 103 },
        double: { least: -1022, half: -1075, top: 1024, past: 970 } }[hold];
      const key = { zero: 'section.stored-zero', infinite: 'section.stored-overflow',
        subnormal: 'section.stored-subnormal' }[f.d.kind] || 'section.stored-rounded';
      const limit = `${power(edge.top)} \u2212 ${power(edge.past)}`;
      // What the sentence must say of the value held, and what it must not.
      const said = Object.fromEntries(Object.entries({ zero: 'section.stored-zero',
        infinite: 'section.stored-overflow', subnormal: 'section.stored-subnormal' })
        .map(([kind, sentence]) => [kind, saying(sentence).pop()]));
      const told = { zero: [power(edge.half)], infinite: [limit], subnormal: [power(edge.least)],
        normal: [] }[f.d.kind].concat(said[f.d.kind] || []);
      const others = Object.values(said).filter((words) => words !== said[f.d.kind]);
      return [['click', 'ex-d'], ['press', 'Control+a'], ['paste', d], ['click', `ex-hold-${hold}`],
        ['see', { stored: { has: [say(key, { name: 'd', typed: d, value: sign(f.d.exact),
          bits: f.d.bits, format: say(`section.held-${hold}`), least: power(edge.least),
          half: power(edge.half), limit }), ...told], lacks: others } }]];
    })],
  },
  {
    // printf shows a NaN's sign bit; the page says why, and only where a
    // NaN is shown.
    name: 'a NaN\'s sign is explained where a NaN is shown, and only there',
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#d=nan&c=1&hold=double',
    steps: [shown, ready, ['see', { ...floatsShown('nan', '1', 'double'),
      floatsNan: { has: [say('section.nan-sign')] } }],
    ['retype', ['ex-d', '0.1']], ['retype', ['ex-c', '0.2']],
    ['see', { floatsNan: '', printed: ['0.200000', '0.200000'] }]],
  },
  {
    // A hold the page does not know is said, not ignored in silence.
    name: 'a link\'s unknown hold is named beside the choice, which stays single',
    anyOrigin: 'the fragment is read alike from a file\'s address or a host\'s',
    hash: '#d=0.1&hold=banana',
    steps: [shown, ready, ['see', { fields: { ...DEFAULT_FIELDS, d: '0.1' },
      holdNote: say('section.hold-unknown', { value: 'banana',
        format: say('section.hold-single') }) }],
    ['click', 'ex-hold-double'], ['see', { holdNote: '', fields: { ...DEFAULT_FIELDS,
      d: '0.1', hold: 'double' } }]],
  },
  {
    // A link's fields percent-encoded, as a mail or chat program may pass
    // it on (a typographic minus, an exponent's plus): the page opens on
    // their numbers, as typed.
    name: 'a link with percent-encoded fields opens on its numbers',
    anyOrigin: 'the fragment is read alike from a file\'s address or a host\'s',
    hash: '#a=%E2%88%9246341&b=46341&d=1e%2B16&c=1&hold=double',
    steps: [shown, ready, ['see', { fields: { a: '\u221246341', b: '46341', d: '1e+16', c: '1',
      hold: 'double' }, fieldErrors: { a: '', b: '', d: '', c: '' }, invalid: [],
    ints: intRows('-46341', '46341'), ...floatsShown('1e+16', '1', 'double') }]],
  },
  {
    // What is not ASCII reaches the module as a byte that no number has: a
    // link's NUL does not end the field early (no table for 5 x 3), and
    // 1001 characters of three bytes in each factor do not overflow the
    // module's buffer (the page says what is wrong, not that it cannot
    // answer).
    name: 'a link\'s 5%00x and 1001 \u4e2d in each factor are not whole numbers',
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#a=5%00x&b=3',
    steps: [shown, ready, ['see', { fieldErrors: { a: MESSAGES.int, b: '', d: '', c: '' },
      invalid: ['a'], ...noInts }],
    ['retype', ['ex-a', '']], ['paste', '\u4e2d'.repeat(1001)],
    ['retype', ['ex-b', '']], ['paste', '\u4e2d'.repeat(1001)],
    ['see', { fieldErrors: { a: MESSAGES.int, b: MESSAGES.int, d: '', c: '' },
      invalid: ['a', 'b'], ...noInts }]],
  },
  {
    // Opening the section from the explanation's address keeps it: the
    // address follows the numbers only once the reader changes one.
    name: 'opening the section at #why leaves the address #why until a number changes',
    eachOrigin: 'the address it keeps is the page\'s own, a file\'s or a host\'s',
    hash: '#why',
    steps: [shown, EXPLORE, ready, ['see', { hash: '#why', link: '#try', status: RUNNING }],
      ['retype', ['ex-a', '46341']], ['see', { hash: '#a=46341', link: '#a=46341' }]],
  },
  {
    name: 'a million pasted characters are refused at once, and the page goes on',
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#try',
    steps: [ready, ['click', 'ex-a'], ['press', 'Control+a'], ['paste', '7'.repeat(1000000)],
      ['see', { fieldErrors: { a: MESSAGES.long, b: '', d: '', c: '' }, ...noInts }],
      ['click', '[data-start="65536"]'],
      ['see', { fieldErrors: { a: '', b: '', d: '', c: '' }, ints: intRows('65536', '65536') }]],
  },
  ...[
    ['#a=46341&b=46341', { a: '46341', b: '46341' }],
    ['#d=0.1&c=0.2&hold=double', { d: '0.1', c: '0.2', hold: 'double' }],
    ['#d=1e16&c=1', { d: '1e16', c: '1' }],
    ['#a=-9223372036854775808&b=-1', { a: '-9223372036854775808', b: '-1' }],
  ].map(([hash, fields]) => ({
    name: `a shared link, ${hash}, opened in a fresh page shows its numbers`,
    anyOrigin: 'the fragment is read alike from a file\'s address or a host\'s',
    hash,
    steps: [shown, ['see', { open: ['explore', ...partsOf(fields).map((part) => `${part}-part`)],
      exploreReady: true, ...shows(fields), link: hash }]],
  })),
  {
    // The address and the link follow the reader's numbers.
    name: 'the link to the numbers keeps in step with what is typed',
    eachOrigin: 'the address it writes is the page\'s own, a file\'s or a host\'s',
    hash: '#try',
    steps: [ready, ['retype', ['ex-a', '46341']], ['retype', ['ex-d', '0.1']],
      ['click', 'ex-hold-double'],
      ['see', { link: '#a=46341&d=0.1&hold=double', hash: '#a=46341&d=0.1&hold=double' }],
      ['click', '[data-start="program"]'], ['see', { link: '#try', hash: '#try' }]],
  },
  {
    // Announced once the typing pauses, politely; the figure named by its words.
    name: 'a screen reader hears the results politely, and the figure in words',
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#try',
    steps: [ready, ['retype', ['ex-a', '46341']], ['retype', ['ex-b', '46341']],
      ['see', { saidLive: 'polite', figureNamed: 'img ex-figure-words',
        said: { has: ['46341 \u00d7 46341', `signed 32-bit integer the machine gives ${
          sign(oracle.integers('46341', '46341').rows[4].product)}`, LINE3, LINE4] },
        figureWords: { has: (({ d, figure: f }) => [`d = ${d.exact} (1e13 as a float)`,
          `they lie ${power(f.unit_exp)} = ${f.unit} apart`, `d + ${f.below_units} units`,
          `d + ${f.above_units} units`, `prints ${LINE4}, not ${LINE3}`])(
          oracle.floats('1e13', '3.14', 'single')) } }]],
  },
  {
    // From the terminal to the section and into its fields, by keys alone.
    name: 'the section opens and takes numbers by keyboard alone',
    anyOrigin: 'typing: the keys reach the program alike, whatever the page came from',
    steps: [shown, ['press', 'Tab'], ['press', 'Tab'], ['see', { focus: 'show-explore', ring: true }],
      ['press', 'Enter'], ready,
      // Past each starting point's button and the whole numbers' heading
      // to the first field.
      ...Array.from({ length: STARTS.length + 2 }, () => ['press', 'Tab']),
      ['see', { focus: 'ex-a', ring: true }], ['press', 'Control+a'], ['type', '46341'],
      ['press', 'Tab'], ['see', { focus: 'ex-b', ring: true }], ['press', 'Control+a'],
      ['type', '46341'],
      ['see', { fields: { ...DEFAULT_FIELDS, a: '46341', b: '46341' },
        ints: intRows('46341', '46341') }]],
  },
  {
    name: 'at 320 px the section\'s long numbers wrap, and nothing is cut off',
    anyOrigin: 'how the page is drawn, alike whatever it came from',
    needs: ['viewport'],
    open: { viewport: { width: 320, height: 640 } },
    hash: '#d=1e-40&c=-0&hold=double&a=-9223372036854775808&b=-1',
    steps: [shown, ready, ['see', { overflow: 0, exploreOverflow: 0, figureDrawn: true }]],
  },
  // axe-core with the section open, at a phone's and a desktop's width in
  // either scheme: as it opens, with a field at fault, and redrawn.
  ...[320, 1280].flatMap((width) => ['light', 'dark'].map((scheme) => ({
    name: `axe-core finds nothing in the section at ${width} px in the ` +
      `${scheme} scheme`,
    anyOrigin: 'how the page is drawn, alike whatever it came from',
    needs: ['viewport', 'colorScheme'],
    open: { viewport: { width, height: 800 }, colorScheme: scheme },
    hash: '#try',
    steps: [shown, ready, ['axe'], ['retype', ['ex-b', 'x']],
      ['see', { invalid: ['b'] }], ['axe'], ['click', '[data-start="tenths"]'],
      ['see', { invalid: [], figureDrawn: true }], ['axe']],
  }))),
];

// "Try your own numbers" at a glance: a screen's worth of digits, the bits
// drawn, what to notice beside a starting point, and a teacher's link and
// print.
const zeros = (n) => '0'.repeat(n);
// A pattern's binary digits, from the oracle's hex: what a strip must show.
const binary = (hex, count) => BigInt(hex).toString(2).padStart(count, '0');
// A strip as a screen reader is told it: its caption, then each field's
// bits and its words ([bits, name, told, note], or the first of them).
const strip = (caption, fields) => `${caption} :: ${fields.map(([bits, ...told]) =>
  `${bits} | ${told.join(', ')}`).join(' ;; ')}`;
const hex = (value) => say('bits.told-hex', { value });
const factor = say('bits.int-factor', { value: 50000, bits: 32 });
const signBit = (bit) => [String(bit), say('bits.sign'), say('bits.told-bit', { value: bit }),
  say('bits.sign-note')];
// Inputs whose exact values run to hundreds or thousands of digits (the
// spacing of binary128 at 0 alone has 11,529), or are typed long, each
// [field, typed, hold]: none may make the section more than twice as tall
// as the program's numbers do.
const AWKWARD = [
  ['d', '-3.14', 'single'], // d + c = 0: binary128's spacing at 0, 2⁻¹⁶⁴⁹⁴
  ['d', '1e-320', 'double'], // a subnormal: 2^-1074 and its 751 digits
  ['d', '5e-324', 'double'], // the least subnormal
  ['d', '1e-46', 'single'], // below binary32's least: held as 0
  ['d', '1.7976931348623157e308', 'double'], // the largest finite: 309 digits
  ['d', `0.${'1'.repeat(998)}`, 'double'], // the longest field, in a sentence twice
  ['a', '9'.repeat(1000), 'single'], // a product of 1,000 digits
];
// Binary digits whose count is a multiple of four, in fours, as a strip
// draws them.
const fours = (bits) => {
  if (bits.length % 4) throw new Error(`${bits.length} bits are not whole fours`);
  return bits.match(/.{4}/g).join(' ');
};
const GLANCE_CASES = [
  ...[360, 1280].map((width) => ({
    name: `at ${width} px no awkward input makes the section more than twice the program's ` +
      'numbers\' height',
    anyOrigin: 'how the page is drawn, alike whatever it came from',
    needs: ['viewport'],
    open: { viewport: { width, height: 740 } },
    hash: '#try',
    // With every disclosure that shows such a value open.
    steps: [ready, ['see', { printed: [LINE3, LINE4] }], ...OPEN_ALL, ['mark', 'program'],
      // A long one pasted, as a person would put it there.
      ...AWKWARD.flatMap(([field, typed, hold]) => [
        ...(typed.length > 40
          ? [['click', `ex-${field}`], ['press', 'Control+a'], ['paste', typed]]
          : [['retype', [`ex-${field}`, typed]]]),
        ['click', `ex-hold-${hold}`],
        // (the product of 1,000 nines and 50000 has 1,005 digits)
        // (each of the sentences on how d is held begins alike)
        ['see', field === 'a' ? { exploreText: { has: [say('digits.more', { count: 1005 })] } }
          : { stored: { has: [saying('section.stored-rounded', { name: 'd', typed,
            format: say(`section.held-${hold}`) })[0]] } }],
        ['see', { exploreHeight: { atMost: ['program', 2] }, exploreOverflow: 0 }],
        ['retype', [`ex-${field}`, DEFAULT_FIELDS[field]]]])],
  })),
  {
    // A long value stands as its first 25 significant digits, cut and not
    // rounded, with how many it has; a power of two as 2ᵏ; all of them a
    // click away.
    name: 'a long exact value stands cut to 25 digits, a spacing as 2ᵏ, each whole on request',
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#d=0.1&c=0.2&hold=double',
    steps: [ready, ['click', '#formats-more summary'],
      ['see', { floatsText: { has: ['0.2000000000000000388578058\u2026',
      say('digits.more', { count: 55 }), `${power(-54)} ${say('digits.power-more')}`],
    lacks: ['0.2000000000000000388578058618804789148271083831787109375'] } }],
    ['click', '#sums-table tbody tr:nth-child(2) .digits-more'],
    ['see', { floatsText: { has: ['0.2000000000000000388578058618804789148271083831787109375'] } }],
    // binary128's spacing at 0, behind "more formats": 11,529 digits.
    ['retype', ['ex-d', '-0']], ['retype', ['ex-c', '-0']], ['click', 'ex-more-formats'],
    ['see', { floatsText: { has: [`${power(-16494)} ${say('digits.power-more')}`],
      lacks: [zeros(40)] } }]],
  },
  {
    // x87, binary128 and what computed each row come when asked for.
    name: 'x87, binary128 and the column of what computed each row stand behind "more formats"',
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#try',
    steps: [ready, ['see', { formatsShown: [], exploreText: { lacks: [say('section.head-by')] } }],
      ['click', '#formats-more summary'], ['see', { formatsShown: [
        say('section.format', { format: 'binary32', digits: 24, bits: 32 }),
        say('section.format', { format: 'binary64', digits: 53, bits: 64 })],
      // The last column says what it computes: d + c in the row's format,
      // then d taken away in binary64, as the program's fourth line does.
      exploreText: { has: [say('section.head-spacing'), say('section.head-fourth')],
        lacks: [say('section.head-by'), 'binary128:'] } }],
    ['click', 'ex-more-formats'],
    ['see', { formats: { nanAnySign: formatRows(oracle.floats('1e13', '3.14', 'single')) },
      formatsShown: oracle.floats('1e13', '3.14', 'single').formats.map((x) =>
        say('section.format', { format: x.name, digits: x.digits, bits: 4 * x.hex_digits })),
      exploreText: { has: [say('section.head-by'), 'binary128:'] } }]],
  },
  {
    // The program's numbers in binary: d = 0x551184E7 as its 32 bits, the
    // hidden bit apart, and 50000 squared as its 32 bits, the high half of
    // the exact product dropped, greyed and struck through; a screen reader
    // told the fields, each as one value. Each field's bits in fours from
    // the right, as its hexadecimal digits group them: d's 23-bit fraction
    // as docs/why.md writes it, 001 0001 1000 0100 1110 0111 (0x1184E7),
    // and binary64's 11-bit exponent field as 100 0010 1010 (0x42A). Then
    // -0 in double: its sign 1, its hidden bit 0.
    name: 'the strips draw the program\'s d and 50000 squared bit by bit, read as their fields',
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#try',
    steps: [ready, ['see', { strips: '' }], ['click', '#ints-bits summary'],
      ['click', '#floats-bits summary'],
      ['see', { stripsDropped: ['greyed and struck'], strips: { has: [
      strip(say('bits.caption-int', { a: '50000', b: '50000', width: width(32, 'signed'),
        type: 'int32_t' }), [
        [fours(binary('0xC350', 32)), 'a', hex('0x0000C350'), factor],
        [fours(binary('0xC350', 32)), 'b', hex('0x0000C350'), factor],
        [fours(zeros(32)), say('bits.int-dropped'), hex('0x00000000'),
          say('bits.int-dropped-note', { bits: 32, all: 64 })],
        [fours(binary('0x9502F900', 32)), say('bits.int-kept'), hex('0x9502F900'),
          say('bits.int-kept-note', { value: '\u22121794967296', bits: 32 })]]),
      strip(say('bits.caption-held', { name: 'd', format: say('section.held-single') }), [
        signBit(0),
        ['1010 1010', say('bits.exponent', { bits: 8 }), hex('0xAA'),
          say('bits.exponent-normal', { stored: 170, bias: 127, exp: 43, power: power(43) })],
        ['1', say('bits.hidden'), say('bits.told-bit', { value: 1 }), say('bits.hidden-normal')],
        ['001 0001 1000 0100 1110 0111', say('bits.fraction', { bits: 23 }), hex('0x1184E7'),
          say('bits.fraction-hidden')]]),
      say('bits.caption-held', { name: 'c', format: say('section.held-single') }),
      say('bits.caption-sum')],
    lacks: ['d', 'c'].map((name) => say('bits.caption-wide', { name })) } }],
    ['click', '#floats-bits details summary'],
    ['see', { strips: { has: [strip(say('bits.caption-wide', { name: 'd' }), [signBit(0),
      ['100 0010 1010', say('bits.exponent', { bits: 11 }), hex('0x42A'),
        say('bits.exponent-normal', { stored: 1066, bias: 1023, exp: 43,
          power: power(43) })]])] } }],
    ['retype', ['ex-d', '-0']], ['click', 'ex-hold-double'],
    ['see', { strips: { has: [strip(say('bits.caption-held', { name: 'd',
      format: say('section.held-double') }), [signBit(1),
      ['000 0000 0000', say('bits.exponent', { bits: 11 }), hex('0x000'),
        say('bits.exponent-small', { bias: 1023, exp: '\u22121022', power: power(-1022) })],
      ['0', say('bits.hidden'), say('bits.told-bit', { value: 0 }), say('bits.hidden-small')],
      [fours(zeros(52)), say('bits.fraction', { bits: 52 })]])] } }],
    ['retype', ['ex-d', 'inf']],
    ['see', { strips: { has: [` | ${say('bits.hidden')}, ${say('bits.hidden-special')} ;; `] } }]],
  },
  ...[360, 1024].map((width) => ({
    // On a phone (and on a desktop, which WebKit's driver can give): a
    // starting point clicked stands pressed, the address follows at once,
    // and its question comes into view, with what to notice after its
    // results; an edit that leaves its numbers takes them away, since the
    // words are about those numbers.
    name: `a starting point clicked at ${width} px stands pressed, its question and results ` +
      'in view',
    anyOrigin: 'how the page is drawn, alike whatever it came from',
    needs: ['viewport'],
    open: { viewport: { width, height: 740 } },
    hash: '#try',
    steps: [ready, ['see', { pressed: ['program'], notices: noticesOf('program') }],
      ['click', '[data-start="46341"]'],
      ['seeNow', { pressed: ['46341'], hash: '#a=46341&b=46341', link: '#a=46341&b=46341',
        firstScreen: [], ints: intRows('46341', '46341'), notices: noticesOf('46341') }],
      ['click', '[data-start="tenths"]'],
      ['seeNow', { pressed: ['tenths'], hash: '#a=46341&b=46341&d=0.1&c=0.2&hold=double',
        firstScreen: [], notices: noticesOf('tenths') }],
      ['retype', ['ex-c', '0.3']], ['see', { pressed: [], notices: [] }]],
  })),
  // Each starting point's link (a lesson's link is one of them), opened,
  // and the starting point clicked from another's numbers, at a phone's
  // size and a desktop's: the parts it is about open first, the other
  // closed to a line of its results; its question, the result that
  // answers it and, for floats, the figure within the window; and the
  // question telling none of those results.
  ...STARTS.flatMap((start) => Object.entries(FORMS).map(([form, viewport]) => {
    const other = start.id === 'program' ? 'tenths' : 'program';
    return {
      name: `the starting point ${start.id}, opened by its link and clicked, on a ${form}: ` +
        'its question, result and figure in the first screen',
      anyOrigin: 'how the page is drawn, alike whatever it came from',
      needs: ['viewport'],
      open: { viewport },
      hash: linkOf(start),
      steps: [ready, ['see', { pressed: [start.id], parts: partsShown(start), firstScreen: [],
        notices: { has: [noticesOf(start.id)[0]] },
        questions: { lacks: answersOf({ ...DEFAULT_FIELDS, ...start.fields }) } }],
      ['click', `[data-start="${other}"]`], ['click', `[data-start="${start.id}"]`],
      ['seeNow', { pressed: [start.id], firstScreen: [] }]],
    };
  })),
  {
    // The program's own numbers, both parts open and their disclosures
    // closed: two screens at most.
    name: 'the program\'s own numbers take at most two screens of a desktop',
    anyOrigin: 'how the page is drawn, alike whatever it came from',
    needs: ['viewport'],
    open: { viewport: FORMS.desktop },
    hash: '#try',
    steps: [ready, ['see', { parts: partsShown(STARTS[0]),
      exploreHeight: { atMost: 2 * FORMS.desktop.height } }]],
  },
  {
    // Lesson 1 reads the signed product's bits in hexadecimal.
    name: 'a product\'s bits are shown as hexadecimal digits too, as lesson 1 reads them',
    anyOrigin: 'the section\'s arithmetic and words, alike once it has loaded, whatever from',
    hash: '#a=46341&b=46341',
    steps: [ready, ['click', '#ints-bits summary'],
      ['see', { exploreSeen: { has: ['0x80001219'] } }]],
  },
  {
    // The whole address, not only its fragment, with the numbers in the
    // fields as the click finds them, though the page's own address follows
    // typing only once it pauses: typed just before, and typed in the same
    // task as the click. The address follows them at once.
    name: 'copy link copies the whole address with the numbers just typed',
    eachOrigin: 'the address it copies is the page\'s own, a file\'s or a host\'s',
    hash: '#a=46341&b=46341',
    steps: [ready, ['click', 'ex-copy'],
      ['see', { copied: 'Copied: <address>', hash: '#a=46341&b=46341' }],
      ['retype', ['ex-b', '7']], ['click', 'ex-copy'], ['seeNow', { hash: '#a=46341&b=7' }],
      ['see', { copied: 'Copied: <address>', hash: '#a=46341&b=7' }],
      ['typeAndClick', ['ex-b', '8', 'ex-copy']], ['seeNow', { hash: '#a=46341&b=8' }],
      ['see', { copied: 'Copied: <address>', hash: '#a=46341&b=8' }]],
  },
  {
    name: 'copy link leaves the whole address on the clipboard',
    eachOrigin: 'the clipboard and the address it holds: a file\'s or a host\'s',
    needs: ['clipboard'],
    hash: '#d=0.1&c=0.2&hold=double',
    steps: [ready, ['click', 'ex-copy'], ['see', { copied: 'Copied: <address>' }],
      ['clipboard']],
  },
  // Printed (Chromium, A4), each starting point (a lesson's link is one of
  // them): a page or two, its question, results, bits and figure, and the
  // whole address; not a control, the list of languages, the part it is
  // not about, nor the terminal. Then the screen again, as it was.
  ...STARTS.map((start) => {
    const parts = partsOf(start.fields);
    const printed = { controls: false, languages: false, address: true, terminal: false,
      figure: parts.includes('floats'), results: parts.map((part) => RESULT[part]),
      strips: parts.reduce((n, part) => n + PRINTED_STRIPS[part], 0) };
    return {
      name: `printed, the starting point ${start.id} takes two pages at most, its results, ` +
        'bits and figure and the whole address, without the controls',
      anyOrigin: 'printing, alike whatever the page came from',
      needs: ['print'],
      hash: linkOf(start),
      steps: [ready, ['print', 2], ['media', 'print'], ['see', { drawn: printed }],
        ['media', 'screen'], ['see', { drawn: { ...printed, controls: true, languages: true,
          terminal: true, strips: 0 } }]],
    };
  }),
  // axe-core with every disclosure of the section open and a long value
  // shown whole.
  ...[[320, 'dark'], [1280, 'light']].map(([width, scheme]) => ({
    name: `axe-core finds nothing in the section's strips and disclosures at ${width} px, ` +
      `${scheme}`,
    anyOrigin: 'how the page is drawn, alike whatever it came from',
    needs: ['viewport', 'colorScheme'],
    open: { viewport: { width, height: 800 }, colorScheme: scheme },
    hash: '#d=5e-324&c=1e-320&hold=double',
    steps: [ready, ['click', '#ints-part > summary'], ...OPEN_ALL,
      ['click', '#floats-out .digits-more'], ['click', '#formats-table .digits-more'],
      ['click', 'ex-copy'], ['see', { copied: 'Copied: <address>' }], ['axe'],
      // What to notice, open too; the disclosures stay as they were.
      ['click', '[data-start="program"]'], ['click', '#floats-notice summary'],
      ['click', '#floats-bits details summary'],
      ['see', { open: { has: ['ints-part', 'ints-bits', 'ints-widths', 'floats-bits',
        'formats-more'] } }], ['axe']],
  })),
  // No number drawn over two lines, with every disclosure open, in each
  // language at each of five widths: a table whose columns crowd it, or a
  // sentence, splits one only where it may wrap anywhere, and nothing here
  // may (a value shown whole, its hundreds of digits, aside).
  ...PAGE_TAGS.flatMap((tag) => [320, 360, 768, 1024, 1280].map((width) => ({
    name: `no number of the section is split over two lines in ${tag} at ${width} px`,
    anyOrigin: 'how the page is drawn, alike whatever it came from',
    needs: ['viewport'],
    open: { viewport: { width, height: 800 } },
    file: `index.${tag}.html`,
    hash: '#a=46341&b=46341&d=0.1&c=0.2&hold=double',
    steps: [ready, ...OPEN_ALL, ['see', { parts: ['ints-part: open', 'floats-part: open'],
      brokenNumbers: [], exploreOverflow: 0 }]],
  }))),
];

const CASES = [
  {
    name: 'shows the four lines and waits, the cursor after them',
    eachOrigin: 'loading: the page and its program, from the file or the host',
    release: true,
    steps: [['see', { screen: OUT, editing: ['', ''], markup: [], ...waits,
      ring: true, hint: KEYS_HINT, buttons: running, alarm: false,
      eofLabel: `${say('terminal.eof')} ${say('terminal.eof-keys')}`, lowContrast: [], dark: false,
      figure: 'binary64-grid.svg' }]],
  },
  {
    name: 'a typed number and Enter end it with status 0',
    anyOrigin: 'typing: the keys reach the program alike, whatever the page came from',
    release: true,
    steps: [shown, ['type', '42'], ['press', 'Enter'],
      ['see', { screen: `${OUT}42\n`, ...ended }]],
  },
  {
    // Typed text keeps its own look on the screen, while the program runs
    // and after it ends, so that 3.140625 and 42 never read as one number.
    name: 'what was typed stays apart from what the program printed',
    anyOrigin: 'typing: the keys reach the program alike, whatever the page came from',
    steps: [shown, ['type', '4'],
      ['see', { editing: ['4', ''], typed: [], apart: true, ...waits }],
      ['type', '2'], ['press', 'Enter'],
      ['see', { screen: `${OUT}42\n`, typed: ['42\n'], apart: true,
        ...ended, ring: true, buttons: over, alarm: false,
        hint: say('terminal.hint-ended') }]],
  },
  {
    // The read skips white space, line breaks included.
    name: 'blank lines keep it waiting; the first other line ends it',
    anyOrigin: 'typing: the keys reach the program alike, whatever the page came from',
    steps: [shown, ['press', 'Enter'], ['type', '   '], ['press', 'Enter'],
      ['press', 'Enter'],
      ['see', { screen: `${OUT}\n   \n\n`, ...waits }],
      ['type', '-7'], ['press', 'Enter'],
      ['see', { screen: `${OUT}\n   \n\n-7\n`, ...ended }]],
  },
  {
    name: 'a line of letters ends it with status 0',
    anyOrigin: 'typing: the keys reach the program alike, whatever the page came from',
    steps: [shown, ['type', 'abc'], ['press', 'Enter'],
      ['see', { screen: `${OUT}abc\n`, ...ended }]],
  },
  {
    name: 'a number too large for 32 bits ends it with status 0',
    anyOrigin: 'typing: the keys reach the program alike, whatever the page came from',
    steps: [shown, ['type', '99999999999999999999'], ['press', 'Enter'],
      ['see', { screen: `${OUT}99999999999999999999\n`, ...ended }]],
  },
  {
    // The browser's own Ctrl-D (a bookmark) must not happen as well.
    name: 'Ctrl-D on an empty line is end of input',
    anyOrigin: 'typing: the keys reach the program alike, whatever the page came from',
    steps: [shown, ['press', 'Control+d'],
      ['see', { screen: OUT, ...ended, keysLeft: [] }]],
  },
  {
    // As on a terminal: the first Ctrl-D sends "12" with no line break, so
    // the read cannot yet know that the number has ended.
    name: 'Ctrl-D after text sends it; a second Ctrl-D ends input',
    anyOrigin: 'typing: the keys reach the program alike, whatever the page came from',
    steps: [shown, ['type', '12'], ['press', 'Control+d'],
      ['see', { screen: `${OUT}12`, ...waits, keysLeft: [] }],
      ['press', 'Control+d'],
      ['see', { screen: `${OUT}12`, ...ended, keysLeft: [] }]],
  },
  {
    name: 'the end-of-input button ends it',
    anyOrigin: 'typing: the keys reach the program alike, whatever the page came from',
    steps: [shown, ['click', 'eof'],
      ['see', { screen: OUT, ...ended, buttons: over }]],
  },
  {
    // The button gives the focus back to the line, as long as there is one.
    name: 'the end-of-input button after text sends it and gives the focus back',
    anyOrigin: 'typing: the keys reach the program alike, whatever the page came from',
    steps: [shown, ['type', '12'], ['click', 'eof'],
      ['see', { screen: `${OUT}12`, editing: ['', ''], ...waits,
        buttons: running }],
      ['type', '3'], ['see', { editing: ['3', ''], ...waits }],
      ['click', 'eof'], ['click', 'eof'],
      ['see', { screen: `${OUT}123`, ...ended, buttons: over }]],
  },
  {
    name: 'Backspace and the arrow keys edit the line before Enter sends it',
    anyOrigin: 'typing: the keys reach the program alike, whatever the page came from',
    steps: [shown, ['type', '4x'], ['press', 'Backspace'], ['type', '2'],
      ['see', { screen: `${OUT}42`, editing: ['42', ''], ...waits }],
      ['press', 'ArrowLeft'],
      ['see', { editing: ['4', '2'], ...waits }],
      ['type', '1'],
      ['see', { screen: `${OUT}412`, editing: ['41', '2'], ...waits }],
      ['press', 'Enter'], ['see', { screen: `${OUT}412\n`, ...ended }]],
  },
  {
    // Each pasted line break is an Enter; what follows the last one stays
    // on the line, to be edited.
    name: 'pasted text counts as typed',
    anyOrigin: 'typing: the keys reach the program alike, whatever the page came from',
    steps: [shown, ['paste', '  \r\n\n17 tail'],
      ['see', { screen: `${OUT}  \n\n17 tail`, editing: ['17 tail', ''],
        ...waits }],
      ['press', 'Enter'], ['see', { screen: `${OUT}  \n\n17 tail\n`,
        ...ended }]],
  },
  {
    name: 'pasted text goes in at the cursor',
    anyOrigin: 'typing: the keys reach the program alike, whatever the page came from',
    steps: [shown, ['type', '19'], ['press', 'ArrowLeft'], ['paste', '23'],
      ['see', { screen: `${OUT}1239`, editing: ['123', '9'], ...waits }],
      ['press', 'Enter'], ['see', { screen: `${OUT}1239\n`, ...ended }]],
  },
  {
    name: 'typed and pasted markup is shown as text',
    anyOrigin: 'typing: the keys reach the program alike, whatever the page came from',
    steps: [shown, ['type', '<b>x</b>'], ['paste', '<img src=x onerror=alert(1)>'],
      ['see', { screen: `${OUT}<b>x</b><img src=x onerror=alert(1)>`,
        markup: [], ...waits }],
      ['press', 'Enter'],
      ['see', { screen: `${OUT}<b>x</b><img src=x onerror=alert(1)>\n`,
        markup: [], ...ended }]],
  },
  {
    name: 'Run again, by keyboard alone, starts a fresh instance',
    anyOrigin: 'typing: the keys reach the program alike, whatever the page came from',
    steps: [shown, ['type', '1'], ['press', 'Enter'], ['see', ended],
      ['press', 'Enter'],
      ['see', { screen: OUT, typed: [], ...waits, ring: true,
        buttons: running, hint: KEYS_HINT }],
      ['type', '2'], ['press', 'Enter'],
      ['see', { screen: `${OUT}2\n`, ...ended, buttons: over }]],
  },
  {
    // Keys typed at once after Run again, by a click or by Enter, before
    // the page's next frame gives the line the cursor (held here, as on a
    // busy device): they are the new run's first read, as a console keeps
    // what is typed ahead, and their Enter is the line's, not another
    // click on the button that had the focus.
    name: 'Run again followed at once by a number and Enter ends the run with it',
    anyOrigin: 'typing: the keys reach the program alike, whatever the page came from',
    steps: [shown, ['type', '1'], ['press', 'Enter'], ['see', ended],
      ['holdFrames'], ['click', 'again'], ['type', '7'], ['press', 'Enter'], ['freeFrames'],
      ['see', { screen: `${OUT}7\n`, typed: ['7\n'], ...ended }],
      ['holdFrames'], ['press', 'Enter'], ['type', '8'], ['press', 'Enter'], ['freeFrames'],
      ['see', { screen: `${OUT}8\n`, typed: ['8\n'], ...ended }]],
  },
  // Keys typed on the page's first load before its lines are there (its
  // program's module held back until the case hands it over, as a slow
  // network brings it late), in the line, which has the cursor once the
  // page is parsed, reach the program's first read, echoed as typed
  // ahead, before the lines; a blank line typed so keeps it waiting, and end
  // of input so ends it. Tab is no typing: it moves the focus on, as ever.
  ...[
    { ahead: 'a number and Enter go to the program\'s first read',
      keys: [['type', '78'], ['press', 'Backspace'], ['press', 'Enter']],
      then: { screen: `7\n${OUT}`, ...ended } },
    { ahead: 'a blank line keeps it waiting', keys: [['type', '  '], ['press', 'Enter']],
      then: { screen: `  \n${OUT}`, ...waits },
      after: [['type', '5'], ['press', 'Enter'], ['see', { screen: `  \n${OUT}5\n`, ...ended }]] },
    { ahead: 'Ctrl-D ends input', keys: [['press', 'Control+d']],
      then: { screen: OUT, ...ended } },
    { ahead: 'Tab moves the focus on', keys: [['press', 'Tab'], ['see', { focus: 'eof', screen: '' }]],
      // and the program, when it comes, does not take the focus back.
      then: { screen: OUT, ...waits, focus: 'eof' } },
  ].map(({ ahead, keys, then, after = [] }) => ({
    name: `typed before the lines are there: ${ahead}`,
    anyOrigin: 'typing ahead: the case hands the held module over itself',
    page: 'held-module',
    steps: [['see', { screen: '', status: RUNNING, focus: 'line' }], ...keys, ['freeModule'],
      ['see', then], ...after],
  })),
  {
    // Only the controls that can act are in the order; each shows its ring.
    name: 'Tab goes through every control in order, each showing its focus',
    anyOrigin: 'typing: the keys reach the program alike, whatever the page came from',
    steps: [shown,
      ...['eof', 'show-explore', 'a', 'show-source', 'show-licence'].map((focus) =>
        [['press', 'Tab'], ['see', { focus, ring: true }]]).flat(),
      ['press', 'Shift+Tab'], ['press', 'Shift+Tab'], ['press', 'Shift+Tab'],
      ['press', 'Shift+Tab'],
      ['see', { focus: 'eof', ring: true }],
      ['press', 'Shift+Tab'], ['see', { ...waits, ring: true }],
      ['type', '5'], ['press', 'Enter'], ['see', { ...ended, ring: true }],
      ['press', 'Tab'], ['see', { focus: 'show-explore', ring: true }],
      ['press', 'Shift+Tab'], ['see', { ...ended, ring: true }]],
  },
  {
    name: 'a screen reader hears the terminal as a live log, and the input by its label',
    anyOrigin: 'what a screen reader is told, alike whatever the page came from',
    steps: [['see', { screen: OUT, ...waits, log: 'log polite',
      label: say('terminal.input') }]],
  },
  {
    name: 'the program\'s exit status and standard error are shown',
    anyOrigin: 'the host\'s handling of a module\'s exit and standard error, once it runs',
    page: 'exit-status',
    steps: [['see', { screen: '\n partialoops\n', stderr: ['oops\n'],
      status: exited(3), focus: 'again' }]],
  },
  {
    name: 'a module that needs an import the page lacks is named',
    anyOrigin: 'the host\'s handling of a module it cannot link, once fetched',
    page: 'missing-import',
    steps: [['see', { status: say('terminal.cannot-run', { why: say('terminal.missing-import',
      { import: 'wasi_snapshot_preview1.random_get' }) }),
    alarm: true, buttons: { eof: 'disabled', again: 'hidden' } }]],
  },
  {
    // Once the program has exited nothing reads the line: a click on the
    // terminal, typing and Enter must not look as if they were taken.
    name: 'after it ends, the terminal takes no typing and Enter sends nothing',
    anyOrigin: 'typing: the keys reach the program alike, whatever the page came from',
    steps: [shown, ['type', '42'], ['press', 'Enter'],
      ['see', { screen: `${OUT}42\n`, ...ended }],
      ['click', 'terminal'], ['type', '9'], ['press', 'Enter'],
      ['see', { screen: `${OUT}42\n`, typed: ['42\n'], editing: ['', ''],
        status: exited(0), buttons: over }]],
  },
  {
    // Chromium and Firefox have JSPI; WebKit has not, and runs the other
    // way in every case. The JSPI build is in the page.
    name: 'where the engine has JSPI it runs that way, reading no module but the page\'s',
    eachOrigin: 'loading: which module the page reads, from the file or the host',
    needs: ['initScript'],
    open: { initScript: WATCH_WASM },
    steps: [shown, ['type', '5'], ['press', 'Enter'],
      ['see', { screen: `${OUT}5\n`, ...ended, wasm: { jspi: true,
        compiled: ['jspi'], throughJspi: true, read: [] } }]],
  },
  {
    // The program runs as the page's head is parsed, and its lines are
    // written as soon as the parser has made the terminal: no frame shows
    // the terminal without them, as none shows the static page's.
    name: 'the first frame that shows the terminal shows the four lines',
    eachOrigin: 'loading: how soon the lines come, from the file or the host',
    needs: ['initScript'],
    open: { initScript: WATCH_FRAMES },
    steps: [shown, ['see', { frames: { withoutLines: 0, withLines: true } }]],
  },
  {
    name: 'without JSPI it runs through Asyncify',
    eachOrigin: 'loading: the Asyncify build, a script the page fetches from the file or the host',
    needs: ['initScript'],
    open: { initScript: `delete WebAssembly.Suspending;\n${WATCH_WASM}` },
    steps: [shown, ['type', '5'],
      ['press', 'Enter'], ['see', { screen: `${OUT}5\n`, ...ended,
        wasm: { jspi: false, compiled: ['asyncify'], throughJspi: false,
          read: ['module-asyncify.js'] } }]],
  },
  {
    // Nothing can run: the page must say why, and the explanation is there
    // to read all the same.
    // It must not also say that the program is starting, nor offer to type
    // into a terminal that nothing will ever answer.
    name: 'with scripting off it says why nothing runs, and still explains',
    anyOrigin: 'nothing runs: the page\'s own text, alike whatever it came from',
    open: { scripting: false },
    steps: [['see', { visible: { has: [say('page.noscript'),
    'Why these results', ...WRAPS.slice(0, 3)],
    lacks: [say('terminal.starting'), KEYS_HINT, say('terminal.eof')] } }]],
  },
  {
    // The program's module script (the Asyncify build's, which an engine
    // without JSPI reads) fails to load: the page says so, and does not go
    // on saying that the program runs.
    name: 'a module script that fails to load is named, not left as running',
    eachOrigin: 'loading: a fetch that fails, from the file or the host',
    needs: ['initScript'],
    open: { initScript: `delete WebAssembly.Suspending;\n(() => {
      const append = Node.prototype.appendChild;
      Node.prototype.appendChild = function appendChild(node) {
        if (node.tagName === 'SCRIPT' && /module-\\w+\\.js$/.test(node.src)) {
          node.src = 'no-such-module.js';
        }
        return append.call(this, node);
      };
    })();` },
    quiet: ['no-such-module.js', 'Failed to load resource'],
    steps: [['see', { status: { has: saying('terminal.cannot-run',
      { why: say('terminal.unloaded', { file: `module-${SAID_ON}` }) }),
      lacks: [RUNNING] }, alarm: true }]],
  },
  {
    name: 'without WebAssembly it says so plainly',
    anyOrigin: 'the page\'s own test of the engine, before it fetches anything',
    needs: ['initScript'],
    open: { initScript: 'delete window.WebAssembly;' },
    steps: [['see', { screen: '', status: say('terminal.cannot-run',
      { why: say('terminal.no-webassembly') }), alarm: true }]],
  },
  {
    // Every cell of the explanation's tables on screen at once, the figure
    // drawn for the width, and no flag or number split at its hyphen.
    name: 'at 320 px wide nothing is cut off',
    anyOrigin: 'how the page is drawn, alike whatever it came from',
    needs: ['viewport'],
    open: { viewport: { width: 320, height: 640 } },
    steps: [['see', { screen: OUT, overflow: 0, offscreen: [], broken: [],
      figure: 'binary64-grid-narrow.svg', ...waits }],
    ...opened, ['see', { overflow: 0 }]],
  },
  {
    name: 'it follows the system\'s dark scheme',
    anyOrigin: 'how the page is drawn, alike whatever it came from',
    needs: ['colorScheme'],
    open: { colorScheme: 'dark' },
    steps: [['see', { screen: OUT, dark: true, lowContrast: [],
      figure: 'binary64-grid-dark.svg', ...waits }],
    ['type', '7'], ['press', 'Enter'],
    ['see', { ...ended, lowContrast: [], apart: true, ring: true }]],
  },
  {
    name: 'on a touch screen it says to tap, and names no key for end of input',
    anyOrigin: 'how the page is drawn, alike whatever it came from',
    needs: ['touch', 'viewport'],
    open: { touch: true, viewport: { width: 390, height: 800 } },
    steps: [['see', { screen: OUT, ...waits, eofLabel: say('terminal.eof'),
      hint: say('terminal.hint-touch'),
      figure: 'binary64-grid-narrow.svg' }]],
  },
  {
    name: 'the explanation is docs/why.md whole, its wrapped lines joined by a space',
    anyOrigin: 'the page\'s own text, alike whatever it came from',
    steps: [['see', { why: { has: ['Why these results', ...PARTS, ...WRAPS] } }]],
  },
  {
    name: 'the page shows the program it runs, its version and its licence',
    anyOrigin: 'the page\'s own text, alike whatever it came from',
    steps: [['see', { listing: SOURCE, about: { has: [DESCRIPTION.slice(1)] },
      footer: { has: [`arithdemo ${VERSION}`, ...LICENSE.slice(0, 3)] },
      open: [] }],
    ['click', '#why ~ p a[href="#source"]'], ['see', { open: ['source'] }]],
  },
  ...EXPLORE_CASES,
  ...GLANCE_CASES,
  // axe-core, as the engine opens the page, and at a phone's and a
  // desktop's width in either scheme: waiting, with every part open, and
  // after the program ends.
  { size: null, scheme: null },
  ...[320, 1280].flatMap((width) => ['light', 'dark'].map((scheme) =>
    ({ size: { width, height: 800 }, scheme }))),
].map((row) => (!('size' in row) ? row : {
  name: `axe-core finds nothing${row.size ? ` at ${row.size.width} px in the ` +
    `${row.scheme} scheme` : ''}`,
  anyOrigin: 'how the page is drawn, alike whatever it came from',
  needs: row.size ? ['viewport', 'colorScheme'] : [],
  open: row.size ? { viewport: row.size, colorScheme: row.scheme } : {},
  steps: [shown, ['axe'], ...opened, ['axe'], ['click', 'line'],
    ['type', '1'], ['press', 'Enter'], ['see', ended], ['axe']],
}));

module.exports = { CASES, RUNNING };
