#!/usr/bin/env node
// Runs the cases of cases.js against the web page in one engine, the page
// opened from a file or served over http by a static server started here
// for the run, and prints a line for each case and a count at the end.
'use strict';

const { mkdirSync, readFileSync } = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { driverFor, CannotGive, BROWSERS } = require('./browsers');
// The table of cases, cases.js unless --table names another of this
// folder (languages.js: the page in each language); read once the options
// are, so that one table's fault stops only its own runs.
let CASES;
let RUNNING;
let tableState = null;
const { serve } = require('./static-server');
const { say } = require('../words');

// 200 % zoom is a window half as wide in CSS pixels, each of them doubled.
const SHOTS = [320, 390, 768, 1280].map((width) => ({ name: `${width}`,
  viewport: { width, height: 800 } }))
  .concat([{ name: '1280-zoom200', viewport: { width: 640, height: 400 },
    deviceScaleFactor: 2 }]);
const USAGE = `usage: node web/tests/run.js --browser ${BROWSERS.join('|')}
         --origin file|http --page DIR [--fixtures DIR] [--case TEXT]...
         [--table NAME] [--release] [--once] [--list] [--screenshot FILE.png]
       node web/tests/run.js --browser chromium|firefox --origin file|http
         --page DIR --screenshots DIR
Runs the page's browser cases, those of cases.js or, with --table NAME,
of NAME.js beside it (languages: the page in each language); a row's
\`file\` is the page it opens (index.html unless it names another), and
its \`reads\` the most bytes its load may read (over http alone);
--case keeps only those whose name holds
TEXT, and fails if a TEXT names none; --release keeps the cases that the
table marks for the release's check, and fails unless every one of them
passes; --once runs a row that says \`anyOrigin\` (it proves the same
whatever the page came from) in one of the engine's two origins only, as
the table's turn gives it, and a row that says \`eachOrigin\` in both;
--list prints the names of the cases that the run would take, one a line,
and starts no browser;
--fixtures is the folder of test pages (without it, the cases that
need one are skipped); --screenshot saves the waiting page of the first
case (Chromium and Firefox only). --screenshots runs no case: it saves the
whole page, waiting for its number, ${SHOTS.map((s) => s.name).join(', ')}
px wide, in the light and the dark scheme, into DIR as page-WIDTH-SCHEME.png,
and those that docs/ holds: web-page.png, web-page-phone.png, the section
and its figure at 360 and 1280 px in both schemes, and each language's page.`;
// How long a `see` waits for the page to show what it must: a deadline for
// a page that never will, not a time that anything waits out.
const TIMEOUT_MS = 30000;

function usage(message) {
  if (message) console.error(`run.js: ${message}`);
  (message ? console.error : console.log)(USAGE);
  process.exit(message ? 2 : 0);
}

function parse(argv) {
  const options = { cases: [], release: false, once: false, list: false };
  const valued = { '--browser': 'browser', '--origin': 'origin', '--table': 'table',
    '--page': 'page', '--fixtures': 'fixtures', '--screenshot': 'screenshot',
    '--screenshots': 'screenshots' };
  for (let i = 0; i < argv.length; i += 1) {
    const arg = argv[i];
    if (arg === '--help' || arg === '-h') usage();
    if (arg === '--case' && i + 1 < argv.length) {
      options.cases.push(argv[i += 1]);
    } else if (arg === '--release') {
      options.release = true;
    } else if (arg === '--once') {
      options.once = true;
    } else if (arg === '--list') {
      options.list = true;
    } else if (valued[arg] && i + 1 < argv.length) {
      options[valued[arg]] = argv[i += 1];
    } else {
      usage(`unknown argument: ${arg}`);
    }
  }
  if (!BROWSERS.includes(options.browser)) usage('--browser is required');
  if (!['file', 'http'].includes(options.origin)) usage('--origin is required');
  if (!options.page && !options.list) usage('--page is required');
  if (options.table !== undefined && !/^[a-z]+$/.test(options.table)) {
    usage(`--table names a table of this folder: ${options.table}`);
  }
  return options;
}

// What the steps look at, as the page shows it: each key of `get`, beside
// what it reads, computed only when `keys` names it, since a `see` asks
// again at every poll and some keys walk every text of the page.
function pageState(keys) {
  // A page still being read has no state to give yet (stateOf).
  if (document.readyState === 'loading') return null;
  const $ = (id) => document.getElementById(id);
  const output = $('output');
  const style = (e) => getComputedStyle(e);
  const rgba = (colour) => {
    const [r, g, b, a] = colour.match(/[\d.]+/g).map(Number);
    return [r, g, b, a === undefined ? 1 : a];
  };
  const luminance = (colour) => {
    const [r, g, b] = rgba(colour).slice(0, 3).map((c) => {
      const v = c / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const contrast = (fg, bg) => {
    const [a, b] = [luminance(fg), luminance(bg)].sort((x, y) => y - x);
    return (a + 0.05) / (b + 0.05);
  };
  // The colour an element is drawn on: the first ground behind it.
  const ground = (e) => {
    for (let at = e; at; at = at.parentElement) {
      const colour = style(at).backgroundColor;
      if (rgba(colour)[3] > 0) return colour;
    }
    return 'rgb(255, 255, 255)';
  };
  // What --error resolves to here, to tell a failure's look.
  const errorColour = () => {
    const probe = document.createElement('span');
    probe.style.color = 'var(--error)';
    document.body.append(probe);
    const colour = style(probe).color;
    probe.remove();
    return colour;
  };
  const button = (e) => {
    if (e.hidden) return 'hidden';
    return e.disabled ? 'disabled' : 'enabled';
  };
  const typedLook = (e) => `${style(e).color} ${style(e).fontWeight}`;
  const typed = () => [...output.querySelectorAll(':scope > .typed')];
  const focused = document.activeElement;
  const why = $('why').parentElement;
  const width = () => document.documentElement.clientWidth;
  const get = {
    // The terminal's whole text.
    screen: () => $('screen').textContent,
    // The line under it, and (`alarm`) whether it looks like a failure.
    status: () => $('status').textContent,
    // The line that says what to do.
    hint: () => $('hint').textContent,
    // The element that keys go to, by its id or its tag, and (`ring`)
    // whether it shows that it has the focus.
    focus: () => focused ? focused.id || focused.tagName.toLowerCase() : '',
    ring: () => {
      // The line's input is unseen: the terminal around it shows its focus.
      const on = focused && focused.id === 'line' ? $('terminal') : focused;
      const ring = on && on !== document.body ? style(on) : null;
      return Boolean(ring && ring.outlineStyle !== 'none' &&
        parseFloat(ring.outlineWidth) >= 2 && rgba(ring.outlineColor)[3] > 0);
    },
    // Each button, hidden, disabled or enabled, and the end-of-input
    // button's visible words.
    buttons: () => ({ eof: button($('eof')), again: button($('again')) }),
    eofLabel: () => $('eof').innerText.trim(),
    alarm: () => style($('status')).color === errorColour() ||
      Number(style($('status')).fontWeight) >= 600,
    // The typed line before and after the cursor, and the lines sent.
    editing: () => [$('before').textContent, $('after').textContent],
    typed: () => typed().map((e) => e.textContent),
    // Each piece typed, sent or not, looks unlike the program's output.
    apart: () => [...typed(), $('before')].every((e) =>
      typedLook(e) !== typedLook(output)),
    // The elements inside the program's output, and the texts shown as
    // standard error.
    markup: () => [...output.querySelectorAll('*')]
      .filter((e) => !(e.parentElement === output &&
        (e.classList.contains('stderr') || e.classList.contains('typed'))))
      .map((e) => e.tagName.toLowerCase()),
    stderr: () => [...output.querySelectorAll('.stderr')].map((e) => e.textContent),
    // What a screen reader is told of the terminal and of the input.
    log: () => `${$('screen').getAttribute('role')} ${$('screen').getAttribute('aria-live')}`,
    label: () => [...$('line').labels].map((e) => e.textContent).join(' '),
    // The texts, each beside its own ground, under 7:1 (WCAG's AAA).
    lowContrast: () => [['page', $('about')], ['terminal', output],
      ['typed', $('before')], ['status', $('status')], ['hint', $('hint')]]
      .filter(([, e]) => contrast(style(e).color, ground(e)) < 7)
      .map(([name]) => name),
    // How far the page is wider than its window.
    overflow: () => Math.max(0, document.documentElement.scrollWidth - width()),
    // The explanation's table cells not wholly inside the window; a row of
    // headings kept for screen readers alone, drawn as one pixel, is none.
    offscreen: () => [...why.querySelectorAll('td, th')]
      .filter((e) => e.getClientRects().length > 0 &&
        e.parentElement.parentElement.getBoundingClientRect().width > 1)
      .filter((e) => {
        const box = e.getBoundingClientRect();
        return box.left < 0 || box.right > width() + 0.5;
      }).map((e) => e.textContent.trim()),
    // Code that the line breaks inside of.
    broken: () => [...document.querySelectorAll(':not(pre) > code')]
      .filter((e) => new Set([...e.getClientRects()]
        .map((r) => Math.round(r.top))).size > 1)
      .map((e) => e.textContent),
    // The explanation's figure, the file shown.
    figure: () => {
      const figure = why.querySelector('img');
      return figure ? (figure.currentSrc || figure.src).split('/').pop() : '';
    },
    // Those parts' text: the explanation, the intro, the program's
    // listing, the footer.
    why: () => why.textContent.replace(/\s+/g, ' '),
    about: () => $('about').textContent.replace(/\s+/g, ' '),
    listing: () => $('source').querySelector('pre').textContent,
    // The disclosures open, but those inside one closed.
    open: () => [...document.querySelectorAll('details[open]')]
      .filter((e) => !e.parentElement.closest('details:not([open])')).map((e) => e.id),
    footer: () => document.querySelector('footer').textContent.replace(/\s+/g, ' '),
    // The Ctrl keys whose default the page left to the browser (recordKeys).
    keysLeft: () => window.arithdemoKeys ? window.arithdemoKeys : null,
    // Whether the page is in dark colours.
    dark: () => {
      const [r, g, b] = rgba(style(document.body).backgroundColor);
      return r + g + b < 3 * 128;
    },
    // "Try your own numbers": each part as the page shows it, a table as
    // its rows of cell values, [] where it shows none.
    ...(() => {
      if (!$('explore')) return {};
      const rowsOf = (id) => ($(id) ? [...$(id).querySelectorAll('tbody tr')]
        .map((tr) => [...tr.querySelectorAll('.value')]
          .map((v) => v.dataset.whole ?? v.textContent)) : []);
      const each = (names, fn) => Object.fromEntries(names.map((k) => [k, fn(k)]));
      const words = $('ex-figure-words');
      // Drawn: laid out and not inside a closed disclosure, whose content
      // some engines lay out all the same.
      const drawn = (e) => (e.checkVisibility ? e.checkVisibility()
        : e.getClientRects().length > 0);
      return {
        // Whether it shows its fields, what its status line says, and whether
        // its scripts are loaded.
        exploreReady: () => $('explore').classList.contains('ready'),
        exploreStatus: () => $('explore-status').textContent,
        exploreLoaded: () => typeof window.arithdemoNumbersCall === 'object',
        // The values of a, b, d, c and hold; the message and the note beside
        // each field; the fields marked invalid.
        fields: () => ({ ...each(['a', 'b', 'd', 'c'], (k) => $(`ex-${k}`).value),
          hold: $('ex-hold-double').checked ? 'double' : 'single' }),
        fieldErrors: () => each(['a', 'b', 'd', 'c'], (k) => $(`ex-${k}-error`).textContent),
        fieldNotes: () => each(['d', 'c'], (k) => $(`ex-${k}-note`).textContent),
        invalid: () => ['a', 'b', 'd', 'c'].filter((k) =>
          $(`ex-${k}`).getAttribute('aria-invalid') === 'true'),
        // The program's width's rows, then the other widths'.
        ints: () => [...rowsOf('ints-table'), ...rowsOf('ints-others')],
        // The note on wrapped factors under the integers' table, the program's
        // own two lines under it, the note on a NaN's sign, the note beside the
        // choice of format, and the lines on how d and c are held.
        intsNote: () => $('ints-wrapped') ? $('ints-wrapped').textContent : '',
        intsProgram: () => $('ints-program') ? $('ints-program').textContent : '',
        floatsNan: () => $('floats-nan') ? $('floats-nan').textContent : '',
        holdNote: () => $('ex-hold-note').textContent,
        stored: () => [...$('explore').querySelectorAll('.stored > li')]
          .map((e) => e.dataset.whole ?? e.textContent).join('\n'),
        // The sums' and the formats' tables.
        sums: () => rowsOf('sums-table'),
        formats: () => rowsOf('formats-table'),
        // The 32-bit products, and (`printed`) the two groupings as %f prints
        // them.
        row32: () => {
          const rows = rowsOf('ints-table');
          // Named in the section's words, which come with its rows.
          if (rows.length === 0) return {};
          const product = (name) => (rows.find((r) => r[0] === name) || [])[2];
          const width = (signed) => self.arithdemoWords.say(`section.width-${signed}`,
            { bits: 32 });
          return { signed: product(width('signed')), unsigned: product(width('unsigned')) };
        },
        printed: () => rowsOf('sums-table').map((r) => r[1]),
        // Whether the figure is drawn anew.
        figureDrawn: () => Boolean($('ex-figure-drawing').querySelector('svg')),
        // The caption drawn under the figure, as its characters, and the
        // drawing's text alternative.
        figureCaption: () => $('ex-figure').querySelector('figcaption').innerText.length,
        figureWords: () => words.dataset.whole ?? words.textContent,
        // What a reader could not read in the drawing, as drawn: a text
        // outside it, two texts over each other or closer than 6 px side
        // by side (where they would read as one line), a text on the
        // rounding's arrow, a text pressed narrower than 0.45 of its size a
        // character.
        figureUnreadable: () => {
          const svg = $('ex-figure-drawing').querySelector('svg');
          if (!svg) return null;
          const frame = svg.getBoundingClientRect();
          const texts = [...svg.querySelectorAll('text')].map((t) => ({ t,
            box: t.getBoundingClientRect(), name: t.textContent.slice(0, 40) }));
          const found = [];
          for (const { t, box, name } of texts) {
            if (box.left < frame.left - 0.5 || box.right > frame.right + 0.5 ||
                box.top < frame.top - 0.5 || box.bottom > frame.bottom + 0.5) {
              found.push(`outside: ${name}`);
            }
            const squeezed = t.getAttribute('textLength');
            if (squeezed) {
              const px = parseFloat(getComputedStyle(t).fontSize) * frame.width / svg.viewBox.baseVal.width;
              const each = (Number(squeezed) * frame.width / svg.viewBox.baseVal.width) / t.textContent.length;
              if (each < 0.45 * px) found.push(`squeezed: ${name}`);
            }
          }
          const overlap = (a, b) => [Math.min(a.right, b.right) - Math.max(a.left, b.left),
            Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top)];
          texts.forEach((a, i) => texts.slice(i + 1).forEach((b) => {
            const [x, y] = overlap(a.box, b.box);
            // A text's box holds its line's whole height, ascent and
            // descent: two lines of a sentence may touch, not overlap by
            // more than a few pixels; two texts on one line stand apart.
            if (x > 1 && y > 4) found.push(`over: ${a.name} | ${b.name}`);
            else if (y > 4 && x > -6) found.push(`close: ${a.name} | ${b.name}`);
          }));
          // The arrow's curve, point by point from its path (an engine's
          // box of a curve may hold its control point), on screen; its
          // head, 8 units long, at the last point.
          const arrow = svg.querySelector('.arrow');
          if (arrow) {
            const [x0, y0, cx, cy, x1, y1] = arrow.getAttribute('d').match(/-?[\d.]+/g)
              .map(Number);
            const matrix = svg.getScreenCTM();
            const points = Array.from({ length: 41 }, (_, i) => {
              const t = i / 40;
              const at = (a, c, b) => (1 - t) ** 2 * a + 2 * (1 - t) * t * c + t ** 2 * b;
              const p = new DOMPoint(at(x0, cx, x1), at(y0, cy, y1)).matrixTransform(matrix);
              return { x: p.x, y: p.y, reach: (i === 40 ? 8 : 2) * matrix.a };
            });
            for (const { box: t, name } of texts) {
              if (points.some((p) => p.x > t.left - p.reach && p.x < t.right + p.reach &&
                  p.y > t.top - p.reach && p.y < t.bottom + p.reach)) {
                found.push(`on the arrow: ${name}`);
              }
            }
          }
          return found;
        },
        // The tick labels of the drawing's axis, and the most digits any of
        // them has.
        figureTicks: () => {
          const svg = $('ex-figure-drawing').querySelector('svg');
          return svg ? [...svg.querySelectorAll('.tick')].map((t) => t.textContent).join(' ') : '';
        },
        figureTickDigits: () => Math.max(0, ...[...$('ex-figure-drawing').querySelectorAll('.tick')]
          .map((t) => (t.textContent.match(/\d/g) || []).length)),
        // Where the drawing puts its origin (d, or 0), as drawn: 'left' or
        // 'right' of every tick, 'tick' where a tick of its own names it
        // ("0 = d"), and how many times it is drawn.
        figureOrigin: () => {
          const svg = $('ex-figure-drawing').querySelector('svg');
          if (!svg) return null;
          const texts = [...svg.querySelectorAll('text')];
          const x = (t) => Number(t.getAttribute('x'));
          const ticks = [...svg.querySelectorAll('.tick')];
          const origins = texts.filter((t) => ['d', '0 = d'].includes(t.textContent));
          const drawn = origins.length;
          if (drawn !== 1) return { drawn };
          const [o] = origins;
          if (o.textContent === '0 = d') return { drawn, at: 'tick' };
          if (ticks.every((t) => x(t) > x(o))) return { drawn, at: 'left' };
          return { drawn, at: ticks.every((t) => x(t) < x(o)) ? 'right' : 'among' };
        },
        // How a screen reader finds the drawing's text alternative: its role
        // and what labels it.
        figureNamed: () => {
          const svg = $('ex-figure-drawing').querySelector('svg');
          return svg ? [svg.getAttribute('role'), svg.getAttribute('aria-labelledby')]
            .join(' ') : '';
        },
        // The link to the numbers, the page's own fragment, and what is
        // announced politely (`saidLive`, how).
        link: () => $('ex-link').getAttribute('href'),
        hash: () => location.hash,
        said: () => $('ex-said').textContent,
        // At a glance: the section's height; the starting point pressed and
        // what to notice, shown, and whether it stands in the window; what
        // the copy button said it copied (the page's whole address written
        // <address>); each strip of bits drawn, a line each, its caption,
        // then each field's digits and what a screen reader is told of it
        // (CAPTION :: BITS | TOLD ;; BITS | TOLD ...), its bits in the groups
        // it draws them in; the rows of formats
        // shown; the values' digits as drawn.
        exploreHeight: () => Math.round($('explore').getBoundingClientRect().height),
        pressed: () => [...document.querySelectorAll('[data-start][aria-pressed="true"]')]
          .map((e) => e.dataset.start),
        notices: () => [...document.querySelectorAll('#explore .question, #explore .notice')]
          .filter((e) => !e.hidden).map((e) => `${e.id}: ${e.textContent}`),
        questions: () => [...document.querySelectorAll('#explore .question')]
          .filter((e) => !e.hidden).map((e) => e.textContent).join('\n'),
        // The parts in their order, each open or closed, and the one line
        // that stands for a closed one.
        parts: () => [...document.querySelectorAll('#explore .part')].map((e) => (e.open
          ? `${e.id}: open` : `${e.id}: closed: ${e.querySelector('.part-line').textContent}`)),
        // What a starting point's link must show in the window as it opens:
        // its question, the result that answers it (the 32-bit rows, or
        // the two printed sums) and, for floats, the figure; those of them
        // not wholly within the window, by their boxes.
        firstScreen: () => {
          const question = [...document.querySelectorAll('#explore .question')]
            .find((e) => !e.hidden);
          if (!question) return ['question'];
          const floats = question.closest('.part').id === 'floats-part';
          const shown = { question, result: $(floats ? 'sums-table' : 'ints-table'),
            ...(floats ? { figure: $('ex-figure-drawing').querySelector('svg') } : {}) };
          return Object.entries(shown).filter(([, e]) => {
            const box = e ? e.getBoundingClientRect() : null;
            return !box || !drawn(e) || box.height === 0 || box.top < -0.5 ||
              box.bottom > window.innerHeight + 0.5;
          }).map(([name]) => name);
        },
        // Each number of the section drawn over more than one line: a run
        // of digits with its sign, point, ellipsis, power of ten or
        // hexadecimal, as a text node holds it. A value shown whole (its
        // hundreds of digits) wraps as it must, and so does the address.
        brokenNumbers: () => {
          const power = '[\u207b\u2070\u00b9\u00b2\u00b3\u2074-\u2079]+';
          const number = new RegExp(`0x[0-9A-F]+|2${power}|[\u2212+-]?\\d(?:[\\d.,]*\\d)?` +
            `\u2026?(?:\u00d710${power})?`, 'g');
          const walk = document.createTreeWalker($('explore'), NodeFilter.SHOW_TEXT);
          const range = document.createRange();
          const found = [];
          for (let node = walk.nextNode(); node; node = walk.nextNode()) {
            const owner = node.parentElement;
            if (owner.closest('.digits.open, .hidden, svg, #ex-link') || !drawn(owner)) continue;
            for (const match of node.textContent.matchAll(number)) {
              range.setStart(node, match.index);
              range.setEnd(node, match.index + match[0].length);
              const lines = [...range.getClientRects()].filter((r) => r.width > 0);
              const tops = lines.map((r) => r.top);
              if (lines.length > 1 && Math.max(...tops) - Math.min(...tops) >
                  Math.min(...lines.map((r) => r.height)) / 2) {
                found.push(match[0]);
              }
            }
          }
          return found.slice(0, 10);
        },
        copied: () => $('ex-copied').textContent.replace(location.href, '<address>'),
        strips: () => [...document.querySelectorAll('#explore .strip')].filter(drawn).map((strip) => {
            const fields = [...strip.querySelectorAll('li')].map((li) => {
              const spoken = [];
              const walk = (node) => {
                if (node.nodeType === 3) spoken.push(node.textContent);
                else if (node.getAttribute('aria-hidden') !== 'true') node.childNodes.forEach(walk);
              };
              walk(li);
              const groups = [...li.querySelector('.strip-bits').children]
                .map((g) => g.textContent).join(' ');
              return `${groups} | ${spoken.join('').replace(/\s+/g, ' ').trim()}`;
            });
            return `${strip.querySelector('figcaption').textContent} :: ${fields.join(' ;; ')}`;
          }).join('\n'),
        // How each integer strip drawn draws the product's high half, which
        // the width drops, beside its low half, which it keeps: "greyed and
        // struck" where its bits are struck through and in another colour
        // than the kept half's, which is neither.
        stripsDropped: () => [...document.querySelectorAll('#explore .strip-integer')].filter(drawn)
          .map((strip) => {
            const [high, low] = [...strip.querySelectorAll('li')].slice(2)
              .map((li) => getComputedStyle(li.querySelector('.strip-bits')));
            const struck = (look) => look.textDecorationLine.includes('line-through');
            return struck(high) && !struck(low) && high.color !== low.color
              ? 'greyed and struck' : 'drawn as the kept half';
          }),
        formatsShown: () => [...document.querySelectorAll('#formats-table tbody tr')]
          .filter(drawn).map((tr) => tr.querySelector('.value').textContent),
        // Its text, and the floats part's, as innerText gives them.
        exploreText: () => $('explore').innerText.replace(/\s+/g, ' '),
        // What a sighted reader sees of it: its drawn text, but what is
        // there for a screen reader alone.
        exploreSeen: () => {
          const walk = document.createTreeWalker($('explore'), NodeFilter.SHOW_TEXT);
          const seen = [];
          for (let node = walk.nextNode(); node; node = walk.nextNode()) {
            if (!node.parentElement.closest('.hidden') && drawn(node.parentElement)) {
              seen.push(node.textContent);
            }
          }
          return seen.join('').replace(/\s+/g, ' ');
        },
        floatsText: () => $('floats-part').innerText.replace(/\s+/g, ' '),
        // What stands drawn (printed, under print media): any control (a
        // button, a field, a disclosure's summary, but the section's and
        // its parts', their headings), the figure, how many strips, the
        // results' tables, the terminal, the list of languages, and the
        // whole address.
        drawn: () => ({
          controls: [...document.querySelectorAll('button, input, summary')]
            .filter((e) => e.id !== 'show-explore' && !e.parentElement.matches('.part'))
            .some(drawn),
          figure: drawn($('ex-figure-drawing')) &&
            Boolean($('ex-figure-drawing').querySelector('svg')),
          strips: [...document.querySelectorAll('#explore .strip')].filter(drawn).length,
          results: ['ints-table', 'sums-table'].filter((id) => $(id) && drawn($(id))),
          terminal: drawn($('terminal')),
          languages: drawn($('languages')),
          // The whole address, the file's name with the fragment, as the
          // page is handed out.
          address: drawn($('ex-link')) && $('ex-link').textContent === location.href,
        }),
        saidLive: () => $('ex-said').getAttribute('aria-live'),
        // How far it is wider than the window.
        exploreOverflow: () => {
          const box = $('explore').getBoundingClientRect();
          return Math.max(0, Math.round(box.right - width()));
        },
      };
    })(),
    // Every file the page asked for, as resource timing names it.
    loaded: () => performance.getEntries()
      .filter((e) => e.entryType === 'resource')
      .map((e) => e.name),
    // The page's text as it is drawn (with scripting off, <noscript>'s).
    visible: () => document.body.innerText.replace(/\s+/g, ' ').trim(),
    // What cases.js's WATCH_FRAMES saw of the frames before the lines.
    frames: () => window.arithdemoFrames ?? null,
    // What cases.js's WATCH_WASM saw, and the module scripts the page asked
    // for: those it added, and those that resource timing names.
    wasm: () => window.arithdemoWasm ? { ...window.arithdemoWasm,
      read: [...new Set([...document.querySelectorAll('script[src], link[href]')]
        .map((e) => e.src || e.href)
        .concat(performance.getEntriesByType('resource').map((e) => e.name))
        .map((url) => url.split(/[?#]/)[0].split('/').pop())
        .filter((name) => /^module-.*\.js$/.test(name)))].sort() } : null,
  };
  return Object.fromEntries(keys.filter((key) => key in get).map((key) => [key, get[key]()]));
}

// The keys pressed with Ctrl whose default the page left to the browser:
// heard on the window, after the page's own handlers.
function recordKeys() {
  window.arithdemoKeys = [];
  window.addEventListener('keydown', (event) => {
    if (event.ctrlKey && !event.defaultPrevented && event.key !== 'Control') {
      window.arithdemoKeys.push(`Control+${event.key.toLowerCase()}`);
    }
  });
}

// axe-core with every rule it has, experimental ones too; what it finds,
// of any impact, one line each. Its preload would fetch the style sheet
// anew, which the page's Content-Security-Policy rightly refuses (and
// says so on the console); it reads the styles as applied instead.
async function axeViolations() {
  const rules = window.axe.getRules().map((rule) => rule.ruleId);
  const result = await window.axe.run(document, { preload: false,
    runOnly: { type: 'rule', values: rules }, resultTypes: ['violations'] });
  return result.violations.map((v) => `${v.id} (${v.impact}): ` +
    v.nodes.map((node) => node.target.join(' ')).join(', '));
}

const sleep = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });

// In the page: resolves once it has drawn two frames and run what they
// queued. What a key, a click or the program's read made the page do is
// done by then, however slow the machine: the program runs on from a read
// in the same task as the key that sent its line.
function drawn() {
  return new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 0)));
  });
}

// In the page: resolves once every timer the page set to fire within `ms`
// has fired (timers fire in the order they fall due, however late), and
// the frames after them are drawn.
function pageTimersRun(ms) {
  return new Promise((resolve) => {
    setTimeout(() => requestAnimationFrame(() => requestAnimationFrame(() =>
      setTimeout(resolve, 0))), ms);
  });
}

// In the page: its frames held, as on a device too busy to draw one, so
// that what the page leaves to its next frame (the line's focus) waits
// until freeFrames() lets them be drawn.
function holdFrames() {
  const held = [];
  const draw = window.requestAnimationFrame;
  window.arithdemoFrames = { held, draw };
  window.requestAnimationFrame = (callback) => held.push(callback);
}

function freeFrames() {
  const { held, draw } = window.arithdemoFrames;
  window.requestAnimationFrame = draw;
  for (const callback of held) draw.call(window, callback);
}

// In the page: the next click on `button` replaces a field's text first,
// as typing over it does, in the click's own task, before the page hears
// the click: typed and clicked with nothing of the page's own (a timer, a
// frame) between them, and the click still a person's, which a browser
// lets copy.
function typeOnClick([field, text, button]) {
  document.addEventListener('click', (event) => {
    if (event.target.id !== button) return;
    const input = document.getElementById(field);
    input.value = text;
    input.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText',
      data: text }));
  }, { capture: true, once: true });
}

// JSON with each object's keys sorted: WebDriver hands objects back in an
// order of its own.
function canonical(value) {
  return JSON.stringify(value, (key, v) => (v && typeof v === 'object' &&
    !Array.isArray(v) ? Object.fromEntries(Object.entries(v).sort()) : v));
}

// A wanted value is what the state must equal, or { has: [...], lacks:
// [...] }: texts that the state's text must each hold, and texts that it
// must not; for a list (a table's rows), items it must and must not hold.
function matches(value, wanted) {
  if (wanted && typeof wanted === 'object' && !Array.isArray(wanted) &&
      (Array.isArray(wanted.has) || Array.isArray(wanted.lacks))) {
    if (Array.isArray(value)) {
      const holds = (item) => value.some((v) => canonical(v) === canonical(item));
      return (wanted.has ?? []).every(holds) && !(wanted.lacks ?? []).some(holds);
    }
    return typeof value === 'string' &&
      (wanted.has ?? []).every((t) => value.includes(t)) &&
      !(wanted.lacks ?? []).some((t) => value.includes(t));
  }
  if (wanted && typeof wanted === 'object' && typeof wanted.atMost === 'number') {
    return typeof value === 'number' && value <= wanted.atMost;
  }
  // A NaN's sign is the device's: { nanAnySign: value } leaves it out.
  if (wanted && typeof wanted === 'object' && 'nanAnySign' in wanted) {
    const unsigned = (v) => canonical(v).replace(/[-\u2212]nan/g, 'nan');
    return unsigned(value) === unsigned(wanted.nanAnySign);
  }
  return canonical(value) === canonical(wanted);
}

function differences(state, wanted) {
  return Object.entries(wanted)
    .filter(([key, value]) => !matches(state[key], value))
    .map(([key, value]) => {
      // A list held to items it must and must not hold: those it gets wrong.
      if (Array.isArray(state[key]) && value && (value.has || value.lacks)) {
        const holds = (item) => state[key].some((v) => canonical(v) === canonical(item));
        const missing = (value.has ?? []).filter((item) => !holds(item));
        const extra = (value.lacks ?? []).filter(holds);
        return `${key}: the page ${missing.length ? `lacks ${JSON.stringify(missing)}` : ''}` +
          `${missing.length && extra.length ? ' and ' : ''}` +
          `${extra.length ? `shows ${JSON.stringify(extra)}` : ''}`;
      }
      return `${key}: wanted ${JSON.stringify(value)}, ` +
        `the page shows ${JSON.stringify(state[key])}`;
    });
}

// The page's state, and what the table's own `state` reads of it. A page
// that is being left for another (a link followed, a language chosen), or
// is still being read, has none to give: that is no answer yet, and the
// error that said so is the answer only if nothing better comes.
async function stateOf(driver, wanted) {
  try {
    const state = await driver.run(pageState, Object.keys(wanted));
    if (state === null) return { error: 'the page is still being read' };
    return { state: tableState ? { ...state, ...await driver.run(tableState,
      Object.keys(wanted)) } : state };
  } catch (error) {
    return { error: String(error.message ?? error) };
  }
}

// The keys of pageState now, where a step cannot wait for them.
async function read(driver, keys) {
  const state = await driver.run(pageState, keys);
  if (state === null) throw new Error('the page is still being read');
  return state;
}

async function see(driver, wanted) {
  const deadline = Date.now() + TIMEOUT_MS;
  let wrong;
  // Asked again soon, then less often: most of what a step waits for comes
  // within a few frames, and a page that takes longer (a module loading on
  // a busy machine) is not slowed by being asked 20 times a second.
  for (let pause = 25; ; pause = Math.min(2 * pause, 200)) {
    const { state, error } = await stateOf(driver, wanted);
    wrong = state ? differences(state, wanted) : [error];
    if (wrong.length === 0) break;
    if (Date.now() > deadline) throw new Error(wrong.join('\n'));
    await sleep(pause);
  }
  if (wanted.status === RUNNING) {
    await driver.run(drawn);
    const { state, error } = await stateOf(driver, wanted);
    wrong = state ? differences(state, wanted) : [error];
    if (wrong.length) throw new Error(`did not stay so: ${wrong.join('\n')}`);
  }
}

let axeSource = null;

async function axe(driver) {
  if (axeSource === null) {
    axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  }
  await driver.inject(axeSource);
  const found = await driver.run(axeViolations);
  if (found.length) throw new Error(`axe-core finds:\n${found.join('\n')}`);
}

// Heights kept by `mark`, for the case that runs; a wanted { atMost:
// [name, times] } is a number at most that many times the kept one.
let marks = {};
function marked(wanted) {
  return Object.fromEntries(Object.entries(wanted).map(([key, value]) =>
    [key, value && Array.isArray(value.atMost)
      ? { atMost: marks[value.atMost[0]] * value.atMost[1] } : value]));
}

async function step(driver, [action, arg]) {
  switch (action) {
    case 'type': return driver.type(arg);
    case 'press': return driver.press(arg);
    case 'click': return driver.click(arg);
    case 'paste': return driver.paste(arg);
    // A field of the page retyped as a person does: clicked, all of it
    // selected, and the new text typed over it.
    case 'retype':
      await driver.click(arg[0]);
      await driver.press('Control+a');
      if (arg[1] === '') return driver.press('Backspace');
      return driver.type(arg[1]);
    case 'see': return see(driver, marked(arg));
    case 'holdFrames': return driver.run(holdFrames);
    case 'freeFrames': return driver.run(freeFrames);
    case 'typeAndClick':
      await driver.run(typeOnClick, arg);
      return driver.click(arg[2]);
    // A test page's module, which its script holds back (the fixture
    // held-module), handed to the page.
    case 'freeModule': return driver.run(() => { window.arithdemoHeld(); });
    // At once, without waiting: what a click must have done when it returns.
    case 'seeNow': {
      const wrong = differences(await read(driver, Object.keys(arg)), marked(arg));
      if (wrong.length) throw new Error(`not at once: ${wrong.join('\n')}`);
      return null;
    }
    // The section's height now, kept under a name for a later `see`, whose
    // { atMost: [name, times] } it bounds.
    case 'mark':
      marks[arg] = (await read(driver, ['exploreHeight'])).exploreHeight;
      return null;
    case 'media':
      if (!driver.media) throw new CannotGive(`${arg} media`);
      return driver.media(arg);
    // Printed on A4 paper: at most `arg` pages.
    case 'print': {
      if (!driver.pdf) throw new CannotGive('a printed page');
      const pdf = (await driver.pdf()).toString('latin1');
      const pages = (pdf.match(/\/Type\s*\/Page[^s]/g) || []).length;
      if (pages === 0 || pages > arg) {
        throw new Error(`printed, it takes ${pages} pages, not ${arg} at most`);
      }
      return null;
    }
    case 'clipboard': {
      if (!driver.clipboard) throw new CannotGive('the clipboard');
      const text = await driver.clipboard();
      const address = await driver.run(() => location.href);
      if (text !== address) throw new Error(`the clipboard holds ${text}, not ${address}`);
      return null;
    }
    case 'axe': return axe(driver);
    default: throw new Error(`no such step: ${action}`);
  }
}

// Every file the page asked for must be one of its own, beside it.
function strangers(urls, folder) {
  return [...new Set(urls)].filter((url) => !url.startsWith(folder));
}

// The origin whose run takes each row of the table that proves the same
// whatever the page came from (`anyOrigin`): every other such row from the
// file, the rest over http, and the other way round in the next engine, so
// that each runs once in every engine and from both origins among them.
// Counted over the whole table, so that --case and --release keep a row's
// turn, and a row that says `eachOrigin` shifts no other's.
function turns(table, browser) {
  const origins = ['file', 'http'];
  let next = BROWSERS.indexOf(browser);
  return new Map(table.filter((c) => c.anyOrigin).map((c) => {
    next += 1;
    return [c, origins[next % 2]];
  }));
}

// The cases of `table` the options pick; a --case that names none is a
// mistake, not an empty run.
function choose(table, options) {
  const both = table.filter((c) => c.anyOrigin && c.eachOrigin);
  if (both.length) {
    console.error('run.js: a row says both anyOrigin and eachOrigin: ' +
      both.map((c) => c.name).join(', '));
    process.exit(1);
  }
  const pool = options.release ? table.filter((c) => c.release) : table;
  const unmatched = options.cases.filter((text) =>
    !pool.some((c) => c.name.includes(text)));
  if (unmatched.length) {
    console.error(`run.js: no ${options.release ? 'release ' : ''}case ` +
      `is named by: ${unmatched.join(', ')}`);
    process.exit(1);
  }
  const turn = turns(table, options.browser);
  const picked = pool.filter((c) => options.cases.length === 0 ||
    options.cases.some((text) => c.name.includes(text)));
  const chosen = picked.filter((c) => !options.once || !turn.has(c) ||
    turn.get(c) === options.origin);
  options.elsewhere = picked.length - chosen.length;
  // A row that says neither runs from each origin, on the safe side, and
  // the run says so: its author has a choice to make.
  for (const c of chosen.filter((row) => !row.anyOrigin && !row.eachOrigin)) {
    console.error(`note: "${c.name}" says neither anyOrigin nor eachOrigin: run from each`);
  }
  if (chosen.length === 0) {
    console.error('run.js: the table marks no case for this selection');
    process.exit(1);
  }
  return chosen;
}

// The program's four lines, which the page shows in every language.
const OUT = readFileSync(path.join(__dirname, '..', '..', 'tests', 'expected_output.txt'),
  'utf8');
const FORMS = { phone: { width: 360, height: 740 }, desktop: { width: 1280, height: 800 } };
const LANGUAGE_TAGS = JSON.parse(readFileSync(path.join(__dirname, '..', '..', 'po',
  'languages.json'), 'utf8')).languages.map((language) => language.tag);

async function screenshots(driver, url, dir) {
  mkdirSync(dir, { recursive: true });
  for (const shot of SHOTS) {
    for (const colorScheme of ['light', 'dark']) {
      await driver.open(url, { viewport: shot.viewport, colorScheme,
        deviceScaleFactor: shot.deviceScaleFactor });
      await see(driver, { status: RUNNING });
      const file = path.join(dir, `page-${shot.name}-${colorScheme}.png`);
      await driver.screenshot(file, { fullPage: true });
      console.log(`saved ${file}`);
    }
  }
  // The two that the docs show: a desktop's window as the page opens, and
  // a phone's in the dark after a number was typed.
  const docs = [
    { name: 'web-page.png', viewport: { width: 1024, height: 768 },
      colorScheme: 'light', steps: [] },
    { name: 'web-page-phone.png', viewport: { width: 390, height: 844 },
      colorScheme: 'dark', steps: [['type', '42'], ['press', 'Enter'],
        ['see', { status: say('terminal.exited', { status: 0 }) }]] },
    // "Try your own numbers", opened by a link, at a phone's width and a
    // desktop's in both schemes: where a link about whole numbers and one
    // about floats put the window, and the figure of the two starting
    // points whose sum is rounded.
    ...[['explore', '#a=46341&b=46341', null], ['explore-floats', '#d=0.1&c=0.2&hold=double',
      null], ['figure-tie', '#d=0.1&c=0.2&hold=double', 'ex-figure'],
    ['figure-lost', '#d=1e16&c=1', 'ex-figure']].flatMap(([what, hash, scrollTo]) =>
      Object.entries(FORMS).flatMap(([form, viewport]) => ['light', 'dark'].map((colorScheme) =>
        ({ name: `web-${what}-${form}-${colorScheme}.png`, viewport, colorScheme, hash, scrollTo,
          steps: [['see', { exploreReady: true }]] })))),
    // Each language's page as it opens, on a phone in the dark and on a
    // desktop in the light.
    ...LANGUAGE_TAGS.flatMap((tag) => [['phone', 'dark'], ['desktop', 'light']].map(
      ([form, colorScheme]) => ({ name: `web-page-${tag}-${form}.png`, file: `index.${tag}.html`,
        viewport: FORMS[form], colorScheme, steps: [] }))),
  ];
  for (const shot of docs) {
    const page = shot.file ? url.replace(/index\.html$/, shot.file) : url;
    await driver.open(page + (shot.hash ?? ''), shot);
    // Another language's page says that it runs in its own words, but its
    // lines, and the cursor after them, are the English page's.
    await see(driver, shot.file ? { screen: OUT, focus: 'line' } : { status: RUNNING });
    for (const s of shot.steps) await step(driver, s);
    if (shot.scrollTo) {
      await driver.run((id) => { document.getElementById(id).scrollIntoView(); }, shot.scrollTo);
    }
    await driver.screenshot(path.join(dir, shot.name));
    console.log(`saved ${path.join(dir, shot.name)}`);
  }
}

async function main() {
  // Stopped (a test's timeout, say), the run still stops what it started:
  // the browsers' displays and drivers go with its exit.
  for (const signal of ['SIGINT', 'SIGTERM']) process.once(signal, () => process.exit(1));
  const options = parse(process.argv.slice(2));
  ({ CASES, RUNNING, state: tableState = null } =
    require(`./${options.table ?? 'cases'}`));
  if (options.list) {
    for (const c of choose(CASES, options)) console.log(c.name);
    return;
  }
  const driver = driverFor(options.browser);
  if (typeof driver === 'string') {
    console.error(`run.js: cannot test in ${options.browser}: ${driver}`);
    process.exit(1);
  }
  if (options.screenshots && !driver.screenshot) {
    usage(`the ${options.browser} driver takes no screenshots`);
  }
  const chosen = options.screenshots ? [] : choose(CASES, options);
  const roots = { page: options.page };
  if (options.fixtures) roots.fixtures = options.fixtures;
  const host = options.origin === 'http' ? await serve(roots) : null;
  const folderOf = (page) => {
    const [top, ...rest] = page === undefined ? ['page'] : ['fixtures', page];
    if (host) return `${host.base}/${[top, ...rest].join('/')}/`;
    return `${pathToFileURL(path.resolve(roots[top], ...rest)).href}/`;
  };

  const results = { passed: 0, failed: 0, skipped: 0 };
  if (driver.limits.includes('console') && !options.screenshots) {
    console.log(`note: the ${options.browser} driver cannot see the console, ` +
      'so console errors and page errors are not checked there');
  }
  try {
    await driver.start();
  } catch (error) {
    if (host) host.server.close();
    console.log(`FAILED: ${options.browser} ${options.origin}: the browser ` +
      `did not start: ${String(error.message ?? error).replace(/\n/g, '\n  ')}`);
    process.exit(1);
  }
  try {
    if (options.screenshots) {
      await screenshots(driver, `${folderOf()}index.html`, options.screenshots);
      return;
    }
    for (const [index, testCase] of chosen.entries()) {
      const lacking = (testCase.needs ?? []).filter((n) => driver.limits.includes(n));
      const label = `${options.browser} ${options.origin}: ${testCase.name}`;
      const uncounted = testCase.reads !== undefined && !host;
      if (lacking.length || (testCase.page && !options.fixtures) || uncounted) {
        let why = 'no --fixtures folder';
        if (lacking.length) {
          why = `the ${options.browser} driver cannot give ${lacking.join(', ')}`;
        } else if (uncounted) {
          why = 'the bytes of a load are counted by the http host, which a file has not';
        }
        console.log(`skipped: ${label} (${why})`);
        results.skipped += 1;
        continue;
      }
      const folder = folderOf(testCase.page);
      try {
        // Nothing that the last case's page asks for late may count here.
        await driver.blank();
        marks = {};
        const asked = host ? host.asked.length : 0;
        const sent = host ? host.sent.length : 0;
        await driver.open(`${folder}${testCase.file ?? 'index.html'}${testCase.hash ?? ''}`,
          testCase.open);
        await driver.run(recordKeys);
        for (const s of testCase.steps) await step(driver, s);
        if (options.screenshot && index === 0 && driver.screenshot) {
          await driver.screenshot(options.screenshot);
        }
        if (testCase.reads !== undefined) {
          // What the page asks for late (the section, were it wanted) is
          // asked for within a second of its lines, as tools/bench-web
          // waits: a second of the page's own clock, after which it has
          // run its timers of that second, and until it asks for no more.
          await driver.run(pageTimersRun, 1000);
          for (let last = -1; last !== host.asked.length;) {
            last = host.asked.length;
            await driver.run(drawn);
          }
          const bytes = host.sent.slice(sent).reduce((a, b) => a + b, 0);
          if (bytes > testCase.reads) {
            throw new Error(`a load read ${bytes} bytes, more than ${testCase.reads}: ` +
              host.asked.slice(asked).map((url) => url.split('/').pop()).join(' '));
          }
        }
        const state = await read(driver, ['loaded']);
        // A case that makes a load fail on purpose names what the console
        // may then say (`quiet`): that, and only that, is let pass.
        const problems = (driver.problems() || []).filter((p) =>
          !(testCase.quiet || []).some((text) => p.includes(text)));
        if (problems.length) throw new Error(problems.join('\n'));
        const requested = [...state.loaded, ...driver.requests(),
          ...(host ? host.asked.slice(asked) : [])];
        const foreign = strangers(requested, folder);
        if (foreign.length) {
          throw new Error(`asked for files not its own: ${foreign.join(' ')}`);
        }
        console.log(`ok: ${label}`);
        results.passed += 1;
      } catch (error) {
        if (error instanceof CannotGive) {
          console.log(`skipped: ${label} (the ${options.browser} driver ` +
            `cannot give ${error.message})`);
          results.skipped += 1;
          continue;
        }
        console.log(`FAILED: ${label}\n  ${String(error.message ?? error)
          .replace(/\n/g, '\n  ')}`);
        results.failed += 1;
      }
    }
  } finally {
    await driver.stop();
    if (host) host.server.close();
  }
  if (options.screenshots) return;
  const other = options.origin === 'file' ? 'http' : 'file';
  console.log(`${results.passed} passed, ${results.failed} failed, ` +
    `${results.skipped} skipped${options.elsewhere ? `; ${options.elsewhere} ` +
      `that prove the same from either origin run from ${other} instead` : ''}`);
  // The release's check counts on every case it marks: one skipped or
  // renamed away is a failure, not a smaller pass.
  const marked = CASES.filter((c) => c.release).length;
  if (options.release && options.cases.length === 0 && results.passed < marked) {
    console.log(`FAILED: the release's check ran ${results.passed} of the ` +
      `${marked} cases the table marks`);
    results.failed += 1;
  }
  process.exitCode = results.failed || results.passed === 0 ? 1 : 0;
}

// Required (web/tests/once.test.js), it gives the choice of cases alone.
if (require.main === module) {
  main().catch((error) => {
    console.error(error);
    process.exit(1);
  });
} else {
  module.exports = { choose };
}
