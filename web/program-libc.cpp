// Linked into the page's build of the program, before wasi-libc, in place of
// the parts of the C library that the program never reaches, so that every
// load of the page reads about half the module. The program prints with
// printf's %d, %u and %f and reads with scanf's %*d; the C library's
// printf, scanf and stdio do all of that, and their bytes are what the
// console build prints. Only what those two calls could reach for other
// formats is left out: a heap (scanf's %m), the reading of a floating-point
// number (scanf's %e, %f, %g, %a) and the table of error messages (printf's
// %m). Each stand-in is what a C library may soundly do, not a trap: no
// allocation succeeds, no floating-point number is matched, and an error's
// message is empty. The link fails, rather than mixes, should wasi-libc
// change the signature of the one internal function named here
// (web/CMakeLists.txt links with --fatal-warnings).
//
// The console builds, and the WASI row of the platforms' matrix, link the
// whole C library.
#include <cstddef>

// NOLINTBEGIN: these are the C library's own names and signatures.
extern "C" {

void *malloc(std::size_t size) {
    static_cast<void>(size);
    return nullptr;
}

void *calloc(std::size_t count, std::size_t size) {
    static_cast<void>(count);
    static_cast<void>(size);
    return nullptr;
}

void *realloc(void *block, std::size_t size) {
    static_cast<void>(block);
    static_cast<void>(size);
    return nullptr;
}

void free(void *block) { static_cast<void>(block); }

// scanf's reader of a floating-point number: reading none, it leaves the
// conversion unmatched, as for any text that is not a number.
double __floatscan(void *file, int precision, int sign_ok) {
    static_cast<void>(file);
    static_cast<void>(precision);
    static_cast<void>(sign_ok);
    return 0.0;
}

char *strerror(int error) {
    static_cast<void>(error);
    static char none[] = "";
    return none;
}
}
// NOLINTEND
