// "Try your own numbers": the reader's own factors, and their own d and c,
// put to this device's arithmetic. The arithmetic is C++ (web/numbers.cpp),
// built for WebAssembly and embedded in numbers-module.js, as the program's
// module is, since a page opened from a file may not fetch() one. This
// script only reads what was typed, hands it to the module, and shows the
// module's answer, drawing the figure through figure.js.
//
// The section is this script's: numbers-loader.js, its part in the page's
// head, loads it when it is wanted, after numbers-data.js (web/make-page
// writes that from web/messages.json: the starting points, and the
// section's and the figure's words), figure.js and numbers-call.js; the
// link and the fields' names are numbers-link.js's.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const link = window.arithdemoNumbersLink;
  const { say } = window.arithdemoWords;
  const data = window.arithdemoNumbersData;
  // Each starting point and the fields it sets. The first is the program's
  // numbers, every field given, where the section starts: its factors are
  // 40000 (signed) and 50000 (unsigned), and the section starts from 50000,
  // so that the 32-bit rows show both its second line and the signed
  // square of 50000 that it never prints; 40000 is a starting point of its
  // own.
  const STARTS = new Map(data.starts.map((start) => [start.id, start.fields]));
  const DEFAULTS = data.starts[0].fields;
  const PROGRAM_FIRST = data.programFirst; // its first line squares it, signed
  const TYPED = link.FIELDS.filter((k) => k !== link.HOLD); // typed, not chosen
  const SAY_AFTER_MS = 700; // a pause in the typing before it is announced
  const LINK_AFTER_MS = 300;
  // The module's errors for a field, in the reader's words.
  const FAULTS = {
    int: { empty: 'section.int-empty', syntax: 'section.int-syntax' },
    float: { empty: 'section.float-empty', syntax: 'section.float-syntax' },
  };
  const digits = window.arithdemoDigits;
  const bits = window.arithdemoBits;
  let numbers = null; // the module's exports
  let limit = null; // the most characters a field may have, the module's own
  let figure = null; // figure.js
  let status;

  const ask = (name, strings, extra) =>
    window.arithdemoNumbersCall.ask(numbers, name, strings, extra);
  const headings = (...keys) => keys.map((key) => say(key));

  // The two parts of the section: their fields, the module's call for
  // them, and what each shows.
  const PARTS = {
    ints: { kind: 'int', fields: link.PARTS.ints, out: 'ints-out', more: 'ints-more',
      mistake: 'section.ints-mistake',
      ask: (v) => ask('numbers_integers', link.PARTS.ints.map((k) => v[k]), []),
      show: showIntegers, clear: () => {} },
    floats: { kind: 'float', fields: link.PARTS.floats, out: 'floats-out', more: 'floats-more',
      mistake: 'section.floats-mistake', notes: true,
      ask: (v) => ask('numbers_floats', link.PARTS.floats.map((k) => v[k]),
        [v.hold === 'double' ? 1 : 0]),
      show: showFloatsAndFigure, clear: clearFigure },
  };

  // What the reader typed, as the module reads it: spaces around it
  // dropped, a typographic minus read as -, and in a decimal a comma read
  // as its point, as many write it (3,14 is 3.14); said beside the field.
  function normal(text, kind) {
    let value = digits.plain(text.trim());
    let note = '';
    if (kind === 'float' && /^[+-]?\d*,\d+([eE][+-]?\d+)?$/.test(value)) {
      value = value.replace(',', '.');
      note = say('section.comma', { value });
    }
    return { value, note };
  }

  // Each field's own fault, as the reader is told it, from the module's
  // answer, which names every field at fault.
  function faultsOf(part, reply) {
    const faults = {};
    for (const [name, error] of Object.entries(reply.errors || {})) {
      faults[name] = error === 'too_long' ? say('section.too-long', { limit })
        : say(FAULTS[part.kind][error] || FAULTS[part.kind].syntax);
    }
    return faults;
  }

  // Words with some of their values shown as digits.js shows a long number
  // (its first digits, or 2^k, with all of them a click away): the words as
  // nodes, and the whole text with every digit, which the element that
  // holds them keeps in data-whole for whatever reads the page's numbers.
  // `long` maps a value's name to its exact text and, for a power of two,
  // its exponent k.
  function longWords(key, values, long) {
    const names = Object.keys(long);
    const marks = Object.fromEntries(names.map((name, i) => [name, `\u0000${i}\u0000`]));
    const nodes = say(key, { ...values, ...marks }).split(/\u0000(\d+)\u0000/)
      .map((piece, i) => {
        if (i % 2 === 0) return piece;
        const { text, k, typed } = long[names[piece]];
        return digits.element(document, text, k, typed);
      });
    const whole = say(key, { ...values, ...Object.fromEntries(names.map((name) => {
      const { text, k, typed } = long[name];
      if (typed) return [name, text];
      return [name, k === undefined ? minus(text) : `${power(k)} = ${text}`];
    })) });
    return { nodes, whole };
  }
  const longValue = (text, k) => longWords('section.value', {}, { value: { text, k } });

  // A table as the explanation's are: on a narrow screen each row stands as
  // a card, each cell led by its column's heading. It scrolls inside its
  // box where a number is too long for the window.
  function table(caption, heads, rows, id) {
    const t = document.createElement('table');
    t.setAttribute('role', 'table');
    if (id) t.id = id;
    const c = document.createElement('caption');
    c.textContent = caption;
    t.append(c);
    const thead = document.createElement('thead');
    thead.setAttribute('role', 'rowgroup');
    const hr = document.createElement('tr');
    hr.setAttribute('role', 'row');
    for (const h of heads) {
      const th = document.createElement('th');
      th.setAttribute('role', 'columnheader');
      th.scope = 'col';
      th.textContent = h;
      hr.append(th);
    }
    thead.append(hr);
    const tbody = document.createElement('tbody');
    tbody.setAttribute('role', 'rowgroup');
    for (const row of rows) {
      const tr = document.createElement('tr');
      tr.setAttribute('role', 'row');
      row.forEach((cell, i) => {
        const td = document.createElement('td');
        td.setAttribute('role', 'cell');
        const head = document.createElement('span');
        head.className = 'heading';
        head.setAttribute('aria-hidden', 'true');
        head.textContent = heads[i];
        td.append(head, ' ');
        const value = document.createElement('span');
        value.className = 'value';
        if (typeof cell === 'string') {
          value.textContent = cell;
        } else {
          value.append(...cell.nodes);
          value.dataset.whole = cell.whole;
        }
        td.append(value);
        tr.append(td);
      });
      tbody.append(tr);
    }
    t.append(thead, tbody);
    const box = document.createElement('div');
    box.className = 'table-box';
    box.append(t);
    return box;
  }

  const { minus, power } = digits;
  const width = (row) => say(row.signed ? 'section.width-signed' : 'section.width-unsigned',
    { bits: row.bits });
  const held = (value, wrapped) => (wrapped ? say('section.wrapped', { value: minus(value) })
    : minus(value));

  // What C++ makes of x * y for a row's width, in a word: the product
  // fits, wraps (reduced modulo 2^bits, for an unsigned type or on its way
  // back from int to a narrow one), or is undefined behaviour; and why,
  // a click away: the operands of a width narrower than int promoted to it
  // and the product converted back, or multiplied in the width itself. The
  // module's facts (promoted, undefined, narrowed) pick both, the facts
  // that numbers_undefined_matches_ubsan holds to the compiler.
  function verdict(row) {
    if (row.undefined) return 'section.verdict-undefined';
    if (row.promoted ? row.narrowed : row.full !== row.product) return 'section.verdict-wraps';
    return 'section.verdict-fits';
  }

  function cxx(row) {
    let key;
    if (row.promoted) {
      if (row.undefined) key = 'section.cxx-promoted-undefined';
      else if (!row.narrowed) key = 'section.cxx-promoted-fits';
      else key = row.signed ? 'section.cxx-narrowed-signed' : 'section.cxx-narrowed-unsigned';
    } else if (row.undefined) {
      key = 'section.cxx-undefined';
    } else {
      key = row.full === row.product ? 'section.cxx-fits' : 'section.cxx-modular';
    }
    const why = say(key, { type: row.type, power: power(row.bits) });
    return row.undefined ? `${why}. ${say('section.undefined-shown')}` : why;
  }

  // A disclosure, and a button that shows more in its place, stay as the
  // reader left them while the numbers change: by name, or for a row's
  // reason by its width.
  const opened = { intBits: false, widths: false, floatBits: false, widened: false,
    formatsTable: false, formats: false, reasons: new Set() };

  // The verdict, and its reason behind a quiet button beside it (a button,
  // not a disclosure, so that it stands in a table's cell).
  function cxxCell(row) {
    const word = say(verdict(row));
    const reason = cxx(row);
    const key = `${row.bits}${row.signed ? 's' : 'u'}`;
    const shown = document.createElement('span');
    shown.className = 'verdict';
    shown.textContent = word;
    const text = document.createElement('span');
    text.className = 'reason';
    text.id = `reason-${key}`;
    text.textContent = reason;
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'why';
    button.textContent = say('section.verdict-why');
    button.setAttribute('aria-controls', text.id);
    const set = (open) => {
      button.setAttribute('aria-expanded', String(open));
      text.hidden = !open;
      if (open) opened.reasons.add(key);
      else opened.reasons.delete(key);
    };
    set(opened.reasons.has(key));
    button.addEventListener('click', () => set(text.hidden));
    return { nodes: [shown, ' ', button, ' ', text], whole: `${word} (${reason})` };
  }

  // One wrapped factor of these rows, worked out: the typed value, less
  // the whole multiples of 2^bits taken away, is the value held. A signed
  // width's, where the held value's sign is not the typed one's, shows
  // the signed range best, so it is the one picked where there is one.
  // Null where no factor of them is wrapped.
  function wrapNote(reply, rows) {
    const wrapped = [];
    for (const row of rows) {
      for (const name of ['a', 'b']) {
        if (row[`${name}_wrapped`]) {
          wrapped.push({ row, typed: reply[name], held: row[name], taken: row[`${name}_taken`] });
        }
      }
    }
    if (!wrapped.length) return null;
    const example = wrapped.find((w) => w.held.startsWith('-') !== w.typed.startsWith('-'))
      || wrapped[0];
    const negative = example.taken.startsWith('-');
    const p = document.createElement('p');
    p.id = 'ints-wrapped';
    p.textContent = `${say('section.wrapped-note')} ${say(negative
      ? 'section.wrapped-example-plus' : 'section.wrapped-example',
    { typed: minus(example.typed), width: width(example.row), held: minus(example.held),
      taken: negative ? example.taken.slice(1) : example.taken })}`;
    return p;
  }

  // One that holds strips of bits is printed whatever its state.
  function disclosure(name, summaryKey, children, id, printed) {
    const more = document.createElement('details');
    more.className = 'more-strips';
    if (printed) more.classList.add('strips', 'prints');
    if (id) more.id = id;
    more.open = opened[name];
    more.addEventListener('toggle', () => { opened[name] = more.open; });
    const summary = document.createElement('summary');
    summary.textContent = say(summaryKey);
    more.append(summary, ...children);
    return more;
  }

  // The program's width, 32 bits, first: its two rows, and, a click away
  // (and printed), its signed product in binary (web/bits.js), the factors
  // as the width holds them and the exact product, the bits that the width
  // drops greyed. The other widths, and every other row in binary, behind
  // one disclosure.
  const FIRST_BITS = 32;
  function showIntegers(reply, values) {
    const a = minus(values.a);
    const b = minus(values.b);
    const heads = headings('section.head-width', 'section.head-factors', 'section.head-machine',
      'section.head-true', 'section.head-agree', 'section.head-cxx');
    // a × b held together, as one formula; a wrapped factor's word may wrap.
    const cells = (row) => [width(row),
      `${held(row.a, row.a_wrapped)}\u00a0×\u00a0${held(row.b, row.b_wrapped)}`,
      longValue(row.product), longValue(reply.product),
      say(row.agree ? 'section.yes' : 'section.no'), cxxCell(row)];
    const first = reply.rows.filter((row) => row.bits === FIRST_BITS);
    const others = reply.rows.filter((row) => row.bits !== FIRST_BITS);
    const out = $('ints-out');
    out.replaceChildren(table(say('section.ints-caption-first', { a, b, bits: FIRST_BITS }),
      heads, first.map(cells), 'ints-table'));
    const firstNote = wrapNote(reply, first);
    if (firstNote) out.append(firstNote);
    const row32 = first.find((row) => row.signed);
    const urow32 = first.find((row) => !row.signed);
    // The program's own numbers square two factors, not one pair: its
    // first line, 40000 squared as a signed 32-bit integer, is said too.
    if (values.a === DEFAULTS.a && values.b === DEFAULTS.b) {
      const line = PARTS.ints.ask({ a: PROGRAM_FIRST, b: PROGRAM_FIRST });
      const p = document.createElement('p');
      p.id = 'ints-program';
      p.textContent = say('section.program-lines', { first: PROGRAM_FIRST,
        firstProduct: minus(line.rows.find((row) => row.bits === FIRST_BITS && row.signed)
          .product), second: a, secondProduct: minus(urow32.product) });
      out.append(p);
    }
    const cut = (text) => digits.shorten(digits.plain(text)).text;
    const strip = (row) => bits.element(document, bits.integer(row),
      say('bits.caption-int', { a: cut(a), b: cut(b), width: width(row), type: row.type }));
    const otherNote = firstNote ? null : wrapNote(reply, others);
    $('ints-more').replaceChildren(disclosure('intBits', 'section.bits-ints', [strip(row32)],
      'ints-bits', true), disclosure('widths', 'section.more-widths', [
      table(say('section.ints-caption-others', { a, b }), heads, others.map(cells),
        'ints-others'), ...(otherNote ? [otherNote] : []),
      ...reply.rows.filter((row) => row !== row32).map(strip)], 'ints-widths'));
    const said = { a, b, signed: minus(row32.product), unsigned: minus(urow32.product),
      exact: minus(reply.product) };
    $('ints-line').textContent = say('section.ints-said', Object.fromEntries(
      Object.entries(said).map(([k, v]) => [k, cut(v)])));
    return say('section.ints-said', said);
  }

  // Who computed a format's row (the module's by, or for its own rounding
  // its why), and why a row has no spacing near d + c (its sum_range).
  const BY = { device: 'section.by-device', no_device_format: 'section.by-no-device-format',
    operands_wider: 'section.by-operands-wider', double_rounding: 'section.by-double-rounding' };
  const NO_SPACING = { beyond: 'section.spacing-beyond', not_finite: 'section.spacing-not-finite' };
  // A format's name as the page's arithmetic gives it, or, where the table
  // of words has one for it, its entry format.NAME (the name in lower case,
  // a hyphen for each space), which a language translates (IEEE 754's names
  // are the same in every language, and have none).
  const formatName = (name) => {
    const key = `format.${name.toLowerCase().replace(/ /g, '-')}`;
    return key in data.words ? say(key) : name;
  };
  // Names, as the page's language lists them (a, b and c).
  const list = (names) => (typeof Intl === 'object' && Intl.ListFormat
    ? new Intl.ListFormat(document.documentElement.lang, { type: 'conjunction' }).format(names)
    : names.join(', '));
  // A formula reads left to right on a right-to-left page too.
  const formula = (text) => (document.documentElement.dir === 'rtl'
    ? `\u2066${text}\u2069` : text);

  // How d or c is held, read from the value as held: subnormal, zero or
  // infinity where it is one, each with the rule's own boundary, in the
  // format's numbers (2⁻¹²⁶, 2⁻¹⁵⁰ and 2¹²⁸ − 2¹⁰³ in binary32).
  function stored(name, typed, value, reply) {
    const f = reply.formats.find((row) => row.name === value.format);
    const emax = 2 ** (f.exponent_bits - 1) - 1;
    let how = value.rounded ? 'section.stored-rounded' : 'section.stored-exact';
    if (value.kind === 'nan') how = 'section.stored-nan';
    else if (value.overflow) how = 'section.stored-overflow';
    else if (value.kind === 'zero' && value.rounded) how = 'section.stored-zero';
    else if (value.kind === 'subnormal') {
      how = value.rounded ? 'section.stored-subnormal' : 'section.stored-subnormal-exact';
    }
    return longWords(how, { name, bits: value.bits,
      format: say(reply.hold === 'single' ? 'section.held-single' : 'section.held-double'),
      least: power(1 - emax), half: power(1 - emax - f.digits),
      limit: `${power(emax + 1)} ${digits.MINUS} ${power(emax - f.digits)}` },
    { typed: { text: typed, typed: true }, value: { text: value.exact } });
  }

  // How d and c are held, and d, c and the device's d + c in binary
  // (web/bits.js), a click away (and printed), and, where d and c are held
  // in single precision, the same values widened to double, in a
  // disclosure of its own: the sum is of those.
  function floatStrips(reply, stored) {
    const format = say(reply.hold === 'single' ? 'section.held-single' : 'section.held-double');
    const strip = (value, caption) => bits.element(document, bits.float(value, reply.formats),
      caption);
    const box = [stored, strip(reply.d, say('bits.caption-held', { name: 'd', format })),
      strip(reply.c, say('bits.caption-held', { name: 'c', format }))];
    if (reply.hold === 'single') {
      box.push(disclosure('widened', 'bits.widened', [
        strip(reply.d_wide, say('bits.caption-wide', { name: 'd' })),
        strip(reply.c_wide, say('bits.caption-wide', { name: 'c' }))]));
    }
    box.push(strip(reply.sum, say('bits.caption-sum')));
    return disclosure('floatBits', 'section.bits-floats', box, 'floats-bits', true);
  }

  // The formats a learner meets first, those that the module's answer says
  // stand first (the one d and c are held in, and the one the program adds
  // in), stand in the table; the others, and what computed each row,
  // behind a quiet button that names them.
  function moreFormats(formats, reply) {
    const box = document.createElement('div');
    box.className = 'formats';
    box.classList.toggle('few', !opened.formats);
    [...formats.querySelectorAll('tbody tr')].forEach((tr, i) => {
      if (!reply.formats[i].first) tr.classList.add('more');
    });
    for (const cell of formats.querySelectorAll('tr > :nth-child(2)')) cell.classList.add('more');
    const button = document.createElement('button');
    button.type = 'button';
    button.id = 'ex-more-formats';
    button.className = 'quiet';
    button.setAttribute('aria-expanded', String(opened.formats));
    button.setAttribute('aria-controls', 'formats-table');
    button.textContent = say('section.more-formats', { formats: list(reply.formats
      .filter((f) => !f.first).map((f) => formatName(f.name))) });
    button.addEventListener('click', () => {
      opened.formats = !opened.formats;
      box.classList.toggle('few', !opened.formats);
      button.setAttribute('aria-expanded', String(opened.formats));
    });
    box.append(formats, button);
    return box;
  }

  function showFloats(reply, typed) {
    const out = $('floats-out');
    const list = document.createElement('ul');
    list.className = 'stored';
    for (const text of [stored('d', typed.d, reply.d, reply),
      stored('c', typed.c, reply.c, reply)]) {
      const li = document.createElement('li');
      li.append(...text.nodes);
      li.dataset.whole = text.whole;
      list.append(li);
    }
    const sums = table(say('section.sums-caption'),
      headings('section.head-grouping', 'section.head-printed', 'section.head-exactly'), [
        [formula('(−d + d) + c'), reply.third.printed, longValue(reply.third.exact)],
        [formula('−d + (d + c)'), reply.fourth.printed, longValue(reply.fourth.exact)],
      ], 'sums-table');
    const formats = table(say('section.formats-caption'),
      headings('section.head-format', 'section.head-by', 'section.head-spacing',
        'section.head-rounds', 'section.head-fourth'),
      reply.formats.map((f) => [
        say('section.format', { format: formatName(f.name), digits: f.digits, bits: 4 * f.hex_digits }),
        say(BY[f.why || f.by]),
        f.sum_range === 'within' ? longValue(f.spacing, f.spacing_exp)
          : say(NO_SPACING[f.sum_range]),
        longValue(f.sum),
        f.fourth.printed === f.fourth.exact || !/\d/.test(f.fourth.exact)
          ? say('section.prints', { value: f.fourth.printed })
          : longWords('section.prints-exactly', { value: f.fourth.printed },
            { exact: { text: f.fourth.exact } })]), 'formats-table');
    // The two printed lines and their exact sums first, which the figure
    // follows; then how d and c are held, bit by bit, and the formats.
    out.replaceChildren(sums);
    $('floats-more').replaceChildren(floatStrips(reply, list),
      disclosure('formatsTable', 'section.formats-more', [moreFormats(formats, reply)],
        'formats-more'));
    // Why two sums that differ print alike, where they do.
    if (reply.third.printed === reply.fourth.printed && reply.third.exact !== reply.fourth.exact) {
      const why = document.createElement('p');
      why.id = 'sums-why';
      why.textContent = say('section.sums-why');
      $('floats-more').prepend(why);
    }
    // A NaN's sign, which printf shows (-nan), is the device's to choose.
    const shown = [reply.d, reply.c, reply.sum].map((v) => v.exact)
      .concat([reply.third, reply.fourth, ...reply.formats.map((f) => f.fourth)]
        .map((v) => v.exact), reply.formats.map((f) => f.sum));
    if (shown.some((v) => /nan$/.test(v))) {
      const nan = document.createElement('p');
      nan.id = 'floats-nan';
      nan.textContent = say('section.nan-sign');
      out.append(nan);
    }
    $('floats-line').textContent = say('section.floats-line', {
      d: digits.cutTyped(typed.d).text, c: digits.cutTyped(typed.c).text,
      format: say(reply.hold === 'single' ? 'section.held-single' : 'section.held-double'),
      third: reply.third.printed, fourth: reply.fourth.printed });
    return say('section.floats-said', { third: reply.third.printed,
      fourth: reply.fourth.printed });
  }

  // The figure is drawn for the width it is shown at: narrow where the
  // page's style is (web/make-page writes its breakpoint on the figure).
  const narrowScreen = () => matchMedia($('ex-figure').dataset.narrow);
  const darkScheme = () => matchMedia('(prefers-color-scheme: dark)');

  function showFigure(reply, typed) {
    const box = $('ex-figure');
    const drawing = $('ex-figure-drawing');
    const words = $('ex-figure-words');
    const n = figure.labels(reply, typed.d);
    if (!n) {
      drawing.replaceChildren();
      words.textContent = say('section.no-figure');
      words.classList.remove('hidden');
      box.classList.add('empty');
      return;
    }
    const palette = figure.PALETTES[darkScheme().matches ? 'dark' : 'light'];
    drawing.innerHTML = (narrowScreen().matches ? figure.narrow : figure.wide)(n, palette);
    const svg = drawing.firstElementChild;
    svg.setAttribute('role', 'img');
    svg.setAttribute('aria-labelledby', 'ex-figure-words');
    svg.removeAttribute('width');
    svg.removeAttribute('height');
    svg.querySelector('title').remove();
    // A screen reader is told what the drawing shows, in the same digits;
    // the caption under it stays short.
    words.textContent = figure.describe(n);
    words.classList.add('hidden');
    box.classList.remove('empty');
  }

  // The fields' values, each one's message beside it, and no result left
  // standing beside a field at fault.
  const state = { ...DEFAULTS };
  let lastFloats = null;

  function showFloatsAndFigure(reply, values) {
    lastFloats = { reply, typed: { d: values.d, c: values.c } };
    showFigure(reply, lastFloats.typed);
    return showFloats(reply, lastFloats.typed);
  }

  function clearFigure() {
    $('ex-figure-drawing').replaceChildren();
    $('ex-figure-words').textContent = '';
    $('ex-figure').classList.add('empty');
    lastFloats = null;
  }

  function fault(name, text) {
    const input = $(`ex-${name}`);
    const error = $(`ex-${name}-error`);
    error.textContent = text;
    input.setAttribute('aria-invalid', text ? 'true' : 'false');
  }

  function note(name, text) {
    $(`ex-${name}-note`).textContent = text;
  }

  // The module refuses to answer rather than give a wrong digit (an
  // answer too long for its buffer): no result, and it says so.
  function unanswered(part) {
    const p = document.createElement('p');
    p.className = 'field-error';
    p.textContent = say('section.unanswered');
    $(part.out).replaceChildren(p);
    $(part.more).replaceChildren();
    $(`${part.name}-line`).textContent = p.textContent;
    part.clear();
    return p.textContent;
  }

  // One part of the section, anew from its fields: what is to be announced.
  function update(name) {
    const part = PARTS[name];
    const values = {};
    const notes = {};
    for (const k of part.fields) {
      const typed = normal($(`ex-${k}`).value, part.kind);
      values[k] = typed.value;
      notes[k] = typed.note;
    }
    if (name === 'floats') values.hold = $('ex-hold-double').checked ? 'double' : 'single';
    // The module reads a field no further than one character past its
    // limit, so no more is handed over, however much was pasted.
    const asked = { ...values };
    for (const k of part.fields) asked[k] = values[k].slice(0, limit + 1);
    const reply = part.ask(asked);
    const faults = faultsOf(part, reply);
    for (const k of part.fields) {
      fault(k, faults[k] || '');
      if (part.notes) note(k, faults[k] ? '' : notes[k]);
    }
    if (Object.keys(faults).length) {
      $(part.out).replaceChildren();
      $(part.more).replaceChildren();
      $(`${name}-line`).textContent = say(part.mistake);
      part.clear();
      return say(part.mistake);
    }
    if (!reply.ok) return unanswered({ ...part, name });
    Object.assign(state, values);
    return part.show(reply, values);
  }

  let linkTimer = null;
  // Whether the address is the section's: it held numbers for it as the
  // section started, or the reader has since changed a number. Until then
  // an address of the explanation's (#why) stays as it is.
  let ownsAddress = false;
  // While a field is at fault, the link and the address keep the last
  // numbers shown. `now`: a click, not typing, so the address follows at
  // once.
  function keepLink(now) {
    if (faulty()) return;
    const hash = link.write(state, DEFAULTS);
    // The whole address, the file's name with the fragment, as it is
    // handed out and printed.
    $('ex-link').href = hash;
    $('ex-link-text').textContent = new URL(hash, location.href).href;
    $('ex-copied').textContent = '';
    if (!ownsAddress) return;
    clearTimeout(linkTimer);
    const rewrite = () => {
      if (location.hash === hash) return;
      try {
        history.replaceState(history.state, '', hash);
      } catch (error) {
        // Refused (too often): the link beside the numbers still holds them.
      }
    };
    // Browsers limit how often a page may rewrite its address, so a burst
    // of typing rewrites it once, when it pauses.
    if (now) rewrite();
    else linkTimer = setTimeout(rewrite, LINK_AFTER_MS);
  }

  // The whole address with the numbers in the fields as the click finds
  // them, to the clipboard: the link beside them, and the page's own
  // address with it, brought to them at once (the address otherwise
  // follows typing only once it pauses, and would copy the numbers
  // before). Where the browser has no clipboard for the page (an older
  // one, or a page from a file in some), through a selection copied.
  function copyLink() {
    const button = $('ex-copy');
    keepLink(true);
    const address = new URL($('ex-link').getAttribute('href'), location.href).href;
    const done = (copied) => {
      $('ex-copied').textContent = copied ? say('section.copied', { address })
        : say('section.copy-failed');
    };
    const bySelection = () => {
      const area = document.createElement('textarea');
      area.value = address;
      area.setAttribute('readonly', '');
      area.className = 'hidden';
      document.body.append(area);
      area.select();
      let copied = false;
      try {
        copied = document.execCommand('copy');
      } catch (error) {
        copied = false;
      }
      area.remove();
      button.focus();
      return copied;
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(address).then(() => done(true), () => done(bySelection()));
    } else {
      done(bySelection());
    }
  }

  // The parts a link or a starting point is about (numbers-link.js).
  const { partsOf } = link;
  // The part whose results answer a starting point's question: the one it
  // sets, or, for one that sets both, the one it names.
  const askedIn = (start) => start.part || partsOf(start.fields)[0];

  // What comes first: the parts a link or a starting point is about stand
  // open, in the program's order; the other follows them, closed to its
  // one-line summary, one click away.
  function arrange(names) {
    const order = names.concat(Object.keys(PARTS).filter((name) => !names.includes(name)));
    const box = $('explore-parts');
    order.forEach((name, i) => {
      const part = $(`${name}-part`);
      part.open = names.includes(name);
      if (box.children[i] !== part) box.append(part);
    });
  }

  // The starting point whose numbers the section shows: its button stands
  // pressed; its question, to predict, just before the results that answer
  // it, and what to notice in them after them, a click away. They go as
  // soon as a field leaves its numbers, since the words are about those
  // numbers alone. What a reader must see first: the question, or what to
  // notice where there is none.
  let chosen = null;
  const typedNow = () => ({ ...Object.fromEntries(TYPED.map((k) => [k, $(`ex-${k}`).value])),
    hold: $('ex-hold-double').checked ? 'double' : 'single' });
  const holds = (start) => {
    const now = typedNow();
    return Object.entries(start.fields).every(([k, v]) => now[k] === v);
  };

  function choose(start) {
    chosen = start;
    for (const button of document.querySelectorAll('#explore [data-start]')) {
      button.setAttribute('aria-pressed', String(Boolean(start) &&
        button.dataset.start === start.id));
    }
    for (const name of Object.keys(PARTS)) {
      for (const id of [`${name}-question`, `${name}-notice`]) {
        $(id).replaceChildren();
        $(id).hidden = true;
      }
    }
    if (!start) return null;
    const name = askedIn(start);
    const box = $(`${name}-notice`);
    const notice = document.createElement('p');
    notice.textContent = start.notice;
    box.hidden = false;
    if (!start.question) {
      box.append(notice);
      return box;
    }
    const question = $(`${name}-question`);
    question.textContent = say('section.predict', { question: start.question });
    question.hidden = false;
    const more = document.createElement('details');
    const summary = document.createElement('summary');
    summary.textContent = say('section.notice');
    more.append(summary, notice);
    box.append(more);
    return question;
  }

  // A link's or a starting point's numbers, shown as they come first, and
  // what comes first brought to the top of the window: its question, or
  // the one part it is about, or the section. Scrolling moves no focus, so
  // typing still goes where it went.
  function lead(fields, start) {
    const names = partsOf(fields);
    arrange(names);
    const first = choose(start);
    let top = $('explore');
    if (first) top = first;
    else if (names.length === 1) top = $(`${names[0]}-part`);
    return top;
  }

  // After an edit: the starting point stays chosen while its numbers stand.
  function keepChosen() {
    if (chosen && !holds(chosen)) choose(null);
  }

  // The starting point whose numbers the fields hold as a link opens the
  // section, if any: the one whose link they would write.
  const startOfFields = () => {
    const hash = link.write(typedNow(), DEFAULTS);
    return data.starts.find((start) =>
      link.write({ ...DEFAULTS, ...start.fields }, DEFAULTS) === hash) || null;
  };

  let sayTimer = null;
  const said = { ints: '', floats: '' };
  // One polite announcement once the typing pauses, not one a keystroke.
  function announce(part, text) {
    said[part] = text;
    clearTimeout(sayTimer);
    sayTimer = setTimeout(() => {
      $('ex-said').textContent = `${said.ints} ${said.floats}`.trim();
    }, SAY_AFTER_MS);
  }

  function fill(values) {
    for (const k of TYPED) $(`ex-${k}`).value = values[k];
    $(`ex-hold-${values.hold}`).checked = true;
  }

  const faulty = () => TYPED.some((k) =>
    $(`ex-${k}`).getAttribute('aria-invalid') === 'true');

  function updateAll(now) {
    for (const name of Object.keys(PARTS)) announce(name, update(name));
    keepLink(now);
  }

  // A link's hold that is neither single nor double is said beside the
  // choice, until the reader makes one.
  function holdNote(hash) {
    const unknown = link.unknownHold(hash);
    $('ex-hold-note').textContent = unknown === null || link.read(hash).hold ? ''
      : say('section.hold-unknown', { value: unknown,
        format: say(DEFAULTS.hold === 'double' ? 'section.hold-double' : 'section.hold-single') });
  }

  // The reader's own change: from now on the address follows the numbers.
  function edited() {
    ownsAddress = true;
    $('ex-hold-note').textContent = '';
  }

  function wire() {
    for (const [name, part] of Object.entries(PARTS)) {
      for (const k of part.fields) {
        $(`ex-${k}`).addEventListener('input', () => {
          edited();
          announce(name, update(name));
          keepChosen();
          keepLink();
        });
      }
    }
    for (const hold of link.HOLDS) {
      $(`ex-hold-${hold}`).addEventListener('change', () => {
        edited();
        announce('floats', update('floats'));
        keepChosen();
        keepLink();
      });
    }
    for (const button of document.querySelectorAll('#explore [data-start]')) {
      button.addEventListener('click', () => {
        edited();
        const start = data.starts.find((s) => s.id === button.dataset.start);
        fill({ ...state, ...start.fields });
        updateAll(true);
        // As its link opens: what it is about first, its question at the
        // top of the window; the focus stays on the button, for the next.
        lead(start.fields, start).scrollIntoView({ block: 'start' });
      });
    }
    $('ex-copy').addEventListener('click', copyLink);
    // A paste goes in as typed text, whatever its length: the field's
    // check refuses a long one at once, before any parsing of it.
    for (const name of TYPED) {
      const input = $(`ex-${name}`);
      input.addEventListener('paste', (event) => {
        event.preventDefault();
        const text = event.clipboardData.getData('text/plain');
        input.setRangeText(text, input.selectionStart, input.selectionEnd, 'end');
        input.dispatchEvent(new Event('input'));
      });
    }
    for (const form of document.querySelectorAll('#explore form')) {
      form.addEventListener('submit', (event) => event.preventDefault());
    }
    window.addEventListener('hashchange', () => {
      const given = link.read(location.hash);
      if (given === null) return;
      ownsAddress = true;
      $('explore').open = true;
      fill({ ...DEFAULTS, ...given });
      holdNote(location.hash);
      updateAll();
      lead(given, startOfFields()).scrollIntoView({ block: 'start' });
    });
    for (const query of [narrowScreen(), darkScheme()]) {
      query.addEventListener('change', () => {
        if (lastFloats) showFigure(lastFloats.reply, lastFloats.typed);
      });
    }
  }

  function start(exports) {
    numbers = exports;
    limit = window.arithdemoNumbersCall.fieldMax(exports);
    figure = window.arithdemoFigure;
    wire();
    const given = link.read(location.hash);
    ownsAddress = given !== null;
    fill({ ...DEFAULTS, ...given });
    holdNote(location.hash);
    updateAll();
    const first = lead(given || {}, startOfFields());
    if (!$('ex-link').hasAttribute('href')) {
      // A field of the link at fault: the link is the address itself.
      $('ex-link').href = location.hash;
      $('ex-link-text').textContent = location.href;
    }
    $('explore-form').hidden = false;
    status.textContent = '';
    $('explore').classList.add('ready');
    // A shared link is for these numbers: show them, what it is about
    // first. Opened by the reader, the section stays where they are.
    if (given !== null) first.scrollIntoView({ block: 'start' });
  }

  function fail(why) {
    status.textContent = say('section.cannot-run', { why });
    status.classList.add('failed');
  }

  function load() {
    status = $('explore-status');
    window.arithdemoWords.add(data.words);
    if (typeof WebAssembly !== 'object' || typeof BigInt !== 'function') {
      fail(say('section.no-bigint'));
      return;
    }
    window.arithdemoNumbers = (text) => {
      try {
        start(window.arithdemoNumbersCall.instantiate(window.arithdemoLoad.decode(text)));
      } catch (error) {
        fail(error.import ? say('terminal.missing-import', { import: error.import })
          : error.message);
      }
    };
    const name = $('explore').dataset.module;
    const script = document.createElement('script');
    script.src = name;
    script.onerror = () => fail(say('terminal.unloaded', { file: name }));
    document.head.append(script);
  }

  load();
})();
