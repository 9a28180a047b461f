#!/usr/bin/env python3
"""Hold the page's arithmetic (web/numbers.cpp) to an oracle that is not
that code: every answer of its table of cases is worked out here with
Python's fractions, struct and float, and must come back byte for byte
(a NaN's sign aside, which is the device's). The same table, with its
answers, holds the page's WebAssembly module (web/tests/host/numbers.test.js),
so the native and the WebAssembly builds give the same bytes.

Usage: tests/numbers_oracle.py --cli PROGRAM --expected FILE
       tests/numbers_oracle.py --table
  --cli       the native build of the arithmetic (tests/numbers_cli.cpp):
              run it on every case and compare its answers with the oracle's
  --expected  the program's exact output (tests/expected_output.txt): the
              program's own numbers must give the program's lines
  --table     print the cases and their answers as JSON, for other tests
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

# name, significant bits, exponent of the smallest normal, of the largest.
BINARY32 = ("binary32", 24, -126, 127)
BINARY64 = ("binary64", 53, -1022, 1023)
EXTENDED = ("x87 extended", 64, -16382, 16383)
BINARY128 = ("binary128", 113, -16382, 16383)
FORMATS = (BINARY32, BINARY64, EXTENDED, BINARY128)

# Each case is a request, with what it is there to catch.
CASES = [
    # The program's numbers and the starting points a teacher reaches for.
    (("integers", "40000", "40000"), "the program's first line"),
    (("integers", "50000", "50000"), "the program's second line; signed, "
     "-1794967296"),
    (("integers", "46341", "46341"), "just past 2^31 - 1"),
    (("integers", "65536", "65536"), "2^32: zero in 32 bits"),
    (("floats", "1e13", "3.14", "single"), "the program's last two lines"),
    (("floats", "0.1", "0.2", "double"), "%f hides the digits"),
    (("floats", "1e16", "1", "single"), "c lost whole"),
    (("floats", "1e16", "1", "double"), "c lost whole, a tie to even"),
    # The largest square that fits each width, and the next.
    (("integers", "11", "11"), "signed 8 bits: 121 fits"),
    (("integers", "12", "12"), "signed 8 bits: 144 does not"),
    (("integers", "15", "15"), "unsigned 8 bits: 225 fits"),
    (("integers", "16", "16"), "unsigned 8 bits: 256 wraps to 0"),
    (("integers", "181", "181"), "signed 16 bits: 32761 fits"),
    (("integers", "182", "182"), "signed 16 bits: 33124 does not"),
    (("integers", "255", "255"), "unsigned 16 bits: 65025 fits"),
    (("integers", "256", "256"), "unsigned 16 bits: 2^16 wraps"),
    (("integers", "46340", "46340"), "signed 32 bits: the largest square"),
    (("integers", "65535", "65535"), "unsigned 32 bits: the largest square"),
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
    (("integers", "+0007", "-0"), "signs and leading zeros"),
    # What is refused, and which field is named first.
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
    (("integers", "x", "1" * 1001), "the first field at fault is named"),
    # Ties to even, at and above 2^53 and 2^24.
    (("floats", "9007199254740992", "1", "double"), "2^53 + 1: a tie, to 2^53"),
    (("floats", "9007199254740993", "1", "double"), "2^53 + 1 typed: rounded"),
    (("floats", "9007199254740994", "1", "double"), "a tie, up to even"),
    (("floats", "9007199254740991", "1", "double"), "2^53 - 1 + 1: exact"),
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
    (("floats", "1", "-3", "double"), "a negative sum"),
    (("floats", "0.1", "-0.3", "double"), "a negative sum, rounded"),
    (("floats", "-1e13", "3.14", "single"), "the program's d, negative"),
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
    (("floats", "1e-320", "1e-320", "double"), "binary64 subnormals"),
    (("floats", "4.9e-324", "1.7976931348623157e308", "double"),
     "the widest exact sum"),
    (("floats", "1e-300", "1e300", "double"), "d far finer than the sum"),
    # Zeros, infinities, NaN.
    (("floats", "-0", "-0", "single"), "-0 + -0 is -0"),
    (("floats", "-0", "0", "double"), "-0 + 0 is 0"),
    (("floats", "0", "0", "double"), "zero: the finest spacing of each format"),
    (("floats", "0", "4.9e-324", "double"), "the longest answer"),
    (("floats", "inf", "1", "single"), "d infinite"),
    (("floats", "-Infinity", "INF", "double"), "-inf + inf is NaN"),
    (("floats", "1", "inf", "double"), "c infinite"),
    (("floats", "nan", "1", "double"), "d NaN"),
    (("floats", "NaN", "-nan", "single"), "both NaN"),
    # Overflow.
    (("floats", "1e39", "1", "single"), "beyond binary32: infinity"),
    (("floats", "1e309", "1", "double"), "beyond binary64: infinity"),
    (("floats", "3.4028235e38", "3.4028235e38", "single"),
     "the binary32 sum overflows, the binary64 one does not"),
    (("floats", "1.7976931348623157e308", "1.7976931348623157e308", "double"),
     "the binary64 sum overflows: no figure"),
    (("floats", "1e300", "1", "double"), "d beyond binary32: no spacing there"),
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
    # What is refused.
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
    (("floats", "1" * 1001, "x", "double"), "the first field at fault"),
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
    _, digits, emin, emax = fmt
    if floor_log2(q) > emax:
        return ("inf", neg, None)
    quantum = Fraction(2) ** (max(floor_log2(q), emin) - (digits - 1))
    rounded = round(q / quantum) * quantum
    if rounded >= Fraction(2) ** (emax + 1):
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
    if kind == "nan":
        return "nan"
    sign = "-" if neg and (kind == "inf" or q != 0 or signed_zero) else ""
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
WORD = re.compile(r"[+-]?(inf|infinity|nan)", re.ASCII | re.IGNORECASE)


def fault(text, pattern):
    if len(text) > FIELD_MAX:
        return "too_long"
    if not text:
        return "empty"
    if not (pattern.fullmatch(text) or (pattern is DECIMAL
                                        and WORD.fullmatch(text))):
        return "syntax"
    return None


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
    if fmt is BINARY32:
        return "0x%08X" % struct.unpack(">I", struct.pack(">f",
                                                          to_float(value)))[0]
    return "0x%016X" % struct.unpack(">Q", struct.pack(">d", to_float(value)))[0]


def describe(text, fmt):
    value = hold(text, fmt)
    t = typed(text)
    kind, neg, q = value
    word = t[0] != "finite"
    if kind == "finite":
        name = ("zero" if q == 0 else "subnormal"
                if q < Fraction(2) ** fmt[2] else "normal")
    else:
        name = {"inf": "infinite", "nan": "nan"}[kind]
    return value, {
        "exact": exact(value),
        "bits": bits(value, fmt),
        "kind": name,
        "negative": neg,
        "overflow": not word and kind == "inf",
        "underflow": not word and 0 < t[2] < Fraction(2) ** fmt[2],
        "rounded": not word and (kind != "finite" or q != t[2]),
    }


# ---- The answers -----------------------------------------------------------

def integers(a, b):
    for field, text in (("a", a), ("b", b)):
        error = fault(text, INTEGER)
        if error:
            return {"ok": False, "field": field, "error": error}
    rows = []
    for width in (8, 16, 32, 64):
        for is_signed in (True, False):
            def held(v):
                v %= 2 ** width
                return v - 2 ** width if is_signed and v >= 2 ** (width - 1) \
                    else v
            ha, hb = held(int(a)), held(int(b))
            product, true = held(ha * hb), ha * hb
            rows.append({"bits": width, "signed": is_signed,
                         "a": str(ha), "a_wrapped": ha != int(a),
                         "b": str(hb), "b_wrapped": hb != int(b),
                         "product": str(product), "exact": str(true),
                         "agree": product == true})
    return {"ok": True, "rows": rows}


def spacing(d, fmt):
    _, digits, emin, emax = fmt
    if d[0] != "finite":
        return None
    if d[2] == 0:
        return emin - (digits - 1)
    if floor_log2(d[2]) > emax:
        return None
    return max(floor_log2(d[2]), emin) - (digits - 1)


def format_row(fmt, d, c, single):
    if fmt is BINARY64:
        # Python's float is binary64, rounded once.
        dv, cv = to_float(d), to_float(c)
        total = from_float(dv + cv)
        fourth = from_float(-dv + to_float(total))
        printed = "%f" % to_float(fourth)
        by = "device"
    else:
        total = round_to(add(d, c), fmt)
        fourth = round_to(add(negate(d), total), fmt)
        printed = fixed6(fourth)
        by = "device" if fmt is BINARY32 and single else "exact"
    e = spacing(d, fmt)
    return {"name": fmt[0], "digits": fmt[1], "by": by,
            "spacing": None if e is None else decimal(Fraction(2) ** e),
            "spacing_exp": e, "sum": exact(total), "fourth": printed,
            "fourth_exact": exact(fourth)}, total


def figure(d, c, total64):
    if "finite" != d[0] or "finite" != c[0] or total64[0] != "finite":
        return None
    s = signed(d) + signed(c)
    e = -1074 if s == 0 else max(floor_log2(abs(s)), -1022) - 52
    unit = Fraction(2) ** e
    k = s / unit
    low, high = math.floor(k), math.ceil(k)
    if low == high:
        nearest, value = "exact", s
    elif k - low != Fraction(1, 2):
        nearest = "below" if k - low < Fraction(1, 2) else "above"
        value = low * unit if nearest == "below" else high * unit
    else:
        nearest = "below" if low % 2 == 0 else "above"
        value = low * unit if nearest == "below" else high * unit
    assert value == signed(total64), "Python's float rounds elsewhere"
    units = lambda x: real((x - signed(d)) / unit)  # noqa: E731
    return {"unit": decimal(unit), "unit_exp": e, "sum_exact": real(s),
            "below": real(low * unit), "above": real(high * unit),
            "below_units": units(low * unit), "above_units": units(high * unit),
            "sum_units": units(s), "nearest": nearest, "value": real(value)}


def floats(d_text, c_text, held_in):
    for field, text in (("d", d_text), ("c", c_text)):
        error = fault(text, DECIMAL)
        if error:
            return {"ok": False, "field": field, "error": error}
    single = held_in == "single"
    fmt = BINARY32 if single else BINARY64
    d, d_json = describe(d_text, fmt)
    c, c_json = describe(c_text, fmt)
    dv, cv = to_float(d), to_float(c)
    sums = {}
    for name, v in (("left", (-dv + dv) + cv), ("right", -dv + (dv + cv))):
        sums[name] = {"printed": "%f" % v, "exact": exact(from_float(v))}
    rows = []
    for fmt_row in FORMATS:
        row, total = format_row(fmt_row, d, c, single)
        rows.append(row)
        if fmt_row is BINARY64:
            total64 = total
    return {"ok": True, "hold": held_in, "d": d_json, "c": c_json,
            "left": sums["left"], "right": sums["right"], "formats": rows,
            "figure": figure(d, c, total64)}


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
            data["bits"] = "0x%0*X" % (len(data["bits"]) - 2,
                                       int(data["bits"], 16) & ~(1 << (4 * (
                                           len(data["bits"]) - 2) - 1)))
        return data
    if isinstance(data, list):
        return [without_nan_signs(v) for v in data]
    return "nan" if data == "-nan" else data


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
    for line, name in zip(lines[2:4], ("left", "right")):
        printed = line.split(" = ")[1]
        if got.get(name, {}).get("printed") != printed:
            faults.append(f"{line.strip()!r} is not what the answer gives")
    return faults


def check(cli, expected):
    requests = "".join("\t".join(r) + "\n" for r, _ in CASES)
    run = subprocess.run([cli], input=requests.encode("ascii"),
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
    parser.add_argument("--cli", help="the native driver to check")
    parser.add_argument("--expected", help="tests/expected_output.txt")
    parser.add_argument("--table", action="store_true",
                        help="print the cases and their answers as JSON")
    args = parser.parse_args()
    if args.table and not args.cli and not args.expected:
        print(json.dumps([{"request": list(r), "answer": text_of(answer(r))}
                          for r, _ in CASES]))
        return 0
    if args.cli and args.expected and not args.table:
        from pathlib import Path
        return check(args.cli, Path(args.expected))
    parser.print_usage(sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
