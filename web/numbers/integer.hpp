// Exact integers for the page's arithmetic: the lowest layer, which knows
// nothing of formats, decimals or JSON.
//
// Invariants, for every integer here:
// - No heap: each is a fixed array of limbs with a count of those in use,
//   the highest of them nonzero (a count of 0 is zero), so that equal values
//   have equal limbs and comparing them is comparing arrays.
// - A result that would not fit its array sets g_overflow and is zero, never
//   a wrong value; no input the page accepts makes that happen (the bounds
//   are at each type), and a call that sees it answers "internal".
// - Big is unsigned, in base 2^32, for the binary numbers above it. Whole is
//   signed, in base 10^9, for the typed integers: they arrive as decimal
//   digits and leave as them, and their product can be long (two factors of
//   a thousand digits have two thousand): too long for a Big, whose size
//   every binary number carries and copies.
#ifndef ARITHDEMO_NUMBERS_INTEGER_HPP
#define ARITHDEMO_NUMBERS_INTEGER_HPP

#include <array>
#include <cstdint>

namespace numbers {

using Limb = std::uint32_t;

// Set when a result would not fit; cleared as each answer begins.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
extern bool g_overflow;

// ---- Big: unsigned, base 2^32 ----
//
// The largest held is an exact sum of two doubles, under 2^1025 / 2^-1074,
// about 2100 bits; 2560 leave room. Fractions finer than that (a spacing of
// 2^-16494) are written out through the wider scratch of the decimal layer.
const int kLimbs = 80;

struct Big {
    std::array<Limb, kLimbs> w{};
    int n = 0; // limbs in use; w[n - 1] is nonzero when n > 0
};

inline bool is_zero(const Big &a) { return a.n == 0; }

Big from_u64(std::uint64_t v);
std::uint64_t low_u64(const Big &a); // a modulo 2^64
int bit_length(const Big &a);
bool bit(const Big &a, int i);
int trailing_zeros(const Big &a);
void shift_left(Big &a, int k);
void shift_right(Big &a, int k);
int compare(const Big &a, const Big &b); // -1, 0 or 1
void add_to(Big &a, const Big &b);
void subtract_from(Big &a, const Big &b); // a >= b
void multiply_small(Big &a, Limb m);
Limb divide_small(Big &a, Limb m); // gives the remainder

// What shifting bits out dropped, beside half of the new last place.
enum class Dropped { nothing, below_half, half, above_half };

Dropped shift_right_dropping(Big &a, int k);

// To nearest, ties to even: whether what was dropped rounds the kept part
// up. The one place that says it, for every rounding of this code.
bool rounds_up(Dropped dropped, const Big &kept);

// ---- Whole: signed, base 10^9 ----
//
// Room for the product of two factors of a field's length: 224 groups are
// 2016 digits (the interface holds the field's length to it).
const int kGroups = 224;
const Limb kGroupBase = 1000000000U;
const unsigned kGroupDigits = 9;

struct Whole {
    std::array<Limb, kGroups> w{}; // the lowest group first
    int n = 0;                     // groups in use; w[n - 1] nonzero
    bool neg = false;              // never for zero
};

// The decimal digits text[0..count), the most significant first.
Whole whole_from_digits(const char *text, unsigned count, bool neg);
Whole whole_from_u64(std::uint64_t magnitude, bool neg);
Whole whole_add(const Whole &a, const Whole &b);
Whole whole_multiply(const Whole &a, const Whole &b);
bool whole_equal(const Whole &a, const Whole &b);
// The value modulo 2^64, as two's complement does it.
std::uint64_t whole_low_u64(const Whole &a);

// ---- 128 bits ----

struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

Wide multiply_wide(std::uint64_t x, std::uint64_t y);
// -x modulo 2^128.
Wide negate_wide(Wide x);

} // namespace numbers

#endif
