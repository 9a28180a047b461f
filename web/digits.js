// A screen's worth of digits. The page's arithmetic writes exact values
// with all their digits: binary64's least subnormal number has 751 of
// them, binary128's spacing at zero 16,507. Shown whole, one such number
// makes the section tens of thousands of pixels tall; so a long value is
// shown by its first digits, then how many digits it has in all, with all
// of them a click away, and a power of two whose exponent is known as 2^k,
// its digits likewise a click away.
//
// The first digits are cut, never rounded: what stands is exactly the
// start of the value's digits, and the mark … says that more follow. A
// value whose point lies far from its first digit (a tiny or huge one) is
// written in scientific notation, d.ddd…×10^e, so that its leading zeros do
// not make a wall of their own; e is exact.
//
// Its words are the page's (web/messages.json, through words.js). Loaded
// in the page with the section, and in node for its tests.
'use strict';

(function share(root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make(require('./words.js'));
  else root.arithdemoDigits = make(root.arithdemoWords);
}(typeof self === 'object' ? self : this, ({ say }) => {
  // Significant digits shown before the cut.
  const SHOWN = 25;
  // A value written plainly with more characters than this is cut.
  const PLAIN_MAX = 32;
  // The decimal exponents of a leading digit that stay plainly written when
  // cut: 0.00001… to 25 digits before the point, whose whole part is then
  // never cut.
  const LOWEST = -5;
  const HIGHEST = SHOWN - 1;

  const minus = (text) => text.replace(/^-/, '\u2212');
  const exponent = (e) => `${e < 0 ? '\u2212' : ''}${Math.abs(e)}`;

  // An exact decimal text's parts: its sign, its significant digits (from
  // the first nonzero one to the last one written, a fraction's trailing
  // zeros dropped), and the decimal exponent of its first digit. Null for a
  // text with no digits (inf, nan) and for zero.
  function parts(text) {
    const m = /^([+-]?)(\d+)(?:\.(\d+))?$/.exec(text);
    if (!m) return null;
    const whole = m[2].replace(/^0+/, '');
    const fraction = (m[3] || '').replace(/0+$/, '');
    if (whole) return { negative: m[1] === '-', digits: whole + fraction, exp: whole.length - 1 };
    const lead = fraction.search(/[1-9]/);
    if (lead < 0) return null;
    return { negative: m[1] === '-', digits: fraction.slice(lead), exp: -(lead + 1) };
  }

  // How a value is shown: `text`, what stands (with \u2212 for a minus
  // sign); `cut`, whether digits were left out; `count`, its significant
  // digits, where `text` is not the value written out (else null); `full`,
  // the value written out, with \u2212 for its sign.
  function shorten(text) {
    const full = minus(text);
    const p = parts(text);
    if (!p || full.length <= PLAIN_MAX) return { text: full, cut: false, count: null, full };
    const sign = p.negative ? '\u2212' : '';
    const head = p.digits.slice(0, SHOWN);
    const cut = p.digits.length > SHOWN;
    const more = cut ? '\u2026' : '';
    let shown;
    if (p.exp >= LOWEST && p.exp <= HIGHEST) {
      // Plainly: the whole part (at most SHOWN digits) is never cut.
      const at = p.exp + 1;
      shown = at > 0
        ? head.slice(0, at).padEnd(at, '0') + (head.length > at ? `.${head.slice(at)}` : '')
        : `0.${'0'.repeat(-at)}${head}`;
      shown += more;
    } else {
      shown = `${head[0]}${head.length > 1 ? `.${head.slice(1)}` : ''}${more}` +
        `\u00d710^${exponent(p.exp)}`;
    }
    return { text: sign + shown, cut, count: p.digits.length, full };
  }

  // A text as typed, not a number's digits (it may not be one: 1e-46,
  // or a mistake): cut at SHOWN characters once it is longer than
  // PLAIN_MAX, as it stands, with how many characters it has.
  function cutTyped(text) {
    if (text.length <= PLAIN_MAX) return { text, cut: false, count: null, full: text };
    return { text: `${text.slice(0, SHOWN)}\u2026`, cut: true, count: text.length, full: text };
  }

  // 2^k, as the page writes a power of two.
  const power = (k) => `2^${exponent(k)}`;

  // A value in an element of `doc`: what stands, and, where digits are
  // left out, a button beside it that shows them all in its place (a
  // button, not a disclosure, so that it may stand in a sentence or a
  // table's cell). `k`, if given, says that the value is 2^k, which is then
  // what stands; `typed`, that the text is as the reader typed it, cut as
  // it stands. The element's data-exact holds the value whole, for
  // whatever reads the page's numbers.
  function element(doc, text, k, typed) {
    const box = doc.createElement('span');
    box.className = 'digits';
    const s = typed ? cutTyped(text) : shorten(text);
    box.dataset.exact = s.full;
    const shown = doc.createElement('span');
    shown.className = 'digits-shown';
    // A number, or 2^k, reads left to right on a right-to-left page too.
    shown.dir = 'ltr';
    const asPower = k !== undefined && k !== null;
    shown.textContent = asPower ? power(k) : s.text;
    box.append(shown);
    if (!asPower && !s.cut && s.text === s.full) return box;
    const more = doc.createElement('button');
    more.type = 'button';
    more.className = 'digits-more';
    more.setAttribute('aria-expanded', 'false');
    let label = say('digits.more', { count: s.count });
    if (asPower) label = say('digits.power-more');
    else if (typed) label = say('digits.more-typed', { count: s.count });
    more.textContent = label;
    more.addEventListener('click', () => {
      const open = more.getAttribute('aria-expanded') !== 'true';
      more.setAttribute('aria-expanded', String(open));
      shown.textContent = open ? (asPower ? `${power(k)} = ${s.full}` : s.full)
        : (asPower ? power(k) : s.text);
      box.classList.toggle('open', open);
    });
    box.append(' ', more);
    return box;
  }

  return { SHOWN, PLAIN_MAX, shorten, cutTyped, power, element };
}));
