// How "Try your own numbers" says its sentences in the page's language, for
// web/words.js: a count in its plural form, and, on a right-to-left page,
// each formula set apart to read left to right. Loaded with the section,
// after its words (numbers-data.js), so that the page's head carries none
// of it; in node, words.js makes one for each language it is given.
'use strict';

(function share(root, make) {
  if (typeof module === 'object' && module.exports) {
    module.exports = make;
  } else {
    const page = root.document.documentElement;
    root.arithdemoWords.extend(make(page.lang || 'en', page.dir,
      (root.arithdemoNumbersData || {}).isolate));
  }
}(typeof self === 'object' ? self : this, (language, direction, grammar) => {
  // Plural forms. An entry that counts (units, bits, digits) holds a form
  // for each of its language's plural categories, named as CLDR names them
  // (zero, one, two, few, many, other: web/make-page maps the catalogue's
  // forms to them), and the name of its count. The form said is the one
  // that the language's rule (Intl.PluralRules) gives the count as it is
  // shown, its decimals too: 0.50 units in English, 0.50 unité in French.
  const rules = {};
  const SUPERSCRIPT = '⁰¹²³⁴⁵⁶⁷⁸⁹';
  function category(shown) {
    const text = String(shown).replace(/<[^>]*>|[\u2066-\u2069\u202a-\u202e]/g, '').replace(/\u2212/g, '-');
    // A power of ten as the page writes it, ×10⁻⁸ (web/digits.js), or as
    // typed, ×10^-8.
    const m = /^-?(\d+)(?:\.(\d+))?\u2026?(?:\u00d710(?:\^?(-?\d+)|(⁻?[⁰¹²³⁴-⁹]+)))?/.exec(text);
    if (!m) return 'other';
    const tens = m[4] === undefined ? m[3]
      : m[4].replace('⁻', '-').replace(/[⁰¹²³⁴-⁹]/g, (digit) => SUPERSCRIPT.indexOf(digit));
    if (typeof Intl !== 'object' || !Intl.PluralRules) return m[1] === '1' && !m[2] ? 'one' : 'other';
    let whole = m[1];
    let fraction = m[2] || '';
    if (tens !== undefined) {
      // A number written briefly, d.ddd…×10ᵉ: its digits, with those it
      // leaves out as zeros.
      const digits = whole + fraction;
      const point = whole.length + Number(tens);
      if (point >= digits.length) {
        whole = digits + '0'.repeat(Math.min(point - digits.length, 9));
        fraction = '';
      } else if (point > 0) {
        whole = digits.slice(0, point);
        fraction = digits.slice(point);
      } else {
        whole = '0';
        fraction = '0'.repeat(Math.min(-point, 9)) + digits;
      }
    }
    // Every rule of CLDR reads at most the last six digits of the whole
    // part, and whether it is zero: a longer one is read as its last seven
    // digits after a 1, which a double holds exactly.
    whole = whole.replace(/^0+(?=\d)/, '');
    if (whole.length > 7) whole = `1${whole.slice(-7)}`;
    const places = Math.min(fraction.length, 20);
    if (!rules[places]) {
      rules[places] = new Intl.PluralRules(language,
        { minimumFractionDigits: places, maximumFractionDigits: places });
    }
    return rules[places].select(Number(`${whole}.${fraction.slice(0, places) || '0'}`));
  }
  function form(key, entry, values) {
    const count = values ? values[entry.count] : undefined;
    if (count === undefined) throw new Error(`the words of ${key} need {${entry.count}}`);
    const chosen = entry[category(count)];
    return typeof chosen === 'string' ? chosen : entry.other;
  }

  // Right to left. Each formula of a sentence (its numbers, powers, the
  // letters that name values, their signs, operators and brackets) is set
  // apart with Unicode's left-to-right isolate, as web/make-page sets apart
  // the page's own, whose grammar of a formula this is given (its
  // ISOLATE), so that a sign, an exponent or a grouping stays where it
  // belongs: −d + (d + c) is not drawn with its minus at the far end. An
  // engine without lookbehind shows the words unisolated rather than fails.
  let formula = null;
  let bare = null;
  if (direction === 'rtl' && grammar) {
    try {
      formula = new RegExp(grammar.formula, 'g');
      bare = new RegExp(`^(?:${grammar.bare})$`);
    } catch (error) {
      formula = null;
    }
  }
  // Where each formula of a text starts and ends, [start, end): as
  // make-page's, a bracket it does not close at its start, or one it does
  // not open at its end, is the sentence's ("(0.1 as a double)").
  function formulas(text) {
    const out = [];
    if (formula === null) return out;
    formula.lastIndex = 0;
    for (let m = formula.exec(text); m; m = formula.exec(text)) {
      let start = m.index;
      let end = start + m[0].length;
      const count = (c) => text.slice(start, end).split(c).length - 1;
      while (text[start] === '(' && count('(') > count(')')) start += 1;
      while (text[end - 1] === ')' && count(')') > count('(')) end -= 1;
      if (end > start && !bare.test(text.slice(start, end))) out.push([start, end]);
    }
    return out;
  }
  // Chinese and Japanese set no space between their characters: a sentence
  // keeps one beside a number or a formula ({bits} ビット), but where a
  // value of its own words, or none, fills the place, the spaces around it
  // are none (隣の数は 小さいほうの… is 隣の数は小さいほうの…).
  const CJK = '\u3000-\u30ff\u3400-\u9fff\uff00-\uffef';
  const unspaced = /^(?:ja|zh)\b/i.test(language)
    ? new RegExp(`([${CJK}]) +(?=[${CJK}])`, 'g') : null;
  // What an operator goes on from is one formula, which a mark of
  // direction between its parts (see shown()) would part.
  const GOES_ON = '(?=\\s*[=+\\u2212\\u00d7<>\\u2264\\u2265^/])';
  const goesOn = new RegExp(`^${GOES_ON}`);
  const partedMark = new RegExp(`\\u200f${GOES_ON}`, 'g');
  // A sentence with its formulas set apart. A drawing's words are SVG
  // markup: its formulas are found in its text as a reader reads it (a
  // superscript's tspan as ^, an entity as its character), and set apart
  // whole, with the closing tags of the elements they open, by Unicode's
  // left-to-right embedding rather than its isolate, which WebKit's SVG
  // text does not know (its HTML does), and which reads the same there.
  const ENTITIES = { '&amp;': '&', '&lt;': '<', '&gt;': '>' };
  function shown(said, markup) {
    let text = unspaced ? said.replace(unspaced, '$1') : said;
    if (formula === null) return text;
    if (markup) text = text.replace(partedMark, '');
    const [open, close] = markup ? ['\u202a', '\u202c'] : ['\u2066', '\u2069'];
    let plain = '';
    const at = []; // where each character of plain stands in the text
    const token = markup ? /<[^>]*>|&\w+;|[\s\S]/g : /[\s\S]/g;
    for (let m = token.exec(text); m; m = token.exec(text)) {
      let read = m[0];
      if (read.length > 1 && read[0] === '&') read = ENTITIES[read] || '_';
      else if (read.length > 1) read = /^<tspan[^>]*baseline-shift="super"/.test(read) ? '^' : '';
      if (read) {
        plain += read;
        at.push([m.index, m.index + m[0].length]);
      }
    }
    let out = '';
    let done = 0;
    for (const [start, end] of formulas(plain)) {
      const from = at[start][0];
      let to = at[end - 1][1];
      const tags = text.slice(from, to).match(/<\/?[a-z][^>]*>/g) || [];
      let unclosed = tags.filter((t) => t[1] !== '/').length * 2 - tags.length;
      for (let tag = /^<\/[a-z]+>/.exec(text.slice(to)); unclosed > 0 && tag;
        tag = /^<\/[a-z]+>/.exec(text.slice(to))) {
        to += tag[0].length;
        unclosed -= 1;
      }
      // An embedding, unlike an isolate, leaves the signs between two
      // formulas to join them into one left-to-right run ("d + c، d + 1"
      // drawn with d + c first from the left): a right-to-left mark after
      // each keeps them the sentence's, but for one that an operator goes
      // on from (d + c = … = 0.5 units), which is the formula's.
      const mark = markup && !goesOn.test(text.slice(to)) ? '\u200f' : '';
      out += `${text.slice(done, from)}${open}${text.slice(from, to)}${close}${mark}`;
      done = to;
    }
    return out + text.slice(done);
  }

  return { form, shown, rtl: direction === 'rtl' };
}));
