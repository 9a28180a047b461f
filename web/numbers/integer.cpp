// Exact integers: the invariants are at the top of integer.hpp.
#include "integer.hpp"

// The limbs and groups are indexed by positions computed from the counts kept
// beside them, which bound them.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-constant-array-index)

namespace numbers {

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
bool g_overflow = false;

namespace {

// Big and Whole alike: an array w of words, the lowest first, n in use.
template <typename T> void trim_words(T &a) {
    while (a.n > 0 && a.w[a.n - 1] == 0) {
        --a.n;
    }
}

template <typename T> int compare_words(const T &a, const T &b) {
    if (a.n != b.n) {
        return a.n < b.n ? -1 : 1;
    }
    for (int i = a.n - 1; i >= 0; --i) {
        if (a.w[i] != b.w[i]) {
            return a.w[i] < b.w[i] ? -1 : 1;
        }
    }
    return 0;
}

[[gnu::noinline]] void trim(Big &a) { trim_words(a); }

} // namespace

// [[gnu::noinline]] marks the helpers that many places call: inlined into
// each, as -O2 would have them, they would make the module much bigger.

[[gnu::noinline]] Big from_u64(std::uint64_t v) {
    Big a;
    a.w[0] = static_cast<Limb>(v);
    a.w[1] = static_cast<Limb>(v >> 32U);
    a.n = 2;
    trim(a);
    return a;
}

std::uint64_t low_u64(const Big &a) {
    std::uint64_t v = a.n > 0 ? a.w[0] : 0U;
    if (a.n > 1) {
        v |= static_cast<std::uint64_t>(a.w[1]) << 32U;
    }
    return v;
}

[[gnu::noinline]] int bit_length(const Big &a) {
    if (a.n == 0) {
        return 0;
    }
    int bits = (a.n - 1) * 32;
    for (Limb top = a.w[a.n - 1]; top != 0; top >>= 1U) {
        ++bits;
    }
    return bits;
}

[[gnu::noinline]] bool bit(const Big &a, int i) {
    const int limb = i / 32;
    return limb < a.n &&
           ((a.w[limb] >> static_cast<unsigned>(i % 32)) & 1U) != 0;
}

int trailing_zeros(const Big &a) {
    int i = 0;
    while (i < a.n * 32 && !bit(a, i)) {
        ++i;
    }
    return i;
}

[[gnu::noinline]] void shift_left(Big &a, int k) {
    if (a.n == 0 || k == 0) {
        return;
    }
    const int limbs = k / 32;
    const auto bits = static_cast<unsigned>(k % 32);
    if (a.n + limbs + 1 > kLimbs) {
        g_overflow = true;
        a = Big();
        return;
    }
    for (int i = a.n + limbs; i >= 0; --i) {
        const int from = i - limbs;
        Limb v = 0;
        if (from >= 0 && from < a.n) {
            v = a.w[from] << bits;
        }
        if (bits != 0 && from - 1 >= 0 && from - 1 < a.n) {
            v |= a.w[from - 1] >> (32U - bits);
        }
        a.w[i] = v;
    }
    a.n += limbs + 1;
    trim(a);
}

[[gnu::noinline]] void shift_right(Big &a, int k) {
    const int limbs = k / 32;
    const auto bits = static_cast<unsigned>(k % 32);
    if (limbs >= a.n) {
        a = Big();
        return;
    }
    for (int i = 0; i < a.n - limbs; ++i) {
        Limb v = a.w[i + limbs] >> bits;
        if (bits != 0 && i + limbs + 1 < a.n) {
            v |= a.w[i + limbs + 1] << (32U - bits);
        }
        a.w[i] = v;
    }
    for (int i = a.n - limbs; i < a.n; ++i) {
        a.w[i] = 0;
    }
    a.n -= limbs;
    trim(a);
}

[[gnu::noinline]] Dropped shift_right_dropping(Big &a, int k) {
    if (k <= 0) {
        return Dropped::nothing;
    }
    const bool half = bit(a, k - 1);
    bool sticky = false;
    for (int i = 0; i < a.n && i * 32 < k - 1 && !sticky; ++i) {
        Limb v = a.w[i];
        const int below = k - 1 - i * 32; // bits of this limb under half
        if (below < 32) {
            v &= (Limb{1} << static_cast<unsigned>(below)) - 1U;
        }
        sticky = v != 0;
    }
    shift_right(a, k);
    if (half) {
        return sticky ? Dropped::above_half : Dropped::half;
    }
    return sticky ? Dropped::below_half : Dropped::nothing;
}

bool rounds_up(Dropped dropped, const Big &kept) {
    return dropped == Dropped::above_half ||
           (dropped == Dropped::half && bit(kept, 0));
}

int compare(const Big &a, const Big &b) { return compare_words(a, b); }

[[gnu::noinline]] void add_to(Big &a, const Big &b) {
    const int n = a.n > b.n ? a.n : b.n;
    if (n + 1 > kLimbs) {
        g_overflow = true;
        a = Big();
        return;
    }
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
        carry += static_cast<std::uint64_t>(i < a.n ? a.w[i] : 0U) +
                 (i < b.n ? b.w[i] : 0U);
        a.w[i] = static_cast<Limb>(carry);
        carry >>= 32U;
    }
    a.w[n] = static_cast<Limb>(carry);
    a.n = n + 1;
    trim(a);
}

void subtract_from(Big &a, const Big &b) {
    std::uint64_t borrow = 0;
    for (int i = 0; i < a.n; ++i) {
        const std::uint64_t take = borrow + (i < b.n ? b.w[i] : 0U);
        borrow = a.w[i] < take ? 1U : 0U;
        a.w[i] = static_cast<Limb>(a.w[i] + (borrow << 32U) - take);
    }
    trim(a);
}

void multiply_small(Big &a, Limb m) {
    std::uint64_t carry = 0;
    for (int i = 0; i < a.n; ++i) {
        carry += static_cast<std::uint64_t>(a.w[i]) * m;
        a.w[i] = static_cast<Limb>(carry);
        carry >>= 32U;
    }
    if (carry != 0) {
        if (a.n + 1 > kLimbs) {
            g_overflow = true;
            a = Big();
            return;
        }
        a.w[a.n] = static_cast<Limb>(carry);
        ++a.n;
    }
}

[[gnu::noinline]] Limb divide_small(Big &a, Limb m) {
    std::uint64_t rest = 0;
    for (int i = a.n - 1; i >= 0; --i) {
        rest = (rest << 32U) | a.w[i];
        a.w[i] = static_cast<Limb>(rest / m);
        rest %= m;
    }
    trim(a);
    return static_cast<Limb>(rest);
}

// ---- Whole ----

namespace {

[[gnu::noinline]] void trim(Whole &a) {
    trim_words(a);
    a.neg = a.neg && a.n > 0;
}

// |a| + |b| into sum's n + 1 groups.
void add_magnitudes(const Whole &a, const Whole &b, int n, Whole &sum) {
    Limb carry = 0;
    for (int i = 0; i <= n; ++i) {
        const Limb v =
            carry + (i < a.n ? a.w[i] : 0U) + (i < b.n ? b.w[i] : 0U);
        carry = v >= kGroupBase ? 1U : 0U;
        sum.w[i] = v - carry * kGroupBase;
    }
}

// |big| - |small|, where |big| >= |small|, into sum's n groups.
void subtract_magnitudes(const Whole &big, const Whole &small, int n,
                         Whole &sum) {
    Limb borrow = 0;
    for (int i = 0; i < n; ++i) {
        const Limb take = borrow + (i < small.n ? small.w[i] : 0U);
        borrow = big.w[i] < take ? 1U : 0U;
        sum.w[i] = big.w[i] + borrow * kGroupBase - take;
    }
}

} // namespace

Whole whole_from_digits(const char *text, unsigned count, bool neg) {
    Whole a;
    a.neg = neg;
    // Nine digits a group, from the last digit back.
    for (unsigned end = count; end > 0;) {
        const unsigned begin = end > kGroupDigits ? end - kGroupDigits : 0U;
        if (a.n == kGroups) {
            g_overflow = true;
            return {};
        }
        Limb group = 0;
        for (unsigned i = begin; i < end; ++i) {
            // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic)
            group = group * 10U + static_cast<Limb>(text[i] - '0');
        }
        a.w[a.n++] = group;
        end = begin;
    }
    trim(a);
    return a;
}

Whole whole_from_u64(std::uint64_t magnitude, bool neg) {
    Whole a;
    a.neg = neg;
    for (; magnitude != 0; magnitude /= kGroupBase) {
        a.w[a.n++] = static_cast<Limb>(magnitude % kGroupBase);
    }
    trim(a);
    return a;
}

Whole whole_add(const Whole &a, const Whole &b) {
    const int n = a.n > b.n ? a.n : b.n;
    if (n + 1 > kGroups) {
        g_overflow = true;
        return {};
    }
    Whole sum;
    if (a.neg == b.neg) {
        sum.neg = a.neg;
        add_magnitudes(a, b, n, sum);
    } else {
        // The larger magnitude less the smaller, with the larger's sign.
        const bool a_larger = compare_words(a, b) >= 0;
        sum.neg = a_larger ? a.neg : b.neg;
        subtract_magnitudes(a_larger ? a : b, a_larger ? b : a, n, sum);
    }
    sum.n = n + 1;
    trim(sum);
    return sum;
}

Whole whole_multiply(const Whole &a, const Whole &b) {
    Whole product;
    if (a.n == 0 || b.n == 0) {
        return product;
    }
    if (a.n + b.n > kGroups) {
        g_overflow = true;
        return product;
    }
    for (int i = 0; i < a.n; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < b.n; ++j) {
            carry +=
                static_cast<std::uint64_t>(a.w[i]) * b.w[j] + product.w[i + j];
            product.w[i + j] = static_cast<Limb>(carry % kGroupBase);
            carry /= kGroupBase;
        }
        product.w[i + b.n] = static_cast<Limb>(carry);
    }
    product.n = a.n + b.n;
    product.neg = a.neg != b.neg;
    trim(product);
    return product;
}

bool whole_equal(const Whole &a, const Whole &b) {
    return a.neg == b.neg && compare_words(a, b) == 0;
}

std::uint64_t whole_low_u64(const Whole &a) {
    std::uint64_t v = 0;
    for (int i = a.n - 1; i >= 0; --i) {
        v = v * kGroupBase + a.w[i]; // modulo 2^64, as wanted
    }
    return a.neg ? 0U - v : v;
}

// ---- 128 bits ----

// x * y, both under 2^64, by 32-bit halves. (Either order: it commutes.)
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
Wide multiply_wide(std::uint64_t x, std::uint64_t y) {
    const std::uint64_t x0 = x & 0xFFFFFFFFU;
    const std::uint64_t x1 = x >> 32U;
    const std::uint64_t y0 = y & 0xFFFFFFFFU;
    const std::uint64_t y1 = y >> 32U;
    const std::uint64_t p00 = x0 * y0;
    const std::uint64_t p01 = x0 * y1;
    const std::uint64_t p10 = x1 * y0;
    const std::uint64_t p11 = x1 * y1;
    const std::uint64_t middle =
        (p00 >> 32U) + (p01 & 0xFFFFFFFFU) + (p10 & 0xFFFFFFFFU);
    return {p11 + (p01 >> 32U) + (p10 >> 32U) + (middle >> 32U),
            (middle << 32U) | (p00 & 0xFFFFFFFFU)};
}

Wide negate_wide(Wide x) {
    // Not every bit, plus one.
    Wide r{~x.high, ~x.low + 1U};
    if (r.low == 0) {
        ++r.high;
    }
    return r;
}

} // namespace numbers

// NOLINTEND(cppcoreguidelines-pro-bounds-constant-array-index)
