// The link to "Try your own numbers": a fragment that holds its numbers,
// each field alone (#a=46341&b=46341, #d=0.1&c=0.2&hold=double), or #try
// for the program's own. This is its one reader and its one writer: the
// page reads it to know whether to open and load the section
// (numbers-loader.js), the section reads and writes it as the reader
// edits, and tools/starts-list writes each starting point's link in
// docs/web.md. It also names the section's fields, for all of them.
//
// Written into the page, so it keeps to what every engine with
// WebAssembly parses (no BigInt, no ??).
'use strict';

(function share(root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else root.arithdemoNumbersLink = make();
}(typeof self === 'object' ? self : this, () => {
  // The fields of each part of the section, in the order that the module
  // takes them and a link names them; then how d and c are held.
  const PARTS = { ints: ['a', 'b'], floats: ['d', 'c'] };
  const HOLD = 'hold';
  const HOLDS = ['single', 'double'];
  const FIELDS = PARTS.ints.concat(PARTS.floats, [HOLD]);
  const TRY = '#try';

  // What a fragment holds for the section: the fields it gives, or null
  // where it holds nothing for it; and a hold it gave that is neither
  // single nor double (else null), left out of the fields.
  function parse(hash) {
    if (hash === TRY) return { given: {}, unknownHold: null };
    const given = {};
    let holds = false;
    let unknownHold = null;
    for (const part of hash.replace(/^#/, '').split('&')) {
      const eq = part.indexOf('=');
      const key = part.slice(0, eq);
      if (eq < 0 || !FIELDS.includes(key)) continue;
      holds = true;
      let value;
      try {
        // A + is a plus, as in 1e+16 typed by hand: the writer escapes
        // every space, so no link of the page's has a + for one.
        value = decodeURIComponent(part.slice(eq + 1));
      } catch (error) {
        value = part.slice(eq + 1); // a stray %: the text as it stands
      }
      if (key !== HOLD || HOLDS.includes(value)) given[key] = value;
      else unknownHold = value;
    }
    return { given: holds ? given : null, unknownHold };
  }

  // The fields that a fragment gives, or null where it holds nothing for
  // the section. #try gives none: every field keeps its starting value.
  // A field left out keeps it too, a hold that is neither single nor
  // double is left out, and the last of a field given twice counts.
  const read = (hash) => parse(hash).given;
  const unknownHold = (hash) => parse(hash).unknownHold;

  // The fragment for these values: only the fields that differ from the
  // starting values, so that a link stays short and readable.
  function write(values, starting) {
    const parts = FIELDS.filter((k) => values[k] !== starting[k])
      .map((k) => `${k}=${encodeURIComponent(values[k])}`);
    return parts.length ? `#${parts.join('&')}` : TRY;
  }

  // The parts that fields given by a link or set by a starting point are
  // about, in the section's order: those whose fields they give (a hold is
  // the floats'). None given, #try, is the program's own numbers: both.
  function partsOf(fields) {
    const about = Object.keys(PARTS).filter((part) => PARTS[part]
      .concat(part === 'floats' ? [HOLD] : []).some((k) => k in fields));
    return about.length ? about : Object.keys(PARTS);
  }

  return { PARTS, HOLD, HOLDS, FIELDS, TRY, read, write, unknownHold, partsOf };
}));
