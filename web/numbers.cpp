// The arithmetic of the page's "Try your own numbers": a learner's own
// factors and operands, computed by the device the page runs on, and the
// exact values beside them. The page's JavaScript only parses the JSON these
// calls return, formats and draws; every number in it comes from here.
//
// Exact values come from integer arithmetic written here (fixed-size big
// integers of 32-bit limbs, no heap), never from a float: a stored value is
// M * 2^E, and all its decimal digits follow from that. The device's own float
// and double do the binary32 and binary64 sums (through volatile, so that no
// build can fold or regroup them); x87's 64-bit extended format and binary128,
// which the device may not have, are rounded exactly here, to nearest with
// ties to even, with subnormals and overflow. strtof and strtod, correctly
// rounded in glibc and wasi-libc, read the typed decimals once their syntax is
// checked here. The sums are printed as the program's printf("%f") prints
// them, six decimals rounded to nearest, ties to even, on the exact value,
// but by this code: the C library's printf would pull 15 KiB and three WASI
// imports into the module. The native tests hold the two to each other.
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
// optional sign, digits); or inf, infinity, nan in any case. No spaces, no
// hexadecimal, no decimal comma (the page may turn one into a point first).
// A field over 1000 bytes is "too_long" (read no further than byte 1001).
//
// JSON of numbers_integers, rows for 8, 16, 32, 64 bits, each signed then
// unsigned:
//   {"ok":true,"rows":[{"bits":32,"signed":true,"a":"40000","a_wrapped":false,
//    "b":"40000","b_wrapped":false,"product":"1600000000",
//    "exact":"1600000000","agree":true},...]}
//   a, b: the factor as the width holds it (the typed value modulo 2^bits,
//   read in the width's range); a_wrapped, b_wrapped: it had to be wrapped.
//   product: the held factors' product in the width (signed: through the
//   unsigned type, read back as two's complement: no undefined behaviour).
//   exact: their mathematical product. agree: product equals exact.
// JSON of numbers_floats:
//   {"ok":true,"hold":"single"|"double","d":VALUE,"c":VALUE,
//    "left":{"printed":"3.140000","exact":"3.1400001049041748046875"},
//    "right":{"printed":"3.140625","exact":"3.140625"},
//    "formats":[FORMAT,...],"figure":FIGURE|null}
//   left is (-d+d)+c and right -d+(d+c), summed in binary64 by the device;
//   printed as printf("%f") prints it ("-nan" for a NaN whose sign bit is
//   set), exact with all its decimal digits.
//   VALUE = {"exact":"9999999827968","bits":"0x551184E7",
//     "kind":"zero"|"subnormal"|"normal"|"infinite"|"nan","negative":false,
//     "overflow":false,"underflow":false,"rounded":true}
//     exact: every decimal digit of the stored value ("-0", "inf", "-inf",
//     "nan"); bits: 8 or 16 upper-case hex digits; overflow: the typed value
//     is beyond the format's range, held as infinity; underflow: it is nonzero
//     and below the smallest normal number; rounded: the stored value is not
//     the typed decimal.
//   FORMAT = {"name":"binary32","digits":24,"by":"device"|"exact",
//     "spacing":"1048576","spacing_exp":20,"sum":"9999999827968",
//     "fourth":"0.000000","fourth_exact":"0"}
//     for binary32, binary64, "x87 extended", binary128, in that order. by:
//     device where the device's own arithmetic computed the row (binary32
//     when d and c are held in it, binary64 where the device rounds doubles
//     once), exact where this code's rounding did. spacing: the format's
//     spacing at d, 2^spacing_exp (null, both, for d infinite or nan, or
//     beyond the format's range). sum: d + c rounded in the format. fourth:
//     -d + that sum, rounded in the format, as %f prints it; fourth_exact:
//     its exact digits.
//   FIGURE = {"unit":"0.001953125","unit_exp":-9,
//     "sum_exact":"9999999827971.1400001049041748046875",
//     "below":"9999999827971.138671875","above":"9999999827971.140625",
//     "below_units":"1607","above_units":"1608","sum_units":"1607.68...",
//     "nearest":"above"|"below"|"exact","value":"9999999827971.140625"}
//     the binary64 numbers each side of the exact d + c, unit apart (the
//     spacing at that sum, 2^unit_exp); below and above are equal, and
//     nearest is "exact", when the sum is a binary64 number. *_units are
//     (that number - d) / unit, exact: whole numbers unless d lies in a finer
//     binade than the sum. value is the one d + c rounds to. The figure's
//     numbers are real numbers: zero is "0", never "-0". null where the
//     binary64 sum is not finite.
//   Errors, the first field at fault (a, b, d or c): {"ok":false,
//     "field":"a","error":"empty"|"syntax"|"too_long"}. Should an answer
//     not fit its buffer, which no input can make happen, the answer is
//     {"ok":false,"error":"internal"} rather than a wrong digit.
//   A NaN's sign (in bits, "negative", and "-nan" as printed) is the
//   device's, and may differ from one device to another.

#include "numbers.hpp"

#include <array>
#include <cerrno>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

static_assert(std::numeric_limits<float>::is_iec559 &&
                  std::numeric_limits<float>::digits == 24,
              "the page's numbers need float to be IEEE 754 binary32");
static_assert(std::numeric_limits<double>::is_iec559 &&
                  std::numeric_limits<double>::digits == 53,
              "the page's numbers need double to be IEEE 754 binary64");

// [[gnu::noinline]] marks the helpers that many places call: inlined into
// each, as -O2 would have them, they would make the module the page loads
// half as big again (27 KiB rather than 22).

// The C interface takes and gives C strings: indexing them is the point.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic)
// The limbs of a big integer, and the digits of a decimal, are indexed by
// positions computed from the counts kept beside them, which bound them.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-constant-array-index)

namespace {

const unsigned kFieldMax = 1000;
const unsigned kRequestMax = 4096;

// ---- Big unsigned integers ----------------------------------------------
//
// The largest magnitude held is an exact sum of two doubles, under
// 2^1025 / 2^-1074, about 2100 bits; 2560 leave room. Fractions with more
// binary places than that (a spacing of 2^-16494) are written out through
// the wider scratch of put_fraction.

using Limb = std::uint32_t;
const int kLimbs = 80;

struct Big {
    std::array<Limb, kLimbs> w{};
    int n = 0; // limbs in use; w[n - 1] is nonzero when n > 0
};

// Set when a result would not fit; by the bounds above it never is, and a
// call that sets it answers with an error rather than a wrong digit.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
bool g_overflow = false;

[[gnu::noinline]] void trim(Big &a) {
    while (a.n > 0 && a.w[a.n - 1] == 0) {
        --a.n;
    }
}

[[gnu::noinline]] Big from_u64(std::uint64_t v) {
    Big a;
    a.w[0] = static_cast<Limb>(v);
    a.w[1] = static_cast<Limb>(v >> 32U);
    a.n = 2;
    trim(a);
    return a;
}

std::uint64_t low_u64(const Big &a) {
    std::uint64_t v = a.n > 0 ? a.w[0] : 0U;
    if (a.n > 1) {
        v |= static_cast<std::uint64_t>(a.w[1]) << 32U;
    }
    return v;
}

bool is_zero(const Big &a) { return a.n == 0; }

[[gnu::noinline]] int bit_length(const Big &a) {
    if (a.n == 0) {
        return 0;
    }
    int bits = (a.n - 1) * 32;
    for (Limb top = a.w[a.n - 1]; top != 0; top >>= 1U) {
        ++bits;
    }
    return bits;
}

bool bit(const Big &a, int i) {
    const int limb = i / 32;
    return limb < a.n &&
           ((a.w[limb] >> static_cast<unsigned>(i % 32)) & 1U) != 0;
}

int trailing_zeros(const Big &a) {
    int i = 0;
    while (i < a.n * 32 && !bit(a, i)) {
        ++i;
    }
    return i;
}

[[gnu::noinline]] void shift_left(Big &a, int k) {
    if (a.n == 0 || k == 0) {
        return;
    }
    const int limbs = k / 32;
    const auto bits = static_cast<unsigned>(k % 32);
    if (a.n + limbs + 1 > kLimbs) {
        g_overflow = true;
        a = Big();
        return;
    }
    for (int i = a.n + limbs; i >= 0; --i) {
        const int from = i - limbs;
        Limb v = 0;
        if (from >= 0 && from < a.n) {
            v = a.w[from] << bits;
        }
        if (bits != 0 && from - 1 >= 0 && from - 1 < a.n) {
            v |= a.w[from - 1] >> (32U - bits);
        }
        a.w[i] = v;
    }
    a.n += limbs + 1;
    trim(a);
}

[[gnu::noinline]] void shift_right(Big &a, int k) {
    const int limbs = k / 32;
    const auto bits = static_cast<unsigned>(k % 32);
    if (limbs >= a.n) {
        a = Big();
        return;
    }
    for (int i = 0; i < a.n - limbs; ++i) {
        Limb v = a.w[i + limbs] >> bits;
        if (bits != 0 && i + limbs + 1 < a.n) {
            v |= a.w[i + limbs + 1] << (32U - bits);
        }
        a.w[i] = v;
    }
    for (int i = a.n - limbs; i < a.n; ++i) {
        a.w[i] = 0;
    }
    a.n -= limbs;
    trim(a);
}

// What shifting k bits out dropped, beside half of the new last place.
enum class Dropped { nothing, below_half, half, above_half };

Dropped shift_right_dropping(Big &a, int k) {
    if (k <= 0) {
        return Dropped::nothing;
    }
    const bool half = bit(a, k - 1);
    bool sticky = false;
    for (int i = 0; i < a.n && i * 32 < k - 1 && !sticky; ++i) {
        Limb v = a.w[i];
        const int below = k - 1 - i * 32; // bits of this limb under half
        if (below < 32) {
            v &= (Limb{1} << static_cast<unsigned>(below)) - 1U;
        }
        sticky = v != 0;
    }
    shift_right(a, k);
    if (half) {
        return sticky ? Dropped::above_half : Dropped::half;
    }
    return sticky ? Dropped::below_half : Dropped::nothing;
}

int compare(const Big &a, const Big &b) {
    if (a.n != b.n) {
        return a.n < b.n ? -1 : 1;
    }
    for (int i = a.n - 1; i >= 0; --i) {
        if (a.w[i] != b.w[i]) {
            return a.w[i] < b.w[i] ? -1 : 1;
        }
    }
    return 0;
}

[[gnu::noinline]] void add_to(Big &a, const Big &b) {
    const int n = a.n > b.n ? a.n : b.n;
    if (n + 1 > kLimbs) {
        g_overflow = true;
        a = Big();
        return;
    }
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
        carry += static_cast<std::uint64_t>(i < a.n ? a.w[i] : 0U) +
                 (i < b.n ? b.w[i] : 0U);
        a.w[i] = static_cast<Limb>(carry);
        carry >>= 32U;
    }
    a.w[n] = static_cast<Limb>(carry);
    a.n = n + 1;
    trim(a);
}

// a -= b, where a >= b.
void subtract_from(Big &a, const Big &b) {
    std::uint64_t borrow = 0;
    for (int i = 0; i < a.n; ++i) {
        const std::uint64_t take = borrow + (i < b.n ? b.w[i] : 0U);
        borrow = a.w[i] < take ? 1U : 0U;
        a.w[i] = static_cast<Limb>(a.w[i] + (borrow << 32U) - take);
    }
    trim(a);
}

void multiply_small(Big &a, Limb m) {
    std::uint64_t carry = 0;
    for (int i = 0; i < a.n; ++i) {
        carry += static_cast<std::uint64_t>(a.w[i]) * m;
        a.w[i] = static_cast<Limb>(carry);
        carry >>= 32U;
    }
    if (carry != 0) {
        if (a.n + 1 > kLimbs) {
            g_overflow = true;
            a = Big();
            return;
        }
        a.w[a.n] = static_cast<Limb>(carry);
        ++a.n;
    }
}

[[gnu::noinline]] Limb divide_small(Big &a, Limb m) {
    std::uint64_t rest = 0;
    for (int i = a.n - 1; i >= 0; --i) {
        rest = (rest << 32U) | a.w[i];
        a.w[i] = static_cast<Limb>(rest / m);
        rest %= m;
    }
    trim(a);
    return static_cast<Limb>(rest);
}

// ---- Numbers: +-M * 2^E, infinity or NaN --------------------------------

enum class Kind { finite, infinite, nan };

struct Num {
    Kind kind = Kind::finite;
    bool neg = false;
    Big m;
    int e = 0;
};

void normalise(Num &x) {
    if (x.kind != Kind::finite || is_zero(x.m)) {
        x.e = 0;
        return;
    }
    const int zeros = trailing_zeros(x.m);
    shift_right(x.m, zeros);
    x.e += zeros;
}

Num power_of_two(int e) {
    Num x;
    x.m = from_u64(1);
    x.e = e;
    return x;
}

[[gnu::noinline]] Num non_finite(Kind kind, bool neg) {
    Num x;
    x.kind = kind;
    x.neg = neg;
    return x;
}

// The exponent of the leading bit: x lies in [2^t, 2^(t+1)).
[[gnu::noinline]] int top_exponent(const Num &x) {
    return x.e + bit_length(x.m) - 1;
}

struct Format {
    const char *name;
    int digits; // significant bits, the leading one counted
    int emin;   // exponent of the smallest normal number
    int emax;   // exponent of the largest finite numbers
};

const Format kBinary32 = {"binary32", 24, -126, 127};
const Format kBinary64 = {"binary64", 53, -1022, 1023};
const Format kExtended = {"x87 extended", 64, -16382, 16383};
const Format kBinary128 = {"binary128", 113, -16382, 16383};

// The spacing of format f at x, as an exponent of 2; false where x is beyond
// the range of f and f has no spacing there.
[[gnu::noinline]] bool spacing_exponent(const Num &x, const Format &f,
                                        int &exponent) {
    const int quantum = f.emin - (f.digits - 1);
    if (is_zero(x.m)) {
        exponent = quantum;
        return true;
    }
    const int t = top_exponent(x);
    if (t > f.emax) {
        return false;
    }
    exponent = t - (f.digits - 1) > quantum ? t - (f.digits - 1) : quantum;
    return true;
}

// x rounded to f: to nearest, ties to even, below the smallest normal number
// onto the subnormals' fixed spacing, and from half a unit above the largest
// finite number up to infinity.
Num round_to(Num x, const Format &f) {
    if (x.kind != Kind::finite || is_zero(x.m)) {
        return x;
    }
    int quantum = 0;
    if (!spacing_exponent(x, f, quantum)) {
        return non_finite(Kind::infinite, x.neg);
    }
    if (x.e < quantum) {
        const Dropped dropped = shift_right_dropping(x.m, quantum - x.e);
        x.e = quantum;
        if (dropped == Dropped::above_half ||
            (dropped == Dropped::half && bit(x.m, 0))) {
            add_to(x.m, from_u64(1));
        }
    }
    normalise(x);
    if (!is_zero(x.m) && top_exponent(x) > f.emax) {
        return non_finite(Kind::infinite, x.neg);
    }
    return x;
}

Num negate(Num x) {
    x.neg = !x.neg;
    return x;
}

// x + y exactly, with IEEE 754's rules for the edges: an exact zero sum is +0
// unless both are -0.
Num add(const Num &x, const Num &y) {
    if (x.kind == Kind::nan || y.kind == Kind::nan) {
        return non_finite(Kind::nan, false);
    }
    if (x.kind == Kind::infinite || y.kind == Kind::infinite) {
        if (x.kind == y.kind && x.neg != y.neg) {
            return non_finite(Kind::nan, false);
        }
        return x.kind == Kind::infinite ? x : y;
    }
    if (is_zero(x.m) && is_zero(y.m)) {
        Num zero;
        zero.neg = x.neg && y.neg;
        return zero;
    }
    if (is_zero(x.m)) {
        return y;
    }
    if (is_zero(y.m)) {
        return x;
    }
    // Both on the finer one's exponent, which the sum takes.
    Num a = x;
    Num b = y;
    if (a.e > b.e) {
        shift_left(a.m, a.e - b.e);
        a.e = b.e;
    } else {
        shift_left(b.m, b.e - a.e);
    }
    if (a.neg == b.neg) {
        add_to(a.m, b.m);
    } else {
        const int order = compare(a.m, b.m);
        if (order == 0) {
            return {};
        }
        if (order < 0) {
            subtract_from(b.m, a.m);
            a.m = b.m;
            a.neg = b.neg;
        } else {
            subtract_from(a.m, b.m);
        }
    }
    normalise(a);
    return a;
}

// ---- The device's formats, bit by bit ------------------------------------

std::uint64_t bits_of(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

std::uint32_t bits_of(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// A binary32 or binary64 pattern (the field widths given) as a Num.
[[gnu::noinline]] Num from_pattern(std::uint64_t bits, unsigned fraction_bits,
                                   unsigned exponent_bits) {
    const std::uint64_t fraction_mask =
        (std::uint64_t{1} << fraction_bits) - 1U;
    const std::uint64_t exponent_mask =
        (std::uint64_t{1} << exponent_bits) - 1U;
    const bool neg = ((bits >> (fraction_bits + exponent_bits)) & 1U) != 0;
    const std::uint64_t exponent = (bits >> fraction_bits) & exponent_mask;
    const std::uint64_t fraction = bits & fraction_mask;
    const int bias = static_cast<int>(exponent_mask >> 1U);
    if (exponent == exponent_mask) {
        return non_finite(fraction == 0 ? Kind::infinite : Kind::nan, neg);
    }
    Num x;
    x.neg = neg;
    if (exponent == 0) {
        x.m = from_u64(fraction);
        x.e = 1 - bias - static_cast<int>(fraction_bits);
    } else {
        x.m = from_u64(fraction | (std::uint64_t{1} << fraction_bits));
        x.e =
            static_cast<int>(exponent) - bias - static_cast<int>(fraction_bits);
    }
    normalise(x);
    return x;
}

Num from_double(double v) { return from_pattern(bits_of(v), 52, 11); }
Num from_float(float v) { return from_pattern(bits_of(v), 23, 8); }

// x, which f holds exactly, as f's pattern (f binary32 or binary64).
std::uint64_t pattern_of(const Num &x, const Format &f) {
    const auto fraction_bits = static_cast<unsigned>(f.digits - 1);
    const std::uint64_t sign =
        x.neg
            ? std::uint64_t{1} << (fraction_bits + (f.digits == 24 ? 8U : 11U))
            : 0U;
    const std::uint64_t all_ones = static_cast<std::uint64_t>(f.emax) * 2 + 1;
    if (x.kind == Kind::infinite) {
        return sign | (all_ones << fraction_bits);
    }
    if (x.kind == Kind::nan) {
        return sign | (all_ones << fraction_bits) |
               (std::uint64_t{1} << (fraction_bits - 1U));
    }
    if (is_zero(x.m)) {
        return sign;
    }
    const int t = top_exponent(x);
    const int quantum = (t < f.emin ? f.emin : t) - (f.digits - 1);
    // f holds x, so its bits lie within the significand's: the shift is
    // under f.digits.
    const int shift = x.e - quantum;
    const std::uint64_t m = shift >= 0 && shift < f.digits
                                ? low_u64(x.m) << static_cast<unsigned>(shift)
                                : 0U;
    if (t < f.emin) {
        return sign | m;
    }
    const auto exponent = static_cast<unsigned>(t + f.emax);
    return sign | (std::uint64_t{exponent} << fraction_bits) |
           (m & ((std::uint64_t{1} << fraction_bits) - 1U));
}

double to_double(const Num &x) {
    const std::uint64_t bits = pattern_of(x, kBinary64);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

float to_float(const Num &x) {
    const auto bits = static_cast<std::uint32_t>(pattern_of(x, kBinary32));
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// ---- Text ----------------------------------------------------------------

struct Sink {
    char *p;
    unsigned cap; // one byte of it kept for the NUL
    unsigned n;
    bool full;
};

[[gnu::noinline]] void put_char(Sink &s, char c) {
    if (s.n + 1 < s.cap) {
        s.p[s.n++] = c;
        s.p[s.n] = '\0';
    } else {
        s.full = true;
    }
}

[[gnu::noinline]] void put(Sink &s, const char *text) {
    for (; *text != '\0'; ++text) {
        put_char(s, *text);
    }
}

// v in decimal, digits only.
[[gnu::noinline]] void put_integer(Sink &s, Big v) {
    // 2560 bits are 771 digits: 86 groups of nine.
    std::array<Limb, 90> groups{};
    unsigned count = 0;
    do {
        groups[count++] = divide_small(v, 1000000000U);
    } while (!is_zero(v) && count < groups.size());
    for (unsigned i = count; i-- > 0;) {
        std::array<char, 9> digits{};
        Limb group = groups[i];
        for (unsigned j = digits.size(); j-- > 0;) {
            digits[j] = static_cast<char>('0' + group % 10U);
            group /= 10U;
        }
        unsigned first = 0;
        if (i == count - 1) {
            while (first + 1 < digits.size() && digits[first] == '0') {
                ++first;
            }
        }
        for (unsigned j = first; j < digits.size(); ++j) {
            put_char(s, digits[j]);
        }
    }
}

[[gnu::noinline]] void put_u64(Sink &s, std::uint64_t v) {
    put_integer(s, from_u64(v));
}

// The fraction m / 2^k (m < 2^k) after a point: all its digits, none to
// spare. Each step takes the next nine digits as what a multiplication by
// 10^9 carries past bit k. Wide enough for binary128's smallest spacing.
const int kWideLimbs = 520;

void put_fraction(Sink &s, const Big &m, int k) {
    // Static: 2 KiB is much of a WebAssembly stack.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static std::array<Limb, kWideLimbs> r;
    const int limbs = (k + 31) / 32;
    if (limbs > kWideLimbs) {
        g_overflow = true;
        return;
    }
    for (int i = 0; i < limbs; ++i) {
        r[i] = i < m.n ? m.w[i] : 0U;
    }
    const auto top_bits = static_cast<unsigned>(k - (limbs - 1) * 32);
    if (top_bits < 32) {
        r[limbs - 1] &= (Limb{1} << top_bits) - 1U; // the whole part's bits
    }
    std::array<char, 9> pending{};
    unsigned zeros = 0; // zeros held back until a nonzero digit follows
    int low = 0;        // the limbs below it are zero
    for (int written = 0; written < k; written += 9) {
        while (low < limbs && r[low] == 0) {
            ++low;
        }
        if (low == limbs) {
            break;
        }
        std::uint64_t carry = 0;
        for (int i = low; i < limbs; ++i) {
            carry += static_cast<std::uint64_t>(r[i]) * 1000000000U;
            r[i] = static_cast<Limb>(carry);
            carry >>= 32U;
        }
        std::uint64_t group = carry;
        if (top_bits < 32) {
            group = (carry << (32U - top_bits)) | (r[limbs - 1] >> top_bits);
            r[limbs - 1] &= (Limb{1} << top_bits) - 1U;
        }
        for (unsigned j = pending.size(); j-- > 0;) {
            pending[j] = static_cast<char>('0' + group % 10U);
            group /= 10U;
        }
        for (const char digit : pending) {
            if (digit == '0') {
                ++zeros;
                continue;
            }
            for (; zeros > 0; --zeros) {
                put_char(s, '0');
            }
            put_char(s, digit);
        }
    }
}

// Every decimal digit of x; zero as "-0" only where signed_zero.
[[gnu::noinline]] void put_exact(Sink &s, const Num &x, bool signed_zero) {
    if (x.kind == Kind::nan) {
        put(s, "nan");
        return;
    }
    if (x.neg && (x.kind == Kind::infinite || !is_zero(x.m) || signed_zero)) {
        put_char(s, '-');
    }
    if (x.kind == Kind::infinite) {
        put(s, "inf");
        return;
    }
    if (x.e >= 0 || is_zero(x.m)) {
        Big whole = x.m;
        shift_left(whole, x.e);
        put_integer(s, whole);
        return;
    }
    Big whole = x.m;
    shift_right(whole, -x.e);
    put_integer(s, whole);
    put_char(s, '.');
    put_fraction(s, x.m, -x.e);
}

// x as printf's %f prints it: six decimals, rounded to nearest, ties to even,
// on the exact value, with the sign of a negative value that rounds to zero.
[[gnu::noinline]] void put_fixed6(Sink &s, const Num &x) {
    if (x.kind == Kind::nan) {
        put(s, x.neg ? "-nan" : "nan");
        return;
    }
    if (x.neg) {
        put_char(s, '-');
    }
    if (x.kind == Kind::infinite) {
        put(s, "inf");
        return;
    }
    Big scaled = x.m;
    multiply_small(scaled, 1000000U);
    if (x.e >= 0) {
        shift_left(scaled, x.e);
    } else {
        const Dropped dropped = shift_right_dropping(scaled, -x.e);
        if (dropped == Dropped::above_half ||
            (dropped == Dropped::half && bit(scaled, 0))) {
            add_to(scaled, from_u64(1));
        }
    }
    const Limb decimals = divide_small(scaled, 1000000U);
    put_integer(s, scaled);
    put_char(s, '.');
    std::array<char, 6> digits{};
    Limb rest = decimals;
    for (unsigned j = digits.size(); j-- > 0;) {
        digits[j] = static_cast<char>('0' + rest % 10U);
        rest /= 10U;
    }
    for (const char digit : digits) {
        put_char(s, digit);
    }
}

void put_hex(Sink &s, std::uint64_t bits, const Format &f) {
    const unsigned digits = f.digits == 24 ? 8 : 16;
    put(s, "0x");
    for (unsigned i = digits; i-- > 0;) {
        put_char(s, "0123456789ABCDEF"[(bits >> (4U * i)) & 15U]);
    }
}

[[gnu::noinline]] void put_bool(Sink &s, bool v) {
    put(s, v ? "true" : "false");
}

// ---- Reading what was typed ----------------------------------------------

enum class Fault { none, empty, syntax, too_long };

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length of text, or kFieldMax + 1 for anything longer: a million pasted
// characters cost no more than a thousand and one.
[[gnu::noinline]] unsigned field_length(const char *text) {
    unsigned n = 0;
    while (n <= kFieldMax && text[n] != '\0') {
        ++n;
    }
    return n;
}

[[gnu::noinline]] Fault integer_fault(const char *text) {
    const unsigned n = field_length(text);
    if (n > kFieldMax) {
        return Fault::too_long;
    }
    if (n == 0) {
        return Fault::empty;
    }
    unsigned i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    if (i == n) {
        return Fault::syntax;
    }
    for (; i < n; ++i) {
        if (!is_digit(text[i])) {
            return Fault::syntax;
        }
    }
    return Fault::none;
}

[[gnu::noinline]] bool equals_word(const char *text, unsigned n,
                                   const char *word) {
    unsigned i = 0;
    for (; i < n && word[i] != '\0'; ++i) {
        if (lower(text[i]) != word[i]) {
            return false;
        }
    }
    return i == n && word[i] == '\0';
}

// A typed decimal, as 0.DIGITS * 10^point with no leading or trailing zero
// digit (no digits: zero); or one of the words.
struct Decimal {
    bool neg = false;
    bool infinite = false;
    bool nan = false;
    std::array<char, kFieldMax + 1> digits{};
    unsigned count = 0;
    long point = 0;
};

// The mantissa's digits from text[i] on, up to the first character that
// cannot be one of them; whole: how many stand before the point.
Fault read_mantissa(const char *text, unsigned n, unsigned &i, Decimal &out,
                    long &whole) {
    unsigned digits = 0;
    bool seen_point = false;
    long leading_zeros = 0; // of all digits, before the first nonzero one
    for (; i < n && (is_digit(text[i]) || (text[i] == '.' && !seen_point));
         ++i) {
        seen_point = seen_point || text[i] == '.';
        if (text[i] == '.') {
            continue;
        }
        ++digits;
        whole += seen_point ? 0 : 1;
        if (out.count == 0 && text[i] == '0') {
            ++leading_zeros;
        } else if (out.count == out.digits.size()) {
            return Fault::too_long; // more digits than any field or value has
        } else {
            out.digits[out.count++] = text[i];
        }
    }
    whole -= leading_zeros;
    return digits == 0 ? Fault::syntax : Fault::none;
}

// An exponent from text[i] on, if one is there: false where it is not one.
bool read_exponent(const char *text, unsigned n, unsigned &i, long &exponent) {
    exponent = 0;
    if (i == n || (text[i] != 'e' && text[i] != 'E')) {
        return true;
    }
    ++i;
    const bool neg = i < n && text[i] == '-';
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const unsigned first = i;
    for (; i < n && is_digit(text[i]); ++i) {
        // Far beyond any format's range, more digits change nothing.
        if (exponent < 1000000) {
            exponent = exponent * 10 + (text[i] - '0');
        }
    }
    exponent = neg ? -exponent : exponent;
    return i > first;
}

// The n characters of text as a Decimal; syntax where they are not one.
Fault parse_decimal(const char *text, unsigned n, Decimal &out) {
    unsigned i = 0;
    if (text[0] == '+' || text[0] == '-') {
        out.neg = text[0] == '-';
        i = 1;
    }
    if (equals_word(text + i, n - i, "inf") ||
        equals_word(text + i, n - i, "infinity")) {
        out.infinite = true;
        return Fault::none;
    }
    if (equals_word(text + i, n - i, "nan")) {
        out.nan = true;
        return Fault::none;
    }
    long whole = 0;
    const Fault fault = read_mantissa(text, n, i, out, whole);
    if (fault != Fault::none) {
        return fault;
    }
    long exponent = 0;
    if (!read_exponent(text, n, i, exponent) || i != n) {
        return Fault::syntax;
    }
    while (out.count > 0 && out.digits[out.count - 1] == '0') {
        --out.count;
    }
    out.point = whole + exponent;
    return Fault::none;
}

Fault read_decimal(const char *text, Decimal &out) {
    const unsigned n = field_length(text);
    if (n > kFieldMax) {
        return Fault::too_long;
    }
    if (n == 0) {
        return Fault::empty;
    }
    return parse_decimal(text, n, out);
}

// The decimal that put_exact wrote, read back as a Decimal, to compare.
void read_exact(const Sink &written, Decimal &out) {
    static_cast<void>(parse_decimal(written.p, written.n, out));
}

// |a| < |b|, for finite decimals.
[[gnu::noinline]] bool less_in_magnitude(const Decimal &a, const Decimal &b) {
    if (a.count == 0 || b.count == 0) {
        return a.count == 0 && b.count != 0;
    }
    if (a.point != b.point) {
        return a.point < b.point;
    }
    for (unsigned i = 0; i < a.count && i < b.count; ++i) {
        if (a.digits[i] != b.digits[i]) {
            return a.digits[i] < b.digits[i];
        }
    }
    return a.count < b.count;
}

bool same_magnitude(const Decimal &a, const Decimal &b) {
    return !less_in_magnitude(a, b) && !less_in_magnitude(b, a);
}

// ---- Requests and answers ------------------------------------------------

// The request's strings and the answer, in the module's memory. The page
// refuses long input before it gets here; the answer has room for the
// longest, some 50000 characters, with room to spare: binary128's and x87's
// spacings at zero take 33000 of them (d = 0, c = 4.9e-324, in double).
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
std::array<char, kRequestMax> g_request{};
std::array<char, std::size_t{96} * 1024> g_answer{};
std::array<char, 2048> g_scratch{}; // a stored value's digits, at most 1076
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

[[gnu::noinline]] Sink answer_sink() {
    g_overflow = false;
    g_answer[0] = '\0';
    return Sink{g_answer.data(), g_answer.size(), 0, false};
}

const char *finish(Sink &s) {
    if (s.full || g_overflow) {
        s = answer_sink();
        put(s, R"({"ok":false,"error":"internal"})");
    }
    return g_answer.data();
}

const char *fault_answer(const char *field, Fault fault) {
    Sink s = answer_sink();
    put(s, R"({"ok":false,"field":")");
    put(s, field);
    put(s, R"(","error":")");
    put(s, fault == Fault::empty      ? "empty"
           : fault == Fault::too_long ? "too_long"
                                      : "syntax");
    put(s, R"("})");
    return finish(s);
}

// ---- Integers ------------------------------------------------------------

struct Typed {
    bool neg = false;
    std::uint64_t low = 0; // the magnitude modulo 2^64
    bool huge = false;     // the magnitude is 2^64 or more
};

[[gnu::noinline]] Typed read_integer(const char *text) {
    Typed t;
    unsigned i = 0;
    if (text[0] == '+' || text[0] == '-') {
        t.neg = text[0] == '-';
        i = 1;
    }
    for (; text[i] != '\0'; ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        if (t.low > (std::numeric_limits<std::uint64_t>::max() - digit) / 10U) {
            t.huge = true;
        }
        t.low = t.low * 10U + digit; // modulo 2^64, as wanted
    }
    return t;
}

// A width of integer: 8, 16, 32 or 64 bits, signed or not.
struct Width {
    unsigned bits;
    bool is_signed;
};

// A value of a width: its pattern, and as a sign and magnitude.
struct Held {
    std::uint64_t pattern = 0;
    bool neg = false;
    std::uint64_t magnitude = 0;
};

Held held_as(std::uint64_t pattern, const Width &w) {
    const std::uint64_t mask =
        w.bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << w.bits) - 1U;
    Held h;
    h.pattern = pattern & mask;
    h.neg = w.is_signed && ((h.pattern >> (w.bits - 1U)) & 1U) != 0;
    h.magnitude = h.neg ? (0U - h.pattern) & mask : h.pattern;
    return h;
}

bool wraps(const Typed &t, const Width &w) {
    if (t.huge) {
        return true;
    }
    if (!w.is_signed) {
        return (t.neg && t.low != 0) ||
               (w.bits < 64 && t.low > (std::uint64_t{1} << w.bits) - 1U);
    }
    const std::uint64_t limit = std::uint64_t{1} << (w.bits - 1U);
    return t.neg ? t.low > limit : t.low >= limit;
}

struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

// x * y, both under 2^64, by 32-bit halves. (Either order: it commutes.)
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
Wide multiply_wide(std::uint64_t x, std::uint64_t y) {
    const std::uint64_t x0 = x & 0xFFFFFFFFU;
    const std::uint64_t x1 = x >> 32U;
    const std::uint64_t y0 = y & 0xFFFFFFFFU;
    const std::uint64_t y1 = y >> 32U;
    const std::uint64_t p00 = x0 * y0;
    const std::uint64_t p01 = x0 * y1;
    const std::uint64_t p10 = x1 * y0;
    const std::uint64_t p11 = x1 * y1;
    const std::uint64_t middle =
        (p00 >> 32U) + (p01 & 0xFFFFFFFFU) + (p10 & 0xFFFFFFFFU);
    return {p11 + (p01 >> 32U) + (p10 >> 32U) + (middle >> 32U),
            (middle << 32U) | (p00 & 0xFFFFFFFFU)};
}

void put_signed(Sink &s, bool neg, const Big &magnitude) {
    if (neg && !is_zero(magnitude)) {
        put_char(s, '-');
    }
    put_integer(s, magnitude);
}

[[gnu::noinline]] void put_integer_row(Sink &s, const Typed &a, const Typed &b,
                                       const Width &w) {
    const Held ha = held_as(a.neg ? 0U - a.low : a.low, w);
    const Held hb = held_as(b.neg ? 0U - b.low : b.low, w);
    // The machine's product: unsigned arithmetic in 64 bits, which wraps
    // modulo 2^64 by definition, then cut to the width. Done in a narrower
    // type, a uint16_t product would be promoted to int and could overflow.
    const Held product = held_as(ha.pattern * hb.pattern, w);
    const Wide wide = multiply_wide(ha.magnitude, hb.magnitude);
    Big exact = from_u64(wide.high);
    shift_left(exact, 64);
    add_to(exact, from_u64(wide.low));
    const bool exact_neg = ha.neg != hb.neg && !is_zero(exact);
    const bool agree = wide.high == 0 && wide.low == product.magnitude &&
                       (exact_neg == product.neg || wide.low == 0);

    put(s, R"({"bits":)");
    put_u64(s, w.bits);
    put(s, R"(,"signed":)");
    put_bool(s, w.is_signed);
    put(s, R"(,"a":")");
    put_signed(s, ha.neg, from_u64(ha.magnitude));
    put(s, R"(","a_wrapped":)");
    put_bool(s, wraps(a, w));
    put(s, R"(,"b":")");
    put_signed(s, hb.neg, from_u64(hb.magnitude));
    put(s, R"(","b_wrapped":)");
    put_bool(s, wraps(b, w));
    put(s, R"(,"product":")");
    put_signed(s, product.neg, from_u64(product.magnitude));
    put(s, R"(","exact":")");
    put_signed(s, exact_neg, exact);
    put(s, R"(","agree":)");
    put_bool(s, agree);
    put(s, "}");
}

// ---- Floating point ------------------------------------------------------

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
    Decimal typed;
    Num value;
    std::uint64_t bits = 0;
    double native = 0; // the held value widened, exactly (a NaN's sign kept)
};

Operand read_operand(const char *text, const Decimal &typed, bool hold_double) {
    Operand o;
    o.typed = typed;
    // strtod and strtof take the text once it is known to be one of ours;
    // they set errno on overflow and underflow, which is read from the
    // values here instead.
    const int saved = errno;
    if (hold_double) {
        const double v = std::strtod(text, nullptr);
        o.value = from_double(v);
        o.bits = bits_of(v);
        o.native = v;
    } else {
        const float v = std::strtof(text, nullptr);
        o.value = from_float(v);
        o.bits = bits_of(v);
        o.native = static_cast<double>(v);
    }
    errno = saved;
    return o;
}

[[gnu::noinline]] void put_value(Sink &s, const Operand &o, const Format &f) {
    const Num &x = o.value;
    const bool zero = x.kind == Kind::finite && is_zero(x.m);
    const bool subnormal =
        x.kind == Kind::finite && !zero && top_exponent(x) < f.emin;
    const bool typed_word = o.typed.infinite || o.typed.nan;

    // The stored value's digits, beside the typed ones.
    Sink scratch{g_scratch.data(), g_scratch.size(), 0, false};
    put_exact(scratch, x, true);
    bool rounded = false;
    bool underflow = false;
    if (!typed_word) {
        if (x.kind == Kind::finite) {
            Decimal stored;
            read_exact(scratch, stored);
            rounded = !same_magnitude(o.typed, stored);
        } else {
            rounded = true;
        }
        Sink smallest{g_scratch.data(), g_scratch.size(), 0, false};
        put_exact(smallest, power_of_two(f.emin), false);
        Decimal normal;
        read_exact(smallest, normal);
        underflow = o.typed.count != 0 && less_in_magnitude(o.typed, normal);
    }

    put(s, R"({"exact":")");
    put_exact(s, x, true);
    put(s, R"(","bits":")");
    put_hex(s, o.bits, f);
    put(s, R"(","kind":")");
    put(s, x.kind == Kind::nan        ? "nan"
           : x.kind == Kind::infinite ? "infinite"
           : zero                     ? "zero"
           : subnormal                ? "subnormal"
                                      : "normal");
    put(s, R"(","negative":)");
    put_bool(s, x.neg);
    put(s, R"(,"overflow":)");
    put_bool(s, !typed_word && x.kind == Kind::infinite);
    put(s, R"(,"underflow":)");
    put_bool(s, underflow);
    put(s, R"(,"rounded":)");
    put_bool(s, rounded);
    put(s, "}");
}

void put_printed(Sink &s, double v) { put_fixed6(s, from_double(v)); }

void put_sum(Sink &s, const char *name, double v) {
    put(s, R"(")");
    put(s, name);
    put(s, R"(":{"printed":")");
    put_printed(s, v);
    put(s, R"(","exact":")");
    put_exact(s, from_double(v), true);
    put(s, R"("})");
}

// One row of the table of formats; gives the binary64 sum for the figure.
[[gnu::noinline]] void put_format(Sink &s, const Format &f, const Operand &od,
                                  const Operand &oc, bool hold_double,
                                  Num &sum64) {
    const Num &d = od.value;
    const Num &c = oc.value;
    const bool device =
        (f.digits == 24 && !hold_double) || (f.digits == 53 && kDeviceBinary64);
    Num sum;
    Num fourth;
    std::array<char, 400> printed{};
    Sink fourth_printed{printed.data(), printed.size(), 0, false};
    if (device && f.digits == 24) {
        volatile auto x = static_cast<float>(od.native);
        volatile auto y = static_cast<float>(oc.native);
        volatile float xy = x + y;
        volatile float minus_x = -x;
        volatile float r = minus_x + xy;
        sum = from_float(xy);
        fourth = from_float(r);
        put_printed(fourth_printed, static_cast<double>(r));
    } else if (device) {
        volatile double x = od.native;
        volatile double y = oc.native;
        volatile double xy = x + y;
        volatile double minus_x = -x;
        volatile double r = minus_x + xy;
        sum = from_double(xy);
        fourth = from_double(r);
        put_printed(fourth_printed, r);
    } else {
        sum = round_to(add(d, c), f);
        fourth = round_to(add(negate(d), sum), f);
        put_fixed6(fourth_printed, fourth);
    }
    if (f.digits == 53) {
        sum64 = sum;
    }

    put(s, R"({"name":")");
    put(s, f.name);
    put(s, R"(","digits":)");
    put_u64(s, static_cast<std::uint64_t>(f.digits));
    put(s, R"(,"by":")");
    put(s, device ? "device" : "exact");
    put(s, R"(","spacing":)");
    int spacing = 0;
    if (d.kind == Kind::finite && spacing_exponent(d, f, spacing)) {
        put(s, R"(")");
        put_exact(s, power_of_two(spacing), false);
        put(s, R"(","spacing_exp":)");
        if (spacing < 0) {
            put_char(s, '-');
        }
        put_u64(s,
                static_cast<std::uint64_t>(spacing < 0 ? -spacing : spacing));
    } else {
        put(s, R"(null,"spacing_exp":null)");
    }
    put(s, R"(,"sum":")");
    put_exact(s, sum, true);
    put(s, R"(","fourth":")");
    put(s, printed.data());
    put(s, R"(","fourth_exact":")");
    put_exact(s, fourth, true);
    put(s, R"("})");
}

[[gnu::noinline]] void put_units(Sink &s, const char *name, const Num &x,
                                 const Num &d, int unit) {
    Num units = add(x, negate(d));
    units.e -= unit;
    put(s, name);
    put_exact(s, units, false);
    put(s, R"(")");
}

// The binary64 numbers each side of the exact d + c.
void put_figure(Sink &s, const Num &d, const Num &c, const Num &sum64) {
    if (d.kind != Kind::finite || c.kind != Kind::finite ||
        sum64.kind != Kind::finite) {
        put(s, "null");
        return;
    }
    const Num exact = add(d, c);
    int unit = 0;
    static_cast<void>(spacing_exponent(exact, kBinary64, unit));
    Num below = exact;
    Num above = exact;
    const char *nearest = "exact";
    Num value = exact;
    if (!is_zero(exact.m) && exact.e < unit) {
        Num low = exact;
        const Dropped dropped = shift_right_dropping(low.m, unit - exact.e);
        low.e = unit;
        const bool low_even = !bit(low.m, 0);
        Num high = low;
        add_to(high.m, from_u64(1));
        normalise(low);
        normalise(high);
        const bool to_high = dropped == Dropped::above_half ||
                             (dropped == Dropped::half && !low_even);
        // Below and above on the number line: for a negative sum the
        // smaller magnitude lies above.
        below = exact.neg ? high : low;
        above = exact.neg ? low : high;
        nearest = to_high != exact.neg ? "above" : "below";
        value = to_high ? high : low;
    }

    put(s, R"({"unit":")");
    put_exact(s, power_of_two(unit), false);
    put(s, R"(","unit_exp":)");
    if (unit < 0) {
        put_char(s, '-');
    }
    put_u64(s, static_cast<std::uint64_t>(unit < 0 ? -unit : unit));
    put(s, R"(,"sum_exact":")");
    put_exact(s, exact, false);
    put(s, R"(","below":")");
    put_exact(s, below, false);
    put(s, R"(","above":")");
    put_exact(s, above, false);
    put(s, R"(")");
    put_units(s, R"(,"below_units":")", below, d, unit);
    put_units(s, R"(,"above_units":")", above, d, unit);
    put_units(s, R"(,"sum_units":")", exact, d, unit);
    put(s, R"(,"nearest":")");
    put(s, nearest);
    put(s, R"(","value":")");
    put_exact(s, value, false);
    put(s, R"("})");
}

} // namespace

extern "C" {

char *numbers_buffer(unsigned size) {
    return size <= g_request.size() ? g_request.data() : nullptr;
}

const char *numbers_integers(const char *a, const char *b) {
    const Fault fa = integer_fault(a);
    if (fa != Fault::none) {
        return fault_answer("a", fa);
    }
    const Fault fb = integer_fault(b);
    if (fb != Fault::none) {
        return fault_answer("b", fb);
    }
    const Typed ta = read_integer(a);
    const Typed tb = read_integer(b);
    Sink s = answer_sink();
    put(s, R"({"ok":true,"rows":[)");
    const std::array<unsigned, 4> widths = {8, 16, 32, 64};
    for (const unsigned bits : widths) {
        put_integer_row(s, ta, tb, Width{bits, true});
        put_char(s, ',');
        put_integer_row(s, ta, tb, Width{bits, false});
        if (bits != 64) {
            put_char(s, ',');
        }
    }
    put(s, "]}");
    return finish(s);
}

const char *numbers_floats(const char *d, const char *c, int hold_double) {
    // Static, as big as a field each.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static Decimal typed_d;
    static Decimal typed_c;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    typed_d = Decimal();
    typed_c = Decimal();
    const Fault fd = read_decimal(d, typed_d);
    if (fd != Fault::none) {
        return fault_answer("d", fd);
    }
    const Fault fc = read_decimal(c, typed_c);
    if (fc != Fault::none) {
        return fault_answer("c", fc);
    }
    const bool hold = hold_double != 0;
    const Format &held = hold ? kBinary64 : kBinary32;
    const Operand od = read_operand(d, typed_d, hold);
    const Operand oc = read_operand(c, typed_c, hold);

    Sink s = answer_sink();
    put(s, R"({"ok":true,"hold":")");
    put(s, hold ? "double" : "single");
    put(s, R"(","d":)");
    put_value(s, od, held);
    put(s, R"(,"c":)");
    put_value(s, oc, held);

    // The program's two sums, in binary64, the operands widened exactly.
    volatile double vd = od.native;
    volatile double vc = oc.native;
    volatile double minus_d = -vd;
    volatile double zero = minus_d + vd;
    volatile double left = zero + vc;
    volatile double dc = vd + vc;
    volatile double right = minus_d + dc;
    put_char(s, ',');
    put_sum(s, "left", left);
    put_char(s, ',');
    put_sum(s, "right", right);

    put(s, R"(,"formats":[)");
    Num sum64;
    const std::array<const Format *, 4> formats = {&kBinary32, &kBinary64,
                                                   &kExtended, &kBinary128};
    for (const Format *f : formats) {
        put_format(s, *f, od, oc, hold, sum64);
        if (f != formats.back()) {
            put_char(s, ',');
        }
    }
    put(s, R"(],"figure":)");
    put_figure(s, od.value, oc.value, sum64);
    put(s, "}");
    return finish(s);
}

float numbers_exact_sum32(float x, float y) {
    return to_float(round_to(add(from_float(x), from_float(y)), kBinary32));
}

double numbers_exact_sum64(double x, double y) {
    return to_double(round_to(add(from_double(x), from_double(y)), kBinary64));
}

const char *numbers_exact_fixed6(double x) {
    Sink s = answer_sink();
    put_fixed6(s, from_double(x));
    return finish(s);
}

NumbersWide numbers_exact_sum_wide(double x, double y, int digits) {
    const Num sum = round_to(add(from_double(x), from_double(y)),
                             digits == 64 ? kExtended : kBinary128);
    Big high = sum.m;
    shift_right(high, 64);
    return {sum.kind == Kind::infinite,
            sum.kind == Kind::nan,
            sum.neg,
            low_u64(high),
            low_u64(sum.m),
            sum.e};
}

} // extern "C"

// NOLINTEND(cppcoreguidelines-pro-bounds-constant-array-index)
// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)
