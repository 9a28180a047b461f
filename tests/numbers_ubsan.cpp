// Each width's multiplication as plain C++, built with
// UndefinedBehaviorSanitizer, so that what the page's arithmetic says of it
// (promoted, undefined, narrowed, the product) is held to what the compiler
// does (tests/numbers_ubsan.py compares the two).
//
// Usage: numbers_ubsan   reads lines of TYPE A B (A and B as the type holds
//                        them, in decimal; TYPE int8_t ... uint64_t); for
//                        each writes "row TYPE" to standard error, then
//                        multiplies (UBSan reports there what is undefined),
//                        then "result PROMOTED NARROWED PRODUCT", all on
//                        standard error so that each report stands in order
//                        between its row's two lines.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// The value of text, where T holds it.
template <typename T> bool parse(const char *text, T &out) {
    char *end = nullptr;
    if (std::numeric_limits<T>::is_signed) {
        const long long v = std::strtoll(text, &end, 10);
        if (*end != '\0' ||
            v < static_cast<long long>(std::numeric_limits<T>::min()) ||
            v > static_cast<long long>(std::numeric_limits<T>::max())) {
            return false;
        }
        out = static_cast<T>(v);
    } else {
        const unsigned long long v = std::strtoull(text, &end, 10);
        if (*end != '\0' || *text == '-' ||
            v > static_cast<unsigned long long>(
                    std::numeric_limits<T>::max())) {
            return false;
        }
        out = static_cast<T>(v);
    }
    return true;
}

template <typename T>
bool multiply(const char *type, const char *a, const char *b) {
    T x = 0;
    T y = 0;
    if (!parse(a, x) || !parse(b, y)) {
        static_cast<void>(std::fprintf(
            stderr, "numbers_ubsan: %s does not hold %s and %s\n", type, a, b));
        return false;
    }
    static_cast<void>(std::fprintf(stderr, "row %s\n", type));
    // The operation itself, as a program of the page's reader would write
    // it: T x, y; auto p = x * y; T r = p;
    auto p = x * y;
    const auto r = static_cast<T>(p);
    const bool promoted = !std::is_same<decltype(p), T>::value;
    const bool narrowed = p != r;
    if (std::numeric_limits<T>::is_signed) {
        static_cast<void>(std::fprintf(
            stderr, "result %d %d %lld\n", static_cast<int>(promoted),
            static_cast<int>(narrowed), static_cast<long long>(r)));
    } else {
        static_cast<void>(std::fprintf(
            stderr, "result %d %d %llu\n", static_cast<int>(promoted),
            static_cast<int>(narrowed), static_cast<unsigned long long>(r)));
    }
    return true;
}

// The types, by name, and their multiplication.
struct Type {
    const char *name;
    bool (*multiply)(const char *type, const char *a, const char *b);
};

const std::array<Type, 8> kTypes = {{{"int8_t", multiply<std::int8_t>},
                                     {"uint8_t", multiply<std::uint8_t>},
                                     {"int16_t", multiply<std::int16_t>},
                                     {"uint16_t", multiply<std::uint16_t>},
                                     {"int32_t", multiply<std::int32_t>},
                                     {"uint32_t", multiply<std::uint32_t>},
                                     {"int64_t", multiply<std::int64_t>},
                                     {"uint64_t", multiply<std::uint64_t>}}};

bool row(const char *type, const char *a, const char *b) {
    for (const Type &t : kTypes) {
        if (std::strcmp(type, t.name) == 0) {
            return t.multiply(type, a, b);
        }
    }
    static_cast<void>(
        std::fprintf(stderr, "numbers_ubsan: no type %s\n", type));
    return false;
}

} // namespace

int main() {
    std::array<char, 16> type{};
    std::array<char, 32> a{};
    std::array<char, 32> b{};
    bool ok = true;
    while (std::scanf("%15s %31s %31s", type.data(), a.data(), b.data()) == 3) {
        ok = row(type.data(), a.data(), b.data()) && ok;
    }
    return ok ? 0 : 1;
}
