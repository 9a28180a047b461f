#!/usr/bin/env python3
"""Hold the page's arithmetic (web/numbers.cpp) to an oracle that is not
that code: every answer of its table of cases is worked out here with
Python's fractions, struct and float, and must come back byte for byte
(a NaN's sign aside, which is the device's). The same table, with its
answers, holds the page's WebAssembly module, called as the page calls it
(web/tests/host/numbers-answers.js), so the native and the WebAssembly
builds give the same bytes.

Usage: tests/numbers_oracle.py --cli PROGRAM [ARGUMENT...] --expected FILE
       tests/numbers_oracle.py --table
  --cli       the native build of the arithmetic (tests/numbers_cli.cpp), or
              the page's module through web/tests/host/numbers-answers.js:
              run it on every case and compare its answers with the oracle's
  --expected  the program's exact output (tests/expected_output.txt): the
              program's own numbers must give the program's lines
  --table     print the cases and their answers as JSON, for other tests,
              the boundaries of the section's rules marked
"""

import argparse
import json
import math
import re
import struct
import subprocess
import sys
from fractions import Fraction

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)  # binary128's spacing at 0 has 16494 digits

FIELD_MAX = 1000

# The formats that d + c is summed in, in the page's order: name,
# significant bits, exponent bits, whether the pattern stores the leading
# bit too, the C++ type that the device computes it in (None: it has no
# such type), and whether the page shows its row at once.
FORMATS = (
    ("binary32", 24, 8, False, "float", False),
    ("binary64", 53, 11, False, "double", True),
    ("x87 extended", 64, 15, True, None, False),
    ("binary128", 113, 15, False, None, False),
)
BINARY32 = next(f for f in FORMATS if f[4] == "float")
BINARY64 = next(f for f in FORMATS if f[4] == "double")


def hex_digits(fmt):
    """Of the whole pattern: the sign, the exponent, the bits stored of the
    significand."""
    bits = 1 + fmt[2] + fmt[1] - (0 if fmt[3] else 1)
    assert bits % 4 == 0, f"{fmt[0]}: a pattern of {bits} bits"
    return bits // 4


def bias(fmt):
    return 2 ** (fmt[2] - 1) - 1


def emin(fmt):
    """The exponent of the smallest normal number."""
    return 1 - bias(fmt)


def emax(fmt):
    """The exponent of the largest finite numbers."""
    return bias(fmt)


# The widths of the integer rows, each signed then unsigned, and int's.
INT_BITS = 32
WIDTHS = [(bits, is_signed, ("" if is_signed else "u") + f"int{bits}_t")
          for bits in (8, 16, 32, 64) for is_signed in (True, False)]


def half_power(k):
    """2^-k, every digit, as d.ddd...e-N: 5^k / 10^k."""
    digits = str(5 ** k)
    return f"{digits[0]}.{digits[1:]}e-{k - len(digits) + 1}"


# Values typed at the boundaries of what the section says of a value as
# held, in each format: [typed, hold, what it is there to catch].
BOUNDARIES = [
    ("1.1754943e-38", "single", "below binary32's least normal number, "
     "held as it: not called subnormal"),
    ("1.1754944e-38", "single", "just above the least normal number"),
    (half_power(150), "single", "half binary32's least subnormal, 2^-150: "
     "a tie, to 0"),
    ("7.0064923216240854e-46", "single", "just above 2^-150: the least "
     "subnormal, not zero"),
    (str(2 ** 128 - 2 ** 103), "single", "the largest finite number plus "
     "half a spacing, 2^128 - 2^103: infinity"),
    (str(2 ** 128 - 2 ** 103 - 1), "single", "just below it: the largest "
     "finite number, not infinity"),
    ("2.2250738585072012e-308", "double", "below binary64's least normal "
     "number, held as it"),
    ("2.2250738585072016e-308", "double", "just above it"),
    (half_power(1075), "double", "half binary64's least subnormal, "
     "2^-1075: a tie, to 0"),
    ("2.4703282292062328e-324", "double", "just above 2^-1075"),
    (str(2 ** 1024 - 2 ** 970), "double", "binary64's largest finite number "
     "plus half a spacing: infinity"),
    (str(2 ** 1024 - 2 ** 970 - 1), "double", "just below it"),
]

# Each case is a request, with what it is there to catch.
CASES = [
    # The program's numbers and the starting points a teacher reaches for.
    (("integers", "40000", "40000"), "the program's first line"),
    (("integers", "50000", "50000"), "the program's second line; signed, "
     "-1794967296, undefined in int32_t; uint16_t's 50000 squared "
     "overflows int"),
    (("integers", "46341", "46341"), "just past 2^31 - 1: undefined in "
     "int32_t, and in uint16_t after promotion to int"),
    (("integers", "65536", "65536"), "2^32: zero in 32 bits, yet the true "
     "product is 2^32, not the wrapped factors' 0"),
    (("floats", "1e13", "3.14", "single"), "the program's last two lines"),
    (("floats", "0.1", "0.2", "double"), "%f hides the digits; the sum is a "
     "tie, to the even neighbour above"),
    (("floats", "1e16", "1", "single"), "c lost whole"),
    (("floats", "1e16", "1", "double"), "c lost whole, a tie to even below"),
    # The largest square that fits each width, and the next.
    (("integers", "11", "11"), "signed 8 bits: 121 fits"),
    (("integers", "12", "12"), "signed 8 bits: 144 does not: narrowed, "
     "not undefined"),
    (("integers", "127", "2"), "int8_t: 254 in int, defined, narrowed to -2"),
    (("integers", "15", "15"), "unsigned 8 bits: 225 fits"),
    (("integers", "16", "16"), "unsigned 8 bits: 256 wraps to 0"),
    (("integers", "181", "181"), "signed 16 bits: 32761 fits; uint16_t "
     "defined"),
    (("integers", "182", "182"), "signed 16 bits: 33124 does not"),
    (("integers", "-32768", "-32768"), "int16_t's largest product, 2^30: "
     "int holds it, defined, narrowed"),
    (("integers", "255", "255"), "unsigned 16 bits: 65025 fits"),
    (("integers", "256", "256"), "unsigned 16 bits: 2^16 wraps"),
    (("integers", "46340", "46340"), "signed 32 bits: the largest square; "
     "uint16_t defined, narrowed"),
    (("integers", "65535", "65535"), "unsigned 32 bits: the largest square; "
     "uint16_t undefined, in int"),
    (("integers", "-65536", "32768"), "-2^31: int32_t's least, defined"),
    (("integers", "-46341", "46341"), "below -2^31: undefined in int32_t"),
    (("integers", "3037000499", "3037000499"), "signed 64 bits: fits"),
    (("integers", "3037000500", "3037000500"), "signed 64 bits: does not"),
    (("integers", "4294967295", "4294967295"), "unsigned 64 bits: fits"),
    (("integers", "4294967296", "4294967296"), "unsigned 64 bits: 2^64"),
    # Zero, -1, and the most negative value times -1.
    (("integers", "0", "-1"), "zero, and -1 wrapped into the unsigned"),
    (("integers", "-1", "-1"), "-1 squared"),
    (("integers", "128", "32768"), "2^7 and 2^15: past the signed widths"),
    (("integers", "2147483648", "9223372036854775808"), "2^31 and 2^63"),
    (("integers", "-128", "-1"), "the most negative 8-bit value times -1"),
    (("integers", "-32768", "-1"), "the most negative 16-bit value"),
    (("integers", "-2147483648", "-1"), "the most negative 32-bit value"),
    (("integers", "-9223372036854775808", "-1"), "the most negative 64-bit"),
    (("integers", "-9223372036854775808", "-9223372036854775808"),
     "2^126, a product of 127 bits"),
    (("integers", "18446744073709551615", "18446744073709551615"),
     "the largest 128-bit product"),
    (("integers", "-18446744073709551615", "3"), "the magnitude 2^64 - 1"),
    # Factors beyond 64 bits, reduced modulo 2^bits.
    (("integers", "18446744073709551616", "3"), "2^64: wraps in every width"),
    (("integers", "-18446744073709551616", "1"), "-2^64"),
    (("integers", "18446744073709551617", "1"), "2^64 + 1"),
    (("integers", "123456789012345678901234567890", "-98765432109876543210"),
     "both far beyond 64 bits"),
    (("integers", "9" * 1000, "7"), "a thousand digits"),
    (("integers", "9" * 1000, "-" + "9" * 999), "the longest product, of "
     "1999 digits"),
    (("integers", "+0007", "-0"), "signs and leading zeros: 7 and 0"),
    # What is refused, each field at fault named.
    (("integers", "", "1"), "empty"),
    (("integers", "1", ""), "the second field empty"),
    (("integers", "12a", "1"), "letters"),
    (("integers", "1", "3,14"), "a decimal comma"),
    (("integers", "1.0", "1"), "a point"),
    (("integers", " 1", "1"), "a space"),
    (("integers", "-", "1"), "a sign alone"),
    (("integers", "+-1", "1"), "two signs"),
    (("integers", "1" * 1001, "1"), "1001 characters"),
    (("integers", "1" * 1000, "x"), "1000 characters are fine; b is not"),
    (("integers", "x", "1" * 1001), "both fields at fault"),
    (("integers", "1" * 1001, ""), "too long, and empty"),
    (("integers", "\u00e9" * 501, "1"), "1002 bytes, none a digit: syntax, "
     "not too_long"),
    (("integers", "\u4e2d" * 1001, "\u4e2d" * 1001), "3003 bytes each, none "
     "a digit: syntax; sent as they are, the two overflow the module's "
     "buffer"),
    (("integers", "1" * 1000 + "x", "1"), "a letter at byte 1001: syntax"),
    (("integers", "1" * 1001 + "x", "1"), "a letter past byte 1001: unread, "
     "too_long"),
    # Ties to even, at and above 2^53 and 2^24.
    (("floats", "9007199254740992", "1", "double"), "2^53 + 1: a tie, to 2^53"),
    (("floats", "9007199254740993", "1", "double"), "2^53 + 1 typed: rounded"),
    (("floats", "9007199254740994", "1", "double"), "a tie, up to even"),
    (("floats", "9007199254740991", "1", "double"), "2^53 - 1 + 1: exact, "
     "in the next binade"),
    (("floats", "4503599627370496", "0.5", "double"), "2^52 + 1/2: a tie"),
    (("floats", "16777216", "1", "single"), "2^24 + 1 in binary32: a tie"),
    (("floats", "16777218", "1", "single"), "a tie, up to even"),
    (("floats", "-1e16", "-1", "double"), "a negative tie"),
    (("floats", "16777216", "3", "double"), "a tie in binary32, rounded "
     "here: up to even"),
    (("floats", "18446744073709551616", "3", "double"), "2^64 + 3: a tie in "
     "x87's format"),
    (("floats", "-10384593717069655257060992658440192", "-3", "double"),
     "-(2^113 + 3): a tie in binary128"),
    (("floats", "1.0000000000000002", "1", "double"), "d in a finer binade "
     "than the sum: half units, and a tie"),
    (("floats", "1", "-3", "double"), "a negative sum"),
    (("floats", "0.1", "-0.3", "double"), "a negative sum, rounded"),
    (("floats", "-1e13", "3.14", "single"), "the program's d, negative"),
    (("floats", "1e+16", "1", "double"), "an exponent with a +"),
    (("floats", "6.02e+23", "1", "single"), "an exponent with a +"),
    # Subnormals and underflow.
    (("floats", "1e-40", "0", "single"), "a binary32 subnormal"),
    (("floats", "1e-40", "1e-40", "single"), "a sum of subnormals"),
    (("floats", "1e-45", "0", "single"), "the smallest binary32 subnormal"),
    (("floats", "1e-46", "0", "single"), "below it: zero"),
    (("floats", "1.40129846432481707092372958328991613128026194187651577175706"
      "828388979108268586060148663818836212158203125e-45", "0", "single"),
     "the smallest subnormal typed exactly: not rounded"),
    (("floats", "1.17549435082228750796873653722224567781866555677208752150875"
      "17062784172594547271728515625e-38", "-0", "single"),
     "the smallest normal typed exactly: no underflow"),
    (("floats", "4.9e-324", "0", "double"), "the smallest binary64 subnormal"),
    (("floats", "2.2250738585072014e-308", "-2.2250738585072009e-308",
      "double"), "a normal less a subnormal"),
    (("floats", "1e-320", "1e-320", "double"), "binary64 subnormals: a "
     "subnormal sum"),
    (("floats", "3e-308", "1e-320", "double"), "a normal sum whose unit is "
     "2^-1074, as a subnormal's is"),
    (("floats", "4.9e-324", "1.7976931348623157e308", "double"),
     "the widest exact sum"),
    (("floats", "1e-300", "1e300", "double"), "d far finer than the sum: "
     "taking d away again rounds"),
    # The rules the section states, at their boundaries, each with its
    # negative twin (BOUNDARIES, below): a value rounds to the least normal
    # number from below as from above, is held as zero at half the least
    # subnormal number (a tie, to the even 0) and as it just above, and as
    # infinity from half a spacing past the largest finite number, as that
    # number just below.
    *[(("floats", sign + text, "0", hold), f"{sign}{why}")
      for text, hold, why in BOUNDARIES for sign in ("", "-")],
    (("floats", "1e23", "1", "double"), "c a tiny part of a unit: never "
     "0.00 units"),
    (("floats", "1", "1e20", "double"), "d a tiny part of a unit of the sum"),
    (("floats", "1", "1e8", "single"), "the fourth line takes d away in "
     "binary64: 99999999, where binary32 gives 100000000"),
    # Zeros, infinities, NaN.
    (("floats", "-0", "-0", "single"), "-0 + -0 is -0"),
    (("floats", "-0", "0", "double"), "-0 + 0 is 0"),
    (("floats", "-0", "-1", "double"), "d -0, a negative sum"),
    (("floats", "0", "0", "double"), "zero: the finest spacing of each format"),
    (("floats", "0", "4.9e-324", "double"), "the longest answer"),
    (("floats", "inf", "1", "single"), "d infinite"),
    (("floats", "-Infinity", "INF", "double"), "-inf + inf is NaN"),
    (("floats", "1", "inf", "double"), "c infinite"),
    (("floats", "nan", "1", "double"), "d NaN"),
    (("floats", "NaN", "-nan", "single"), "both NaN"),
    (("floats", "-nan", "1", "double"), "a typed NaN's sign, read in binary64"),
    # Overflow.
    (("floats", "1e39", "1", "single"), "beyond binary32: infinity"),
    (("floats", "1e309", "1", "double"), "beyond binary64: infinity"),
    (("floats", "3.4028235e38", "3.4028235e38", "single"),
     "the binary32 sum overflows, the binary64 one does not"),
    (("floats", "3.4028234663852886e38", "2e31", "double"),
     "a finite sum that rounds past binary32's largest: infinity in its "
     "exact row, not 2^128"),
    (("floats", "1.7976931348623157e308", "1.7976931348623157e308", "double"),
     "the binary64 sum overflows: no figure"),
    (("floats", "1.7976931348623157e308", "9e291", "double"),
     "the neighbour above is 2^1024, past the largest finite number"),
    (("floats", "1e300", "1", "double"), "d finite but beyond binary32: no "
     "spacing there"),
    (("floats", "1" * 1000, "1", "double"), "1e999, a thousand digits"),
    (("floats", "1e99999999999999999999", "1", "double"), "a long exponent"),
    (("floats", "1e-99999999999999999999", "1", "double"), "tiny: underflow"),
    (("floats", "0e99999999", "1", "single"), "zero, whatever the exponent"),
    (("floats", "0." + "0" * 997 + "1", "1", "double"), "1e-998: 1000 "
     "characters"),
    (("floats", "." + "3" * 999, "5.", "single"), "no digit before the "
     "point, none after"),
    (("floats", "+0.5", "0.25", "single"), "exact: not rounded"),
    (("floats", "0", "0.0078125", "single"), "a tie at the sixth decimal: "
     "%f rounds it to even"),
    (("floats", "-0.0078125", "0", "double"), "the same tie, negative"),
    # What is refused, each field at fault named.
    (("floats", "", "1", "single"), "empty"),
    (("floats", "1", "", "double"), "the second field empty"),
    (("floats", "3,14", "1", "single"), "a decimal comma"),
    (("floats", "abc", "1", "single"), "letters"),
    (("floats", "1e", "1", "single"), "an exponent without digits"),
    (("floats", "e5", "1", "single"), "an exponent alone"),
    (("floats", ".", "1", "single"), "a point alone"),
    (("floats", "1.2.3", "1", "single"), "two points"),
    (("floats", "0x10", "1", "single"), "hexadecimal"),
    (("floats", " 1", "1", "single"), "a space"),
    (("floats", "infinit", "1", "single"), "not quite a word"),
    (("floats", "nan(1)", "1", "single"), "a NaN's payload"),
    (("floats", "1e5.5", "1", "single"), "a fractional exponent"),
    (("floats", "1", "1" * 1001, "double"), "1001 characters"),
    (("floats", "1" * 1001, "x", "double"), "both fields at fault"),
    (("floats", "inf" * 334, "1", "single"), "1002 bytes of the words' "
     "letters: too_long, not syntax"),
]


# ---- Exact values ----------------------------------------------------------
# A value is (kind, negative, magnitude): kind "finite", "inf" or "nan".

def floor_log2(q):
    e = q.numerator.bit_length() - q.denominator.bit_length()
    if Fraction(2) ** e > q:
        e -= 1
    if Fraction(2) ** (e + 1) <= q:
        e += 1
    return e


def round_to(value, fmt):
    """To nearest, ties to even (Python's round of a Fraction)."""
    kind, neg, q = value
    if kind != "finite" or q == 0:
        return value
    digits = fmt[1]
    if floor_log2(q) > emax(fmt):
        return ("inf", neg, None)
    quantum = Fraction(2) ** (max(floor_log2(q), emin(fmt)) - (digits - 1))
    rounded = round(q / quantum) * quantum
    if rounded >= Fraction(2) ** (emax(fmt) + 1):
        return ("inf", neg, None)
    return ("finite", neg, rounded)


def signed(value):
    return -value[2] if value[1] else value[2]


def add(x, y):
    if "nan" in (x[0], y[0]):
        return ("nan", False, None)
    if x[0] == "inf" or y[0] == "inf":
        if x[0] == y[0] and x[1] != y[1]:
            return ("nan", False, None)
        return x if x[0] == "inf" else y
    total = signed(x) + signed(y)
    return ("finite", total < 0 or (total == 0 and x[1] and y[1]), abs(total))


def negate(x):
    return (x[0], not x[1], x[2])


def from_float(v):
    neg = math.copysign(1.0, v) < 0
    if math.isnan(v):
        return ("nan", neg, None)
    if math.isinf(v):
        return ("inf", neg, None)
    return ("finite", neg, abs(Fraction(v)))


def to_float(value):
    kind, neg, q = value
    v = {"nan": math.nan, "inf": math.inf}.get(kind)
    v = float(q) if v is None else v
    return -v if neg else v


def decimal(q):
    """Every digit of a dyadic magnitude."""
    places = q.denominator.bit_length() - 1
    assert q.denominator == 1 << places
    whole, frac = divmod(q.numerator * 5 ** places, 10 ** places)
    return str(whole) + (f".{frac:0{places}d}".rstrip("0") if places else "")


def exact(value, signed_zero=True):
    kind, neg, q = value
    sign = "-" if neg and (kind != "finite" or q != 0 or signed_zero) else ""
    if kind == "nan":
        return sign + "nan"
    return sign + ("inf" if kind == "inf" else decimal(q))


def real(q):
    """A signed Fraction in every digit; zero is 0."""
    return exact(("finite", q < 0, abs(q)), signed_zero=False)


def fixed6(value):
    """%f: six decimals, to nearest, ties to even, on the exact value."""
    kind, neg, q = value
    sign = "-" if neg else ""
    if kind != "finite":
        return sign + kind
    n = round(q * 10 ** 6)
    return f"{sign}{n // 10 ** 6}.{n % 10 ** 6:06d}"


# ---- Reading what was typed -------------------------------------------------

INTEGER = re.compile(r"[+-]?[0-9]+", re.ASCII)
DECIMAL = re.compile(r"[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?",
                     re.ASCII)
WORDS = ("inf", "infinity", "nan")
WORD = re.compile(r"[+-]?(" + "|".join(WORDS) + ")", re.ASCII | re.IGNORECASE)
# The bytes that some accepted number has.
INTEGER_BYTES = set(b"+-0123456789")
DECIMAL_BYTES = INTEGER_BYTES | set(b".eE") | set(
    "".join(WORDS).encode()) | set("".join(WORDS).upper().encode())


def fault(text, pattern):
    """Empty; syntax for a byte no number has in the first FIELD_MAX + 1, or
    a field of at most FIELD_MAX bytes that is not one; else too_long."""
    raw = text.encode("utf-8")
    allowed = INTEGER_BYTES if pattern is INTEGER else DECIMAL_BYTES
    if not raw:
        return "empty"
    if any(b not in allowed for b in raw[:FIELD_MAX + 1]):
        return "syntax"
    if len(raw) > FIELD_MAX:
        return "too_long"
    if not (pattern.fullmatch(text) or (pattern is DECIMAL
                                        and WORD.fullmatch(text))):
        return "syntax"
    return None


def faults(fields, pattern):
    """The answer naming every field at fault, or None."""
    found = {name: fault(text, pattern) for name, text in fields}
    found = {name: error for name, error in found.items() if error}
    return {"ok": False, "errors": found} if found else None


def typed(text):
    """The typed decimal as (kind, negative, magnitude); an exponent too
    long for a Fraction to be worth making is far beyond every format."""
    neg = text.startswith("-")
    if WORD.fullmatch(text):
        return ("nan" if "nan" in text.lower() else "inf", neg, None)
    mantissa, _, power = text.lstrip("+-").lower().partition("e")
    if power and abs(int(power)) > 100000:
        digits = mantissa.replace(".", "").strip("0")
        if not digits:
            return ("finite", neg, Fraction(0))
        far = 100000 if int(power) > 0 else -100000
        return ("finite", neg, Fraction(10) ** far)
    return ("finite", neg, abs(Fraction(text)))


def hold(text, fmt):
    """As strtof or strtod gives it: correctly rounded, or Python's float."""
    value = typed(text)
    if fmt is BINARY64:
        held = from_float(float(text))
        rounded = round_to(value, BINARY64)
        if value[0] != "nan":
            assert exact(held) == exact(rounded), (text, "float() disagrees")
        return held if value[0] == "nan" else rounded
    if value[0] == "nan":
        return ("nan", value[1], None)
    return round_to(value, fmt)


def bits(value, fmt):
    """The pattern, by struct: binary32 or binary64."""
    if fmt is BINARY32:
        return struct.unpack(">I", struct.pack(">f", to_float(value)))[0]
    return struct.unpack(">Q", struct.pack(">d", to_float(value)))[0]


def stored(value, fmt, holding):
    """A stored value, with what holding did to what it was made from:
    overflow, underflow, rounded."""
    kind, neg, q = value
    pattern = bits(value, fmt)
    if kind == "finite":
        name = ("zero" if q == 0 else "subnormal"
                if q < Fraction(2) ** emin(fmt) else "normal")
    else:
        name = {"inf": "infinite", "nan": "nan"}[kind]
    exponent = (floor_log2(q) if name == "normal" else emin(fmt)
                if kind == "finite" else None)
    overflow, underflow, rounded = holding
    return {
        "format": fmt[0],
        "exact": exact(value),
        "bits": "0x%0*X" % (hex_digits(fmt), pattern),
        "sign": int(neg),
        "exponent_stored": (pattern >> (fmt[1] - 1)) % 2 ** fmt[2],
        "exponent": exponent,
        "hidden": None if exponent is None else int(name == "normal"),
        "kind": name,
        "negative": neg,
        "overflow": overflow,
        "underflow": underflow,
        "rounded": rounded,
    }


def describe(text, fmt):
    """The typed operand as held, and its JSON."""
    value = hold(text, fmt)
    t = typed(text)
    kind, _, q = value
    word = t[0] != "finite"
    holding = (not word and kind == "inf",
               not word and 0 < t[2] < Fraction(2) ** emin(fmt),
               not word and (kind != "finite" or q != t[2]))
    return value, stored(value, fmt, holding)


# ---- The answers -----------------------------------------------------------

def in_range(v, bits, is_signed):
    if is_signed:
        return -2 ** (bits - 1) <= v < 2 ** (bits - 1)
    return 0 <= v < 2 ** bits


def wrap(v, bits, is_signed):
    """v modulo 2^bits, read in the width's range."""
    v %= 2 ** bits
    return v - 2 ** bits if is_signed and v >= 2 ** (bits - 1) else v


def multiplication(bits, is_signed, x, y):
    """C++'s x * y of two values of the width, then the product converted
    back to it: promoted, undefined, narrowed.

    The integral promotions: a type narrower than int is converted to int
    before the multiplication where int can hold its every value, else to
    unsigned int; int and the wider types are multiplied as they are. A
    signed result outside its type's range is undefined behaviour; an
    unsigned one is reduced modulo 2^bits. Converting back to the narrower
    width changes a value that it cannot hold (modulo 2^bits:
    implementation-defined for a signed width before C++20, the rule since).
    """
    low, high = (-2 ** (bits - 1), 2 ** (bits - 1) - 1) if is_signed \
        else (0, 2 ** bits - 1)
    promoted = bits < INT_BITS
    int_holds = in_range(low, INT_BITS, True) and in_range(high, INT_BITS,
                                                            True)
    op_bits, op_signed = ((INT_BITS, int_holds) if promoted
                          else (bits, is_signed))
    undefined = op_signed and not in_range(x * y, op_bits, op_signed)
    narrowed = promoted and not in_range(x * y, bits, is_signed)
    return promoted, undefined, narrowed


def hexadecimal(v, bits):
    """v's two's-complement pattern in bits, as 0x and bits / 4 digits."""
    return "0x%0*X" % (bits // 4, v % 2 ** bits)


def integers(a, b):
    error = faults((("a", a), ("b", b)), INTEGER)
    if error:
        return error
    true = int(a) * int(b)
    rows = []
    for bits, is_signed, type_name in WIDTHS:
        row = {"bits": bits, "signed": is_signed, "type": type_name}
        held = []
        for name, text in (("a", a), ("b", b)):
            h = wrap(int(text), bits, is_signed)
            held.append(h)
            row.update({name: str(h), f"{name}_wrapped": h != int(text),
                        f"{name}_taken": str(int(text) - h),
                        f"{name}_hex": hexadecimal(h, bits)})
        full = held[0] * held[1]
        product = wrap(full, bits, is_signed)
        promoted, undefined, narrowed = multiplication(bits, is_signed, *held)
        row.update({"full": str(full), "full_hex": hexadecimal(full, 2 * bits),
                    "product": str(product),
                    "product_hex": hexadecimal(product, bits),
                    "promoted": promoted, "undefined": undefined,
                    "narrowed": narrowed, "agree": product == true})
        rows.append(row)
    return {"ok": True, "a": str(int(a)), "b": str(int(b)),
            "product": str(true), "rows": rows}


def spacing(x, fmt):
    """The exponent of fmt's spacing at x; None where x is beyond it."""
    if x[0] != "finite":
        return None
    if x[2] == 0:
        return emin(fmt) - (fmt[1] - 1)
    if floor_log2(x[2]) > emax(fmt):
        return None
    return max(floor_log2(x[2]), emin(fmt)) - (fmt[1] - 1)


def printed(value):
    return {"printed": fixed6(value), "exact": exact(value)}


def format_row(fmt, d, c, held):
    """d + c rounded once to fmt, and the program's fourth line with that
    sum: -d + it, rounded once to binary64."""
    if fmt[4] is None:
        why = "no_device_format"
    elif held[1] > fmt[1]:
        why = "operands_wider"
    else:
        why = None
    if fmt is BINARY64 and why is None:
        # Python's float is binary64, rounded once.
        total = from_float(to_float(d) + to_float(c))
    else:
        total = round_to(add(d, c), fmt)
    fourth = round_to(add(negate(d), total), BINARY64)
    exact_sum = add(d, c)
    e = spacing(exact_sum, fmt)
    sum_range = ("not_finite" if exact_sum[0] != "finite" else "beyond"
                 if e is None else "within")
    return {"name": fmt[0], "digits": fmt[1], "exponent_bits": fmt[2],
            "hex_digits": hex_digits(fmt), "device": fmt[4] is not None,
            "first": fmt[5] or fmt is held,
            "by": "exact" if why else "device", "why": why,
            "sum_range": sum_range,
            "spacing": None if e is None else decimal(Fraction(2) ** e),
            "spacing_exp": e, "sum": exact(total), "fourth": printed(fourth)}


def figure(d, c, total64):
    if "finite" != d[0] or "finite" != c[0] or total64[0] != "finite":
        return None
    s = signed(d) + signed(c)
    e = -1074 if s == 0 else max(floor_log2(abs(s)), -1022) - 52
    unit = Fraction(2) ** e
    k = s / unit
    low, high = math.floor(k), math.ceil(k)
    tie = low != high and k - low == Fraction(1, 2)
    if low == high:
        nearest, value = "exact", s
    elif not tie:
        nearest = "below" if k - low < Fraction(1, 2) else "above"
        value = low * unit if nearest == "below" else high * unit
    else:
        nearest = "below" if low % 2 == 0 else "above"
        value = low * unit if nearest == "below" else high * unit
    assert value == signed(total64), "Python's float rounds elsewhere"
    units = lambda x: real((x - signed(d)) / unit)  # noqa: E731
    taken = value - signed(d)
    past_max = ("above" if high * unit == 2 ** 1024 else
                "below" if low * unit == -2 ** 1024 else None)
    return {"unit": decimal(unit), "unit_exp": e,
            "top_exp": None if s == 0 else floor_log2(abs(s)),
            "subnormal": 0 < abs(s) < Fraction(2) ** -1022,
            "negative": s < 0, "sum_exact": real(s),
            "below": real(low * unit), "above": real(high * unit),
            "below_units": units(low * unit), "above_units": units(high * unit),
            "sum_units": units(s), "nearest": nearest, "tie": tie,
            "even": (("below" if low % 2 == 0 else "above") if tie else None),
            "value": real(value), "past_max": past_max,
            "subtraction_exact": taken == signed(round_to(
                ("finite", taken < 0, abs(taken)), BINARY64))}


def floats(d_text, c_text, held_in):
    error = faults((("d", d_text), ("c", c_text)), DECIMAL)
    if error:
        return error
    fmt = BINARY32 if held_in == "single" else BINARY64
    d, d_json = describe(d_text, fmt)
    c, c_json = describe(c_text, fmt)
    dv, cv = to_float(d), to_float(c)
    total = from_float(dv + cv)
    exact_sum = add(d, c)
    summed = (False, False, False)
    if exact_sum[0] == "finite":
        summed = (total[0] == "inf",
                  0 < exact_sum[2] < Fraction(2) ** emin(BINARY64),
                  total[0] != "finite" or signed(total) != signed(exact_sum))
    same = (False, False, False)
    return {"ok": True, "hold": held_in, "format": fmt[0], "d": d_json,
            "c": c_json, "d_wide": stored(d, BINARY64, same),
            "c_wide": stored(c, BINARY64, same),
            "sum": stored(total, BINARY64, summed),
            "third": printed(from_float((-dv + dv) + cv)),
            "fourth": printed(from_float(-dv + (dv + cv))),
            "formats": [format_row(f, d, c, fmt) for f in FORMATS],
            "figure": figure(d, c, total)}


def answer(request):
    kind, *fields = request
    return integers(*fields) if kind == "integers" else floats(*fields)


def text_of(data):
    return json.dumps(data, separators=(",", ":"))


# ---- Comparing -------------------------------------------------------------

def without_nan_signs(data):
    """A NaN's sign is the device's: cleared wherever one is shown."""
    if isinstance(data, dict):
        data = {k: without_nan_signs(v) for k, v in data.items()}
        if data.get("kind") == "nan":
            data["negative"] = False
            data["sign"] = 0
            data["bits"] = "0x%0*X" % (len(data["bits"]) - 2,
                                       int(data["bits"], 16) & ~(1 << (4 * (
                                           len(data["bits"]) - 2) - 1)))
        return data
    if isinstance(data, list):
        return [without_nan_signs(v) for v in data]
    return "nan" if data == "-nan" else data


def nan_sign_faults(request, got):
    """Where the signs are cleared, what still holds of them: one answer
    shows a NaN alike wherever it shows it, %f's text (-nan) as its exact
    one, and a typed NaN keeps the sign typed."""
    if request[0] != "floats" or not got.get("ok"):
        return []
    faults = []
    lines = [("third", got["third"]), ("fourth", got["fourth"])]
    lines += [(f"formats[{i}].fourth", row["fourth"])
              for i, row in enumerate(got["formats"])]
    for name, line in lines:
        if line["exact"].endswith("nan") and line["printed"] != line["exact"]:
            faults.append(f".{name}: %f prints {line['printed']!r} for "
                          f"{line['exact']!r}")
    for name, typed in (("d", request[1]), ("c", request[2])):
        if typed.lower().lstrip("+-") == "nan":
            want = "-nan" if typed.startswith("-") else "nan"
            if got[name]["exact"] != want:
                faults.append(f".{name}: typed {typed!r}, held as "
                              f"{got[name]['exact']!r}")
    return faults


def differences(got, want, path=""):
    if isinstance(want, dict) and isinstance(got, dict):
        found = []
        for key in set(want) | set(got):
            found += differences(got.get(key), want.get(key), f"{path}.{key}")
        return found
    if isinstance(want, list) and isinstance(got, list) and \
            len(want) == len(got):
        found = []
        for i, (g, w) in enumerate(zip(got, want)):
            found += differences(g, w, f"{path}[{i}]")
        return found
    return [] if got == want else [f"{path}: got {str(got)[:80]!r}, "
                                   f"want {str(want)[:80]!r}"]


def program_lines(expected, results):
    """The program's own numbers, answered, printed as the program prints."""
    lines = expected.read_bytes().decode("ascii").split("\n")[1:]
    faults = []
    for line, row_of in zip(lines[:2], (("32", True), ("32", False))):
        match = re.fullmatch(r" (\d+)\*(\d+) = (-?\d+)", line)
        got = results.get(("integers", match.group(1), match.group(2)))
        rows = got["rows"] if got and got.get("ok") else []
        row = [r for r in rows if r["bits"] == int(row_of[0])
               and r["signed"] == row_of[1]]
        if not row or row[0]["product"] != match.group(3):
            faults.append(f"{line.strip()!r} is not what the answer gives")
    got = results.get(("floats", "1e13", "3.14", "single"), {})
    for line, name in zip(lines[2:4], ("third", "fourth")):
        printed = line.split(" = ")[1]
        if got.get(name, {}).get("printed") != printed:
            faults.append(f"{line.strip()!r} is not what the answer gives")
    return faults


def check(cli, expected):
    requests = "".join("\t".join(r) + "\n" for r, _ in CASES)
    run = subprocess.run(cli, input=requests.encode("utf-8"),
                         capture_output=True, check=False)
    answers = run.stdout.decode("ascii").split("\n")[:-1]
    faults = [] if run.returncode == 0 and len(answers) == len(CASES) else [
        f"the driver exited {run.returncode} with {len(answers)} answers "
        f"for {len(CASES)} requests: {run.stderr.decode()[:200]}"]
    results = {}
    for (request, why), got_text in zip(CASES, answers):
        want = answer(request)
        want_text = text_of(want)
        got = json.loads(got_text)
        results[request] = got
        shown = tuple(f[:20] + "..." if len(f) > 20 else f for f in request)
        if "nan" in want_text:
            found = differences(without_nan_signs(got),
                                without_nan_signs(want))
            found += nan_sign_faults(request, got)
            if text_of(got) != got_text:
                found.append("the answer is not compact JSON in its order")
        else:
            found = differences(got, want) or (
                [] if got_text == want_text else ["the same values, other "
                                                  "bytes (order or spacing)"])
        faults += [f"{shown} ({why}): {f}" for f in found]
    faults += program_lines(expected, results)
    for f in faults:
        print(f"numbers_oracle: {f}", file=sys.stderr)
    print(f"numbers_oracle: {len(CASES)} cases, {len(faults)} faults")
    return 1 if faults else 0


def main():
    parser = argparse.ArgumentParser(
        usage=__doc__[__doc__.index("Usage:") + 7:].split("\n  --")[0])
    parser.add_argument("--cli", nargs="+", metavar="COMMAND",
                        help="the driver to check, and its arguments: the "
                        "native build, or the page's module in node")
    parser.add_argument("--expected", help="tests/expected_output.txt")
    parser.add_argument("--table", action="store_true",
                        help="print the cases and their answers as JSON")
    args = parser.parse_args()
    if args.table and not args.cli and not args.expected:
        edges = {("floats", sign + text, "0", hold)
                 for text, hold, _ in BOUNDARIES for sign in ("", "-")}
        print(json.dumps([{"request": list(r), "answer": text_of(answer(r)),
                           **({"boundary": True} if r in edges else {})}
                          for r, _ in CASES]))
        return 0
    if args.cli and args.expected and not args.table:
        from pathlib import Path
        return check(args.cli, Path(args.expected))
    parser.print_usage(sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
