// The page in each language of po/languages.json, one table over them, run
// by run.js --table languages in every engine, from a file and over http:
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
const RUNNING = 'arithdemo is running';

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
  if (keys.includes('reversed')) {
    // The explanation's formulas and powers, each as drawn: one whose
    // characters on a line do not stand left to right in their order is
    // drawn as no school book writes it (2³¹ − 1 as 1 − 2³¹).
    const number = '[−+-]?\\d[\\d.,⁰¹²³⁴-⁹⁻]*';
    const formula = new RegExp(`${number}(?:(?:\\s*[−+×=]\\s*|\\s)${number})+|\\d[⁰¹²³⁴-⁹⁻]+`, 'g');
    const walk = document.createTreeWalker(document.getElementById('why').parentElement,
      NodeFilter.SHOW_TEXT);
    const range = document.createRange();
    out.reversed = [];
    for (let node = walk.nextNode(); node; node = walk.nextNode()) {
      if (node.parentElement.closest('code')) continue;
      for (const match of node.textContent.matchAll(formula)) {
        let last = null;
        for (let i = match.index; i < match.index + match[0].length; i += 1) {
          if (/\s/.test(node.textContent[i])) continue;
          range.setStart(node, i);
          range.setEnd(node, i + 1);
          const box = range.getBoundingClientRect();
          if (last && Math.abs(box.top - last.top) < 2 && box.left < last.left) {
            out.reversed.push(match[0]);
            break;
          }
          last = box;
        }
      }
    }
    out.reversed = out.reversed.slice(0, 10);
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
    needs: ['locale'],
    open: { locale: asks },
    steps: [['see', { ...holds(byTag(opens)), file: opens === 'en' ? 'index.html' : byTag(opens).file }]],
  })),
  // The first of the browser's languages that the page has, not the first
  // it lists, nor the first the page lists.
  {
    name: 'a browser that asks for ko, then ja, then fr opens the page in ja',
    needs: ['initScript'],
    open: { initScript: "Object.defineProperty(navigator, 'languages', { get: () => ['ko', 'ja', 'fr'] });" },
    steps: [['see', { ...holds(byTag('ja')), file: byTag('ja').file, chosen: byTag('ja').chosen }]],
  },
  // A teacher's link opens in its language, whatever the browser asks for:
  // a page named for its language never goes on.
  {
    name: 'a link to the French page opens in French in a browser set to ja',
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
    file: lang.file,
    reads: 110 * 1024,
    needs: ['jspi'],
    steps: [['see', holds(lang)]],
  })),
  // Each page at a phone's and a desktop's width, in either scheme (the
  // list's colours are its own), its closed parts open:
  // its direction, nothing drawn over or cut, the explanation's formulas
  // drawn left to right, the four lines as the program prints them, and
  // axe-core's every rule.
  ...LANGUAGES.flatMap((lang) => [[320, 'light'], [1280, 'light'], [320, 'dark'],
    [1280, 'dark']].map(([width, scheme]) => ({
    name: `the ${lang.tag} page at ${width} px, ${scheme}: ${lang.dir}, no text over or cut, axe`,
    file: lang.file,
    open: { viewport: { width, height: 800 }, colorScheme: scheme },
    steps: [['click', 'show-source'], ['click', 'show-licence'],
      ['see', { ...holds(lang), clashes: [], reversed: [], overflow: 0 }], ['axe']],
  }))),
];

module.exports = { CASES, RUNNING, state, LANGUAGES };
