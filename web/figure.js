// The figure of the binary64 numbers near d, the exact sum d + c, and the
// neighbour it rounds to: drawn once, here, for why.md's committed drawings
// (tools/grid-figure writes them from the program's numbers) and for the
// page's "Try your own numbers", which redraws it for the reader's.
//
// Every number it shows comes from the page's arithmetic module (the C++ of
// web/numbers.cpp), as exact decimal text. What is worked out here is only
// what a label needs from those texts (a difference, a rounding to two
// places), and that in exact decimal steps on BigInt, never in doubles;
// doubles serve only for where a mark is drawn.
//
// Its words are the page's (web/messages.json, through words.js), each
// sentence once for both drawings and the caption: a line break in one is
// where the narrow drawing starts a new line, and a space elsewhere.
'use strict';

(function share(root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make(require('./words.js'));
  else root.arithdemoFigure = make(root.arithdemoWords);
}(typeof self === 'object' ? self : this, ({ say, rtl }) => {
  // Ground, lines and text, the exact sum, and the rounding.
  const PALETTES = {
    light: { bg: 'white', fg: 'black', sum: '#c0392b', round: '#1f6f3f' },
    dark: { bg: '#14171b', fg: '#e6e8eb', sum: '#ff8a80', round: '#7ee2a8' },
  };

  // An exact decimal text as BigInt units of 10^-places.
  function parse(text) {
    const m = /^(-?)(\d+)(?:\.(\d+))?$/.exec(text);
    if (!m) throw new Error(`not an exact decimal: ${text}`);
    const frac = m[3] || '';
    const value = BigInt(m[2] + frac);
    return { n: m[1] ? -value : value, places: frac.length };
  }
  const scaled = (x, places) => x.n * 10n ** BigInt(places - x.places);
  function show(n, places) {
    const sign = n < 0n ? '-' : '';
    const digits = (n < 0n ? -n : n).toString().padStart(places + 1, '0');
    if (places === 0) return sign + digits;
    return `${sign}${digits.slice(0, -places)}.${digits.slice(-places)}`;
  }
  // a - b, all of its digits, the trailing zeros dropped.
  function minus(a, b) {
    const x = parse(a);
    const y = parse(b);
    const places = Math.max(x.places, y.places);
    let text = show(scaled(x, places) - scaled(y, places), places);
    if (text.includes('.')) text = text.replace(/\.?0+$/, '');
    return text === '-0' ? '0' : text;
  }
  // The text rounded to `places` decimals, a tie to even.
  function round(text, places) {
    const x = parse(text);
    if (x.places <= places) return show(scaled(x, places), places);
    const unit = 10n ** BigInt(x.places - places);
    const negative = x.n < 0n;
    const magnitude = negative ? -x.n : x.n;
    let q = magnitude / unit;
    const r = magnitude % unit;
    if (2n * r > unit || (2n * r === unit && q % 2n === 1n)) q += 1n;
    return show(negative ? -q : q, places);
  }
  // The fraction after the whole number, for where a mark is drawn.
  const fraction = (text) => Number(`0.${(text.split('.')[1] || '0').slice(0, 17)}`);

  // As Python's format(x, 'g') writes a coordinate: six digits at most.
  const g = (x) => String(Number(x.toPrecision(6)));
  const f1 = (x) => x.toFixed(1);
  const RTL_LETTER = /[\u0590-\u08ff\ufb1d-\ufdff\ufe70-\ufefc]/;
  const escape = (text) => String(text).replace(/&/g, '&amp;')
    .replace(/</g, '&lt;').replace(/>/g, '&gt;');

  // A sentence of the figure, for SVG, as its lines; `values` are markup
  // already. joined() is the sentence on one line.
  const lines = (key, values) => say(key, values, escape).split('\n');
  // Between Chinese or Japanese characters a line break is no space.
  const CJK = /[\u3000-\u30ff\u3400-\u9fff\uff00-\uffef]/;
  const joined = (sentence) => sentence.reduce((line, next) =>
    `${line}${CJK.test(line.slice(-1)) && CJK.test(next[0] || '') ? '' : ' '}${next}`);

  function power(e) {
    const sign = e < 0 ? '−' : ''; // a minus, not a hyphen
    return `2<tspan baseline-shift="super" font-size="0.75em">${sign}` +
      `${Math.abs(e)}</tspan>`;
  }

  // An exact decimal text divided by 2^e, exact: x / 2^e is x * 5^e / 10^e.
  function perPower(text, e) {
    const x = parse(text);
    const n = e >= 0 ? x.n * 5n ** BigInt(e) : x.n * 2n ** BigInt(-e);
    return minus(show(n, x.places + Math.max(e, 0)), '0');
  }
  const whole = (text) => /^-?\d+$/.test(text);

  // A long decimal as a drawing can show it legibly: its first twelve
  // significant digits, an ellipsis where digits are left out, times a
  // power of ten. The figure's words, under it, keep every digit.
  const BRIEF = 24;
  function brief(text) {
    if (text.length <= BRIEF) return text;
    const m = /^(-?)(\d+)(?:\.(\d+))?$/.exec(text);
    if (!m) return `${text.slice(0, BRIEF - 1)}…`;
    const [, sign, whole_, frac = ''] = m;
    let exp;
    let digits;
    if (/[1-9]/.test(whole_)) {
      const int = whole_.replace(/^0+/, '');
      exp = int.length - 1;
      digits = (int + frac).replace(/0+$/, '');
    } else {
      const lead = frac.match(/^0*/)[0].length;
      exp = -(lead + 1);
      digits = frac.slice(lead).replace(/0+$/, '');
    }
    const more = digits.length > 12 ? '…' : '';
    const rest = digits.slice(1, 12);
    return `${sign}${digits[0]}${rest ? `.${rest}` : ''}${more}×10<tspan ` +
      `baseline-shift="super" font-size="0.75em">${exp < 0 ? '−' : ''}${Math.abs(exp)}</tspan>`;
  }

  // Everything the figure says, as text, from the module's answer for
  // numbers_floats and the text d was typed as; null where there is no
  // figure (d + c not finite). For a drawing (`drawn`), long numbers are
  // written briefly.
  function labels(result, typed, drawn = false) {
    const b = drawn ? brief : (x) => x;
    const fig = result.figure;
    if (!fig) return null;
    const d = result.d.exact;
    const unitExp = fig.unit_exp;
    // The grid is that of the binade where d + c rounds. Counted from d
    // where d is a point of it (d in the sum's binade or a coarser one),
    // its neighbours are whole units from d; where d is finer, they are
    // not, and the units are counted from 0, where every point of the
    // grid is a whole number of them.
    const fromD = whole(fig.below_units) && whole(fig.above_units);
    const count = (text) => (fromD ? text : perPower(minus(text, '0'), unitExp));
    const below = fromD ? fig.below_units : count(fig.below);
    const above = fromD ? fig.above_units : count(fig.above);
    const nearest = fig.nearest === 'below' ? below : above;
    const sumUnits = fromD ? fig.sum_units : count(fig.sum_exact);
    // A point d + x, written d − |x| where x is negative, as a reader writes it.
    const plus = (x) => (x.startsWith('-') ? `d − ${b(x.slice(1))}` : `d + ${b(x)}`);
    const at = (units) => {
      if (!fromD) return say('figure.units-from-zero', { units: b(units).replace(/^-/, '−') }, escape);
      return say(units.startsWith('-') ? 'figure.units-below-d' : 'figure.units-from-d',
        { units: b(units.replace(/^-/, '')) }, escape);
    };
    const printed = lines(result.fourth.printed === result.third.printed
      ? 'figure.printed-same' : 'figure.printed-differ',
    { right: result.fourth.printed, left: result.third.printed });
    const taking = lines(fig.subtraction_exact ? 'figure.taking-exact' : 'figure.taking-rounds');
    // The binade of the exact sum, from its leading bit; below the least
    // normal number (and at zero) the spacing is the least one.
    const unit = `${power(unitExp)} = ${b(fig.unit)}`;
    let spacing;
    if (fig.subnormal || fig.top_exp === null) {
      spacing = lines('figure.spacing-subnormal', { least: power(-1022), unit });
    } else if (fig.negative) {
      spacing = lines('figure.spacing',
        { low: `−${power(fig.top_exp + 1)}`, high: `−${power(fig.top_exp)}`, unit });
    } else {
      spacing = lines('figure.spacing',
        { low: power(fig.top_exp), high: power(fig.top_exp + 1), unit });
    }
    const dHeld = result.hold === 'single' ? 'figure.d-float' : 'figure.d-double';
    const dText = result.d.rounded && typed
      ? say(dHeld, { d: b(escape(d)), typed: b(escape(typed)) }, escape) : `d = ${b(escape(d))}`;
    let gaps = { key: 'figure.rounding-exact' };
    if (fig.nearest !== 'exact') {
      gaps = { key: fig.tie ? 'figure.rounding-tie' : 'figure.rounding',
        toBelow: round(minus(sumUnits, below), 2), below: b(below),
        toAbove: round(minus(above, sumUnits), 2), above: b(above) };
    }
    return {
      below,
      above,
      nearest,
      exact: fig.nearest === 'exact',
      fromD,
      // Where the exact sum falls, in units past the one below it.
      past: fraction(minus(sumUnits, below)),
      heading: lines('figure.heading', { d: dText }),
      spacing,
      unitPlain: b(fig.unit),
      sum: lines('figure.sum', { sum: plus(escape(minus(fig.sum_exact, d))) }),
      sumUnits: say('figure.sum-units', { units: at(round(sumUnits, 2)) }, escape),
      near: {
        below: `= ${plus(minus(fig.below, d))}`,
        above: `= ${plus(minus(fig.above, d))}`,
      },
      at: { below: at(below), above: at(above) },
      rounds: say(fig.tie ? 'figure.rounds-tie' : 'figure.rounds'),
      rounding: lines(gaps.key,
        { ...gaps, nearest: at(fig.nearest === 'exact' ? below : nearest), value: b(fig.value) }),
      printed: [...taking, ...printed],
    };
  }

  // Whether a text fits `fit` px at `px` px a character, its width guessed
  // from its characters as drawn (markup left out, an entity one).
  const fits = (words, px, fit) =>
    String(words).replace(/<[^>]*>/g, '').replace(/&\w+;/g, '_').length * px * 0.56 <= fit;

  // A sentence's lines, each broken further at its spaces (never inside
  // markup) so that each fits `fit` px at `px` px, and a word too long for
  // a line, a long number, between its characters. The width of a line is
  // guessed from its characters, generously: a line up to a fifth over the
  // guess is kept whole, and text() presses it in, legibly still.
  function wrap(sentence, px, given) {
    const fit = 1.2 * given;
    const out = [];
    const most = Math.max(1, Math.floor(fit / (px * 0.56)));
    for (const line of sentence) {
      // Nor inside a formula set apart to read left to right (sentences.js).
      const words = line.replace(/<[^>]*>|\u202a[^\u202c]*\u202c/g, (tag) => tag.replace(/ /g, '\u0000'))
        .split(' ').map((w) => w.replace(/\u0000/g, ' '));
      let current = '';
      for (const word of words) {
        const longer = current ? `${current} ${word}` : word;
        if (!current || fits(longer, px, fit)) {
          current = longer;
        } else {
          out.push(current);
          current = word;
        }
        while (!fits(current, px, fit) && !/[<&\u202a]/.test(current)) {
          out.push(current.slice(0, most));
          current = current.slice(most);
        }
      }
      out.push(current);
    }
    return out;
  }

  class Svg {
    constructor(width, height, size, colours) {
      this.colours = colours;
      this.size = size;
      this.width = width;
      this.rtl = rtl();
      this.out = [
        `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" ` +
        `height="${height}" viewBox="0 0 ${width} ${height}" ` +
        'font-family="DejaVu Sans, Verdana, sans-serif" ' +
        `font-size="${size}" fill="${colours.fg}">`,
        `<title>${escape(say('figure.title'))}</title>`,
        `<rect width="${width}" height="${height}" fill="${colours.bg}"/>`,
      ];
    }

    // A text that would run wider than `fit` (its width guessed from its
    // characters) is pressed into it, so that a reader's long numbers stay
    // inside the drawing and clear of their neighbours.
    text(x, y, words, colour, attributes = {}, fit = Infinity) {
      const all = { ...attributes };
      if (colour) all.fill = this.colours[colour];
      // Right to left, a text in the language's own letters, or a line of
      // its sentences, is a line of that direction, in the box that the
      // English one has.
      if (this.rtl && (all.direction === 'rtl' || RTL_LETTER.test(words))) {
        all.direction = 'rtl';
        all.text_anchor = { start: 'end', end: 'start', middle: 'middle' }[all.text_anchor || 'start'];
        if (all.text_anchor === 'start') delete all.text_anchor; // SVG's own
      }
      const size = String(all.font_size || this.size);
      const px = size.endsWith('em') ? parseFloat(size) * this.size : Number(size);
      // Bold letters are wider.
      if (!fits(words, all.font_weight === 'bold' ? 1.1 * px : px, fit)) {
        all.textLength = Math.floor(fit);
        all.lengthAdjust = 'spacingAndGlyphs';
      }
      const extra = Object.entries(all)
        .map(([k, v]) => ` ${k.replace(/_/g, '-')}="${v}"`).join('');
      this.out.push(`<text x="${g(x)}" y="${g(y)}"${extra}>${words}</text>`);
    }

    line(x1, y1, x2, y2, width = 1, colour = 'fg', extra = '') {
      this.out.push(`<line x1="${f1(x1)}" y1="${g(y1)}" x2="${f1(x2)}" ` +
        `y2="${g(y2)}" stroke="${this.colours[colour]}" ` +
        `stroke-width="${width}"${extra}/>`);
    }

    // The axis and the grid's ticks between left and right: the
    // neighbours, and one more on either side. The origin (d, or 0 where
    // the units are counted from 0) is drawn once: on its own tick where
    // the ticks reach it, else at dX, beyond a break on the side it lies,
    // left of the ticks for a sum above it, right of them for one below.
    // Gives back the x of the k-th tick (0: the one before the neighbour
    // below).
    axis(n, y, layouts) {
      const ticks = n.below === n.above
        ? [minus(n.below, '1'), n.below, minus(n.below, '-1')]
        : [minus(n.below, '1'), n.below, n.above, minus(n.above, '-1')];
      const sign = (k) => (k === '0' ? 0 : Math.sign(parseFloat(k)));
      let side = 'none';
      if (sign(ticks[0]) > 0) side = 'left';
      else if (sign(ticks[ticks.length - 1]) < 0) side = 'right';
      const { start, end, dX, gap, left, right } = layouts[side];
      const count = ticks.length;
      const step = (right - left) / (count - 1);
      const origin = n.fromD ? 'd' : '0';
      if (side === 'none') {
        this.line(start, y, end, y);
      } else {
        this.line(start, y, gap, y);
        this.line(gap + 30, y, end, y);
        for (const bx of [gap + 5, gap + 15]) this.line(bx - 5, y + 8, bx + 5, y - 8);
        this.line(dX, y - 10, dX, y + 10, 2);
        this.text(dX, y + 30, origin, null, { text_anchor: 'middle' });
        if (n.fromD) {
          this.text(dX, y + 48, escape(say('figure.origin')), null,
            { text_anchor: 'middle', font_size: '0.85em' });
        }
      }
      const px = 0.85 * this.size;
      const named = (k) => (k === '0' && n.fromD ? `0 = ${origin}` : brief(k));
      // Labels too long for a tick's room: only the neighbours' are given,
      // each turned away from the other.
      const crowded = ticks.some((k) => !fits(named(k), px, step - 6));
      ticks.forEach((k, i) => {
        const x = left + i * step;
        const strong = k === n.below || k === n.above;
        this.line(x, y - 8, x, y + 8, strong ? 2 : 1);
        // The origin's own tick is named by it: d + 0 units is d.
        if (!crowded) {
          this.text(x, y + 26, named(k), null, { text_anchor: 'middle', font_size: '0.85em' },
            Math.min(step - 6, 2 * (this.width - x) - 4));
        } else if (strong) {
          const first = k === n.below;
          this.text(x + (first ? 4 : -4), y + 26, named(k), null,
            { text_anchor: first && n.below !== n.above ? 'end' : 'start', font_size: '0.85em' },
            first ? x + 4 - 4 : this.width - x);
        }
      });
      this.step = step;
      return (i) => left + i * step;
    }

    // The exact sum at xs, and the arrow to the neighbour at xn.
    rounding(y, xs, xn, labelX, labelAnchor, labelY) {
      const c = this.colours;
      this.line(xs, y - 14, xs, y, 2, 'sum', ' stroke-dasharray="3,2"');
      this.out.push(`<circle cx="${f1(xs)}" cy="${y}" r="5" fill="${c.sum}"/>`);
      this.out.push('<defs><marker id="head" markerWidth="8" markerHeight="8" ' +
        'refX="7" refY="4" orient="auto"><path d="M0,0 L8,4 L0,8 z" ' +
        `fill="${c.round}"/></marker></defs>`);
      this.out.push(`<path d="M${f1(xs)},${y - 18} Q${f1((xs + xn) / 2)},` +
        `${y - 40} ${f1(xn)},${y - 12}" fill="none" stroke="${c.round}" ` +
        'stroke-width="2" marker-end="url(#head)"/>');
      this.text(labelX, labelY, escape(this.rounds), 'round',
        { text_anchor: labelAnchor });
    }

    // A sentence's lines, one under another: right to left, from the
    // drawing's other edge.
    lines(x, y, sentence, colour, attributes, fit) {
      const at = this.rtl ? this.width - x : x;
      const all = this.rtl ? { ...attributes, text_anchor: 'end', direction: 'rtl' } : attributes;
      sentence.forEach((words, i) => this.text(at, y + 20 * i, words, colour, all, fit));
    }

    done() {
      return `${this.out.concat(['</svg>']).join('\n')}\n`;
    }
  }

  // Where the sum and its neighbour stand, from the tick positions.
  function marks(n, xOf) {
    const xs = xOf(1) + (xOf(2) - xOf(1)) * n.past;
    let xn = xOf(1);
    if (!n.exact && n.nearest === n.above) xn = xOf(2);
    return { xs, xn };
  }

  function wide(n, colours) {
    // Each sentence on one line where it fits, else broken where its words
    // allow, the drawing growing to hold the lines.
    const own = (sentence, px) => wrap([joined(sentence)], px, 760);
    const heading = own(n.heading, 15 * 1.07);
    const spacing = own(n.spacing, 13);
    const rounding = fits(joined(n.rounding), 13, 760) ? [joined(n.rounding)]
      : wrap(n.rounding, 13, 760);
    const printed = own(n.printed, 13);
    const top = 20 * (heading.length - 1) + 20 * (spacing.length - 1);
    const y = 150 + top;
    const below = y + 108; // the closing sentences, under the axis's name
    const printedY = below + 20 * (rounding.length - 1) + 22;
    const svg = new Svg(800, printedY + 20 * (printed.length - 1) + 20, 13, colours);
    svg.lines(20, 28, heading, null, { font_size: '15', font_weight: 'bold' }, 760);
    svg.lines(20, 50 + 20 * (heading.length - 1), spacing, null, {}, 760);
    svg.rounds = n.rounds;
    const xOf = svg.axis(n, y, {
      left: { start: 40, end: 760, dX: 60, gap: 150, left: 260, right: 740 },
      right: { start: 40, end: 760, dX: 740, gap: 620, left: 60, right: 540 },
      none: { start: 40, end: 760, left: 120, right: 680 } });
    svg.text(xOf(1), y + 46, n.near.below, null, { text_anchor: 'middle', font_size: '12' },
      svg.step - 6);
    if (!n.exact) {
      svg.text(xOf(2), y + 46, n.near.above, null,
        { text_anchor: 'middle', font_size: '12' }, svg.step - 6);
    }
    const axisName = n.fromD ? 'figure.axis' : 'figure.axis-zero';
    svg.text(760, y + 76, joined(lines(axisName, { unit: n.unitPlain })), null,
      { text_anchor: 'end', font_size: '11' }, 740);
    const { xs, xn } = marks(n, xOf);
    const room = 2 * Math.min(xs - 20, 780 - xs);
    svg.text(xs, y - 62, joined(n.sum), 'sum', { text_anchor: 'middle' }, room);
    svg.text(xs, y - 44, n.sumUnits, 'sum', { text_anchor: 'middle' }, room);
    // The arrow's label beside the neighbour, on the side away from the
    // sum, so that the arrow does not cross it; after it where it would
    // run past the drawing's edge.
    const after = xn >= xs ? fits(escape(n.rounds), 13, 780 - (xn + 10))
      : !fits(escape(n.rounds), 13, xn - 30);
    svg.rounding(y, xs, xn, after ? xn + 10 : xn - 10, after ? 'start' : 'end', y - 24);
    svg.lines(20, below, rounding, null, {}, 760);
    svg.lines(20, printedY, printed, null, {}, 760);
    return svg.done();
  }

  // For a phone: shown 300 px wide or so, its text stays 12 px or more.
  function narrow(n, colours) {
    // Each sentence at its own line breaks, and broken further where a
    // line would not fit; each block below the one before it.
    const heading = wrap(n.heading, 15 * 1.07, 316);
    const spacing = wrap(n.spacing, 14, 316);
    const sum = wrap([...n.sum, n.sumUnits], 14, 316);
    const rounding = wrap(n.rounding, 14, 316);
    const printed = wrap(n.printed, 14, 316);
    const spacingY = 26 + 20 * (heading.length - 1) + 28;
    const sumY = spacingY + 20 * (spacing.length - 1) + 34;
    // Far enough below the sum's lines that the arrow's label, above the
    // axis, stays clear of them.
    const y = sumY + 20 * (sum.length - 1) + 72;
    const roundingY = y + 132;
    const printedY = roundingY + 20 * (rounding.length - 1) + 26;
    const svg = new Svg(340, printedY + 20 * (printed.length - 1) + 16, 14, colours);
    svg.lines(14, 26, heading, null, { font_size: '15', font_weight: 'bold' }, 316);
    svg.lines(14, spacingY, spacing, null, {}, 316);
    svg.lines(14, sumY, sum, 'sum', {}, 316);
    svg.rounds = n.rounds;
    const xOf = svg.axis(n, y, {
      left: { start: 14, end: 330, dX: 34, gap: 60, left: 110, right: 310 },
      right: { start: 14, end: 330, dX: 306, gap: 250, left: 30, right: 230 },
      none: { start: 14, end: 330, left: 50, right: 290 } });
    // The two neighbours' values on rows of their own, so they cannot meet.
    svg.text(xOf(1), y + 48, n.near.below, null,
      { text_anchor: 'middle', font_size: '0.85em' }, 2 * Math.min(xOf(1) - 4, 336 - xOf(1)));
    if (!n.exact) {
      svg.text(xOf(2), y + 68, n.near.above, null,
        { text_anchor: 'middle', font_size: '0.85em' }, 2 * Math.min(xOf(2) - 4, 336 - xOf(2)));
    }
    const axisName = n.fromD ? 'figure.axis' : 'figure.axis-zero';
    svg.text(330, y + 98, joined(lines(axisName, { unit: n.unitPlain })), null,
      { text_anchor: 'end', font_size: '0.85em' }, 316);
    const { xs, xn } = marks(n, xOf);
    svg.rounding(y, xs, xn, 330, 'end', y - 50);
    svg.lines(14, roundingY, rounding, null, {}, 316);
    svg.lines(14, printedY, printed, null, {}, 316);
    return svg.done();
  }

  // The figure's words as one text, for a screen reader or a page without
  // the drawing: what the drawing says, in the order it says it.
  function describe(n) {
    const plain = (html) => html
      .replace(/(\d)<tspan[^>]*>([^<]*)<\/tspan>/g, '$1^$2')
      .replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
    const neighbours = say(n.exact ? 'figure.neighbour-exact' : 'figure.neighbours',
      { below: n.at.below, belowValue: n.near.below, above: n.at.above,
        aboveValue: n.near.above }, escape);
    return plain(say('figure.caption', { heading: joined(n.heading),
      spacing: joined(n.spacing), sum: joined(n.sum), sumUnits: n.sumUnits, neighbours,
      rounding: joined(n.rounding), printed: joined(n.printed) }, escape));
  }

  // The four drawings of why.md, by file name.
  function files(result, typed) {
    const n = labels(result, typed, true);
    return {
      'binary64-grid.svg': wide(n, PALETTES.light),
      'binary64-grid-narrow.svg': narrow(n, PALETTES.light),
      'binary64-grid-dark.svg': wide(n, PALETTES.dark),
      'binary64-grid-narrow-dark.svg': narrow(n, PALETTES.dark),
    };
  }

  return { PALETTES, labels, wide, narrow, describe, files, minus, round };
}));
