// The page's arithmetic, web/numbers.cpp: what it offers, as the page and the
// native tests call it. What each call takes and gives is written there.
#ifndef ARITHDEMO_NUMBERS_HPP
#define ARITHDEMO_NUMBERS_HPP

extern "C" {
// Exported from the WebAssembly module.
char *numbers_buffer(unsigned size);
const char *numbers_integers(const char *a, const char *b);
const char *numbers_floats(const char *d, const char *c, int hold_double);

// Not exported: this code's own exact rounding, for the native tests to hold
// against the device's arithmetic and C library.
float numbers_exact_sum32(float x, float y);
double numbers_exact_sum64(double x, double y);
const char *numbers_exact_fixed6(double x);
}

#endif
