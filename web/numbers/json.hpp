// A small JSON writer, for the answers: members and elements, with the
// commas and quotes put in here, once, rather than by every caller.
//
// Invariants:
// - What it writes is compact JSON (no spaces), members in the order given.
// - Names and strings are written as they are, unescaped: every one is a
//   name of this code's, or a number's digits, which need no escape.
// - A name of nullptr is an element of an array; any other, a member.
#ifndef ARITHDEMO_NUMBERS_JSON_HPP
#define ARITHDEMO_NUMBERS_JSON_HPP

#include "decimal.hpp"

namespace numbers {

struct Json {
    Sink *out;
    bool after_value; // the next member or element needs a comma
};

void open_object(Json &j, const char *name);
void close_object(Json &j);
void open_array(Json &j, const char *name);
void close_array(Json &j);
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): JSON's own order
void put_string(Json &j, const char *name, const char *text);
void put_bool(Json &j, const char *name, bool v);
void put_number(Json &j, const char *name, long v);
void put_null(Json &j, const char *name);
// A string whose text the caller writes to *j.out between the two.
void open_string(Json &j, const char *name);
void close_string(Json &j);

} // namespace numbers

#endif
