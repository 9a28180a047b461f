// Exact binary numbers and rounding: the invariants are at the top of
// binary.hpp.
#include "binary.hpp"

#include <cstring>
#include <limits>

namespace numbers {

namespace {

// Each device type has one row, and the row is what the type is.
static_assert(rows_of(Device::as_float) == 1 && rows_of(Device::as_double) == 1,
              "one row of kFormats for each of the device's types");
template <typename T> constexpr bool is_row(const Format &f) {
    return std::numeric_limits<T>::is_iec559 &&
           std::numeric_limits<T>::digits == f.digits &&
           std::numeric_limits<T>::max_exponent == emax(f) + 1 &&
           static_cast<int>(sizeof(T)) * 2 == hex_digits(f);
}
static_assert(is_row<float>(kFloat),
              "the page's numbers need float to be its row of kFormats");
static_assert(is_row<double>(kDouble),
              "the page's numbers need double to be its row of kFormats");

// A stand-in of x's kind and sign, for the device's choice of a NaN's sign:
// which finite value it is changes nothing there.
double stand_in(const Num &x) {
    if (x.kind == Kind::nan) {
        return double_of(
            (x.neg ? std::uint64_t{1} << 63U : 0U) |
            std::uint64_t{0x7FF8000000000000U}); // quiet, no payload
    }
    const double v = x.kind == Kind::infinite
                         ? std::numeric_limits<double>::infinity()
                         : 1.0;
    return x.neg ? -v : v;
}

Num device_nan(const Num &x, const Num &y) {
    volatile double a = stand_in(x);
    volatile double b = stand_in(y);
    volatile double sum = a + b;
    return non_finite(Kind::nan, (bits_of(sum) >> 63U) != 0);
}

} // namespace

void normalise(Num &x) {
    if (x.kind != Kind::finite || is_zero(x.m)) {
        x.e = 0;
        return;
    }
    const int zeros = trailing_zeros(x.m);
    shift_right(x.m, zeros);
    x.e += zeros;
}

const Format *format_named(const char *name) {
    for (const Format &f : kFormats) {
        if (std::strcmp(f.name, name) == 0) {
            return &f;
        }
    }
    return nullptr;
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

Num negate(Num x) {
    x.neg = !x.neg;
    return x;
}

[[gnu::noinline]] int top_exponent(const Num &x) {
    return x.e + bit_length(x.m) - 1;
}

bool same_value(const Num &x, const Num &y) {
    if (x.kind != y.kind) {
        return false;
    }
    if (x.kind == Kind::nan || (is_zero(x) && is_zero(y))) {
        return true;
    }
    return x.neg == y.neg && x.e == y.e && compare(x.m, y.m) == 0;
}

[[gnu::noinline]] bool spacing_exponent(const Num &x, const Format &f,
                                        int &exponent) {
    if (is_zero(x.m)) {
        exponent = quantum(f);
        return true;
    }
    const int t = top_exponent(x);
    if (t > emax(f)) {
        return false;
    }
    const int spacing = t - (f.digits - 1);
    exponent = spacing > quantum(f) ? spacing : quantum(f);
    return true;
}

Num round_to(Num x, const Format &f) {
    if (x.kind != Kind::finite || is_zero(x.m)) {
        return x;
    }
    int spacing = 0;
    if (!spacing_exponent(x, f, spacing)) {
        return non_finite(Kind::infinite, x.neg);
    }
    if (x.e < spacing) {
        const Dropped dropped = shift_right_dropping(x.m, spacing - x.e);
        x.e = spacing;
        if (rounds_up(dropped, x.m)) {
            add_to(x.m, from_u64(1));
        }
    }
    normalise(x);
    if (!is_zero(x.m) && top_exponent(x) > emax(f)) {
        return non_finite(Kind::infinite, x.neg);
    }
    return x;
}

Num add(const Num &x, const Num &y) {
    if (x.kind == Kind::nan || y.kind == Kind::nan ||
        (x.kind == Kind::infinite && y.kind == Kind::infinite &&
         x.neg != y.neg)) {
        return device_nan(x, y);
    }
    if (x.kind == Kind::infinite || y.kind == Kind::infinite) {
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

[[gnu::noinline]] Num from_pattern(std::uint64_t bits, const Format &f) {
    const auto fraction_bits = static_cast<unsigned>(f.digits - 1);
    const std::uint64_t fraction_mask =
        (std::uint64_t{1} << fraction_bits) - 1U;
    const std::uint64_t exponent_mask =
        (std::uint64_t{1} << static_cast<unsigned>(f.exponent_bits)) - 1U;
    const bool neg =
        ((bits >> (fraction_bits + static_cast<unsigned>(f.exponent_bits))) &
         1U) != 0;
    const std::uint64_t exponent = (bits >> fraction_bits) & exponent_mask;
    const std::uint64_t fraction = bits & fraction_mask;
    if (exponent == exponent_mask) {
        return non_finite(fraction == 0 ? Kind::infinite : Kind::nan, neg);
    }
    Num x;
    x.neg = neg;
    x.m = from_u64(exponent == 0 ? fraction : fraction | (fraction_mask + 1U));
    x.e = (exponent == 0 ? emin(f) : static_cast<int>(exponent) - bias(f)) -
          static_cast<int>(fraction_bits);
    normalise(x);
    return x;
}

std::uint64_t pattern_of(const Num &x, const Format &f) {
    const auto fraction_bits = static_cast<unsigned>(f.digits - 1);
    const std::uint64_t sign =
        x.neg ? std::uint64_t{1}
                    << (fraction_bits + static_cast<unsigned>(f.exponent_bits))
              : 0U;
    const std::uint64_t all_ones =
        (std::uint64_t{1} << static_cast<unsigned>(f.exponent_bits)) - 1U;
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
    const int spacing = (t < emin(f) ? emin(f) : t) - (f.digits - 1);
    // f holds x, so its bits lie within the significand's: the shift is
    // under f.digits.
    const int shift = x.e - spacing;
    const std::uint64_t m = shift >= 0 && shift < f.digits
                                ? low_u64(x.m) << static_cast<unsigned>(shift)
                                : 0U;
    if (t < emin(f)) {
        return sign | m;
    }
    const auto exponent = static_cast<unsigned>(t + bias(f));
    return sign | (std::uint64_t{exponent} << fraction_bits) |
           (m & ((std::uint64_t{1} << fraction_bits) - 1U));
}

std::uint64_t bits_of(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    return bits;
}

std::uint64_t bits_of(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    return bits;
}

double double_of(std::uint64_t bits) {
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

float float_of(std::uint64_t bits) {
    const auto low = static_cast<std::uint32_t>(bits);
    float v = 0;
    std::memcpy(&v, &low, sizeof v);
    return v;
}

} // namespace numbers
