// Exact binary numbers and their rounding, driven by one table of formats.
//
// Invariants:
// - A Num is exact: +-M * 2^E, infinity or NaN, never a float; a finite one
//   is normalised (M odd, or M zero and E zero), so equal values have equal
//   fields, whatever sign a zero has.
// - Every fact about a format is its row in kFormats: no code asks for a
//   format by its number of digits, and no code outside the table names
//   one. A format's bias, smallest and largest exponents follow from its
//   exponent bits, as IEEE 754 has them (x87's extended format too, whose
//   explicit leading bit its 64 digits count), and its pattern's width from
//   its sign, its exponent bits and the significand bits it stores.
// - Rounding is to nearest, ties to even, onto the subnormals' fixed spacing
//   below the smallest normal number, and to infinity from half a unit above
//   the largest finite one: IEEE 754's default, the device's own.
// - A NaN that this code's exact arithmetic makes takes its sign from the
//   device: it is the device's own binary64 sum of operands of the same
//   kinds and signs. (What sign a NaN gets is the device's choice, and
//   differs from one to another; the NaN in is the NaN out, as the device
//   has it, for x87 as much as for binary32.)
#ifndef ARITHDEMO_NUMBERS_BINARY_HPP
#define ARITHDEMO_NUMBERS_BINARY_HPP

#include "integer.hpp"

#include <cstdint>

namespace numbers {

// The C++ type that the device computes a format in: float and double are
// binary32 and binary64 on every build of this module (static_asserts in
// binary.cpp hold them to their rows), and WebAssembly, where the page runs,
// has no other floating-point arithmetic.
enum class Device { none, as_float, as_double };

struct Format {
    const char *name;
    int digits;        // significant bits, the leading one counted
    int exponent_bits; // of the stored exponent
    Device device;
    bool explicit_lead; // the pattern stores the leading bit too (x87's)
    // The page shows its row at once, beside the row of the format d and c
    // are held in; the others behind a button that names them.
    bool first;
};

// C++11's constexpr functions cannot loop, nor its std::array be indexed
// in a constant expression: the table is an array, walked by recursion.
// NOLINTBEGIN(misc-no-recursion)
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-constant-array-index)

// The formats that the page sums d + c in, in the order it shows them;
// binary64 at once, since the program adds in it. Adding one is a row here,
// and its cases in tests/numbers_oracle.py.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-c-arrays,modernize-avoid-c-arrays)
constexpr Format kFormats[] = {
    {"binary32", 24, 8, Device::as_float, false, false},
    {"binary64", 53, 11, Device::as_double, false, true},
    {"x87 extended", 64, 15, Device::none, true, false},
    {"binary128", 113, 15, Device::none, false, false},
};
constexpr int kFormatCount = sizeof kFormats / sizeof kFormats[0];

// The pattern's bits, sign to last bit, and its hexadecimal digits.
constexpr int pattern_bits(const Format &f) {
    return 1 + f.exponent_bits + f.digits - (f.explicit_lead ? 0 : 1);
}
constexpr int hex_digits(const Format &f) { return pattern_bits(f) / 4; }

constexpr int bias(const Format &f) { return (1 << (f.exponent_bits - 1)) - 1; }
constexpr int emin(const Format &f) { return 1 - bias(f); } // smallest normal
constexpr int emax(const Format &f) { return bias(f); }     // largest finite
// The exponent of its finest spacing, that of its subnormals.
constexpr int quantum(const Format &f) { return emin(f) - (f.digits - 1); }

// The row of the device's type (one each: binary.cpp holds that).
constexpr int index_of(Device d, int i = 0) {
    return i == kFormatCount || kFormats[i].device == d ? i
                                                        : index_of(d, i + 1);
}
static constexpr const Format &kFloat = kFormats[index_of(Device::as_float)];
static constexpr const Format &kDouble = kFormats[index_of(Device::as_double)];

// How many rows have the device's type d.
constexpr int rows_of(Device d, int i = 0) {
    return i == kFormatCount
               ? 0
               : (kFormats[i].device == d ? 1 : 0) + rows_of(d, i + 1);
}

// The finest spacing of any format, as an exponent of 2, and the binary
// places of all of their finest spacings together.
constexpr int finest_quantum(int i = 0) {
    return i == kFormatCount ? 0
           : quantum(kFormats[i]) < finest_quantum(i + 1)
               ? quantum(kFormats[i])
               : finest_quantum(i + 1);
}
constexpr int all_places(int i = 0) {
    return i == kFormatCount ? 0 : -quantum(kFormats[i]) + all_places(i + 1);
}
// Every pattern is whole hexadecimal digits, as the page writes it.
constexpr bool whole_hex_digits(int i = 0) {
    return i == kFormatCount ||
           (pattern_bits(kFormats[i]) % 4 == 0 && whole_hex_digits(i + 1));
}
static_assert(whole_hex_digits(), "a format's pattern is whole hex digits");

// NOLINTEND(cppcoreguidelines-pro-bounds-constant-array-index)
// NOLINTEND(misc-no-recursion)

// The row of that name; nullptr when there is none.
const Format *format_named(const char *name);

enum class Kind { finite, infinite, nan };

struct Num {
    Kind kind = Kind::finite;
    bool neg = false;
    Big m;
    int e = 0;
};

// M odd, or zero; what every Num here is once made.
void normalise(Num &x);
inline bool is_zero(const Num &x) {
    return x.kind == Kind::finite && is_zero(x.m);
}
Num power_of_two(int e);
Num non_finite(Kind kind, bool neg);
Num negate(Num x);
// The exponent of the leading bit: x lies in [2^t, 2^(t+1)); x finite, not 0.
int top_exponent(const Num &x);
// The same value: zeros of either sign alike, NaNs alike.
bool same_value(const Num &x, const Num &y);

// The spacing of f at x, as an exponent of 2; false where x lies beyond f's
// range (at or above 2^(emax + 1)) and f has no spacing there.
bool spacing_exponent(const Num &x, const Format &f, int &exponent);
Num round_to(Num x, const Format &f);
// x + y exactly, with IEEE 754's rules for the edges: an exact zero sum is
// +0 unless both are -0; inf - inf and anything with NaN is NaN.
Num add(const Num &x, const Num &y);

// A pattern of an IEEE interchange format of up to 64 bits (the device's:
// binary32 and binary64), and back: x must be one of f's numbers.
Num from_pattern(std::uint64_t bits, const Format &f);
std::uint64_t pattern_of(const Num &x, const Format &f);

std::uint64_t bits_of(double v);
std::uint64_t bits_of(float v);
double double_of(std::uint64_t bits);
float float_of(std::uint64_t bits);

} // namespace numbers

#endif
