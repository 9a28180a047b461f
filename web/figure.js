// The figure of the binary64 numbers near d + c, the exact sum d + c, and
// the neighbour it rounds to: drawn once, here, for why.md's committed
// drawings (tools/grid-figure writes them from the program's numbers) and
// for the page's "Try your own numbers", which redraws it for the reader's.
//
// Every number it shows comes from the page's arithmetic module (the C++ of
// web/numbers.cpp), as exact decimal text. What is worked out here is only
// what a label needs from those texts (a difference, a count of units from
// another point, whether a neighbour is a power of two), and that by
// digits.js's exact decimal steps, never in doubles; doubles serve only for
// where a mark is drawn. How a number is written, and with how many of its
// digits, is digits.js's too.
//
// Its words are the page's (web/messages.json, through words.js), each
// sentence once for both drawings and the text a screen reader is told: a
// line break in one is where the narrow drawing starts a new line, and a
// space elsewhere.
'use strict';

(function share(root, make) {
  if (typeof module === 'object' && module.exports) {
    module.exports = make(require('./words.js'), require('./digits.js'));
  } else {
    root.arithdemoFigure = make(root.arithdemoWords, root.arithdemoDigits);
  }
}(typeof self === 'object' ? self : this, ({ say, rtl }, digits) => {
  // Ground, lines and text, the exact sum, and the rounding.
  const PALETTES = {
    light: { bg: 'white', fg: 'black', sum: '#c0392b', round: '#1f6f3f' },
    dark: { bg: '#14171b', fg: '#e6e8eb', sum: '#ff8a80', round: '#7ee2a8' },
  };

  const { difference, MINUS } = digits;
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
  // Between Chinese or Japanese characters a line break is no space, nor
  // after their punctuation, which stands for one (、 before −d).
  const CJK = /[\u3000-\u30ff\u3400-\u9fff\uff00-\uffef]/;
  const CJK_MARK = /[\u3000-\u303f\uff01-\uff0f\uff1a-\uff20]/;
  const joined = (sentence) => sentence.reduce((line, next) => {
    const last = line.slice(-1);
    return `${line}${CJK_MARK.test(last) || (CJK.test(last) && CJK.test(next[0] || ''))
      ? '' : ' '}${next}`;
  });
  const whole = (text) => /^-?\d+$/.test(text);
  // A count of units that a tick names legibly: a whole number of at most
  // six digits (1607), never one of sixteen.
  const SMALL = 6;
  const small = (text) => whole(text) && text.replace('-', '').length <= SMALL;

  // Everything the figure says, as text, from the module's answer for
  // numbers_floats and the text d was typed as; null where there is no
  // figure (d + c not finite). Each number is written with the digits that
  // tell it from the others drawn beside it (digits.tell): d from what was
  // typed, the exact sum from its two neighbours.
  function labels(result, typed) {
    const fig = result.figure;
    if (!fig) return null;
    const d = result.d.exact;
    const exact = fig.nearest === 'exact';
    // The ticks count units from d where d is a point of the grid near
    // d + c (the grid of the sum's binade), a few units away: d + 1607
    // units. Elsewhere (d in a finer binade, or far away) they count from
    // the neighbour below the sum, 0, and the one above it is 1.
    const fromD = small(fig.below_units) && small(fig.above_units);
    const base = fromD ? '0' : fig.below_units;
    const below = difference(fig.below_units, base);
    const above = difference(fig.above_units, base);
    const sumUnits = difference(fig.sum_units, base);
    // The neighbours' values (or, from d, how far each is from d) and the
    // sum's, each told from the others; where the sum is a binary64 number,
    // it is told from the numbers a unit either side.
    const shift = (x, k) => difference(x, digits.times(-k, fig.unit));
    const group = exact ? [shift(fig.below, -1), fig.sum_exact, shift(fig.below, 1)]
      : [fig.below, fig.sum_exact, fig.above];
    const told = digits.tell(fromD ? group.map((x) => difference(x, d)) : group, 1);
    const [belowValue, sumValue, aboveValue] = exact ? [told[1], told[1], told[1]] : told;
    // A point d + x, written d − |x| where x is negative, as a reader writes it.
    const plus = (x) => {
      if (x === '0') return 'd';
      return x.startsWith(MINUS) ? `d ${MINUS} ${x.slice(1)}` : `d + ${x}`;
    };
    const valueOf = (x) => (fromD ? plus(x) : x);
    const at = (units) => (units === '0' ? 'd' : say(units.startsWith('-')
      ? 'figure.units-below-d' : 'figure.units-from-d', { units: units.replace(/^-/, '') }, escape));
    const named = (which) => {
      if (fromD) return at(which === 'below' ? below : above);
      return say(which === 'below' ? 'figure.lower' : 'figure.upper', {}, escape);
    };
    // Where a neighbour is a power of two, the numbers past it lie twice as
    // far apart (or half as far, toward zero, above the subnormal range),
    // and the one beyond 2^1024 is no number at all: no tick is drawn a
    // unit past it. For a negative sum, below is the larger in magnitude.
    const top = fig.top_exp;
    const magnitude = (text) => text.replace(/^-/, '');
    const edge = (value, k) => top !== null && magnitude(value) === digits.twoTo(k);
    const outer = fig.negative ? [fig.below, fig.above] : [fig.above, fig.below];
    const farEdge = top !== null && edge(outer[0], top + 1);
    const nearEdge = top !== null && top > -1022 && edge(outer[1], top);
    const noAfter = fig.negative ? nearEdge : farEdge;
    const noBefore = fig.negative ? farEdge : nearEdge;
    const pastMax = (side) => fig.past_max === side;
    // Under each neighbour, its value; none under d itself, which its tick
    // names.
    const valueLabel = (side, value) => {
      if (pastMax(side)) return say('figure.past-max', { value: digits.power(1024) }, escape);
      return fromD && value === '0' ? '' : `= ${valueOf(value)}`;
    };

    // What %f prints, cut where it runs long (1e300 has 301 digits), as it
    // stands.
    const print = (sum) => escape(digits.cutTyped(sum.printed).text);
    const printed = lines(result.fourth.printed === result.third.printed
      ? 'figure.printed-same' : 'figure.printed-differ',
    { right: print(result.fourth), left: print(result.third) });
    const taking = lines(fig.subtraction_exact ? 'figure.taking-exact' : 'figure.taking-rounds');
    const unitShort = digits.significant(fig.unit) <= 12;
    const unitPower = digits.power(fig.unit_exp);
    const unit = unitShort ? `${unitPower} = ${fig.unit}` : unitPower;
    // The binade of the exact sum, from its leading bit; below the least
    // normal number (and at zero) the spacing is the least one.
    let spacing;
    if (fig.subnormal || top === null) {
      spacing = lines('figure.spacing-subnormal', { least: digits.power(-1022), unit });
    } else if (fig.negative) {
      spacing = lines('figure.spacing', { low: digits.minus(`-${digits.power(top + 1)}`),
        high: digits.minus(`-${digits.power(top)}`), unit });
    } else {
      spacing = lines('figure.spacing', { low: digits.power(top), high: digits.power(top + 1),
        unit });
    }
    const dHeld = result.hold === 'single' ? 'figure.d-float' : 'figure.d-double';
    const dText = result.d.rounded && typed
      ? say(dHeld, { d: escape(digits.tell([typed, d], 4)[1]),
        typed: escape(digits.cutTyped(typed).text) }, escape)
      : `d = ${escape(digits.shorten(d).text)}`;
    // What d + c rounds to: d + x, or d's own digits where it is d.
    const nearestValue = fig.nearest === 'below' ? belowValue : aboveValue;
    const roundsTo = (x) => (fromD && x === '0' ? escape(digits.shorten(d).text) : valueOf(x));
    let rounding = lines('figure.rounding-exact', { value: roundsTo(sumValue) });
    if (fig.tie) {
      rounding = lines('figure.rounding-tie', { nearest: named(fig.nearest),
        value: roundsTo(nearestValue) });
    } else if (!exact) {
      const away = fig.nearest === 'below' ? difference(sumUnits, below)
        : difference(above, sumUnits);
      rounding = lines('figure.rounding', { toNearest: digits.approx(away),
        nearest: named(fig.nearest), value: roundsTo(nearestValue) });
    }
    let axis = 'figure.axis-below';
    if (fromD) axis = 'figure.axis';
    else if (exact) axis = 'figure.axis-exact';
    let units = null;
    if (fromD && sumUnits !== '0') units = at(digits.plain(digits.approx(sumUnits)));
    else if (!exact) units = say('figure.units-from-below', { units: digits.approx(sumUnits) }, escape);
    return {
      below,
      above,
      nearest: fig.nearest === 'below' ? below : above,
      exact,
      fromD,
      noBefore,
      noAfter,
      // Where the exact sum falls, in units past the one below it.
      past: fraction(difference(sumUnits, below)),
      heading: lines('figure.heading'),
      d: [dText],
      spacing,
      axis: say(axis, { unit: unitPower }, escape),
      sum: lines('figure.sum', { sum: valueOf(sumValue) }),
      sumUnits: units === null ? null : say('figure.sum-units', { units }, escape),
      near: { below: valueLabel('below', belowValue), above: valueLabel('above', aboveValue) },
      at: { below: named('below'), above: named('above') },
      rounds: say(fig.tie ? 'figure.rounds-tie' : 'figure.rounds'),
      rounding,
      printed: [...taking, ...printed],
    };
  }

  // A text's width at `px` px, guessed from its characters as DejaVu Sans
  // draws them (a Chinese or Japanese one a whole em, as its fonts do), a
  // little generously (markup left out, an entity one).
  const EM = [[/[\u3000-\u30ff\u3400-\u9fff\uff00-\uffef]/g, 1], [/[0-9]/g, 0.64],
    [/[⁰¹²³⁴⁵⁶⁷⁸⁹⁻]/g, 0.41], [/[ .,:;'’()|!il]/g, 0.34], [/[…mwMW×=+\u2212]/g, 0.96],
    [/[A-Z]/g, 0.72]];
  function widthOf(words, px) {
    let text = String(words).replace(/<[^>]*>|[\u200e\u200f\u202a-\u202e\u2066-\u2069]/g, '')
      .replace(/&\w+;/g, '_');
    let em = 0;
    for (const [chars, each] of EM) {
      em += (text.match(chars) || []).length * each;
      text = text.replace(chars, '');
    }
    return (em + 0.6 * text.length) * px;
  }
  const fits = (words, px, fit) => widthOf(words, px) <= fit;

  // A sentence's lines, each broken further at its spaces (never inside
  // markup) so that each fits `fit` px at `px` px, and a word too long for
  // a line, a long number, between its characters.
  function wrap(sentence, px, fit) {
    const out = [];
    for (const line of sentence) {
      // Nor inside a formula set apart to read left to right (sentences.js),
      // nor beside an operator between two terms: d + 3.140625 stays whole.
      const words = line.replace(/<[^>]*>|\u202a[^\u202c]*\u202c/g, (tag) => tag.replace(/ /g, '\u0000'))
        .replace(/ (?=[+\u2212=\u00d7] )|(?<=(?:^| )[+\u2212=\u00d7]) /g, '\u0000')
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
          let most = current.length - 1;
          while (most > 1 && !fits(current.slice(0, most), px, fit)) most -= 1;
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
      if (words === '') return;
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
    // neighbours, and one more on either side where a binary64 number lies
    // a unit past it. Counted from d, d is drawn once: on its own tick
    // where the ticks reach it, else at dX, beyond a break on the side it
    // lies, left of the ticks for a sum above it, right of them for one
    // below. Gives back the x of the k-th place (0: the one before the
    // neighbour below).
    axis(n, y, layouts, px, origin = true) {
      const places = n.below === n.above
        ? [difference(n.below, '1'), n.below, difference(n.below, '-1')]
        : [difference(n.below, '1'), n.below, n.above, difference(n.above, '-1')];
      const drawn = (i) => !(i === 0 && n.noBefore) && !(i === places.length - 1 && n.noAfter);
      const sign = (k) => (k === '0' ? 0 : Math.sign(parseFloat(k)));
      let side = 'none';
      if (n.fromD && sign(places[0]) > 0) side = 'left';
      else if (n.fromD && sign(places[places.length - 1]) < 0) side = 'right';
      const { start, end, dX, gap, left, right } = layouts[side];
      const step = (right - left) / (places.length - 1);
      const xOf = (i) => left + i * step;
      if (side === 'none') {
        this.line(n.noBefore ? xOf(1) - step / 2 : start, y, n.noAfter
          ? xOf(places.length - 2) + step / 2 : end, y);
      } else {
        this.line(start, y, gap, y);
        this.line(gap + 30, y, n.noAfter ? xOf(places.length - 2) + step / 2 : end, y);
        for (const bx of [gap + 5, gap + 15]) this.line(bx - 5, y + 8, bx + 5, y - 8);
        this.line(dX, y - 10, dX, y + 10, 2);
        this.text(dX, y + 26, 'd', null, { text_anchor: 'middle' });
        if (origin) {
          this.text(dX, y + 26 + px + 4, escape(say('figure.origin')), null,
            { text_anchor: 'middle', font_size: `${px}` });
        }
      }
      // The origin's own tick is named by it: d + 0 units is d.
      const named = (k) => (k === '0' && n.fromD ? '0 = d' : digits.minus(k));
      places.forEach((k, i) => {
        if (!drawn(i)) return;
        const strong = k === n.below || k === n.above;
        this.line(xOf(i), y - 8, xOf(i), y + 8, strong ? 2 : 1);
        this.text(xOf(i), y + 26, named(k), null, { class: 'tick', text_anchor: 'middle',
          font_size: `${px}` }, step - 8);
      });
      this.step = step;
      return xOf;
    }

    // The exact sum at xs, and the arrow to the neighbour at xn; no arrow
    // where the sum is that number.
    rounding(y, xs, xn, labelX, labelAnchor, labelY) {
      const c = this.colours;
      this.line(xs, y - 14, xs, y, 2, 'sum', ' stroke-dasharray="3,2"');
      this.out.push(`<circle cx="${f1(xs)}" cy="${y}" r="5" fill="${c.sum}"/>`);
      if (xs === xn) return;
      this.out.push('<defs><marker id="head" markerWidth="8" markerHeight="8" ' +
        'refX="7" refY="4" orient="auto"><path d="M0,0 L8,4 L0,8 z" ' +
        `fill="${c.round}"/></marker></defs>`);
      this.out.push(`<path class="arrow" d="M${f1(xs)},${y - 18} Q${f1((xs + xn) / 2)},` +
        `${y - 40} ${f1(xn)},${y - 12}" fill="none" stroke="${c.round}" ` +
        'stroke-width="2" marker-end="url(#head)"/>');
      this.text(labelX, labelY, escape(this.rounds), 'round',
        { text_anchor: labelAnchor });
    }

    // A sentence's lines, one under another, `gap` apart: right to left,
    // from the drawing's other edge.
    lines(x, y, sentence, colour, attributes, fit, gap = 20) {
      const at = this.rtl ? this.width - x : x;
      const all = this.rtl ? { ...attributes, text_anchor: 'end', direction: 'rtl' } : attributes;
      sentence.forEach((words, i) => this.text(at, y + gap * i, words, colour, all, fit));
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

  // The arrow's label beside the neighbour it goes to, on the side away
  // from the sum, so that the arrow does not cross it; on the sum's side
  // where it would run past the drawing's edge.
  function arrowLabel(svg, n, y, xs, xn, px, labelY) {
    const room = xn >= xs ? svg.width - 10 - (xn + 10) : xn - 10 - 10;
    const away = fits(escape(n.rounds), px, room);
    const after = xn >= xs ? away : !away;
    svg.rounding(y, xs, xn, after ? xn + 10 : xn - 10, after ? 'start' : 'end', labelY);
  }

  function wide(n, colours) {
    // Each sentence on one line where it fits, else broken where its words
    // allow, the drawing growing to hold the lines.
    const own = (sentence, px) => wrap([joined(sentence)], px, 760);
    const heading = own(n.heading, 15 * 1.1);
    const spacing = [...own(n.d, 13), ...own(n.spacing, 13)];
    const rounding = own(n.rounding, 13);
    const printed = own(n.printed, 13);
    const sum = [joined(n.sum), ...(n.sumUnits ? [n.sumUnits] : [])];
    const spacingY = 28 + 19 * (heading.length - 1) + 21;
    const y = spacingY + 19 * (spacing.length - 1) + 46 + 18 * sum.length;
    const valuesY = y + 42;
    const axisY = valuesY + 18;
    const roundingY = axisY + 26;
    const printedY = roundingY + 19 * (rounding.length - 1) + 21;
    const svg = new Svg(800, printedY + 19 * (printed.length - 1) + 12, 13, colours);
    svg.lines(20, 28, heading, null, { font_size: '15', font_weight: 'bold' }, 760, 19);
    svg.lines(20, spacingY, spacing, null, {}, 760, 19);
    svg.rounds = n.rounds;
    const xOf = svg.axis(n, y, {
      left: { start: 40, end: 760, dX: 60, gap: 150, left: 260, right: 740 },
      right: { start: 40, end: 760, dX: 740, gap: 620, left: 60, right: 540 },
      none: { start: 40, end: 760, left: 120, right: 680 } }, 11);
    // The two neighbours' values turned away from each other, so that they
    // cannot run together into one line.
    if (n.exact) {
      svg.text(xOf(1), valuesY, n.near.below, null, { text_anchor: 'middle', font_size: '12' },
        2 * Math.min(xOf(1) - 20, 780 - xOf(1)));
    } else {
      svg.text(xOf(1) + 6, valuesY, n.near.below, null, { text_anchor: 'end', font_size: '12' },
        xOf(1) + 6 - 20);
      svg.text(xOf(2) - 6, valuesY, n.near.above, null, { text_anchor: 'start', font_size: '12' },
        780 - (xOf(2) - 6));
    }
    svg.text(780, axisY, n.axis, null, { text_anchor: 'end', font_size: '11' }, 760);
    const { xs, xn } = marks(n, xOf);
    const room = 2 * Math.min(xs - 20, 780 - xs);
    svg.lines(xs, y - 40 - 18 * (sum.length - 1), sum, 'sum', { text_anchor: 'middle' }, room, 18);
    arrowLabel(svg, n, y, xs, xn, 13, y - 20);
    svg.lines(20, roundingY, rounding, null, {}, 760, 19);
    svg.lines(20, printedY, printed, null, {}, 760, 19);
    return svg.done();
  }

  // For a phone: shown 300 px wide or so, its text stays 12 px or more.
  function narrow(n, colours) {
    // Each sentence at its own line breaks, and broken further where a
    // line would not fit; each block below the one before it, 18 px a line.
    const px = 13;
    const heading = wrap(n.heading, 15 * 1.1, 316);
    const spacing = [...wrap(n.d, px, 316), ...wrap(n.spacing, px, 316)];
    const sum = wrap([joined(n.sum), ...(n.sumUnits ? [n.sumUnits] : [])], px, 316);
    const rounding = wrap(n.rounding, px, 316);
    const printed = wrap([joined(n.printed)], px, 316);
    const spacingY = 22 + 18 * (heading.length - 1) + 22;
    const sumY = spacingY + 18 * (spacing.length - 1) + 24;
    // Far enough below the sum's lines that the arrow's label, above the
    // axis, stays clear of them.
    const y = sumY + 18 * (sum.length - 1) + 60;
    const values = (n.exact ? [n.near.below] : [n.near.below, n.near.above]);
    const valuesY = y + 42;
    const axisY = valuesY + 17 * values.filter(Boolean).length;
    const roundingY = axisY + 24;
    const printedY = roundingY + 18 * (rounding.length - 1) + 22;
    const svg = new Svg(340, printedY + 18 * (printed.length - 1) + 10, px, colours);
    svg.lines(14, 22, heading, null, { font_size: '15', font_weight: 'bold' }, 316, 18);
    svg.lines(14, spacingY, spacing, null, {}, 316, 18);
    svg.lines(14, sumY, sum, 'sum', {}, 316, 18);
    svg.rounds = n.rounds;
    const xOf = svg.axis(n, y, {
      left: { start: 14, end: 330, dX: 34, gap: 60, left: 110, right: 310 },
      right: { start: 14, end: 330, dX: 306, gap: 250, left: 30, right: 230 },
      none: { start: 14, end: 330, left: 50, right: 290 } }, 12, false);
    // The neighbours' values on rows of their own, each led by its tick's
    // count, so that they cannot meet.
    const count = (k) => (k === '0' && n.fromD ? 'd' : digits.minus(k));
    [[values[0], n.below], [values[1], n.above]].filter(([value]) => value)
      .forEach(([value, k], i) => svg.text(14, valuesY + 17 * i, `${count(k)} ${value}`, null,
        { font_size: '12' }, 316));
    svg.text(330, axisY, n.axis, null, { text_anchor: 'end', font_size: '12' }, 316);
    const { xs, xn } = marks(n, xOf);
    // The arrow's label on a row of its own above the arrow, at the edge
    // on the neighbour's side.
    const right = xn >= xs;
    svg.rounding(y, xs, xn, right ? 330 : 14, right ? 'end' : 'start', y - 38);
    svg.lines(14, roundingY, rounding, null, {}, 316, 18);
    svg.lines(14, printedY, printed, null, {}, 316, 18);
    return svg.done();
  }

  // The figure's words as one text, for a screen reader or a page without
  // the drawing: what the drawing says, in the order it says it.
  function describe(n) {
    const plain = (html) => html.replace(/&lt;/g, '<').replace(/&gt;/g, '>')
      .replace(/&amp;/g, '&');
    const neighbours = say(n.exact ? 'figure.neighbour-exact' : 'figure.neighbours',
      { below: n.at.below, belowValue: n.near.below, above: n.at.above,
        aboveValue: n.near.above }, escape);
    return plain(say('figure.caption', { heading: joined(n.heading), d: joined(n.d),
      spacing: joined(n.spacing), sum: joined(n.sum), sumUnits: n.sumUnits || '', neighbours,
      rounding: joined(n.rounding), printed: joined(n.printed) }, escape))
      .replace(/ +(?=[.\u3002])/g, '').replace(/ {2,}/g, ' ');
  }

  // The four drawings of why.md, by file name.
  function files(result, typed) {
    const n = labels(result, typed);
    return {
      'binary64-grid.svg': wide(n, PALETTES.light),
      'binary64-grid-narrow.svg': narrow(n, PALETTES.light),
      'binary64-grid-dark.svg': wide(n, PALETTES.dark),
      'binary64-grid-narrow-dark.svg': narrow(n, PALETTES.dark),
    };
  }

  return { PALETTES, labels, wide, narrow, describe, files };
}));
