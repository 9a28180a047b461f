// How the section writes a number, in one place: a minus sign (U+2212, not
// a hyphen), a power as 2⁻⁵⁴ (superscript digits, as the explanation writes
// it), a screen's worth of digits, and the exact differences and multiples
// of the decimal texts that the page's arithmetic gives, which the figure
// counts its units with; and how it reads one back as the arithmetic
// takes it (a minus sign, or a dash typed for one, as -). The page's
// arithmetic writes exact values
// with all their digits: binary64's least subnormal number has 751 of
// them, binary128's spacing at zero 16,507. Shown whole, one such number
// makes the section tens of thousands of pixels tall; so a long value is
// shown by its first digits, then how many digits it has in all, with all
// of them a click away, and a power of two whose exponent is known as 2ᵏ,
// its digits likewise a click away; and a few numbers drawn side by side
// (the figure's) with the digits that tell them apart, and no more.
//
// The first digits are cut, never rounded: what stands is exactly the
// start of the value's digits, and the mark … says that more follow. A
// value whose point lies far from its first digit (a tiny or huge one) is
// written in scientific notation, d.ddd…×10ᵉ, so that its leading zeros do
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
  // Significant digits that a number drawn among others keeps whole.
  const BRIEF = 12;

  // The minus sign, as a number's sign and between two terms.
  const MINUS = '\u2212';
  // A number's text with its sign written as the minus sign, and back.
  const minus = (text) => String(text).replace(/^-/, MINUS);
  const plain = (text) => String(text).replace(/[\u2212\u2013]/g, '-');
  // An integer in superscript digits, for an exponent.
  const SUPERSCRIPT = '⁰¹²³⁴⁵⁶⁷⁸⁹';
  const exponent = (e) => `${e < 0 ? '⁻' : ''}${String(Math.abs(e))
    .replace(/\d/g, (digit) => SUPERSCRIPT[digit])}`;
  const tens = (e) => `\u00d710${exponent(e)}`;

  // A decimal text's parts: its sign, its significant digits (from the
  // first nonzero one to the last one written, a fraction's trailing zeros
  // dropped), and the decimal exponent of
  // its first digit. The exact values have no exponent; a typed number may
  // (1e-46). Null for a text with no digits (inf, nan) and for zero.
  function parts(text) {
    const m = /^([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$/.exec(text);
    if (!m || !/\d/.test(`${m[2]}${m[3] || ''}`)) return null;
    const all = m[2] + (m[3] || '').replace(/0+$/, '');
    const lead = all.search(/[1-9]/);
    if (lead < 0) return null;
    return { negative: m[1] === '-', digits: all.slice(lead),
      exp: m[2].length - 1 - lead + Number(m[4] || 0) };
  }

  // Whether a number of these parts stays plainly written when cut.
  const plainly = (p) => p.exp >= LOWEST && p.exp <= HIGHEST;

  // A number of these parts by its first `count` significant digits, …
  // where digits follow: plainly, its whole part never cut (so at most
  // SHOWN digits), or in scientific notation.
  function written(p, count) {
    const head = p.digits.slice(0, count);
    const more = p.digits.length > count ? '\u2026' : '';
    const sign = p.negative ? MINUS : '';
    if (!plainly(p)) {
      return `${sign}${head[0]}${head.length > 1 ? `.${head.slice(1)}` : ''}${more}${tens(p.exp)}`;
    }
    const at = p.exp + 1;
    const body = at > 0
      ? head.slice(0, at).padEnd(at, '0') + (head.length > at ? `.${head.slice(at)}` : '')
      : `0.${'0'.repeat(-at)}${head}`;
    return sign + body + more;
  }

  // How a value is shown: `text`, what stands (with the minus sign for its
  // sign); `cut`, whether digits were left out; `count`, its significant
  // digits, where `text` is not the value written out (else null); `full`,
  // the value written out, with the minus sign.
  function shorten(text) {
    const full = minus(text);
    const p = parts(text);
    if (!p || full.length <= PLAIN_MAX) return { text: full, cut: false, count: null, full };
    return { text: written(p, SHOWN), cut: p.digits.length > SHOWN, count: p.digits.length,
      full };
  }

  // A text as typed, not a number's digits (it may not be one: 1e-46,
  // or a mistake): cut at SHOWN characters once it is longer than
  // PLAIN_MAX, as it stands, with how many characters it has.
  function cutTyped(text) {
    if (text.length <= PLAIN_MAX) return { text, cut: false, count: null, full: text };
    return { text: `${text.slice(0, SHOWN)}\u2026`, cut: true, count: text.length, full: text };
  }

  // 2ᵏ, as the page writes a power of two.
  const power = (k) => `2${exponent(k)}`;

  // Exact arithmetic on the arithmetic's decimal texts (no exponent),
  // in BigInt units of 10^-places: a - b, k × a and 2^k, each with all of
  // its digits, trailing zeros dropped, and zero as 0.
  function units(text) {
    const m = /^(-?)(\d+)(?:\.(\d+))?$/.exec(text);
    if (!m) throw new Error(`not an exact decimal: ${text}`);
    const frac = m[3] || '';
    const value = BigInt(m[2] + frac);
    return { n: m[1] ? -value : value, places: frac.length };
  }
  function decimal(n, places) {
    const magnitude = (n < 0n ? -n : n).toString().padStart(places + 1, '0');
    let text = places === 0 ? magnitude
      : `${magnitude.slice(0, -places)}.${magnitude.slice(-places)}`.replace(/\.?0+$/, '');
    if (n < 0n && /[1-9]/.test(text)) text = `-${text}`;
    return text;
  }
  function difference(a, b) {
    const [x, y] = [units(a), units(b)];
    const places = Math.max(x.places, y.places);
    const scaled = (u) => u.n * 10n ** BigInt(places - u.places);
    return decimal(scaled(x) - scaled(y), places);
  }
  const times = (k, a) => {
    const x = units(a);
    return decimal(BigInt(k) * x.n, x.places);
  };
  // 2^-k is 5^k / 10^k.
  const twoTo = (k) => (k >= 0 ? (2n ** BigInt(k)).toString() : decimal(5n ** BigInt(-k), -k));
  // How many significant digits an exact text has (0 for zero).
  const significant = (text) => (parts(text) ? parts(text).digits.length : 0);

  // A text's digit worth 10^place ('0' beyond its digits), from parts().
  const digitAt = (p, place) => (p && p.exp - place >= 0 && p.exp - place < p.digits.length
    ? p.digits[p.exp - place] : '0');
  // The place (10^place) of the first digit at which two exact decimal
  // texts differ; null where they are one number. Numbers of two signs
  // differ at the leading digit of the larger.
  function differAt(x, y) {
    const [a, b] = [parts(x), parts(y)];
    if (!a && !b) return null;
    const top = Math.max(a ? a.exp : -Infinity, b ? b.exp : -Infinity);
    if (a && b && a.negative !== b.negative) return top;
    const end = Math.min(...[a, b].filter(Boolean).map((p) => p.exp - p.digits.length + 1));
    for (let place = top; place >= end; place -= 1) {
      if (digitAt(a, place) !== digitAt(b, place)) return place;
    }
    return null;
  }

  // Numbers drawn side by side, each with the digits that tell it from the
  // others: all of them to the first place at which the two closest
  // differ, and `extra` digits more, cut (never rounded) with … where
  // digits follow, at most SHOWN significant digits; the whole part of a
  // number written plainly is never cut. A number of at most BRIEF
  // significant digits, and each of a group of one or of equal numbers,
  // stands as shorten() writes it.
  function tell(texts, extra = 1) {
    let finest = null;
    texts.forEach((x, i) => texts.slice(i + 1).forEach((y) => {
      const at = differAt(x, y);
      if (at !== null && (finest === null || at < finest)) finest = at;
    }));
    return texts.map((text) => {
      const p = parts(text);
      if (finest === null || !p || p.digits.length <= BRIEF) return shorten(text).text;
      const last = Math.min(plainly(p) ? 0 : Infinity, finest - extra);
      return written(p, Math.min(SHOWN, Math.max(1, p.exp - last + 1)));
    });
  }

  // A count of units as a label says it: whole, or where it has more than
  // two decimals, rounded (a tie to even) to two, or below 0.1 to two
  // significant digits (0.000000060, 6.7×10⁻⁴⁰², never 0.00), and with as
  // many more as it takes not to look whole, nor a tie, where it is not
  // (0.9999, never 1.00; 0.4996, never 0.50).
  function approx(text) {
    const m = /^(-?)(\d+)(?:\.(\d+))?$/.exec(text);
    if (!m) throw new Error(`not an exact decimal: ${text}`);
    const [, sign, whole, frac = ''] = m;
    const p = parts(text);
    if (frac.length <= 2 || !p) return minus(text);
    const round = (n, unit) => {
      const q = n / unit;
      const r = n % unit;
      return 2n * r > unit || (2n * r === unit && q % 2n === 1n) ? q + 1n : q;
    };
    const all = BigInt(whole + frac);
    if (p.exp < LOWEST) {
      // Two significant digits, in scientific notation.
      const rest = p.digits.slice(2);
      let q = Number(p.digits.slice(0, 2).padEnd(2, '0'));
      const half = rest ? rest[0] === '5' && !/[1-9]/.test(rest.slice(1)) : false;
      if ((rest && rest[0] > '5') || (rest[0] === '5' && !half) || (half && q % 2 === 1)) q += 1;
      const exp = q === 100 ? p.exp + 1 : p.exp;
      const two = String(q === 100 ? 10 : q);
      return minus(`${sign}${two[0]}.${two[1]}${tens(exp)}`);
    }
    for (let places = Math.min(frac.length, Math.max(2, 1 - p.exp)); ; places += 1) {
      const q = round(all, 10n ** BigInt(frac.length - places));
      const digits = q.toString().padStart(places + 1, '0');
      const shown = `${digits.slice(0, -places)}.${digits.slice(-places)}`;
      if (places === frac.length || !/^\d+\.0+$|^0\.50*$/.test(shown)) {
        return minus(`${sign}${shown}`);
      }
    }
  }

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

  return { MINUS, minus, plain, power, difference, times, twoTo, significant, shorten, cutTyped,
    tell, approx, element };
}));
