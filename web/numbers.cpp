// The arithmetic of the page's "Try your own numbers": a learner's own
// factors and operands, computed by the device the page runs on, and the
// exact values beside them. The page's JavaScript only parses the JSON these
// calls return, formats and draws; every number in it comes from here.
//
// This file is the interface. The layers under it are in web/numbers/, each
// with its invariants at its top: integer (exact integers), binary (exact
// binary numbers and rounding, driven by the table of formats), decimal (the
// typed fields in, exact decimals out) and json (the answers' writer). The
// device's own float and double do the binary32 and binary64 sums (through
// volatile, so that no build can fold or regroup them); strtof and strtod
// read the typed decimals' magnitudes once their syntax is checked here.
//
// The interface (this comment is its lasting home)
// ------------------------------------------------
// Built natively for the tests (tests/numbers_cli.cpp) and for WebAssembly
// (web/CMakeLists.txt: a WASI reactor, no main). The module imports nothing;
// it exports memory, _initialize (call it once, first) and:
//
// char *numbers_buffer(unsigned size): a buffer in the module's memory for the
//   request's NUL-terminated strings, at least size bytes; 0 when size is over
//   4096. Both strings of one call may share it.
// unsigned numbers_field_max(): the most bytes a field may have, 1000
//   (kFieldMax); a longer one is "too_long" (below). The page names this
//   limit to a reader, so it asks it here rather than keeping a copy.
// const char *numbers_integers(const char *a, const char *b): a and b decimal
//   integers as typed; returns NUL-terminated JSON in a buffer of the module's
//   own, valid until the next call.
// const char *numbers_floats(const char *d, const char *c, int hold_double):
//   d and c decimals as typed, held in binary32 (hold_double 0, as the
//   program) or binary64 (1); JSON as above.
//
// Accepted: integers are an optional + or -, then one or more ASCII digits,
// nothing else. Floats are an optional sign, then digits with an optional .
// and digits (one digit at least), then an optional exponent (e or E, an
// optional + or -, digits: 1e+16); or inf, infinity, nan in any case. No
// spaces, no hexadecimal, no decimal comma (the page may turn one into a
// point first). A field's fault, the first that holds: "empty", when it has
// no byte; "syntax", when a byte that no accepted number has is among its
// first 1001 bytes, or it has at most 1000 bytes and is not one; "too_long",
// when it has more than 1000 bytes (it is read no further than byte 1001).
//
// Every answer is compact JSON, its members in the order shown. Exact values
// are strings of all their decimal digits ("-0", "inf", "-inf", "nan",
// "-nan" where the value can be one); patterns are strings of "0x" and
// upper-case hex digits, a digit for each four bits.
//
// Errors: {"ok":false,"errors":{"a":"syntax","b":"empty"}} names each field
//   at fault (a and b, or d and c) with its fault; a field not at fault is
//   absent. Should an answer not fit its buffer, which no input can make
//   happen, the answer is {"ok":false,"error":"internal"} rather than a
//   wrong digit.
//
// numbers_integers:
//   {"ok":true,"a":"50000","b":"50000","product":"2500000000","rows":[ROW,...]}
//   a, b: the typed integers, canonical (no +, no leading zero, -0 is 0);
//   product: their exact product, however long.
//   ROW, for int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t
//   and uint64_t, in that order:
//   {"bits":32,"signed":true,"type":"int32_t",
//    "a":"50000","a_wrapped":false,"a_taken":"0","a_hex":"0x0000C350",
//    "b":"50000","b_wrapped":false,"b_taken":"0","b_hex":"0x0000C350",
//    "full":"2500000000","full_hex":"0x000000009502F900",
//    "product":"-1794967296","product_hex":"0x9502F900",
//    "promoted":false,"undefined":true,"narrowed":false,"agree":false}
//   a: the factor as the width holds it (the typed value modulo 2^bits, read
//   in the width's range); a_wrapped: it is not the typed value; a_taken:
//   the typed value less the held one, a multiple of 2^bits ("0" where not
//   wrapped); a_hex: the held pattern. b likewise.
//   full: the held factors' exact product; full_hex: it as a two's-complement
//   pattern of 2 * bits bits, whose low half is product_hex.
//   product: what C++'s T x, y; auto p = x * y; T r = p; leaves in r for the
//   held factors: for a width narrower than int (8 and 16 bits), both are
//   promoted to int, multiplied, and the product converted back to the
//   width; where a product overflows, what two's-complement hardware leaves.
//   It is computed here through unsigned arithmetic, so that this code has
//   no undefined behaviour. product_hex: its pattern.
//   promoted: the operands are promoted to int (int is 32 bits) before the
//   multiplication: every width narrower than int.
//   undefined: x * y has undefined behaviour in C++, a signed overflow: in
//   int for a promoted width (uint16_t 65535 * 65535), in the width itself
//   for int32_t and int64_t; never for uint32_t and uint64_t.
//   narrowed: promoted, and the product does not fit the width, so that
//   converting it back changes it (for a signed width that is
//   implementation-defined before C++20 and modular since; for an unsigned
//   one, modular); false for 32 and 64 bits.
//   agree: product equals the true product, the top level's.
//
// numbers_floats:
//   {"ok":true,"hold":"single","format":"binary32","d":VALUE,"c":VALUE,
//    "d_wide":VALUE,"c_wide":VALUE,"sum":VALUE,
//    "third":{"printed":"3.140000","exact":"3.1400001049041748046875"},
//    "fourth":{"printed":"3.140625","exact":"3.140625"},
//    "formats":[FORMAT,...],"figure":FIGURE|null}
//   hold: "single" or "double"; format: the held format's name. d, c: as
//   held; d_wide, c_wide: the same values widened to binary64; sum: the
//   device's binary64 d + c (of d_wide and c_wide), which the fourth line
//   takes d from. third: (-d + d) + c; fourth: -d + (d + c): the program's
//   lines, summed in binary64 by the device; printed as printf("%f") prints
//   it, exact with all its digits.
//   VALUE = {"format":"binary32","exact":"9999999827968","bits":"0x551184E7",
//     "sign":0,"exponent_stored":170,"exponent":43,"hidden":1,
//     "kind":"zero"|"subnormal"|"normal"|"infinite"|"nan","negative":false,
//     "overflow":false,"underflow":false,"rounded":true}
//     format: the format it is stored in; exact: its value; bits: its pattern;
//     sign: the sign bit, and negative, that it is 1; exponent_stored: the
//     exponent field as stored; exponent: the true exponent, stored - bias,
//     or for zero and the subnormals the format's smallest, 1 - bias;
//     hidden: the leading significand bit, which the pattern does not store,
//     1 for a normal number, 0 for zero and the subnormals. exponent and
//     hidden are null for infinity and NaN.
//     overflow, underflow, rounded: what storing it did to the value it was
//     made from: for d and c, the typed decimal; for d_wide and c_wide, d
//     and c (widening is exact: all false); for sum, the exact d + c.
//     overflow: that was finite, and is stored as infinity; underflow: it
//     was nonzero and below the format's smallest normal number in
//     magnitude; rounded: it is not the stored value. All false where what
//     it was made from is not finite.
//   FORMAT = {"name":"binary32","digits":24,"exponent_bits":8,
//     "hex_digits":8,"device":true,"first":true,"by":"device","why":null,
//     "sum_range":"within","spacing":"1048576","spacing_exp":20,
//     "sum":"9999999827968","fourth":{"printed":"0.000000","exact":"0"}}
//     a row for each of the table of formats (kFormats in
//     web/numbers/binary.hpp), in its order: what the program's fourth line
//     would be were d + c rounded to that format. name, digits (significant
//     bits, the leading one counted), exponent_bits, hex_digits (of the
//     whole pattern): the format. device: the device has the format's
//     arithmetic (float's and double's: WebAssembly, where the page runs,
//     has no other). first: the page shows the row at once, for it is the
//     format d and c are held in or the table marks it so; the others are
//     a click away. by: "device" where the device's own arithmetic computed the
//     row, "exact" where this code's rounding did; why: null where by the
//     device, else "no_device_format" (the device has no arithmetic in it),
//     "operands_wider" (d and c are held in a wider format, which the
//     device's arithmetic in this one would round first) or
//     "double_rounding" (binary64 where the device evaluates doubles wider,
//     FLT_EVAL_METHOD 2). sum_range: "within" where the exact d + c lies in
//     the format's range (its magnitude below 2^(emax + 1)), "beyond" where
//     it is finite and not, "not_finite". spacing: the format's spacing at
//     the exact d + c, where it rounds, 2^spacing_exp (both null unless
//     sum_range is "within"). sum: the exact d + c rounded once to the
//     format; fourth: the exact -d + that sum rounded once to binary64, as
//     the program takes d away and prints (%f) the fourth line, and exact.
//   FIGURE = {"unit":"0.001953125","unit_exp":-9,"top_exp":43,
//     "subnormal":false,"negative":false,
//     "sum_exact":"9999999827971.1400001049041748046875",
//     "below":"9999999827971.138671875","above":"9999999827971.140625",
//     "below_units":"1607","above_units":"1608",
//     "sum_units":"1607.6800537109375","nearest":"above","tie":false,
//     "even":null,"value":"9999999827971.140625","past_max":null,
//     "subtraction_exact":true}
//     the binary64 numbers each side of the exact d + c (of d_wide and
//     c_wide). unit: binary64's spacing at the sum, 2^unit_exp (2^-1074 for
//     a zero sum). top_exp: the exponent of the sum's leading bit,
//     floor(log2 |d + c|), null for a zero sum. subnormal: the sum is
//     nonzero and below 2^-1022, binary64's smallest normal number, in
//     magnitude (a unit of 2^-1074 alone does not say so: it is the unit of
//     [2^-1022, 2^-1021) too). negative: the sum is below zero. below,
//     above: its neighbours on the number line, unit apart; both the sum,
//     and nearest "exact", where it is a binary64 number. *_units: (that
//     number - d) / unit, exact: whole numbers unless d lies in a finer
//     binade than the sum. nearest: "below", "above" or "exact", the
//     neighbour d + c rounds to; tie: the sum lies halfway between them;
//     even: for a tie, the neighbour whose last significant bit is 0 (the
//     nearest), else null; value: the number it rounds to. past_max: the
//     neighbour ("above", or "below" for a negative sum) whose magnitude is
//     2^1024, beyond the largest finite number, which binary64 holds only as
//     infinity; else null. subtraction_exact: -d + value is a binary64
//     number, so that the fourth line takes d away exactly and gives
//     value - d; false where it rounds again (d far finer than the sum).
//     The figure's numbers are real numbers: zero is "0", never "-0". null
//     where d, c or the binary64 sum is not finite.
//   A NaN is "nan", or "-nan" where its sign bit is set, wherever it is
//   written. A typed one is held with the sign typed (-nan with it set);
//   the sign of one that a sum makes is the device's, and may differ from
//   one device to another: where this code's exact rounding makes a NaN, it
//   takes the sign of the device's own binary64 sum of operands of the same
//   kinds and signs.
//
// Not exported: what web/numbers.hpp declares for the native tests.

#include "numbers.hpp"

#include "numbers/binary.hpp"
#include "numbers/decimal.hpp"
#include "numbers/integer.hpp"
#include "numbers/json.hpp"

#include <array>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

// The C interface takes and gives C strings: indexing them is the point.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic)

namespace numbers {

namespace {

const unsigned kRequestMax = 4096;

// The typed integers and their product fit a Whole.
static_assert(kGroups * kGroupDigits >= 2 * kFieldMax,
              "a Whole holds the product of two fields' integers");

// The longest answer: the spacing at zero of each format, all its digits
// (one a binary place), and the rest, under 24000 characters (d = 0,
// c = 4.9e-324 in double, a case of the oracle's, is the longest).
constexpr unsigned kAnswerMax = 32U * 1024U + all_places();

// The request's strings and the answer, in the module's memory: static, as
// everything of more than a few KiB is, for the stack is 64 KiB.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
std::array<char, kRequestMax> g_request{};
std::array<char, kAnswerMax> g_answer{};
std::array<char, 2048> g_scratch{}; // a stored value's digits, at most 1076
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

[[gnu::noinline]] Sink answer_sink() {
    g_overflow = false;
    g_answer[0] = '\0';
    return Sink{g_answer.data(), static_cast<unsigned>(g_answer.size()), 0,
                false};
}

const char *finish(Sink &s) {
    if (s.full || g_overflow) {
        s = answer_sink();
        put(s, R"({"ok":false,"error":"internal"})");
    }
    return g_answer.data();
}

const char *fault_name(Fault fault) {
    return fault == Fault::empty      ? "empty"
           : fault == Fault::too_long ? "too_long"
                                      : "syntax";
}

// A request's field, by its name in the answer, and its fault.
struct Field {
    const char *name;
    Fault fault;
};

// {"ok":false,"errors":{...}} naming each field at fault, or nullptr where
// none is.
const char *fault_answer(const std::array<Field, 2> &fields) {
    if (fields[0].fault == Fault::none && fields[1].fault == Fault::none) {
        return nullptr;
    }
    Sink s = answer_sink();
    Json j{&s, false};
    open_object(j, nullptr);
    put_bool(j, "ok", false);
    open_object(j, "errors");
    for (const Field &field : fields) {
        if (field.fault != Fault::none) {
            put_string(j, field.name, fault_name(field.fault));
        }
    }
    close_object(j);
    close_object(j);
    return finish(s);
}

// ---- Integers --------------------------------------------------------------

// The widths of the rows, each signed then unsigned, as C++ names them.
struct Width {
    unsigned bits;
    bool is_signed;
    const char *type;
};

const std::array<Width, 8> kWidths = {{{8, true, "int8_t"},
                                       {8, false, "uint8_t"},
                                       {16, true, "int16_t"},
                                       {16, false, "uint16_t"},
                                       {32, true, "int32_t"},
                                       {32, false, "uint32_t"},
                                       {64, true, "int64_t"},
                                       {64, false, "uint64_t"}}};

// C++ promotes each width narrower than int to int before it multiplies:
// which widths those are, and where int's product overflows, follow from
// int's 32 bits.
const Width kInt = {32, true, "int"};
static_assert(std::numeric_limits<int>::digits + 1 == 32 &&
                  std::numeric_limits<unsigned>::digits == 32,
              "the page's rows take int to be 32 bits");

// A value of a width: its pattern, and as a sign and magnitude.
struct Held {
    std::uint64_t pattern = 0;
    bool neg = false;
    std::uint64_t magnitude = 0;
};

[[gnu::noinline]] Held held_as(std::uint64_t pattern, const Width &w) {
    const std::uint64_t mask =
        w.bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << w.bits) - 1U;
    Held h;
    h.pattern = pattern & mask;
    h.neg = w.is_signed && ((h.pattern >> (w.bits - 1U)) & 1U) != 0;
    h.magnitude = h.neg ? (0U - h.pattern) & mask : h.pattern;
    return h;
}

// Whether the integer of that sign and magnitude is one of the width's.
[[gnu::noinline]] bool fits(bool neg, const Wide &magnitude, const Width &w) {
    if (magnitude.high != 0) {
        return false;
    }
    const std::uint64_t m = magnitude.low;
    if (!w.is_signed) {
        return (!neg || m == 0) &&
               (w.bits == 64 || m <= (std::uint64_t{1} << w.bits) - 1U);
    }
    const std::uint64_t limit = std::uint64_t{1} << (w.bits - 1U);
    return neg ? m <= limit : m < limit;
}

[[gnu::noinline]] void put_held(Json &j, const char *name, const Held &h) {
    open_string(j, name);
    if (h.neg) {
        put_char(*j.out, '-');
    }
    put_integer(*j.out, from_u64(h.magnitude));
    close_string(j);
}

[[gnu::noinline]] void put_whole(Json &j, const char *name, const Whole &v) {
    open_string(j, name);
    put_whole(*j.out, v);
    close_string(j);
}

[[gnu::noinline]] void put_hex(Json &j, const char *name, const Wide &bits,
                               unsigned digits) {
    open_string(j, name);
    put_hex(*j.out, bits, digits);
    close_string(j);
}

// The typed integers and their true product.
struct Typed {
    Whole a;
    Whole b;
    Whole product;
};

// A factor as the width holds it: the typed value modulo 2^bits, read in
// the width's range, and what that took away; its members' names.
[[gnu::noinline]] Held put_factor(Json &j, const Whole &typed, const Width &w,
                                  const std::array<const char *, 4> &names) {
    const Held held = held_as(whole_low_u64(typed), w);
    const Whole taken =
        whole_add(typed, whole_from_u64(held.magnitude, !held.neg));
    put_held(j, names[0], held);
    put_bool(j, names[1], taken.n != 0);
    put_whole(j, names[2], taken);
    put_hex(j, names[3], Wide{0, held.pattern}, w.bits / 4);
    return held;
}

[[gnu::noinline]] void put_integer_row(Json &j, const Typed &t,
                                       const Width &w) {
    open_object(j, nullptr);
    put_number(j, "bits", static_cast<long>(w.bits));
    put_bool(j, "signed", w.is_signed);
    put_string(j, "type", w.type);
    const Held ha =
        put_factor(j, t.a, w, {{"a", "a_wrapped", "a_taken", "a_hex"}});
    const Held hb =
        put_factor(j, t.b, w, {{"b", "b_wrapped", "b_taken", "b_hex"}});
    // The held factors' exact product, which C++ computes in int for a
    // width narrower than int, and in the width itself for the others.
    const bool full_neg = ha.neg != hb.neg;
    const Wide full = multiply_wide(ha.magnitude, hb.magnitude);
    const bool promoted = w.bits < kInt.bits;
    const bool undefined = promoted ? !fits(full_neg, full, kInt)
                                    : w.is_signed && !fits(full_neg, full, w);
    const bool narrowed = promoted && !fits(full_neg, full, w);
    // What the machine leaves, computed in unsigned 64 bits, which wrap
    // modulo 2^64 by definition, then cut to the width: what the product
    // converted back to the width is, and what two's-complement hardware
    // leaves where the product overflows.
    const Held machine = held_as(ha.pattern * hb.pattern, w);

    open_string(j, "full");
    if (full_neg && (full.high != 0 || full.low != 0)) {
        put_char(*j.out, '-');
    }
    Big magnitude = from_u64(full.high);
    shift_left(magnitude, 64);
    add_to(magnitude, from_u64(full.low));
    put_integer(*j.out, magnitude);
    close_string(j);
    put_hex(j, "full_hex", full_neg ? negate_wide(full) : full, w.bits / 2);
    put_held(j, "product", machine);
    put_hex(j, "product_hex", Wide{0, machine.pattern}, w.bits / 4);
    put_bool(j, "promoted", promoted);
    put_bool(j, "undefined", undefined);
    put_bool(j, "narrowed", narrowed);
    put_bool(
        j, "agree",
        whole_equal(t.product, whole_from_u64(machine.magnitude, machine.neg)));
    close_object(j);
}

const char *integers_answer(const char *a, const char *b) {
    const char *answer =
        fault_answer({{{"a", integer_fault(a)}, {"b", integer_fault(b)}}});
    if (answer != nullptr) {
        return answer;
    }
    // Static: some 2.7 KiB.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static Typed typed;
    Sink s = answer_sink();
    typed.a = read_integer(a);
    typed.b = read_integer(b);
    typed.product = whole_multiply(typed.a, typed.b);
    Json j{&s, false};
    open_object(j, nullptr);
    put_bool(j, "ok", true);
    put_whole(j, "a", typed.a);
    put_whole(j, "b", typed.b);
    put_whole(j, "product", typed.product);
    open_array(j, "rows");
    for (const Width &w : kWidths) {
        put_integer_row(j, typed, w);
    }
    close_array(j);
    close_object(j);
    return finish(s);
}

// ---- Floating point --------------------------------------------------------

// The device rounds a double sum once only where it evaluates doubles as
// doubles; the x87 (FLT_EVAL_METHOD 2) rounds to 64 bits first. Floats it
// sums in double or wider, which is exact for a binary32 sum either way.
#if defined(FLT_EVAL_METHOD) && (FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1)
const bool kDeviceBinary64 = true;
#else
const bool kDeviceBinary64 = false;
#endif

// A typed operand as its format holds it.
struct Operand {
    const Decimal *typed = nullptr;
    Num value;
    std::uint64_t bits = 0; // the device's: a NaN's sign and payload too
    double wide = 0;        // the held value widened, exactly
};

Operand read_operand(const char *text, const Decimal &typed,
                     const Format &held) {
    Operand o;
    o.typed = &typed;
    // strtod and strtof take the text once it is known to be one of ours;
    // they set errno on overflow and underflow, which is read from the
    // values here instead.
    // The magnitude is read, then negated: musl's strtod and strtof,
    // wasi-libc's, drop a NaN's sign, and round a negative number just
    // past half the least subnormal to -0 (-2.4703282292062328e-324 is
    // -2^-1074, not -0), where glibc's do neither. Rounding to nearest is
    // the same for x and -x.
    const bool minus = text[0] == '-';
    const char *magnitude = minus ? text + 1 : text;
    const int saved = errno;
    if (held.device == Device::as_float) {
        float v = std::strtof(magnitude, nullptr);
        if (minus) {
            v = -v;
        }
        o.bits = bits_of(v);
        o.wide = static_cast<double>(v);
    } else {
        o.wide = std::strtod(magnitude, nullptr);
        if (minus) {
            o.wide = -o.wide;
        }
        o.bits = bits_of(o.wide);
    }
    errno = saved;
    o.value = from_pattern(o.bits, held);
    return o;
}

// What holding a value did to the value it was made from.
struct Holding {
    bool overflow = false;  // it was finite, and is held as infinity
    bool underflow = false; // it was nonzero and below the smallest normal
    bool rounded = false;   // it is not what is held
};

// What holding a typed decimal did.
Holding typed_holding(const Operand &o, const Format &f) {
    Holding h;
    const Decimal &typed = *o.typed;
    if (typed.infinite || typed.nan) {
        return h;
    }
    h.overflow = o.value.kind == Kind::infinite;
    h.rounded = true;
    if (o.value.kind == Kind::finite) {
        Sink stored{g_scratch.data(), g_scratch.size(), 0, false};
        put_exact(stored, o.value, true);
        Decimal digits;
        read_exact(stored, digits);
        h.rounded = !same_magnitude(typed, digits);
    }
    Sink smallest{g_scratch.data(), g_scratch.size(), 0, false};
    put_exact(smallest, power_of_two(emin(f)), false);
    Decimal normal;
    read_exact(smallest, normal);
    h.underflow = typed.count != 0 && less_in_magnitude(typed, normal);
    return h;
}

[[gnu::noinline]] void put_exact(Json &j, const char *name, const Num &x,
                                 bool signed_zero) {
    open_string(j, name);
    put_exact(*j.out, x, signed_zero);
    close_string(j);
}

// A stored value of f (the device's pattern) and what holding it did.
[[gnu::noinline]] void put_value(Json &j, const char *name, const Format &f,
                                 std::uint64_t bits, const Holding &h) {
    const Num x = from_pattern(bits, f);
    const auto fraction_bits = static_cast<unsigned>(f.digits - 1);
    const auto stored = static_cast<long>(
        (bits >> fraction_bits) &
        ((std::uint64_t{1} << static_cast<unsigned>(f.exponent_bits)) - 1U));
    const bool finite = x.kind == Kind::finite;
    const bool normal = finite && stored != 0;

    open_object(j, name);
    put_string(j, "format", f.name);
    put_exact(j, "exact", x, true);
    put_hex(j, "bits", Wide{0, bits}, static_cast<unsigned>(hex_digits(f)));
    put_number(j, "sign", x.neg ? 1 : 0);
    put_number(j, "exponent_stored", stored);
    if (finite) {
        put_number(j, "exponent", normal ? stored - bias(f) : emin(f));
        put_number(j, "hidden", normal ? 1 : 0);
    } else {
        put_null(j, "exponent");
        put_null(j, "hidden");
    }
    put_string(j, "kind",
               x.kind == Kind::nan        ? "nan"
               : x.kind == Kind::infinite ? "infinite"
               : is_zero(x.m)             ? "zero"
               : normal                   ? "normal"
                                          : "subnormal");
    put_bool(j, "negative", x.neg);
    put_bool(j, "overflow", h.overflow);
    put_bool(j, "underflow", h.underflow);
    put_bool(j, "rounded", h.rounded);
    close_object(j);
}

void put_sum(Json &j, const char *name, const Num &x) {
    open_object(j, name);
    open_string(j, "printed");
    put_fixed6(*j.out, x);
    close_string(j);
    put_exact(j, "exact", x, true);
    close_object(j);
}

// d + c and -d + that sum in f.
struct Sums {
    Num sum;
    Num fourth;
};

// By the device's own arithmetic, d and c being numbers of f: d + c in f,
// then the fourth line's -d + that sum in binary64, as the program takes it
// (by this code's rounding where the device would round it twice).
Sums device_sums(const Format &f, const Operand &d, const Operand &c) {
    Sums sums;
    volatile double x = d.wide;
    volatile double xy = 0;
    if (f.device == Device::as_float) {
        volatile auto xf = static_cast<float>(d.wide);
        volatile auto yf = static_cast<float>(c.wide);
        volatile float sum = xf + yf;
        xy = sum;
        sums.sum = from_pattern(bits_of(static_cast<float>(sum)), f);
    } else {
        volatile double y = c.wide;
        xy = x + y;
        sums.sum = from_pattern(bits_of(static_cast<double>(xy)), f);
    }
    if (!kDeviceBinary64) {
        sums.fourth = round_to(add(negate(d.value), sums.sum), kDouble);
        return sums;
    }
    volatile double minus_x = -x;
    volatile double r = minus_x + xy;
    sums.fourth = from_pattern(bits_of(static_cast<double>(r)), kDouble);
    return sums;
}

// By this code's exact rounding.
Sums exact_sums(const Format &f, const Operand &d, const Operand &c) {
    Sums sums;
    sums.sum = round_to(add(d.value, c.value), f);
    sums.fourth = round_to(add(negate(d.value), sums.sum), kDouble);
    return sums;
}

// Why this code rounds f's row rather than the device: nullptr where the
// device can.
const char *why_exact(const Format &f, const Format &held) {
    if (f.device == Device::none) {
        return "no_device_format";
    }
    if (held.digits > f.digits) {
        return "operands_wider"; // its arithmetic would round them first
    }
    if (f.device == Device::as_double && !kDeviceBinary64) {
        return "double_rounding";
    }
    return nullptr;
}

// One row of the table of formats.
[[gnu::noinline]] void put_format(Json &j, const Format &f, const Operand &od,
                                  const Operand &oc, const Format &held) {
    const Num &d = od.value;
    const char *why = why_exact(f, held);
    const Sums sums =
        why == nullptr ? device_sums(f, od, oc) : exact_sums(f, od, oc);
    const Num exact = add(d, oc.value);
    int spacing = 0;
    const bool within =
        exact.kind == Kind::finite && spacing_exponent(exact, f, spacing);

    open_object(j, nullptr);
    put_string(j, "name", f.name);
    put_number(j, "digits", f.digits);
    put_number(j, "exponent_bits", f.exponent_bits);
    put_number(j, "hex_digits", hex_digits(f));
    put_bool(j, "device", f.device != Device::none);
    put_bool(j, "first", f.first || &f == &held);
    put_string(j, "by", why == nullptr ? "device" : "exact");
    if (why == nullptr) {
        put_null(j, "why");
    } else {
        put_string(j, "why", why);
    }
    put_string(j, "sum_range",
               exact.kind != Kind::finite ? "not_finite"
               : within                   ? "within"
                                          : "beyond");
    if (within) {
        put_exact(j, "spacing", power_of_two(spacing), false);
        put_number(j, "spacing_exp", spacing);
    } else {
        put_null(j, "spacing");
        put_null(j, "spacing_exp");
    }
    put_exact(j, "sum", sums.sum, true);
    put_sum(j, "fourth", sums.fourth);
    close_object(j);
}

[[gnu::noinline]] void put_units(Json &j, const char *name, const Num &x,
                                 const Num &d, int unit) {
    Num units = add(x, negate(d));
    units.e -= unit;
    put_exact(j, name, units, false);
}

// Below or above, on the number line, for a side of the sum's magnitude.
const char *side(bool larger_magnitude, bool neg) {
    return larger_magnitude != neg ? "above" : "below";
}

// The binary64 numbers each side of the exact d + c.
void put_figure(Json &j, const Num &d, const Num &c, const Num &sum64) {
    const Num exact = add(d, c);
    int unit = 0;
    if (d.kind != Kind::finite || c.kind != Kind::finite ||
        sum64.kind != Kind::finite || !spacing_exponent(exact, kDouble, unit)) {
        put_null(j, "figure");
        return;
    }
    // The neighbours' magnitudes, low and high, unit apart; both the sum
    // where it is a binary64 number.
    Num low = exact;
    Num high = exact;
    bool tie = false;
    bool low_even = false;
    bool to_high = false;
    const bool zero = is_zero(exact.m);
    const bool between = !zero && exact.e < unit;
    if (between) {
        const Dropped dropped = shift_right_dropping(low.m, unit - exact.e);
        low.e = unit;
        tie = dropped == Dropped::half;
        low_even = !bit(low.m, 0);
        to_high = rounds_up(dropped, low.m);
        high = low;
        add_to(high.m, from_u64(1));
        normalise(low);
        normalise(high);
    }
    const bool neg = exact.neg && !zero;
    const Num &value = to_high ? high : low;
    // Taking d away again, in binary64: exact where it rounds nothing.
    const Num taken = add(negate(d), value);

    open_object(j, "figure");
    put_exact(j, "unit", power_of_two(unit), false);
    put_number(j, "unit_exp", unit);
    if (zero) {
        put_null(j, "top_exp");
    } else {
        put_number(j, "top_exp", top_exponent(exact));
    }
    put_bool(j, "subnormal", !zero && top_exponent(exact) < emin(kDouble));
    put_bool(j, "negative", neg);
    put_exact(j, "sum_exact", exact, false);
    // Below and above on the number line: for a negative sum the smaller
    // magnitude lies above.
    const Num &below = neg ? high : low;
    const Num &above = neg ? low : high;
    put_exact(j, "below", below, false);
    put_exact(j, "above", above, false);
    put_units(j, "below_units", below, d, unit);
    put_units(j, "above_units", above, d, unit);
    put_units(j, "sum_units", exact, d, unit);
    put_string(j, "nearest", between ? side(to_high, neg) : "exact");
    put_bool(j, "tie", tie);
    if (tie) {
        put_string(j, "even", side(!low_even, neg));
    } else {
        put_null(j, "even");
    }
    put_exact(j, "value", value, false);
    // The neighbour of 2^1024 in magnitude, which binary64 holds only as
    // infinity.
    if (between && top_exponent(high) > emax(kDouble)) {
        put_string(j, "past_max", side(true, neg));
    } else {
        put_null(j, "past_max");
    }
    put_bool(j, "subtraction_exact",
             same_value(round_to(taken, kDouble), taken));
    close_object(j);
}

const char *floats_answer(const char *d, const char *c, bool hold_double) {
    // Static, as big as a field each.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static Decimal typed_d;
    static Decimal typed_c;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    typed_d = Decimal();
    typed_c = Decimal();
    const char *answer = fault_answer(
        {{{"d", read_decimal(d, typed_d)}, {"c", read_decimal(c, typed_c)}}});
    if (answer != nullptr) {
        return answer;
    }
    const Format &held = hold_double ? kDouble : kFloat;
    const Operand od = read_operand(d, typed_d, held);
    const Operand oc = read_operand(c, typed_c, held);

    // The program's lines, in binary64, the operands widened exactly.
    volatile double vd = od.wide;
    volatile double vc = oc.wide;
    volatile double minus_d = -vd;
    volatile double zero = minus_d + vd;
    volatile double third = zero + vc;
    volatile double dc = vd + vc;
    volatile double fourth = minus_d + dc;
    const Num d64 = from_pattern(bits_of(od.wide), kDouble);
    const Num c64 = from_pattern(bits_of(oc.wide), kDouble);
    const Num exact = add(d64, c64);
    const Num sum = from_pattern(bits_of(static_cast<double>(dc)), kDouble);
    Holding summed;
    if (exact.kind == Kind::finite) {
        summed.overflow = sum.kind == Kind::infinite;
        summed.underflow =
            !is_zero(exact.m) && top_exponent(exact) < emin(kDouble);
        summed.rounded = !same_value(exact, sum);
    }

    Sink s = answer_sink();
    Json j{&s, false};
    open_object(j, nullptr);
    put_bool(j, "ok", true);
    put_string(j, "hold", hold_double ? "double" : "single");
    put_string(j, "format", held.name);
    put_value(j, "d", held, od.bits, typed_holding(od, held));
    put_value(j, "c", held, oc.bits, typed_holding(oc, held));
    put_value(j, "d_wide", kDouble, bits_of(od.wide), Holding());
    put_value(j, "c_wide", kDouble, bits_of(oc.wide), Holding());
    put_value(j, "sum", kDouble, bits_of(static_cast<double>(dc)), summed);
    put_sum(j, "third",
            from_pattern(bits_of(static_cast<double>(third)), kDouble));
    put_sum(j, "fourth",
            from_pattern(bits_of(static_cast<double>(fourth)), kDouble));
    open_array(j, "formats");
    for (const Format &f : kFormats) {
        put_format(j, f, od, oc, held);
    }
    close_array(j);
    put_figure(j, d64, c64, sum);
    close_object(j);
    return finish(s);
}

} // namespace

} // namespace numbers

extern "C" {

char *numbers_buffer(unsigned size) {
    return size <= numbers::g_request.size() ? numbers::g_request.data()
                                             : nullptr;
}

unsigned numbers_field_max() { return numbers::kFieldMax; }

const char *numbers_integers(const char *a, const char *b) {
    return numbers::integers_answer(a, b);
}

const char *numbers_floats(const char *d, const char *c, int hold_double) {
    return numbers::floats_answer(d, c, hold_double != 0);
}

float numbers_exact_sum32(float x, float y) {
    using namespace numbers;
    const Num sum = round_to(
        add(from_pattern(bits_of(x), kFloat), from_pattern(bits_of(y), kFloat)),
        kFloat);
    return float_of(pattern_of(sum, kFloat));
}

double numbers_exact_sum64(double x, double y) {
    using namespace numbers;
    const Num sum = round_to(add(from_pattern(bits_of(x), kDouble),
                                 from_pattern(bits_of(y), kDouble)),
                             kDouble);
    return double_of(pattern_of(sum, kDouble));
}

const char *numbers_exact_fixed6(double x) {
    using namespace numbers;
    Sink s = answer_sink();
    put_fixed6(s, from_pattern(bits_of(x), kDouble));
    return finish(s);
}

NumbersWide numbers_exact_sum_wide(double x, double y, const char *format) {
    using namespace numbers;
    const Format *f = format == nullptr ? nullptr : format_named(format);
    if (f == nullptr || f->digits > 128) {
        return {false, false, false, false, 0, 0, 0};
    }
    const Num sum = round_to(add(from_pattern(bits_of(x), kDouble),
                                 from_pattern(bits_of(y), kDouble)),
                             *f);
    Big high = sum.m;
    shift_right(high, 64);
    return {true,
            sum.kind == Kind::infinite,
            sum.kind == Kind::nan,
            sum.neg,
            low_u64(high),
            low_u64(sum.m),
            sum.e};
}

} // extern "C"

// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)
