// "Try your own numbers": the reader's own factors, and their own d and c,
// put to this device's arithmetic. The arithmetic is C++ (web/numbers.cpp),
// built for WebAssembly and embedded in numbers-module.js, as the program's
// module is, since a page opened from a file may not fetch() one. This
// script only reads what was typed, hands it to the module, and shows the
// module's answer, drawing the figure through figure.js.
//
// terminal.js loads this script only when it is wanted (see its
// exploreWhenNear), so a load that never opens the section pays nothing.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  // The program's numbers. Its factors are 40000 (signed) and 50000
  // (unsigned): the section starts from 50000, so that the 32-bit rows show
  // both its second line and the signed square of 50000 that it never
  // prints; 40000 is a starting point of its own.
  const DEFAULTS = { a: '50000', b: '50000', d: '1e13', c: '3.14', hold: 'single' };
  const STARTS = {
    program: { ...DEFAULTS },
    first: { a: '40000', b: '40000' },
    46341: { a: '46341', b: '46341' },
    65536: { a: '65536', b: '65536' },
    tenths: { d: '0.1', c: '0.2', hold: 'double' },
    lost: { d: '1e16', c: '1', hold: 'single' },
  };
  const FIELDS = ['a', 'b', 'd', 'c', 'hold'];
  const LIMIT = 1000; // characters in a field, as the module takes them
  const SAY_AFTER_MS = 700; // a pause in the typing before it is announced
  const LINK_AFTER_MS = 300;

  const MESSAGES = {
    int: {
      empty: 'Type a whole number here, such as 46341.',
      syntax: 'Not a whole number: use the digits 0 to 9, with a - before a ' +
        'negative one (no spaces, points or commas).',
    },
    float: {
      empty: 'Type a number here, such as 0.1 or 1e13.',
      syntax: 'Not a number this page reads: write it as 3.14, 3,14, 1e13, ' +
        '-0, inf or nan.',
    },
    too_long: () => `Too long: a field takes at most ${LIMIT} characters.`,
  };

  let numbers = null; // the module's exports
  let figure = null; // figure.js
  let status;

  const ask = (name, strings, extra) =>
    window.arithdemoNumbersCall.ask(numbers, name, strings, extra);

  // What the reader typed, as the module reads it: spaces around it
  // dropped, a typographic minus read as -, and in a decimal a comma read
  // as its point, as many write it (3,14 is 3.14); said beside the field.
  function normal(text, kind) {
    let value = text.trim().replace(/[\u2212\u2013]/g, '-');
    let note = '';
    if (kind === 'float' && /^[+-]?\d*,\d+([eE][+-]?\d+)?$/.test(value)) {
      value = value.replace(',', '.');
      note = `Read as ${value}: the comma is taken as the decimal point.`;
    }
    return { value, note };
  }

  // Each field's own fault, or none: the module's verdict, field by field,
  // so that two bad fields both say so.
  function check(kind, fields) {
    const faults = {};
    for (const [name, text] of Object.entries(fields)) {
      if (text.length > LIMIT) faults[name] = MESSAGES.too_long(text.length);
    }
    if (Object.keys(faults).length) return faults;
    for (const name of Object.keys(fields)) {
      const alone = Object.fromEntries(Object.keys(fields)
        .map((other) => [other, other === name ? fields[other] : '0']));
      const reply = kind === 'int'
        ? ask('numbers_integers', [alone.a, alone.b], [])
        : ask('numbers_floats', [alone.d, alone.c], [0]);
      if (!reply.ok && reply.error !== 'internal') {
        faults[name] = reply.error === 'too_long'
          ? MESSAGES.too_long(fields[name].length) : MESSAGES[kind][reply.error] ||
            MESSAGES[kind].syntax;
      }
    }
    return faults;
  }

  // A table as the explanation's are: on a narrow screen each row stands as
  // a card, each cell led by its column's heading.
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
        value.textContent = cell;
        td.append(value);
        tr.append(td);
      });
      tbody.append(tr);
    }
    t.append(thead, tbody);
    return t;
  }

  const minus = (text) => text.replace(/^-/, '−');
  const width = (row) => `${row.bits}-bit ${row.signed ? 'signed' : 'unsigned'}`;
  const held = (value, wrapped) => (wrapped ? `${minus(value)} (wrapped)` : minus(value));

  function showIntegers(reply, a, b) {
    const out = $('ints-out');
    const rows = reply.rows.map((row) => [width(row), held(row.a, row.a_wrapped),
      held(row.b, row.b_wrapped), minus(row.product), minus(row.exact),
      row.agree ? 'yes' : 'no']);
    const wrapped = reply.rows.some((row) => row.a_wrapped || row.b_wrapped);
    const notes = [];
    if (wrapped) {
      notes.push('A factor marked “wrapped” does not fit that width: the ' +
        'width holds what is left of it after taking away whole multiples ' +
        'of 2 to the power of the width, as the machine keeps only that ' +
        'many bits, and the product is of what is held.');
    }
    out.replaceChildren(table(`${minus(a)} × ${minus(b)} in each width`,
      ['Width', 'a as held', 'b as held', 'Machine’s product', 'True product',
        'Agree'], rows, 'ints-table'));
    for (const text of notes) {
      const p = document.createElement('p');
      p.textContent = text;
      out.append(p);
    }
    const row32 = reply.rows.find((row) => row.bits === 32 && row.signed);
    const urow32 = reply.rows.find((row) => row.bits === 32 && !row.signed);
    return `${minus(a)} × ${minus(b)}: as a signed 32-bit integer the machine ` +
      `gives ${minus(row32.product)}, as an unsigned one ${minus(urow32.product)}; ` +
      `the true product is ${minus(row32.exact)}.`;
  }

  const FORMAT_NAMES = { binary32: 'binary32 (single)', binary64: 'binary64 (double)',
    'x87 extended': 'x87 extended (80 bits in all; not the double)',
    binary128: 'binary128 (quadruple)' };
  const power = (e) => `2^${e < 0 ? '−' : ''}${Math.abs(e)}`;

  function stored(name, typed, value, hold) {
    const format = hold === 'single' ? 'single precision (binary32)' : 'double precision (binary64)';
    let text = `${name} = ${typed} is held in ${format} as ${minus(value.exact)}` +
      `, bits ${value.bits}`;
    if (value.overflow) {
      text += `: ${typed} is beyond the largest finite number of ${format}, ` +
        'so the machine holds it as infinity.';
    } else if (value.underflow) {
      text += value.kind === 'zero'
        ? `: ${typed} is below the least number ${format} holds, so it is held as zero.`
        : `: ${typed} is below the least normal number, so it is held as a ` +
          'subnormal one, with fewer significant bits.';
    } else if (value.kind === 'nan') {
      text += ': not a number, which every sum with it stays.';
    } else {
      text += value.rounded ? `: the nearest number it holds to ${typed}.`
        : ', exactly as typed.';
    }
    return text;
  }

  function showFloats(reply, typed) {
    const out = $('floats-out');
    const list = document.createElement('ul');
    for (const text of [stored('d', typed.d, reply.d, reply.hold),
      stored('c', typed.c, reply.c, reply.hold)]) {
      const li = document.createElement('li');
      li.textContent = text;
      list.append(li);
    }
    const sums = table('Each grouping, added in binary64 (double), as the program adds',
      ['Grouping', 'Printed (%f)', 'Exactly'], [
        ['(−d + d) + c', reply.left.printed, minus(reply.left.exact)],
        ['−d + (d + c)', reply.right.printed, minus(reply.right.exact)],
      ], 'sums-table');
    const formats = table('d + c in each format, then d taken away again',
      ['Format', 'Computed by', 'Spacing near d', 'd + c rounds to',
        '−d + (d + c)'],
      reply.formats.map((f) => [
        `${FORMAT_NAMES[f.name] || f.name}, ${f.digits} significant bits`,
        f.by === 'device' ? 'this device’s own arithmetic'
          : 'exact rounding in the page’s C++: the device has no such format',
        f.spacing === null ? 'none (d is not finite)'
          : `${power(f.spacing_exp)} = ${f.spacing}`,
        minus(f.sum),
        f.fourth === f.fourth_exact || f.fourth_exact === 'nan' ? `prints ${f.fourth}`
          : `prints ${f.fourth}; exactly ${minus(f.fourth_exact)}`]), 'formats-table');
    const why = document.createElement('p');
    why.textContent = '%f prints six decimals, rounded, so two sums that ' +
      'differ beyond the sixth print alike; the exact column shows every ' +
      'digit of the double that was printed.';
    out.replaceChildren(list, sums, why, formats);
    return `(−d + d) + c prints ${reply.left.printed}, −d + (d + c) prints ` +
      `${reply.right.printed}.`;
  }

  function showFigure(reply, typed) {
    const box = $('ex-figure');
    const drawing = $('ex-figure-drawing');
    const words = $('ex-figure-words');
    const n = figure.labels(reply, typed.d);
    if (!n) {
      drawing.replaceChildren();
      words.textContent = 'No figure: d + c is not a finite number, so there ' +
        'are no binary64 neighbours to draw.';
      box.classList.add('empty');
      return;
    }
    const narrow = matchMedia('(max-width: 37.5rem)').matches;
    const dark = matchMedia('(prefers-color-scheme: dark)').matches;
    const palette = figure.PALETTES[dark ? 'dark' : 'light'];
    drawing.innerHTML = (narrow ? figure.narrow : figure.wide)(n, palette);
    const svg = drawing.firstElementChild;
    svg.setAttribute('role', 'img');
    svg.setAttribute('aria-labelledby', 'ex-figure-words');
    svg.removeAttribute('width');
    svg.removeAttribute('height');
    svg.querySelector('title').remove();
    words.textContent = figure.describe(n);
    box.classList.remove('empty');
  }

  // The fields' values, each one's message beside it, and no result left
  // standing beside a field at fault.
  const state = { ...DEFAULTS };
  let lastFloats = null;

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
    p.textContent = 'The page’s arithmetic cannot answer for these numbers.';
    $(part).replaceChildren(p);
    if (part === 'floats-out') {
      $('ex-figure-drawing').replaceChildren();
      $('ex-figure-words').textContent = '';
      $('ex-figure').classList.add('empty');
      lastFloats = null;
    }
    return p.textContent;
  }

  function updateIntegers() {
    const a = normal($('ex-a').value, 'int');
    const b = normal($('ex-b').value, 'int');
    const faults = check('int', { a: a.value, b: b.value });
    fault('a', faults.a || '');
    fault('b', faults.b || '');
    if (faults.a || faults.b) {
      $('ints-out').replaceChildren();
      return 'The whole numbers have a mistake: see the message beside the field.';
    }
    const reply = ask('numbers_integers', [a.value, b.value], []);
    if (!reply.ok) return unanswered('ints-out');
    state.a = a.value;
    state.b = b.value;
    return showIntegers(reply, a.value, b.value);
  }

  function updateFloats() {
    const d = normal($('ex-d').value, 'float');
    const c = normal($('ex-c').value, 'float');
    const hold = $('ex-hold-double').checked ? 'double' : 'single';
    const faults = check('float', { d: d.value, c: c.value });
    fault('d', faults.d || '');
    fault('c', faults.c || '');
    note('d', faults.d ? '' : d.note);
    note('c', faults.c ? '' : c.note);
    if (faults.d || faults.c) {
      $('floats-out').replaceChildren();
      $('ex-figure-drawing').replaceChildren();
      $('ex-figure-words').textContent = '';
      $('ex-figure').classList.add('empty');
      lastFloats = null;
      return 'd or c has a mistake: see the message beside the field.';
    }
    const reply = ask('numbers_floats', [d.value, c.value], [hold === 'double' ? 1 : 0]);
    if (!reply.ok) return unanswered('floats-out');
    state.d = d.value;
    state.c = c.value;
    state.hold = hold;
    lastFloats = { reply, typed: { d: d.value, c: c.value } };
    showFigure(reply, lastFloats.typed);
    return showFloats(reply, lastFloats.typed);
  }

  // The fragment that holds the numbers: only what differs from the
  // program's, each field alone, so that a link stays short and readable.
  function fragment() {
    const parts = FIELDS.filter((k) => state[k] !== DEFAULTS[k])
      .map((k) => `${k}=${encodeURIComponent(state[k])}`);
    return parts.length ? `#${parts.join('&')}` : '#try';
  }

  let linkTimer = null;
  // While a field is at fault, the link and the address keep the last
  // numbers shown.
  function keepLink() {
    if (faulty()) return;
    const hash = fragment();
    $('ex-link').href = hash;
    $('ex-link-text').textContent = hash;
    clearTimeout(linkTimer);
    // Browsers limit how often a page may rewrite its address, so a burst
    // of typing rewrites it once, when it pauses.
    linkTimer = setTimeout(() => {
      if (location.hash === hash) return;
      try {
        history.replaceState(history.state, '', hash);
      } catch (error) {
        // Refused (too often): the link beside the numbers still holds them.
      }
    }, LINK_AFTER_MS);
  }

  let sayTimer = null;
  const said = { ints: '', floats: '' };
  // One polite announcement once the typing pauses, not one a keystroke.
  function say(part, text) {
    said[part] = text;
    clearTimeout(sayTimer);
    sayTimer = setTimeout(() => {
      $('ex-said').textContent = `${said.ints} ${said.floats}`.trim();
    }, SAY_AFTER_MS);
  }

  function fill(values) {
    $('ex-a').value = values.a;
    $('ex-b').value = values.b;
    $('ex-d').value = values.d;
    $('ex-c').value = values.c;
    $(values.hold === 'double' ? 'ex-hold-double' : 'ex-hold-single').checked = true;
  }

  const faulty = () => ['a', 'b', 'd', 'c'].some((k) =>
    $(`ex-${k}`).getAttribute('aria-invalid') === 'true');

  function updateAll() {
    say('ints', updateIntegers());
    say('floats', updateFloats());
    keepLink();
  }

  // The numbers that a fragment holds, each field alone; a field left out
  // keeps the program's value.
  function fromFragment(hash) {
    const values = { ...DEFAULTS };
    for (const part of hash.replace(/^#/, '').split('&')) {
      const eq = part.indexOf('=');
      if (eq < 0) continue;
      const key = part.slice(0, eq);
      let value;
      try {
        value = decodeURIComponent(part.slice(eq + 1).replace(/\+/g, ' '));
      } catch (error) {
        value = part.slice(eq + 1);
      }
      if (key === 'hold') {
        if (value === 'single' || value === 'double') values.hold = value;
      } else if (FIELDS.includes(key)) {
        values[key] = value;
      }
    }
    return values;
  }

  // The section's own fragment: numbers, or #try for the program's.
  const holdsNumbers = (hash) => hash === '#try' || /(^#|&)(a|b|d|c|hold)=/.test(hash);

  function wire() {
    for (const name of ['a', 'b']) {
      $(`ex-${name}`).addEventListener('input', () => {
        say('ints', updateIntegers());
        keepLink();
      });
    }
    for (const name of ['d', 'c', 'hold-single', 'hold-double']) {
      $(`ex-${name}`).addEventListener(name.startsWith('hold') ? 'change' : 'input', () => {
        say('floats', updateFloats());
        keepLink();
      });
    }
    for (const button of document.querySelectorAll('#explore [data-start]')) {
      button.addEventListener('click', () => {
        fill({ ...state, ...STARTS[button.dataset.start] });
        updateAll();
      });
    }
    // A paste goes in as typed text, whatever its length: the field's
    // check refuses a long one at once, before any parsing of it.
    for (const name of ['a', 'b', 'd', 'c']) {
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
      if (!holdsNumbers(location.hash)) return;
      $('explore').open = true;
      fill(fromFragment(location.hash));
      updateAll();
    });
    // The figure is drawn for the width and the scheme it is shown in.
    for (const query of ['(max-width: 37.5rem)', '(prefers-color-scheme: dark)']) {
      matchMedia(query).addEventListener('change', () => {
        if (lastFloats) showFigure(lastFloats.reply, lastFloats.typed);
      });
    }
  }

  function start(exports) {
    numbers = exports;
    figure = window.arithdemoFigure;
    wire();
    const values = holdsNumbers(location.hash) ? fromFragment(location.hash) : DEFAULTS;
    fill(values);
    updateAll();
    $('ex-link').href = location.hash || '#try';
    $('ex-link-text').textContent = location.hash || '#try';
    $('explore-form').hidden = false;
    status.textContent = '';
    $('explore').classList.add('ready');
    // A shared link is for these numbers: show them. Scrolling moves no
    // focus, so typing still goes to the terminal.
    if (holdsNumbers(location.hash) && location.hash !== '#try') {
      $('explore').scrollIntoView({ block: 'start' });
    }
  }

  function fail(why) {
    status.textContent = `The section cannot run here: ${why}.`;
    status.classList.add('failed');
  }

  function decodeBase64(text) {
    if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  function load() {
    status = $('explore-status');
    if (typeof WebAssembly !== 'object' || typeof BigInt !== 'function') {
      fail('this browser lacks WebAssembly or BigInt');
      return;
    }
    window.arithdemoNumbers = (text) => {
      try {
        start(window.arithdemoNumbersCall.instantiate(decodeBase64(text)));
      } catch (error) {
        fail(error.message);
      }
    };
    const script = document.createElement('script');
    script.src = 'numbers-module.js';
    script.onerror = () => fail('could not load numbers-module.js');
    document.head.append(script);
  }

  load();
})();
