// The page's words. Every sentence the page shows is an entry of one table,
// web/messages.json, each under its key, with {name} where a number or
// another text goes in (docs/web.md says how the table is read). web/make-page
// writes the page's own texts into its HTML, the terminal's words into the
// page itself (a JSON block, #words, read here, since this script runs in
// the head before the body), and those of "Try your own numbers" and its
// figure into the section's numbers-data.js, added here when it loads. In
// node, for tools/grid-figure and the tests, this reads the table whole.
//
// Written into the page's head, so it keeps to what every engine with
// WebAssembly parses (no BigInt, no ??).
'use strict';

(function share(root, make) {
  if (typeof module === 'object' && module.exports) {
    const table = {};
    const { messages } = require('./messages.json');
    for (const key of Object.keys(messages)) table[key] = messages[key].text;
    module.exports = make(table);
  } else {
    root.arithdemoWords = make(JSON.parse(root.document.getElementById('words').textContent));
  }
}(typeof self === 'object' ? self : this, (table) => {
  // The words of `key`, each {name} in them replaced by values[name].
  // `literal`, if given, is applied to the table's own text between the
  // values (a drawing escapes it for SVG; its values are markup already).
  function say(key, values, literal) {
    const text = table[key];
    if (typeof text !== 'string') throw new Error(`no words for ${key}`);
    return text.split(/(\{\w+\})/).map((piece, i) => {
      if (i % 2 === 0) return literal ? literal(piece) : piece;
      const name = piece.slice(1, -1);
      if (!values || values[name] === undefined) {
        throw new Error(`the words of ${key} need {${name}}`);
      }
      return String(values[name]);
    }).join('');
  }

  // More words, come with a part of the page that is loaded later.
  function add(more) {
    Object.assign(table, more);
  }

  return { say, add };
}));
