// The page in each language of po/languages.json, one table over them, run
// by run.js --table languages in every engine (from a file and over http
// where a row says eachOrigin, from one of them where it says anyOrigin):
// the browser's languages choose the page, the list of languages switches
// it and its links keep the fragment, each page holds its language and
// direction with no text that overlaps or is cut at 320 and 1280 px, axe
// finds nothing, and the program's four lines are the English ones, byte
// for byte. Rows as cases.js's; `file` is the page a row opens, and the
// steps may `see` what `state` (below) reads of the page besides what
// run.js's own state does.
'use strict';

const { execFileSync } = require('node:child_process');
const { readFileSync } = require('node:fs');
const path = require('node:path');

const ROOT = path.join(__dirname, '..', '..');
const OUT = readFileSync(path.join(ROOT, 'tests', 'expected_output.txt'), 'utf8');
const RUNNING = require('../words').say('terminal.running');

// Each language's words for the keys the rows look at, as its PO file has
// them where they are translated and sound, else the English: read by the
// same reader as the build's, so that a lagging translation changes what
// the rows expect and not whether they pass.
const KEYS = ['terminal.running', 'language.chosen'];
const WORDS = JSON.parse(execFileSync(process.env.ARITHDEMO_PYTHON || 'python3', ['-c', `
import json, sys
sys.path.insert(0, ${JSON.stringify(path.join(ROOT, 'tools'))})
import translations as t
source, others = t.languages()
out = {}
for code in [None] + [x.code for x in others]:
    said = t.page_messages(code)
    out[code or ''] = {k: said[k][0] for k in ${JSON.stringify(KEYS)}}
print(json.dumps(out))
`], { encoding: 'utf8' }));

// The words of English that a page in each language must not show: the
// words of the English page's texts (its words, explanation and
// description, less their code and {placeholders}) that the language's
// own texts never use, as its page shows them. So a name the language
// keeps in English (binary64, printf) passes, as does the English of a
// translation that lags (which the build reports, and marks lang="en"
// where it can); a word that the page shows from anywhere but its
// language's texts (an English drawing, a name from the arithmetic's
// answer, a sentence a script writes in English) does not.
const FOREIGN = JSON.parse(execFileSync(process.env.ARITHDEMO_PYTHON || 'python3', ['-c', `
import json, re, sys
sys.path.insert(0, ${JSON.stringify(path.join(ROOT, 'tools'))})
import translations as t
def words(texts):
    out = set()
    for text in texts:
        text = re.sub(r"\`[^\`]*\`|\\{[A-Za-z_]\\w*\\}|\\]\\([^)]*\\)", " ", text)
        out |= {w.lower() for w in re.findall(r"[^\\W\\d]\\w*", text)
                if re.fullmatch(r"[A-Za-z][A-Za-z0-9_]+", w)}
    return out
def shown(code):
    texts = []
    for text, _ in t.page_messages(code).values():
        texts += [v for k, v in text.items() if k != "count"] if isinstance(text, dict) else [text]
    texts += [b.markdown for b in t.why_blocks(code)]
    if code:
        texts += [e.msgstr for e in t.read_po(t.ROOT / "po" / "project" / f"{code}.po").entries
                  if e.translated]
    return words(texts)
source, others = t.languages()
english = shown(None)
print(json.dumps({x.code: sorted(english - shown(x.code)) for x in others}))
`], { encoding: 'utf8' }));

// The languages, English first; `asks` is the tag a browser set to that
// language sends, a regional one where it has one, so that the choice is
// held to match a language by its first subtag.
const ASKS = { en: 'en-US', ar: 'ar-EG', de: 'de-AT', es: 'es-MX', fr: 'fr-CA',
  ja: 'ja', 'pt-BR': 'pt-BR', 'zh-Hans': 'zh-CN' };
const TABLE = JSON.parse(readFileSync(path.join(ROOT, 'po', 'languages.json'), 'utf8'));
const LANGUAGES = [{ code: '', ...TABLE.source }, ...TABLE.languages].map((lang) => ({
  ...lang,
  file: `index.${lang.tag}.html`,
  asks: ASKS[lang.tag] ?? lang.tag,
  running: WORDS[lang.code]['terminal.running'],
  chosen: WORDS[lang.code]['language.chosen'].replace('{language}', lang.name),
}));
const ENGLISH = LANGUAGES[0];
const byTag = (tag) => LANGUAGES.find((lang) => lang.tag === tag);

// The explanation's figure that a page in `lang` shows at a width and in a
// scheme: its own drawing, as tools/grid-figure draws it in its words.
const figureOf = (lang, width, scheme) => `binary64-grid${width < 600 ? '-narrow' : ''}` +
  `${scheme === 'dark' ? '-dark' : ''}${lang.code ? `.${lang.tag}` : ''}.svg`;

// What a page in `lang` holds whatever the row does: its language and
// direction, on the element and as laid out, and the program's own lines.
const holds = (lang) => ({ lang: lang.tag, dir: lang.dir, direction: lang.dir,
  current: lang.name, screen: OUT, status: lang.running });

// Run in the page (so written for every engine): its language, address,
// list of languages and the note that the browser chose, and, when a row
// asks for `clashes`, every piece of text drawn over another's or cut off
// by what holds it or by the window (a screen reader's text, drawn as one
// clipped pixel, is none).
function state(keys) {
  const root = document.documentElement;
  const note = document.getElementById('language-chosen');
  const out = {
    lang: root.getAttribute('lang'),
    dir: root.getAttribute('dir'),
    direction: getComputedStyle(document.body).direction,
    file: location.pathname.split('/').pop(),
    search: location.search,
    hash: location.hash,
    chosen: note && !note.hidden ? note.textContent : '',
    current: [...document.querySelectorAll('#languages a[aria-current="page"]')]
      .map((a) => a.textContent).join(' '),
    // Each link as a reader and a screen reader take it.
    links: [...document.querySelectorAll('#languages a')].map((a) =>
      [a.getAttribute('hreflang'), a.getAttribute('lang'), a.textContent,
        a.getAttribute('href')].join(' ')),
  };
  if (keys.includes('outOfOrder') || keys.includes('drawingOutOfOrder')) {
    // Every formula the page shows, in the explanation, the section's
    // sentences and tables, the figure's caption and inside its drawing,
    // and where the engine draws each of its glyphs: one drawn out of its
    // order, or with another text's glyph between two of its own, is drawn
    // as no school book writes it (−d + (d + c) with its minus at the far
    // end, 2^−2 as 2−^2). A formula here is found apart from the page's own
    // grammar of one: a run of digits, points, letters that stand alone,
    // signs, operators and brackets, less the brackets it does not close
    // and the words of two letters or more (binary64, double) that part it.
    const FORMULA = /[0-9A-Za-z⁰¹²³⁴-⁹⁻.…×+−=<>≤≥^/()· -]/;
    const SIGN = /[×+−=<>≤≥^/⁰¹²³⁴-⁹⁻-]/;
    // The marks of direction, which are drawn as nothing.
    const INVISIBLE = /[⁦-⁩‎‏؜‪-‮]/;
    // A part's texts, each a list of its characters with the box each is
    // drawn in (null for what a reader does not read in it: a button's
    // label, code, which reads left to right by itself).
    // The box whose lines a text is laid out in: its nearest element that
    // is not laid out inline (a paragraph, a cell, a grid's item, a button).
    const boxes = new Map();
    const boxOf = (e) => {
      if (!boxes.has(e)) {
        const display = getComputedStyle(e).display;
        boxes.set(e, display === 'inline' || display === 'contents' ? boxOf(e.parentElement) : e);
      }
      return boxes.get(e);
    };
    const htmlTexts = (root) => {
      const texts = new Map();
      const range = document.createRange();
      const walk = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
      for (let node = walk.nextNode(); node; node = walk.nextNode()) {
        const owner = node.parentElement;
        if (owner.closest('script, svg') || !owner.getClientRects().length) continue;
        const block = boxOf(owner);
        if (!texts.has(block)) {
          texts.set(block, Object.assign([], { rtl: getComputedStyle(block).direction === 'rtl' }));
        }
        const chars = texts.get(block);
        if (owner.closest('code, button')) {
          chars.push({ c: '\n', box: null, node });
          continue;
        }
        for (let i = 0; i < node.textContent.length; i += 1) {
          if (INVISIBLE.test(node.textContent[i])) continue;
          range.setStart(node, i);
          range.setEnd(node, i + 1);
          // Its glyph's own box: WebKit gives a character that begins a
          // line an empty box at the end of the line before as well.
          const box = [...range.getClientRects()].reduce((a, b) =>
            (!a || b.width > a.width ? b : a), null);
          chars.push({ c: node.textContent[i], box: box && box.width > 0 ? box : null, node });
        }
      }
      return [...texts.values()];
    };
    // A drawing's texts: an engine that does not count the marks of
    // direction among a text's characters (Firefox) numbers the others.
    const svgTexts = (root) => [...root.querySelectorAll('text')].map((text) => {
      const content = text.textContent;
      const counted = text.getNumberOfChars() === content.length
        ? [...content].map((c, i) => [c, i])
        : [...content].filter((c) => !INVISIBLE.test(c)).map((c, i) => [c, i]);
      if (counted.length !== text.getNumberOfChars()) {
        throw new Error(`a text of the drawing has ${text.getNumberOfChars()} characters, ` +
          `not ${counted.length}: ${content}`);
      }
      const m = text.getScreenCTM();
      return Object.assign(counted.filter(([c]) => !INVISIBLE.test(c)).map(([c, i]) => {
        const r = text.getExtentOfChar(i);
        return { c, box: r.width > 0 ? { left: m.a * r.x + m.e, right: m.a * (r.x + r.width) + m.e,
          top: m.d * r.y + m.f, bottom: m.d * (r.y + r.height) + m.f } : null };
      }), { rtl: text.getAttribute('direction') === 'rtl' });
    });
    const read = [];
    const wrong = [];
    const check = (part, chars) => {
      const text = chars.map((x) => x.c).join('');
      // The formulas of this text found so far, in its order, with their
      // glyphs: in a right-to-left sentence each stands to the left of the
      // one before it on its line (with the mark of direction after a
      // formula missing, a sign between two of them joins them into one
      // left-to-right run, the first drawn leftmost: "d + c، d + 3.140625").
      const found = [];
      // Candidate runs, parted where a word of two letters or more stands,
      // where a space parts two terms that no operator joins (1 (2⁰), d c,
      // a card's heading and its value), but not a binary number's groups
      // of digits, and where a sentence ends.
      const parts = new RegExp('(?<![A-Za-z0-9])[A-Za-z]{2,}[0-9]*|\\.(?=\\s)|' +
        '(?<=[A-Za-z)…⁰¹²³⁴-⁹]) +(?=[0-9A-Za-z(])|(?<=[0-9]) +(?=[A-Za-z(])', 'g');
      for (const run of text.matchAll(new RegExp(`${FORMULA.source}+`, 'g'))) {
        let from = run.index;
        const pieces = [];
        for (const w of run[0].matchAll(parts)) {
          pieces.push([from, run.index + w.index]);
          from = run.index + w.index + w[0].length;
        }
        pieces.push([from, run.index + run[0].length]);
        for (let [start, end] of pieces) {
          // Less what stands at its ends that belongs to the sentence: its
          // point, an operator with nothing on one side, a bracket that the
          // formula does not close or open.
          for (let before = -1; before !== end - start;) {
            before = end - start;
            while (start < end && /[\s×=<>≤≥^/·.)]/.test(text[start])) start += 1;
            while (end > start && /[\s×+−=<>≤≥^/·.(-]/.test(text[end - 1])) end -= 1;
            const count = (c) => text.slice(start, end).split(c).length - 1;
            if (text[start] === '(' && count('(') > count(')')) start += 1;
            if (text[end - 1] === ')' && count(')') > count('(')) end -= 1;
          }
          const formula = text.slice(start, end);
          if (formula.replace(/\s/g, '').length < 2 || !SIGN.test(formula)) continue;
          read.push(`${part}: ${formula}`);
          const glyphs = chars.slice(start, end).filter((x) => x.box && /\S/.test(x.c));
          const mid = (b) => (b.left + b.right) / 2;
          const line = (a, b) => Math.abs((a.top + a.bottom) / 2 - (b.top + b.bottom) / 2) <
            (a.bottom - a.top) / 2;
          const others = chars.filter((x, i) => (i < start || i >= end) && x.box && /\S/.test(x.c));
          // A formula in a left-to-right part of the text (a × b in its
          // cell, an address) stands in that part's order.
          const rtl = chars.rtl && glyphs.every((x) => !x.node ||
            getComputedStyle(x.node.parentElement).direction === 'rtl');
          const before = found[found.length - 1];
          if (rtl && before && before.rtl && glyphs.length && before.glyphs.length) {
            const first = glyphs[0].box;
            const last = before.glyphs[before.glyphs.length - 1].box;
            const left = Math.min(...before.glyphs.filter((x) => line(x.box, first)).map((x) => x.box.left));
            const right = Math.max(...glyphs.filter((x) => line(x.box, first)).map((x) => x.box.right));
            if (line(first, last) && right > left + 0.5) {
              wrong.push(`${part}: ${before.formula} then ${formula} (drawn to its right)`);
            }
          }
          found.push({ formula, glyphs, rtl });
          for (let i = 1; i < glyphs.length; i += 1) {
            const a = glyphs[i - 1].box;
            const b = glyphs[i].box;
            if (!line(a, b)) continue;
            const between = others.find((x) => line(x.box, a) &&
              mid(x.box) > Math.min(mid(a), mid(b)) && mid(x.box) < Math.max(mid(a), mid(b)));
            if (mid(b) <= mid(a) || between) {
              wrong.push(`${part}: ${formula} (${glyphs[i - 1].c}${glyphs[i].c}` +
                `${between ? ` with ${between.c} between` : ' reversed'})`);
              break;
            }
          }
        }
      }
    };
    const why = document.getElementById('why');
    const explore = document.getElementById('explore');
    const drawing = document.getElementById('ex-figure-drawing');
    const caption = document.getElementById('ex-figure-words');
    if (why) htmlTexts(why.parentElement).forEach((chars) => check('why', chars));
    if (explore) {
      htmlTexts(explore).filter((chars) => !caption.contains(chars[0].node))
        .forEach((chars) => check('section', chars));
      htmlTexts(caption).forEach((chars) => check('caption', chars));
    }
    if (keys.includes('drawingOutOfOrder') && drawing && drawing.querySelector('svg')) {
      svgTexts(drawing).forEach((chars) => check('drawing', chars));
    }
    out.outOfOrder = wrong.filter((w) => !w.startsWith('drawing:')).slice(0, 10);
    out.drawingOutOfOrder = wrong.filter((w) => w.startsWith('drawing:')).slice(0, 10);
    out.formulasRead = read;
    out.formulaParts = [...new Set(read.map((r) => r.split(':')[0]))];
  }
  if (keys.includes('latinWords')) {
    // Every word of English's letters the page holds, shown or a click
    // away, its drawings' among them, as FOREIGN reads words (a word with
    // a letter of its own, tapé, is none), less what is not in the page's
    // language: the program's output and code, the addresses it shows
    // (the section's link), and what is marked as another language (the
    // list of languages, the licence, a lagging translation).
    const words = new Set();
    const add = (text) => {
      const said = text.replace(/\b(?:file|https?):\/\/\S*/g, ' ');
      for (const [w] of said.matchAll(/\p{L}[\p{L}\p{N}_]*/gu)) {
        if (/^[A-Za-z][A-Za-z0-9_]+$/.test(w)) words.add(w.toLowerCase());
      }
    };
    add(document.title);
    const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walk.nextNode(); node; node = walk.nextNode()) {
      const owner = node.parentElement;
      const marked = owner.closest('[lang]');
      if (owner.closest('script, style, code, pre, kbd, samp, #terminal') ||
          (marked && marked.getAttribute('lang') !== root.getAttribute('lang'))) continue;
      add(node.textContent);
    }
    out.latinWords = [...words].sort();
  }
  if (!keys.includes('clashes')) return out;
  const width = root.clientWidth;
  // Text that is not drawn: a screen reader's (clipped to nothing), and
  // what a closed <details> holds beside its summary.
  const seen = new Map();
  const unseen = (e) => {
    if (!e) return false;
    if (!seen.has(e)) {
      const style = getComputedStyle(e);
      const closed = e.parentElement && e.parentElement.tagName === 'DETAILS' &&
        !e.parentElement.open && e.tagName !== 'SUMMARY';
      seen.set(e, closed || style.clipPath !== 'none' || style.visibility === 'hidden' ||
        unseen(e.parentElement));
    }
    return seen.get(e);
  };
  const boxes = [];
  const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walk.nextNode(); node; node = walk.nextNode()) {
    const owner = node.parentElement;
    if (!node.textContent.trim() || owner.closest('script, style, noscript') ||
        unseen(owner)) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    for (const r of range.getClientRects()) {
      if (r.width > 0.5 && r.height > 0.5) {
        boxes.push({ r, node, text: node.textContent.trim().slice(0, 30) });
      }
    }
  }
  const found = [];
  const where = (b) => `"${b.text}" (${Math.round(b.r.left)},${Math.round(b.r.top)})`;
  boxes.sort((a, b) => a.r.top - b.r.top);
  for (let i = 0; i < boxes.length; i += 1) {
    const a = boxes[i].r;
    for (let j = i + 1; j < boxes.length && boxes[j].r.top < a.bottom; j += 1) {
      const b = boxes[j].r;
      const across = Math.min(a.right, b.right) - Math.max(a.left, b.left);
      const down = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
      if (boxes[i].node !== boxes[j].node && across > 1 && down > 1) {
        found.push(`${where(boxes[i])} over ${where(boxes[j])}`);
      }
    }
  }
  for (const box of boxes) {
    let scrolled = false;
    for (let at = box.node.parentElement; at; at = at.parentElement) {
      const style = getComputedStyle(at);
      const overflow = `${style.overflowX} ${style.overflowY}`;
      if (/auto|scroll/.test(overflow)) scrolled = true;
      if (/hidden|clip/.test(overflow)) {
        const hold = at.getBoundingClientRect();
        if (box.r.left < hold.left - 1 || box.r.right > hold.right + 1 ||
            box.r.top < hold.top - 1 || box.r.bottom > hold.bottom + 1) {
          found.push(`${where(box)} cut by its ${at.tagName.toLowerCase()}`);
        }
      }
    }
    if (!scrolled && (box.r.left < -0.5 || box.r.right > width + 0.5)) {
      found.push(`${where(box)} out of the window`);
    }
  }
  out.clashes = found.slice(0, 10);
  return out;
}

const CASES = [
  // A browser set to each language: a page the table lacks (English for
  // everyone), a tag matched whole only (de-AT missing Deutsch), or the
  // choice made but not said.
  ...LANGUAGES.map((lang) => ({
    name: `a browser set to ${lang.asks} opens the page in ${lang.tag} and says so`,
    eachOrigin: 'the language choice: the English page opens another file, from a file or a host',
    needs: ['locale'],
    open: { locale: lang.asks },
    hash: '#why',
    steps: [['see', { ...holds(lang), hash: '#why', search: '',
      // The English page is the one opened: it stays, and says nothing.
      file: lang.code ? lang.file : 'index.html', chosen: lang.code ? lang.chosen : '' }]],
  })),
  // The choice's edges, each a row: the language asked for, the page that
  // must open, and the fault it would catch.
  ...[
    // Traditional Chinese is not Simplified: no page, so English.
    { asks: 'zh-TW', opens: 'en' },
    // A language the page lacks opens the English page, which stays.
    { asks: 'ko', opens: 'en' },
    // Portuguese of Portugal reads Brazilian Portuguese better than English.
    { asks: 'pt-PT', opens: 'pt-BR' },
  ].map(({ asks, opens }) => ({
    name: `a browser set to ${asks} opens the page in ${opens}`,
    eachOrigin: 'the language choice: the English page opens another file, from a file or a host',
    needs: ['locale'],
    open: { locale: asks },
    steps: [['see', { ...holds(byTag(opens)), file: opens === 'en' ? 'index.html' : byTag(opens).file }]],
  })),
  // The first of the browser's languages that the page has, not the first
  // it lists, nor the first the page lists.
  {
    name: 'a browser that asks for ko, then ja, then fr opens the page in ja',
    eachOrigin: 'the language choice: the English page opens another file, from a file or a host',
    needs: ['initScript'],
    open: { initScript: "Object.defineProperty(navigator, 'languages', { get: () => ['ko', 'ja', 'fr'] });" },
    steps: [['see', { ...holds(byTag('ja')), file: byTag('ja').file, chosen: byTag('ja').chosen }]],
  },
  // A teacher's link opens in its language, whatever the browser asks for:
  // a page named for its language never goes on.
  {
    name: 'a link to the French page opens in French in a browser set to ja',
    eachOrigin: 'the language choice: a page named for its language stays, a file or a host',
    needs: ['locale'],
    open: { locale: 'ja' },
    file: byTag('fr').file,
    hash: '#why',
    steps: [['see', { ...holds(byTag('fr')), file: byTag('fr').file, hash: '#why', chosen: '' }]],
  },
  // The list, from the language before each in it: every link there, in
  // its own name and language; followed, it opens that language with the
  // fragment the page had just before (a link written only as the page
  // opened would lose it, an address not kept would lose the numbers).
  ...LANGUAGES.map((lang, i) => {
    const from = LANGUAGES[(i + LANGUAGES.length - 1) % LANGUAGES.length];
    return {
      name: `the list switches from ${from.tag} to ${lang.tag} and keeps the fragment`,
      eachOrigin: 'a link to another file of the folder, followed from the file or the host',
      file: from.file,
      hash: '#why',
      steps: [
        ['see', { ...holds(from), links: LANGUAGES.map((x) =>
          `${x.tag} ${x.tag} ${x.name} ${x.file}#why`) }],
        // The explanation's link to the program's source changes the
        // fragment after the page opened.
        ['click', '#why ~ p a[href="#source"]'],
        ['see', { hash: '#source' }],
        ['click', `#languages a[hreflang="${lang.tag}"]`],
        ['see', { ...holds(lang), file: lang.file, hash: '#source', search: '', chosen: '' }],
      ],
    };
  }),
  // A load in each language reads no more than 110 KiB, its own words and
  // no other language's among them (a page that carried every language's
  // words, the section's scripts read before they are wanted, or a module
  // with the whole C library, would not keep to it): what the http host
  // sent, counted as tools/bench-web counts it.
  ...LANGUAGES.map((lang) => ({
    name: `a load of the ${lang.tag} page reads at most 110 KiB`,
    eachOrigin: 'loading: what a load reads, which the http host counts (the file\'s run skips it)',
    file: lang.file,
    reads: 110 * 1024,
    needs: ['jspi'],
    steps: [['see', holds(lang)]],
  })),
  // Each page at a phone's and a desktop's width, in either scheme (the
  // list's colours are its own), its closed parts open:
  // its direction, nothing drawn over or cut, the explanation's formulas
  // drawn left to right, its figure drawn in its language for the width
  // and the scheme, the four lines as the program prints them, and
  // axe-core's every rule.
  ...LANGUAGES.flatMap((lang) => [[320, 'light'], [1280, 'light'], [320, 'dark'],
    [1280, 'dark']].map(([width, scheme]) => ({
    name: `the ${lang.tag} page at ${width} px, ${scheme}: ${lang.dir}, no text over or cut, axe`,
    anyOrigin: 'how the page is drawn, alike whatever it came from',
    file: lang.file,
    open: { viewport: { width, height: 800 }, colorScheme: scheme },
    steps: [['click', 'show-source'], ['click', 'show-licence'],
      ['see', { ...holds(lang), clashes: [], outOfOrder: [], overflow: 0,
        figure: figureOf(lang, width, scheme) }], ['axe']],
  }))),
  // No English on a translated page, in its explanation, the section and
  // its figure's words and drawing, at the program's numbers and at two
  // starting points that name the figure's other words (its neighbours,
  // a tie): an English drawing, or a name or sentence that a script
  // writes in English, would show here.
  ...LANGUAGES.filter((lang) => lang.code).flatMap((lang) =>
    ['#d=1e13&c=3.14', '#d=0.1&c=0.2&hold=double', '#d=1e16&c=1'].map((hash) => ({
      name: `the ${lang.tag} page at ${hash} shows no English word`,
      anyOrigin: 'the words of the page and its section, alike whatever it came from',
      file: lang.file,
      hash,
      steps: [['see', { ...holds(lang), exploreReady: true, figureDrawn: true,
        latinWords: { lacks: FOREIGN[lang.code] } }]],
    }))),
  // Right to left, every formula as the engine draws it, glyph by glyph:
  // the explanation's, among them those of the program's last two lines,
  // and at the program's numbers and at the two starting points whose sum
  // is rounded, the section's sentences and tables, and its figure's
  // caption and drawing (the drawing is drawn by the same code, in the
  // same words, as the explanation's figure, tools/grid-figure).
  ...LANGUAGES.filter((lang) => lang.dir === 'rtl').flatMap((lang) => [
    {
      name: `the ${lang.tag} page: every formula of its explanation is drawn left to right`,
      anyOrigin: 'how the page is drawn, alike whatever it came from',
      file: lang.file,
      hash: '#why',
      steps: [['see', { ...holds(lang), outOfOrder: [], formulasRead: { has: [
        'why: (−d + d) + c = 3.140000', 'why: −d + (d + c) = 3.140625',
        'why: 2³¹ − 1 = 2147483647'] } }]],
    },
    ...['#d=1e13&c=3.14', '#d=0.1&c=0.2&hold=double', '#d=1e16&c=1'].flatMap((hash) =>
      [360, 1280].flatMap((width) => [false, true].map((drawing) => ({
        name: `the ${lang.tag} page at ${hash}, ${width} px: every formula of ` +
          `${drawing ? 'the figure\'s drawing' : 'the section and its figure\'s words'} ` +
          'is drawn left to right',
        anyOrigin: 'how the page is drawn, alike whatever it came from',
        file: lang.file,
        hash,
        open: { viewport: { width, height: 800 } },
        needs: drawing ? ['svgGlyphs'] : [],
        steps: [['see', { ...holds(lang), exploreReady: true, figureDrawn: true,
          ...(drawing ? { drawingOutOfOrder: [], formulaParts: ['why', 'section', 'caption', 'drawing'] }
            : { outOfOrder: [], formulaParts: ['why', 'section', 'caption'] }) }]],
      })))),
  ]),
];

module.exports = { CASES, RUNNING, state, LANGUAGES };
