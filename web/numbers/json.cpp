// A small JSON writer: the invariants are at the top of json.hpp.
#include "json.hpp"

namespace numbers {

namespace {

// The comma before a member or element, and a member's name.
[[gnu::noinline]] void begin(Json &j, const char *name) {
    if (j.after_value) {
        put_char(*j.out, ',');
    }
    if (name != nullptr) {
        put_char(*j.out, '"');
        put(*j.out, name);
        put(*j.out, "\":");
    }
    j.after_value = true;
}

[[gnu::noinline]] void open(Json &j, const char *name, char bracket) {
    begin(j, name);
    put_char(*j.out, bracket);
    j.after_value = false;
}

[[gnu::noinline]] void close(Json &j, char bracket) {
    put_char(*j.out, bracket);
    j.after_value = true;
}

} // namespace

void open_object(Json &j, const char *name) { open(j, name, '{'); }
void close_object(Json &j) { close(j, '}'); }
void open_array(Json &j, const char *name) { open(j, name, '['); }
void close_array(Json &j) { close(j, ']'); }

[[gnu::noinline]] void open_string(Json &j, const char *name) {
    begin(j, name);
    put_char(*j.out, '"');
}

void close_string(Json &j) { close(j, '"'); }

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): JSON's own order
[[gnu::noinline]] void put_string(Json &j, const char *name, const char *text) {
    open_string(j, name);
    put(*j.out, text);
    close_string(j);
}

[[gnu::noinline]] void put_bool(Json &j, const char *name, bool v) {
    begin(j, name);
    put(*j.out, v ? "true" : "false");
}

[[gnu::noinline]] void put_number(Json &j, const char *name, long v) {
    begin(j, name);
    put_signed(*j.out, v);
}

void put_null(Json &j, const char *name) {
    begin(j, name);
    put(*j.out, "null");
}

} // namespace numbers
