// The page's arithmetic (web/numbers.cpp) built natively, for its tests: it
// answers requests as the page's module does, so that tests/numbers_oracle.py
// can hold each answer to exact arithmetic done apart from this code, and
// holds this code's own exact rounding to the device's float, double and
// long double, and its %f to the C library's.
//
// Usage: numbers_cli                 one request a line on standard input:
//                                    integers<TAB>A<TAB>B, or
//                                    floats<TAB>D<TAB>C<TAB>single|double;
//                                    one JSON answer a line on standard output
//        numbers_cli --cross-check N  N random sums and %f prints, the
//                                    device's beside the exact rounding's
//        numbers_cli --help

#include "numbers.hpp"
#include "numbers/binary.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

void usage(std::FILE *to) {
    static_cast<void>(std::fputs(
        "usage: numbers_cli                  answer requests, one a line:\n"
        "                                    integers<TAB>A<TAB>B or\n"
        "                                    floats<TAB>D<TAB>C<TAB>single|"
        "double\n"
        "       numbers_cli --cross-check N  hold N random sums and prints "
        "of the\n"
        "                                    device to the exact rounding\n",
        to));
}

// One request line, split at its tabs (fields may be empty).
std::vector<std::vector<char>> split(const std::vector<char> &line) {
    std::vector<std::vector<char>> fields(1);
    for (const char ch : line) {
        if (ch == '\t') {
            fields.emplace_back();
        } else {
            fields.back().push_back(ch);
        }
    }
    for (auto &field : fields) {
        field.push_back('\0');
    }
    return fields;
}

bool answer(const std::vector<char> &line) {
    const auto fields = split(line);
    const char *kind = fields[0].data();
    const char *json = nullptr;
    if (std::strcmp(kind, "integers") == 0 && fields.size() == 3) {
        json = numbers_integers(fields[1].data(), fields[2].data());
    } else if (std::strcmp(kind, "floats") == 0 && fields.size() == 4 &&
               (std::strcmp(fields[3].data(), "single") == 0 ||
                std::strcmp(fields[3].data(), "double") == 0)) {
        json = numbers_floats(fields[1].data(), fields[2].data(),
                              std::strcmp(fields[3].data(), "double") == 0 ? 1
                                                                           : 0);
    } else {
        static_cast<void>(std::fprintf(stderr, "numbers_cli: not a request\n"));
        return false;
    }
    static_cast<void>(std::puts(json));
    return true;
}

int serve() {
    std::vector<char> line;
    int ch = 0;
    bool ok = true;
    while ((ch = std::getchar()) != EOF) {
        if (ch == '\n') {
            ok = answer(line) && ok;
            line.clear();
        } else {
            line.push_back(static_cast<char>(ch));
        }
    }
    if (!line.empty()) {
        ok = answer(line) && ok;
    }
    return ok ? 0 : 1;
}

// xorshift64*: the same cases on every run.
std::uint64_t next(std::uint64_t &state) {
    state ^= state >> 12U;
    state ^= state << 25U;
    state ^= state >> 27U;
    return state * 0x2545F4914F6CDD1DULL;
}

// The random patterns as numbers, by the module's own conversions.
using numbers::double_of;
using numbers::float_of;

template <typename T> bool same(T x, T y) {
    std::array<unsigned char, sizeof(T)> bx{};
    std::array<unsigned char, sizeof(T)> by{};
    std::memcpy(bx.data(), &x, sizeof x);
    std::memcpy(by.data(), &y, sizeof y);
    // NaN against NaN of the same sign, whatever their payloads: the exact
    // rounding's NaN takes its sign from the device's binary64 sum.
    return bx == by || (std::isnan(x) && std::isnan(y) &&
                        std::signbit(x) == std::signbit(y));
}

// y near x: its exponent a few binades from x's, so that the sum rounds;
// now and then with few significant bits, so that it ties; now and then
// x's pattern with the sign and a bit flipped, so that the sum cancels.
std::uint64_t near(std::uint64_t x, std::uint64_t random, unsigned fraction,
                   unsigned exponent_bits) {
    const std::uint64_t spread = (random >> 56U) % 40U;
    const std::uint64_t exponent_mask =
        (std::uint64_t{1} << exponent_bits) - 1U;
    const std::uint64_t x_exponent = (x >> fraction) & exponent_mask;
    std::uint64_t y_exponent = x_exponent > spread ? x_exponent - spread : 0U;
    if ((random & 1U) != 0 && x_exponent + spread < exponent_mask) {
        y_exponent = x_exponent + spread;
    }
    const std::uint64_t sign = (random >> 1U) & 1U;
    std::uint64_t y = (sign << (fraction + exponent_bits)) |
                      (y_exponent << fraction) |
                      (random & ((std::uint64_t{1} << fraction) - 1U));
    // Few significant bits: the bits the sum drops are often exactly half.
    if ((random >> 48U) % 4U == 0) {
        y &= ~((std::uint64_t{1} << ((random >> 50U) % fraction)) - 1U);
    }
    if ((random >> 40U) % 8U == 0) {
        y = x ^ (std::uint64_t{1} << (fraction + exponent_bits)) ^
            (std::uint64_t{1} << ((random >> 44U) % fraction));
    }
    return y;
}

// The device's long double, where it is x87's extended format or binary128
// (x86 and most 64-bit Arm Linux), by the name of the module's row for it,
// beside this code's rounding to it.
using LongLimits = std::numeric_limits<long double>;
const char *const kLongFormat =
    !LongLimits::is_iec559 || LongLimits::max_exponent != 16384 ? nullptr
    : LongLimits::digits == 64                                  ? "x87 extended"
    : LongLimits::digits == 113                                 ? "binary128"
                                                                : nullptr;
const bool kLongIsWide = kLongFormat != nullptr;

bool long_double_agrees(double x, double y) {
    volatile long double lx = x;
    volatile long double ly = y;
    volatile long double device = lx + ly;
    const NumbersWide exact = numbers_exact_sum_wide(x, y, kLongFormat);
    if (!exact.known) {
        return false;
    }
    // A NaN's sign aside: the x87 picks between two NaNs by their payloads,
    // which this code's NaNs do not have.
    if (exact.nan || exact.infinite) {
        return exact.nan ? std::isnan(device)
                         : std::isinf(device) &&
                               std::signbit(device) == exact.negative;
    }
    // Each part is exact in the format, and so is their sum, which has no
    // more significant bits than the format.
    const long double magnitude =
        std::ldexp(static_cast<long double>(exact.high), exact.exponent + 64) +
        std::ldexp(static_cast<long double>(exact.low), exact.exponent);
    return device == (exact.negative ? -magnitude : magnitude) &&
           std::signbit(device) == exact.negative;
}

int cross_check(unsigned long count) {
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    unsigned long faults = 0;
    // A format is named by its row of the module's table, or refused.
    if (numbers_exact_sum_wide(1, 2, "binary80").known ||
        !numbers_exact_sum_wide(1, 2, "binary128").known) {
        ++faults;
        static_cast<void>(std::printf("the wide sums take an unknown format, "
                                      "or refuse binary128\n"));
    }
    for (unsigned long i = 0; i < count && faults < 10; ++i) {
        const std::uint64_t r1 = next(state);
        const std::uint64_t r2 = next(state);
        const std::uint64_t r3 = next(state);

        volatile double x = double_of(r1);
        volatile double y = double_of(near(r1, r2, 52, 11));
        volatile double sum = x + y;
        if (!same(static_cast<double>(sum), numbers_exact_sum64(x, y))) {
            ++faults;
            static_cast<void>(std::printf(
                "binary64: %a + %a: the device gives %a, exact rounding %a\n",
                x, y, sum, numbers_exact_sum64(x, y)));
        }

        if (kLongIsWide && !long_double_agrees(x, y)) {
            ++faults;
            static_cast<void>(std::printf(
                "long double: %a + %a: the device and exact rounding differ\n",
                x, y));
        }

        const auto fx_bits = static_cast<std::uint32_t>(r3 >> 32U);
        volatile float fx = float_of(fx_bits);
        volatile float fy =
            float_of(static_cast<std::uint32_t>(near(fx_bits, r2 ^ r3, 23, 8)));
        volatile float fsum = fx + fy;
        if (!same(static_cast<float>(fsum), numbers_exact_sum32(fx, fy))) {
            ++faults;
            static_cast<void>(std::printf(
                "binary32: %a + %a: the device gives %a, exact rounding %a\n",
                static_cast<double>(fx), static_cast<double>(fy),
                static_cast<double>(fsum),
                static_cast<double>(numbers_exact_sum32(fx, fy))));
        }

        // %f of values with few binary places, where six decimals end in
        // ties, and of doubles at random within %f's reach.
        const double tie =
            static_cast<double>(static_cast<std::int64_t>(r3 >> 20U) -
                                (std::int64_t{1} << 43)) /
            static_cast<double>(std::uint64_t{1} << (7U + r2 % 30U));
        const double wide =
            double_of((r1 & 0x800FFFFFFFFFFFFFULL) |
                      ((1023U - 40U + (r2 >> 8U) % 100U) << 52U));
        for (const double v : {tie, wide}) {
            std::array<char, 400> printed{};
            static_cast<void>(
                std::snprintf(printed.data(), printed.size(), "%f", v));
            if (std::strcmp(printed.data(), numbers_exact_fixed6(v)) != 0) {
                ++faults;
                static_cast<void>(std::printf(
                    "%%f of %a: the C library prints %s, exact rounding %s\n",
                    v, printed.data(), numbers_exact_fixed6(v)));
            }
        }
    }
    static_cast<void>(std::printf(
        "%lu cases, %lu faults%s\n", count, faults,
        kLongIsWide ? "" : " (long double is neither x87's nor binary128)"));
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic)
    const std::vector<const char *> args(argv + 1, argv + argc);
    if (args.empty()) {
        return serve();
    }
    if (std::strcmp(args[0], "-h") == 0 ||
        std::strcmp(args[0], "--help") == 0) {
        usage(stdout);
        return 0;
    }
    if (std::strcmp(args[0], "--cross-check") == 0 && args.size() == 2) {
        char *end = nullptr;
        const unsigned long count = std::strtoul(args[1], &end, 10);
        if (*end == '\0' && count > 0) {
            return cross_check(count);
        }
    }
    usage(stderr);
    return 2;
}
