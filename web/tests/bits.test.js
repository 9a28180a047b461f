// The section's strips of bits (web/bits.js) and its shortened digits
// (web/digits.js), in node: on the page's arithmetic module's own answers,
// each row a number typed as a reader types it, and on patterns of x87's
// extended format and binary128 written out by hand, which the module
// gives no pattern of. What each strip must show is worked out by hand
// from the formats' layout (sign, then the exponent field, then the
// significand's stored bits).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');

const ROOT = path.resolve(__dirname, '..', '..');
const MODULE = process.env.ARITHDEMO_HOST_NUMBERS ??
  path.join(ROOT, 'build', 'web', 'web', 'numbers.wasm');
const call = require('../numbers-call.js');
const bits = require('../bits.js');
const digits = require('../digits.js');
const { say } = require('../words.js');

const numbers = call.instantiate(fs.readFileSync(MODULE));
const floats = (d, c, hold) => call.ask(numbers, 'numbers_floats', [d, c],
  [hold === 'double' ? 1 : 0]);
const integers = (a, b) => call.ask(numbers, 'numbers_integers', [a, b]);
const FORMATS = floats('1e13', '3.14', 'single').formats;
const format = (name) => FORMATS.find((f) => f.name === name);
const zeros = (n) => '0'.repeat(n);
const ones = (n) => '1'.repeat(n);

// [typed d, held in, sign, exponent field, stored, true exponent, hidden,
//  fraction, kind, what the row is there to catch]
const FLOATS = [
  ['1e13', 'single', '0', '10101010', 170, 43, '1', '00100011000010011100111', 'normal',
    'the program\'s d, 0x551184E7: a cut one bit off (sign or hidden bit counted in the pattern)'],
  ['-0', 'double', '1', zeros(11), 0, -1022, '0', zeros(52), 'zero',
    'negative zero: the sign lost, or zero given the hidden bit 1'],
  ['0', 'single', '0', zeros(8), 0, -126, '0', zeros(23), 'zero',
    'zero in binary32: the bias of binary64 used for every format'],
  ['1e-320', 'double', '0', zeros(11), 0, -1022, '0', `${zeros(41)}11111101000`, 'subnormal',
    'a subnormal: its hidden bit taken as 1, its exponent as stored - bias = -1023'],
  ['5e-324', 'double', '0', zeros(11), 0, -1022, '0', `${zeros(51)}1`, 'subnormal',
    'the least subnormal: the last bit lost by a short pad of the pattern'],
  ['2.2250738585072014e-308', 'double', '0', `${zeros(10)}1`, 1, -1022, '1', zeros(52), 'normal',
    'the least normal number: read as a subnormal, or its exponent off by one from theirs'],
  ['1.7976931348623157e308', 'double', '0', `${ones(10)}0`, 2046, 1023, '1', ones(52), 'normal',
    'the largest finite binary64 number: an exponent field of 2046 taken for infinity\'s'],
  ['3.4028234663852886e38', 'single', '0', `${ones(7)}0`, 254, 127, '1', ones(23), 'normal',
    'the largest finite binary32 number'],
  ['1e39', 'single', '0', ones(8), 255, null, null, zeros(23), 'infinite',
    'an overflow to infinity: an exponent or a hidden bit said for it'],
  ['-inf', 'double', '1', ones(11), 2047, null, null, zeros(52), 'infinite',
    'negative infinity'],
  ['nan', 'single', null, ones(8), 255, null, null, `1${zeros(22)}`, 'nan',
    'NaN in binary32: its fraction not all zeros, taken for infinity'],
  ['-1.5', 'single', '1', '01111111', 127, 0, '1', `1${zeros(22)}`, 'normal',
    'a negative normal number, bias 127: the exponent 0 drawn as 127'],
];

for (const [typed, hold, sign, exponent, stored, exp, lead, fraction, kind, why] of FLOATS) {
  test(`the strip of ${typed} in ${hold}: ${why}`, () => {
    const reply = floats(typed, '1', hold);
    assert.equal(reply.ok, true);
    const strip = bits.float(reply.d, reply.formats);
    // A NaN's sign is the device's.
    if (sign !== null) assert.equal(strip.sign, sign);
    assert.deepEqual([strip.exponent, strip.stored, strip.exp, strip.lead, strip.fraction,
      strip.kind, strip.explicit], [exponent, stored, exp, lead, fraction, kind, false]);
    assert.equal(1 + strip.exponent.length + strip.fraction.length, hold === 'double' ? 64 : 32);
  });
}

test('d widened to binary64 keeps its bits, under binary64\'s exponent field', () => {
  const reply = floats('1e13', '3.14', 'single');
  const strip = bits.float(reply.d_wide, reply.formats);
  assert.deepEqual([strip.format, strip.exponent, strip.stored, strip.exp],
    ['binary64', '10000101010', 1066, 43]);
  assert.equal(strip.fraction, `00100011000010011100111${zeros(29)}`);
  const sum = bits.float(reply.sum, reply.formats);
  assert.deepEqual([sum.format, sum.exp, sum.kind], ['binary64', 43, 'normal']);
});

// Patterns the module gives none of, written out by hand: [format,
// pattern, sign, stored, true exponent, leading bit, fraction, kind, what
// the row is there to catch]. x87 stores its integer bit; binary128 hides
// its leading bit as the narrower formats do.
const X87 = 'x87 extended';
const WIDE = [
  [X87, '0x3FFF8000000000000000', '0', 16383, 0, '1', zeros(63), 'normal',
    'x87\'s 1: its stored integer bit read as the fraction\'s first bit'],
  [X87, '0x80000000000000000000', '1', 0, -16382, '0', zeros(63), 'zero',
    'x87\'s -0'],
  [X87, '0x00000000000000000001', '0', 0, -16382, '0', `${zeros(62)}1`, 'subnormal',
    'x87\'s least subnormal: exponent 1 - bias, its integer bit 0'],
  [X87, '0x7FFEFFFFFFFFFFFFFFFF', '0', 32766, 16383, '1', ones(63), 'normal',
    'x87\'s largest finite number'],
  [X87, '0x7FFF8000000000000000', '0', 32767, null, null, zeros(63), 'infinite',
    'x87\'s infinity: its integer bit, 1, taken for a NaN\'s fraction'],
  [X87, '0xFFFFC000000000000000', '1', 32767, null, null, `1${zeros(62)}`, 'nan',
    'the NaN an x87 makes for an invalid operation'],
  ['binary128', '0x3FFF0000000000000000000000000000', '0', 16383, 0, '1', zeros(112), 'normal',
    'binary128\'s 1: an integer bit looked for as in x87\'s format of the same exponent'],
  ['binary128', `0x7FFE${'F'.repeat(28)}`, '0', 32766, 16383, '1', ones(112), 'normal',
    'binary128\'s largest finite number'],
  ['binary128', `0x8000${zeros(27)}1`, '1', 0, -16382, '0', `${zeros(111)}1`, 'subnormal',
    'binary128\'s least subnormal, negative'],
];

for (const [name, hex, sign, stored, exp, lead, fraction, kind, why] of WIDE) {
  test(`${name} ${hex} is cut into its fields: ${why}`, () => {
    const strip = bits.decode(hex, format(name));
    assert.deepEqual([strip.sign, strip.stored, strip.exp, strip.lead, strip.fraction, strip.kind,
      strip.explicit], [sign, stored, exp, lead, fraction, kind, name === X87]);
  });
}

// x87 encodings that the 80387 and later never make: an unnormal (integer
// bit 0, exponent neither zeros nor ones), a pseudo-denormal (integer bit
// 1, exponent zeros), a pseudo-infinity (integer bit 0, exponent ones).
for (const hex of ['0x3FFF0000000000000000', '0x00008000000000000000', '0x7FFF0000000000000000']) {
  test(`x87 ${hex}, which no x87 makes, is refused rather than drawn`, () => {
    assert.throws(() => bits.decode(hex, format(X87)), /no x87 makes/);
  });
}

test('a format whose facts do not add up to its pattern is refused', () => {
  assert.throws(() => bits.decode('0x00000000', { ...format('binary32'), digits: 22 }),
    /hold no sign/);
  assert.throws(() => bits.decode('0x100000000', format('binary32')), /wider than 32/);
});

// Each of what the module says of a value, set wrong: the cut must not
// agree with it.
for (const [member, wrong] of [['sign', 1], ['exponent_stored', 171], ['exponent', 44],
  ['hidden', 0], ['kind', 'subnormal']]) {
  test(`a cut that disagrees with the module's ${member} fails rather than draws`, () => {
    const reply = floats('1e13', '3.14', 'single');
    assert.throws(() => bits.float({ ...reply.d, [member]: wrong }, reply.formats),
      /where the module gives/);
  });
}

// [a, b, width, signed, a's bits, the product's dropped high half, kept
//  low half, what the row is there to catch]
const INTEGERS = [
  ['50000', '50000', 32, true, '00000000000000001100001101010000', zeros(32),
    '10010101000000101111100100000000',
    'the program\'s 50000 squared, 0x9502F900: the halves swapped'],
  ['-1', '1', 8, true, ones(8), ones(8), ones(8),
    'a negative product: its high half is its sign, all ones, not zeros'],
  ['200', '1', 8, true, '11001000', ones(8), '11001000',
    'a wrapped factor: drawn from the typed 200 rather than the held -56'],
  ['-128', '-128', 8, true, '10000000', '01000000', zeros(8),
    'a promoted width: the product is 16384, whose high half is not sign bits'],
  ['65535', '65535', 16, false, ones(16), `${ones(15)}0`, `${zeros(15)}1`,
    'a promoted width: the full product cut at 32 bits rather than twice the width'],
  ['65536', '65536', 32, false, `${zeros(15)}1${zeros(16)}`, `${zeros(31)}1`, zeros(32),
    '2^32: all the product in the dropped half, none kept'],
  ['4294967296', '4294967296', 64, false, `${zeros(31)}1${zeros(32)}`, `${zeros(63)}1`, zeros(64),
    '2^64 at 64 bits: a 128-bit product cut short by a 64-bit number type'],
];

for (const [a, b, width, signed, aBits, dropped, kept, why] of INTEGERS) {
  test(`the strip of ${a} x ${b} in ${width} bits: ${why}`, () => {
    const row = integers(a, b).rows.find((r) => r.bits === width && r.signed === signed);
    const strip = bits.integer(row);
    assert.deepEqual([strip.a, strip.dropped, strip.kept], [aBits, dropped, kept]);
  });
}

test('a product whose low half is not the machine\'s fails rather than draws', () => {
  const row = integers('50000', '50000').rows.find((r) => r.bits === 32 && r.signed);
  assert.throws(() => bits.integer({ ...row, product_hex: '0x9502F901' }), /low half/);
});

// A strip as a screen reader reads it: each field's name, its digits as
// one hexadecimal value, never one by one, and what they mean, with the
// numbers of this value in them.
const told = (strip) => bits.fields(strip).map((f) => [f.name, f.told, f.note]);
test('a screen reader is told the fields of the program\'s d, not its 32 digits', () => {
  const reply = floats('1e13', '3.14', 'single');
  assert.deepEqual(told(bits.float(reply.d, reply.formats)), [
    [say('bits.sign'), say('bits.told-bit', { value: 0 }), say('bits.sign-note')],
    [say('bits.exponent', { bits: 8 }), say('bits.told-hex', { value: '0xAA' }),
      say('bits.exponent-normal', { stored: 170, bias: 127, exp: 43, power: '2⁴³' })],
    [say('bits.hidden'), say('bits.told-bit', { value: 1 }), say('bits.hidden-normal')],
    [say('bits.fraction', { bits: 23 }), say('bits.told-hex', { value: '0x1184E7' }),
      say('bits.fraction-hidden')],
  ]);
});

test('the words of a subnormal, an infinity and a NaN say what each is', () => {
  const tiny = floats('5e-324', '0', 'double').d;
  assert.deepEqual(told(bits.float(tiny, FORMATS)).slice(1, 3).map((f) => f[2]), [
    say('bits.exponent-small', { bias: 1023, exp: '\u22121022', power: '2⁻¹⁰²²' }),
    say('bits.hidden-small')]);
  const inf = told(bits.float(floats('inf', '0', 'double').d, FORMATS));
  assert.deepEqual(inf.map((f) => f[2]), ['bits.sign-note', 'bits.exponent-special',
    'bits.hidden-special', 'bits.fraction-infinite'].map((key) => say(key)));
  assert.equal(inf[2][1], '', 'a hidden bit told for infinity');
  const nan = told(bits.float(floats('nan', '0', 'single').d, FORMATS));
  assert.equal(nan[3][2], say('bits.fraction-nan'));
  const x87 = told(bits.decode('0x3FFF8000000000000000', format(X87)));
  assert.deepEqual(x87[2], [say('bits.integer'), say('bits.told-bit', { value: 1 }),
    say('bits.integer-normal')]);
  assert.equal(x87[3][0], say('bits.fraction', { bits: 63 }));
});

test('a screen reader is told the integer strip\'s halves and the values held', () => {
  const row = integers('50000', '50000').rows.find((r) => r.bits === 32 && r.signed);
  const hex = (value) => say('bits.told-hex', { value });
  const factor = [hex('0x0000C350'), say('bits.int-factor', { value: 50000, bits: 32 })];
  assert.deepEqual(told(bits.integer(row)), [
    ['a', ...factor],
    ['b', ...factor],
    [say('bits.int-dropped'), hex('0x00000000'),
      say('bits.int-dropped-note', { bits: 32, all: 64 })],
    [say('bits.int-kept'), hex('0x9502F900'),
      say('bits.int-kept-note', { value: '\u22121794967296', bits: 32 })],
  ]);
});

// [exact text, what stands, digits left out, significant digits, the fault]
const DIGITS = [
  ['9999999827968', '9999999827968', false, null, 'a short value cut at all'],
  ['-0', '\u22120', false, null, 'the sign of zero lost'],
  ['nan', 'nan', false, null, 'a value without digits taken for a number'],
  ['0.1000000000000000055511151231257827021181583404541015625',
    '0.1000000000000000055511151\u2026', true, 55,
    'a value below 1 put in scientific notation, or its 0 counted'],
  ['9999999827971.1400001049041748046875', '9999999827971.140000104904\u2026', true, 35,
    'a whole part counted apart from the fraction\'s digits'],
  ['-0.000000000000000000001694065894508600678136645001359283924102783203125',
    '\u22121.694065894508600678136645\u2026\u00d710\u207b\u00b2\u00b9', true, 49,
    'leading zeros shown as a wall, or counted as significant'],
  [`1${zeros(35)}`, `1.${zeros(24)}\u2026\u00d710\u00b3\u2075`, true, 36,
    'a huge whole number cut before its point, so that it reads smaller'],
  [`4.${'9'.repeat(40)}`, `4.${'9'.repeat(24)}\u2026`, true, 41,
    'the cut rounding up to 5'],
  [`123456789012345678901234.5${'6'.repeat(10)}`, '123456789012345678901234.5\u2026', true, 35,
    'the whole part of 24 digits cut, or put in scientific notation'],
];

for (const [text, shown, cut, count, why] of DIGITS) {
  test(`${text.slice(0, 20)} is shown as ${shown}: ${why}`, () => {
    assert.deepEqual(digits.shorten(text), { text: shown, cut, count,
      full: text.replace(/^-/, '\u2212') });
  });
}

test('the least subnormal binary64 number, 751 digits, stands in a line', () => {
  const exact = floats('5e-324', '0', 'double').d.exact;
  const s = digits.shorten(exact);
  assert.equal(s.count, 751);
  assert.equal(s.text, '4.940656458412465441765687\u2026\u00d710\u207b\u00b3\u00b2\u2074');
});

test('binary128\'s spacing at zero, 2^-16494, stands as a power of two', () => {
  const row = floats('-0', '0', 'double').formats.find((f) => f.name === 'binary128');
  assert.equal(row.spacing_exp, -16494);
  const s = digits.shorten(row.spacing);
  assert.equal(s.count, 11529); // 16494 decimals, 4965 of them leading zeros
  assert.ok(s.text.length < 40, s.text);
  assert.equal(digits.power(row.spacing_exp), '2\u207b\u00b9\u2076\u2074\u2079\u2074');
});

// A strip draws each field's bits in fours from the right, so that each
// group is one hexadecimal digit of the value a screen reader is told:
// binary32's 23-bit fraction as 001 0001 1000 0100 1110 0111, 0x1184E7
// (docs/why.md's table), never 0010 0011 0000 1001 1100 111.
test('a strip\'s groups of four are its hexadecimal digits, counted from the right', () => {
  const reply = floats('1e13', '3.14', 'single');
  const d = bits.float(reply.d, reply.formats);
  assert.deepEqual(bits.groups(d.fraction), ['001', '0001', '1000', '0100', '1110', '0111']);
  const strips = [d, bits.float(reply.d_wide, reply.formats),
    bits.float(floats('-1e-320', '0', 'double').d, FORMATS),
    bits.decode('0x3FFF8000000000000000', format(X87)),
    bits.integer(integers('46341', '46341').rows.find((r) => r.bits === 32 && r.signed))];
  for (const strip of strips) {
    for (const f of bits.fields(strip).filter((x) => / in hexadecimal$/.test(x.told))) {
      const shown = bits.groups(f.digits).map((g) => parseInt(g, 2).toString(16).toUpperCase());
      assert.equal(`0x${shown.join('')}`, f.told.split(' ')[0], `${strip.format} ${f.name}`);
    }
  }
});

// Numbers drawn side by side, each to the digit where they part, and one
// (or four) more; [texts, extra, shown, the fault].
const TOLD = [
  [['0.1', '0.1000000000000000055511151231257827021181583404541015625'], 4,
    ['0.1', '0.1000000000000000055511\u2026'], '0.1 as a double cut before its error shows'],
  [['0.299999999999999988897769753748434595763683319091796875',
    '0.3000000000000000166533453693773481063544750213623046875',
    '0.3000000000000000444089209850062616169452667236328125'], 1,
  ['0.299999999999999988\u2026', '0.300000000000000016\u2026', '0.300000000000000044\u2026'],
  'a sum and its neighbours cut to twelve digits, where they read alike'],
  [['3.138671875', '3.1400001049041748046875', '3.140625'], 1,
    ['3.138671875', '3.14000\u2026', '3.140625'], 'a short exact value cut'],
  [['10000000272564224', '10000000272564225', '10000000272564226'], 1,
    ['10000000272564224', '10000000272564225', '10000000272564226'],
    'a whole number cut before its point'],
  [['-2', '-1.9999999999999997779553950749686919152736663818359375'], 1,
    ['\u22122', '\u22121.9\u2026'], 'a minus sign lost, or a number cut as if it were 2'],
];
for (const [texts, extra, shown, why] of TOLD) {
  test(`${texts[1].slice(0, 20)} is told from its neighbours as ${shown[1]}: ${why}`, () => {
    assert.deepEqual(digits.tell(texts, extra), shown);
  });
}

// A count of units: never 0.00, 1.00 or 0.50 where it is not that.
test('a count of units is rounded to two places, never to one it is not', () => {
  assert.deepEqual(['1607.6800537109375', '0.3199462890625', '0.5', '0.000000059604644775390625',
    '0.00006103515625', '0.9999', '0.49961', '-0.0078125'].map(digits.approx),
  ['1607.68', '0.32', '0.5', '6.0\u00d710\u207b\u2078', '0.000061', '0.9999', '0.4996',
    '\u22120.0078']);
});
