// The page's arithmetic, web/numbers.cpp: what it offers, as the page and the
// native tests call it. What each call takes and gives is written there.
#ifndef ARITHDEMO_NUMBERS_HPP
#define ARITHDEMO_NUMBERS_HPP

#include <cstdint>

// A number in a format wider than double, from a format the module knows:
// infinite, NaN, or (-1)^negative * (high * 2^64 + low) * 2^exponent.
struct NumbersWide {
    bool known; // false, and nothing else set, for a format it does not know
    bool infinite;
    bool nan;
    bool negative;
    std::uint64_t high;
    std::uint64_t low;
    int exponent;
};

extern "C" {
// Exported from the WebAssembly module.
char *numbers_buffer(unsigned size);
unsigned numbers_field_max();
const char *numbers_integers(const char *a, const char *b);
const char *numbers_floats(const char *d, const char *c, int hold_double);

// Not exported: this code's own exact rounding, for the native tests to hold
// against the device's arithmetic and C library.
float numbers_exact_sum32(float x, float y);
double numbers_exact_sum64(double x, double y);
const char *numbers_exact_fixed6(double x);
// x + y rounded to the format of that name in the module's table of formats
// ("x87 extended", "binary128", ...), whose significand has at most 128 bits.
NumbersWide numbers_exact_sum_wide(double x, double y, const char *format);
}

#endif
