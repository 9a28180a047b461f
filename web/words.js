// The page's words. Every sentence the page shows is an entry of one table,
// web/messages.json, each under its key, with {name} where a number or
// another text goes in (docs/web.md says how the table is read). web/make-page
// writes the page's own texts into its HTML, the terminal's words into the
// page itself (a JSON block, #words, read here, since this script runs in
// the head before the body), and those of "Try your own numbers" and its
// figure into the section's numbers-data.js, added here when it loads, with
// sentences.js, which says a count in its plural form and, right to left,
// sets a sentence's formulas apart. In node, for tools/grid-figure and the
// tests, this reads the table whole, in English, or a language's words as
// `web/make-page --words TAG` gives them (use()).
//
// Written into the page's head, so it keeps to what every engine with
// WebAssembly parses (no BigInt, no ??).
'use strict';

(function share(root, make) {
  if (typeof module === 'object' && module.exports) {
    const table = {};
    const shaping = require('./sentences.js');
    const words = make(table);
    words.use = (data) => {
      for (const key of Object.keys(table)) delete table[key];
      Object.assign(table, data.words);
      words.extend(shaping(data.tag, data.dir, data.isolate));
    };
    const { messages } = require('./messages.json');
    const english = {};
    for (const key of Object.keys(messages)) {
      const entry = messages[key];
      english[key] = entry.count
        ? { count: entry.count, one: entry.one, other: entry.text } : entry.text;
    }
    words.use({ tag: 'en', dir: 'ltr', words: english });
    module.exports = words;
  } else {
    root.arithdemoWords = make(JSON.parse(root.document.getElementById('words').textContent));
  }
}(typeof self === 'object' ? self : this, (table) => {
  // What sentences.js gives: the form of an entry that counts, for its
  // count, and a sentence as the page's direction shows it. Until then,
  // only the terminal's words are said, which count nothing and come set
  // apart already (web/make-page).
  let shape = null;

  // The words of `key`, each {name} in them replaced by values[name].
  // `literal`, if given, is applied to the table's own text between the
  // values (a drawing escapes it for SVG; its values are markup already).
  function say(key, values, literal) {
    let text = table[key];
    if (typeof text !== 'string' && text && shape) text = shape.form(key, text, values);
    if (typeof text !== 'string') throw new Error(`no words for ${key}`);
    const said = text.split(/(\{\w+\})/).map((piece, i) => {
      if (i % 2 === 0) return literal ? literal(piece) : piece;
      const name = piece.slice(1, -1);
      if (!values || values[name] === undefined) {
        throw new Error(`the words of ${key} need {${name}}`);
      }
      return String(values[name]);
    }).join('');
    return shape ? shape.shown(said, Boolean(literal)) : said;
  }

  // More words, come with a part of the page that is loaded later.
  function add(more) {
    Object.assign(table, more);
  }

  return {
    say,
    add,
    extend: (more) => { shape = more; },
    // Whether the words read right to left.
    rtl: () => Boolean(shape && shape.rtl),
  };
}));
