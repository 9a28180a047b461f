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
    module.exports = make(table, {});
  } else {
    root.arithdemoWords = make(JSON.parse(root.document.getElementById('words').textContent), root);
  }
}(typeof self === 'object' ? self : this, (table, root) => {
  // The words of `key`, each {name} in them replaced by values[name].
  // `literal`, if given, is applied to the table's own text between the
  // values (a drawing escapes it for SVG; its values are markup already).
  // On a right-to-left page each signed number, power or formula of a
  // sentence is set apart to read left to right, as web/make-page sets
  // apart the page's own (its FORMULA, with ^ for the powers that the
  // scripts write 2^k), so that a sign, an exponent or a grouping stays
  // where it belongs. Built from a string, so that an engine without
  // lookbehind shows the words unisolated rather than fails to parse them.
  const doc = root.document;
  let formula = null;
  if (doc && doc.documentElement.dir === 'rtl') {
    const digit = '[\\d\u2070\u00b9\u00b2\u00b3\u2074-\u2079]';
    const number = `[\u2212+-]?${digit}(?:[\\d.,\u2070\u00b9\u00b2\u00b3\u2074-\u2079\u207b]*${digit})?` +
      `(?:e[+-]?\\d+)?(?: ${digit}+)*`;
    try {
      formula = new RegExp(`(?<![\\dA-Za-z_.\u2070\u00b9\u00b2\u00b3\u2074-\u2079\u207b])${number}` +
        `(?:\\s*[\u2212+\u00d7=<>\u2264\u2265/*^-]\\s*${number})*` +
        '(?![\\dA-Za-z_\u2070\u00b9\u00b2\u00b3\u2074-\u2079])', 'g');
    } catch (error) {
      formula = null;
    }
  }
  const isolate = (text) => (formula === null ? text : text.replace(formula,
    (found) => (/^[\d.,]+$/.test(found) ? found : `\u2066${found}\u2069`)));
  function say(key, values, literal) {
    const text = table[key];
    if (typeof text !== 'string') throw new Error(`no words for ${key}`);
    const said = text.split(/(\{\w+\})/).map((piece, i) => {
      if (i % 2 === 0) return literal ? literal(piece) : piece;
      const name = piece.slice(1, -1);
      if (!values || values[name] === undefined) {
        throw new Error(`the words of ${key} need {${name}}`);
      }
      return String(values[name]);
    }).join('');
    return literal ? said : isolate(said);
  }

  // More words, come with a part of the page that is loaded later.
  function add(more) {
    Object.assign(table, more);
  }

  return { say, add };
}));
