// Decimal reading and writing: the typed fields in, exact values out.
//
// Invariants:
// - What is written is exact: every decimal digit of a value, none to spare,
//   or printf's "%f", six decimals rounded to nearest, ties to even, on the
//   exact value (the C library's printf would pull 15 KiB and three WASI
//   imports into the module; the native tests hold the two to each other).
// - Text goes into a Sink, which never writes past its end: it says it is
//   full instead, and the answer is then "internal", never cut short.
// - A field is read no further than byte kFieldMax + 1, so that a million
//   pasted characters cost no more than a thousand and one. Its fault, the
//   first that holds: empty, when it has no byte; syntax, when a byte that
//   no accepted number has is among its first kFieldMax + 1, or it has at
//   most kFieldMax bytes and is not of the syntax; too_long, when it has
//   more (all of them bytes that numbers have).
#ifndef ARITHDEMO_NUMBERS_DECIMAL_HPP
#define ARITHDEMO_NUMBERS_DECIMAL_HPP

#include "binary.hpp"
#include "integer.hpp"

#include <array>
#include <cstdint>

namespace numbers {

// The longest field, in bytes.
const unsigned kFieldMax = 1000;

// ---- Writing ----

struct Sink {
    char *p;
    unsigned cap; // one byte of it kept for the NUL
    unsigned n;
    bool full;
};

void put_char(Sink &s, char c);
void put(Sink &s, const char *text);
void put_integer(Sink &s, Big v);        // digits only
void put_signed(Sink &s, long v);        // "-" where negative
void put_whole(Sink &s, const Whole &v); // "-" where negative
// "0x" and the low `digits` hex digits of the 128 bits, upper case.
void put_hex(Sink &s, const Wide &bits, unsigned digits);
// Every decimal digit of x: "inf", "-inf", "nan", "-nan" (its sign bit
// set); zero as "-0" only where signed_zero.
void put_exact(Sink &s, const Num &x, bool signed_zero);
// x as printf's %f prints it, with the sign of a negative value that rounds
// to zero; "nan" or "-nan" as put_exact writes it.
void put_fixed6(Sink &s, const Num &x);

// ---- Reading ----

enum class Fault { none, empty, syntax, too_long };

// A typed integer: an optional + or -, then one or more ASCII digits.
Fault integer_fault(const char *text);
// Its value; text must have no fault.
Whole read_integer(const char *text);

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

// A typed decimal: an optional sign, then digits with an optional . and
// digits (one digit at least), then an optional exponent (e or E, an
// optional sign, digits); or inf, infinity, nan in any case. out holds it
// where the fault is none.
Fault read_decimal(const char *text, Decimal &out);
// What put_exact wrote of a finite value, as a Decimal, to compare.
void read_exact(const Sink &written, Decimal &out);
// |a| < |b|, for finite decimals.
bool less_in_magnitude(const Decimal &a, const Decimal &b);
bool same_magnitude(const Decimal &a, const Decimal &b);

} // namespace numbers

#endif
