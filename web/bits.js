// The bits, drawn. A binary floating-point number as its fields (the sign
// bit, the exponent field and the stored bits of the significand), its
// leading significand bit shown apart, and the exponent as stored and as
// it counts; and an integer row's factors and their exact product in
// binary at that width, the product's high half, which the width drops,
// greyed, as an odometer drops the turns it cannot show.
//
// The fields are cut from the pattern by the format's own facts, as the
// module's row of formats gives them (web/numbers.cpp): hex_digits for the
// pattern's width, exponent_bits, and digits, the significant bits with
// the leading one counted. A format that stores one bit fewer than that
// (binary32, binary64, binary128) has a hidden bit: 1 where the exponent
// field is neither all zeros nor all ones, else 0. x87's extended format
// stores all of them, its leading bit, the integer bit, explicitly; of
// its encodings this reads the ones an x87 makes, and refuses the others
// (an unnormal, a pseudo-denormal, infinity or NaN without the integer
// bit), which the 80387 and later never produce. Where the module says
// what the pattern holds (its sign, stored and true exponent, hidden bit
// and kind), the cut is held to it, so that a wrong cut fails rather than
// draws.
//
// A screen reader reads a strip as its fields, each with its name, its
// digits as one value and what they mean, never as 64 digits one by one:
// the digits are hidden from it and a text says what they hold. Its words
// are the page's (web/messages.json, through words.js), its numbers written
// as digits.js writes them. Loaded in the page with the section, and in
// node for its tests.
'use strict';

(function share(root, make) {
  if (typeof module === 'object' && module.exports) {
    module.exports = make(require('./words.js'), require('./digits.js'));
  } else {
    root.arithdemoBits = make(root.arithdemoWords, root.arithdemoDigits);
  }
}(typeof self === 'object' ? self : this, ({ say }, { minus, power }) => {

  // A pattern "0x..." as `count` binary digits.
  function binary(hex, count) {
    if (!/^0x[0-9A-F]+$/.test(hex)) throw new Error(`not a pattern: ${hex}`);
    const digits = BigInt(hex).toString(2).padStart(count, '0');
    if (digits.length !== count) throw new Error(`${hex} is wider than ${count} bits`);
    return digits;
  }
  const hexOf = (digits) => `0x${BigInt(`0b${digits}`).toString(16).toUpperCase()
    .padStart(Math.ceil(digits.length / 4), '0')}`;
  const all = (digits, bit) => !digits.includes(bit === '0' ? '1' : '0');

  // A pattern's fields in `format` (a row of the module's formats): sign,
  // exponent and fraction as binary digits (the fraction: the significand's
  // bits after the point), lead (the leading significand bit, "0" or "1";
  // null for infinity and NaN) and whether the pattern stores it
  // (explicit), stored (the exponent field's value), bias, exp (the true
  // exponent: stored - bias, or 1 - bias for zero and the subnormals; null
  // for infinity and NaN) and kind, as the module names it.
  function decode(hex, format) {
    const total = format.hex_digits * 4;
    const e = format.exponent_bits;
    const significand = total - 1 - e;
    if (significand !== format.digits - 1 && significand !== format.digits) {
      throw new Error(`${format.name}: ${total} bits hold no sign, ${e} exponent bits and ` +
        `${format.digits} significant bits`);
    }
    const explicit = significand === format.digits;
    const bits = binary(hex, total);
    const exponent = bits.slice(1, 1 + e);
    const rest = bits.slice(1 + e);
    const fraction = explicit ? rest.slice(1) : rest;
    const stored = parseInt(exponent, 2);
    const bias = 2 ** (e - 1) - 1;
    let kind;
    if (all(exponent, '1')) kind = all(fraction, '0') ? 'infinite' : 'nan';
    else if (all(exponent, '0')) kind = all(fraction, '0') ? 'zero' : 'subnormal';
    else kind = 'normal';
    const finite = kind !== 'infinite' && kind !== 'nan';
    const lead = finite ? (kind === 'normal' ? '1' : '0') : null;
    if (explicit && rest[0] !== (lead || '1')) {
      throw new Error(`${hex}: an x87 encoding that no x87 makes (its integer bit is ${rest[0]})`);
    }
    return {
      format: format.name,
      total,
      sign: bits[0],
      exponent,
      lead,
      explicit,
      fraction,
      stored,
      bias,
      exp: finite ? (kind === 'normal' ? stored : 1) - bias : null,
      kind,
    };
  }

  // A value of the module's answer (d, c, d_wide, c_wide, sum) as its
  // strip, held to what the module says of it.
  function float(value, formats) {
    const format = formats.find((f) => f.name === value.format);
    if (!format) throw new Error(`no format ${value.format}`);
    const strip = { kind: 'float', ...decode(value.bits, format) };
    const lead = strip.lead === null ? null : Number(strip.lead);
    const cut = [Number(strip.sign), strip.stored, strip.exp, lead, strip.kind];
    const told = [value.sign, value.exponent_stored, value.exponent, value.hidden, value.kind];
    if (cut.some((x, i) => x !== told[i])) {
      throw new Error(`${value.bits} cut as ${cut.join(', ')}, where the module gives ` +
        `${told.join(', ')}`);
    }
    return strip;
  }

  // An integer row's strip: the held factors at the width, and their exact
  // product at twice it, whose low half is what the width keeps.
  function integer(row) {
    const full = binary(row.full_hex, 2 * row.bits);
    const strip = {
      kind: 'integer',
      bits: row.bits,
      a: binary(row.a_hex, row.bits),
      b: binary(row.b_hex, row.bits),
      dropped: full.slice(0, row.bits),
      kept: full.slice(row.bits),
      values: { a: row.a, b: row.b, product: row.product },
    };
    if (strip.kept !== binary(row.product_hex, row.bits)) {
      throw new Error(`${row.product_hex} is not the low half of ${row.full_hex}`);
    }
    return strip;
  }

  // Each field: { name, note (what its digits mean), digits, told (what a
  // screen reader is told of the digits), kind (its class) }.
  function fields(strip) {
    const hex = (digits) => say('bits.told-hex', { value: hexOf(digits) });
    const field = (name, note, digits, told, kind) => ({ name, note, digits, told, kind });
    if (strip.kind === 'integer') {
      const n = strip.bits;
      const v = strip.values;
      return [
        field('a', say('bits.int-factor', { value: minus(v.a), bits: n }), strip.a, hex(strip.a),
          'strip-factor'),
        field('b', say('bits.int-factor', { value: minus(v.b), bits: n }), strip.b, hex(strip.b),
          'strip-factor'),
        field(say('bits.int-dropped'), say('bits.int-dropped-note', { bits: n, all: 2 * n }),
          strip.dropped, hex(strip.dropped), 'strip-dropped'),
        field(say('bits.int-kept'), say('bits.int-kept-note', { value: minus(v.product), bits: n }),
          strip.kept, hex(strip.kept), 'strip-kept'),
      ];
    }
    const finite = strip.exp !== null;
    const small = strip.kind === 'zero' || strip.kind === 'subnormal';
    let exponent = say('bits.exponent-special');
    if (strip.kind === 'normal') {
      exponent = say('bits.exponent-normal', { stored: strip.stored, bias: strip.bias,
        exp: minus(strip.exp), power: power(strip.exp) });
    } else if (small) {
      exponent = say('bits.exponent-small', { bias: strip.bias, exp: minus(strip.exp),
        power: power(strip.exp) });
    }
    let lead;
    if (strip.explicit) {
      lead = field(say('bits.integer'),
        say(strip.lead === null ? 'bits.integer-special'
          : small ? 'bits.integer-small' : 'bits.integer-normal'),
        strip.lead || '1', say('bits.told-bit', { value: strip.lead || '1' }), 'strip-integer');
    } else {
      lead = finite
        ? field(say('bits.hidden'), say(small ? 'bits.hidden-small' : 'bits.hidden-normal'),
          strip.lead, say('bits.told-bit', { value: strip.lead }), 'strip-hidden')
        : field(say('bits.hidden'), say('bits.hidden-special'), '', '', 'strip-hidden');
    }
    let fraction = say(strip.explicit ? 'bits.fraction-integer' : 'bits.fraction-hidden');
    if (strip.kind === 'infinite') fraction = say('bits.fraction-infinite');
    if (strip.kind === 'nan') fraction = say('bits.fraction-nan');
    return [
      field(say('bits.sign'), say('bits.sign-note'), strip.sign,
        say('bits.told-bit', { value: strip.sign }), 'strip-sign'),
      field(say('bits.exponent', { bits: strip.exponent.length }), exponent, strip.exponent,
        hex(strip.exponent), 'strip-exponent'),
      lead,
      field(say('bits.fraction', { bits: strip.fraction.length }), fraction, strip.fraction,
        hex(strip.fraction), 'strip-fraction'),
    ];
  }

  // Digits in groups of four from the right, so that a long field wraps
  // between groups on a narrow screen.
  function groups(digits) {
    const out = [];
    for (let end = digits.length; end > 0; end -= 4) {
      out.unshift(digits.slice(Math.max(0, end - 4), end));
    }
    return out;
  }

  // The strip as an element of `doc`, under its caption: a list of its
  // fields, each its name, its digits (hidden from a screen reader, which
  // is told them as one value), their hexadecimal and what they mean.
  function element(doc, strip, caption) {
    const box = doc.createElement('figure');
    box.className = `strip strip-${strip.kind}`;
    const head = doc.createElement('figcaption');
    head.textContent = caption;
    const list = doc.createElement('ul');
    list.className = 'strip-fields';
    for (const f of fields(strip)) {
      const li = doc.createElement('li');
      li.className = `strip-field ${f.kind}`;
      const name = doc.createElement('span');
      name.className = 'strip-name';
      name.textContent = f.name;
      const shown = doc.createElement('span');
      shown.className = 'strip-bits';
      shown.setAttribute('aria-hidden', 'true');
      for (const group of groups(f.digits)) {
        const g = doc.createElement('span');
        g.textContent = group;
        shown.append(g);
      }
      const told = doc.createElement('span');
      told.className = 'hidden';
      told.textContent = f.told ? `, ${f.told}, ` : ', ';
      // A field of more than a bit is shown in hexadecimal as well, as a
      // lesson reads it (a screen reader is told it once, above), in a
      // column of its own: beside the value that the note begins with, it
      // would read as a subtraction (0x9502F900 −1794967296), and right to
      // left the two would be drawn as one formula, reversed.
      const hex = doc.createElement('span');
      hex.className = 'strip-hex';
      hex.setAttribute('aria-hidden', 'true');
      if (f.digits.length > 1) hex.textContent = hexOf(f.digits);
      const note = doc.createElement('span');
      note.className = 'strip-note';
      note.textContent = f.note;
      li.append(name, told, ' ', shown, ' ', hex, ' ', note);
      list.append(li);
    }
    box.append(head, list);
    return box;
  }

  return { decode, float, integer, fields, groups, element };
}));
