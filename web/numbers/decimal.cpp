// Decimal reading and writing: the invariants are at the top of decimal.hpp.
#include "decimal.hpp"

#include <cstring>

// The fields are C strings, and the digits are indexed by positions computed
// from the counts kept beside them, which bound them.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic)
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-constant-array-index)

namespace numbers {

namespace {

// The nine digits of a group, leading zeros and all: the one digit loop.
using Digits = std::array<char, kGroupDigits>;

[[gnu::noinline]] Digits digits_of(Limb group) {
    Digits digits{};
    for (unsigned j = digits.size(); j-- > 0;) {
        digits[j] = static_cast<char>('0' + group % 10U);
        group /= 10U;
    }
    return digits;
}

// groups[count - 1] first, without its leading zeros; then the rest whole.
void put_groups(Sink &s, const Limb *groups, int count) {
    for (int i = count; i-- > 0;) {
        const Digits digits = digits_of(groups[i]);
        unsigned first = 0;
        while (i == count - 1 && first + 1 < digits.size() &&
               digits[first] == '0') {
            ++first;
        }
        for (unsigned j = first; j < digits.size(); ++j) {
            put_char(s, digits[j]);
        }
    }
}

// A fraction of as many binary places as the finest spacing of any format
// is the longest put_fraction writes.
constexpr int kWideLimbs = -finest_quantum() / 32 + 2;

// The fraction m / 2^k (m < 2^k) after a point: all its digits, none to
// spare. Each step takes the next nine digits as what a multiplication by
// 10^9 carries past bit k.
void put_fraction(Sink &s, const Big &m, int k) {
    // In static memory: the finest spacing's limbs would be much of the
    // stack.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static std::array<Limb, kWideLimbs> r;
    const int limbs = (k + 31) / 32;
    if (limbs > kWideLimbs) {
        g_overflow = true;
        return;
    }
    for (int i = 0; i < limbs; ++i) {
        r[i] = i < m.n ? m.w[i] : 0U;
    }
    const auto top_bits = static_cast<unsigned>(k - (limbs - 1) * 32);
    if (top_bits < 32) {
        r[limbs - 1] &= (Limb{1} << top_bits) - 1U; // the whole part's bits
    }
    unsigned zeros = 0; // zeros held back until a nonzero digit follows
    int low = 0;        // the limbs below it are zero
    for (int written = 0; written < k; written += kGroupDigits) {
        while (low < limbs && r[low] == 0) {
            ++low;
        }
        if (low == limbs) {
            break;
        }
        std::uint64_t carry = 0;
        for (int i = low; i < limbs; ++i) {
            carry += static_cast<std::uint64_t>(r[i]) * kGroupBase;
            r[i] = static_cast<Limb>(carry);
            carry >>= 32U;
        }
        std::uint64_t group = carry;
        if (top_bits < 32) {
            group = (carry << (32U - top_bits)) | (r[limbs - 1] >> top_bits);
            r[limbs - 1] &= (Limb{1} << top_bits) - 1U;
        }
        for (const char digit : digits_of(static_cast<Limb>(group))) {
            if (digit == '0') {
                ++zeros;
                continue;
            }
            for (; zeros > 0; --zeros) {
                put_char(s, '0');
            }
            put_char(s, digit);
        }
    }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The bytes that some accepted number has: an integer's, and a decimal's
// (its words are inf, infinity and nan).
const char *const kIntegerBytes = "+-0123456789";
const char *const kDecimalBytes = "+-0123456789.eEiInNfFtTyYaA";

// The field's length, or kFieldMax + 1 for anything longer; and its fault
// before its syntax is read: empty, syntax for a byte no number has, or
// too_long.
[[gnu::noinline]] Fault field_fault(const char *text, const char *bytes,
                                    unsigned &n) {
    bool foreign = false;
    for (n = 0; n <= kFieldMax && text[n] != '\0'; ++n) {
        foreign = foreign || std::strchr(bytes, text[n]) == nullptr;
    }
    if (n == 0) {
        return Fault::empty;
    }
    if (foreign) {
        return Fault::syntax;
    }
    return n > kFieldMax ? Fault::too_long : Fault::none;
}

[[gnu::noinline]] bool equals_word(const char *text, unsigned n,
                                   const char *word) {
    unsigned i = 0;
    for (; i < n && word[i] != '\0'; ++i) {
        if (lower(text[i]) != word[i]) {
            return false;
        }
    }
    return i == n && word[i] == '\0';
}

// The mantissa's digits from text[i] on, up to the first character that
// cannot be one of them; whole: how many stand before the point.
Fault read_mantissa(const char *text, unsigned n, unsigned &i, Decimal &out,
                    long &whole) {
    unsigned digits = 0;
    bool seen_point = false;
    long leading_zeros = 0; // of all digits, before the first nonzero one
    for (; i < n && (is_digit(text[i]) || (text[i] == '.' && !seen_point));
         ++i) {
        seen_point = seen_point || text[i] == '.';
        if (text[i] == '.') {
            continue;
        }
        ++digits;
        whole += seen_point ? 0 : 1;
        if (out.count == 0 && text[i] == '0') {
            ++leading_zeros;
        } else if (out.count == out.digits.size()) {
            return Fault::too_long; // more digits than any field or value has
        } else {
            out.digits[out.count++] = text[i];
        }
    }
    whole -= leading_zeros;
    return digits == 0 ? Fault::syntax : Fault::none;
}

// An exponent from text[i] on, if one is there: false where it is not one.
bool read_exponent(const char *text, unsigned n, unsigned &i, long &exponent) {
    exponent = 0;
    if (i == n || (text[i] != 'e' && text[i] != 'E')) {
        return true;
    }
    ++i;
    const bool neg = i < n && text[i] == '-';
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const unsigned first = i;
    for (; i < n && is_digit(text[i]); ++i) {
        // Far beyond any format's range, more digits change nothing.
        if (exponent < 1000000) {
            exponent = exponent * 10 + (text[i] - '0');
        }
    }
    exponent = neg ? -exponent : exponent;
    return i > first;
}

// The n characters of text as a Decimal; syntax where they are not one.
Fault parse_decimal(const char *text, unsigned n, Decimal &out) {
    unsigned i = 0;
    if (text[0] == '+' || text[0] == '-') {
        out.neg = text[0] == '-';
        i = 1;
    }
    if (equals_word(text + i, n - i, "inf") ||
        equals_word(text + i, n - i, "infinity")) {
        out.infinite = true;
        return Fault::none;
    }
    if (equals_word(text + i, n - i, "nan")) {
        out.nan = true;
        return Fault::none;
    }
    long whole = 0;
    const Fault fault = read_mantissa(text, n, i, out, whole);
    if (fault != Fault::none) {
        return fault;
    }
    long exponent = 0;
    if (!read_exponent(text, n, i, exponent) || i != n) {
        return Fault::syntax;
    }
    while (out.count > 0 && out.digits[out.count - 1] == '0') {
        --out.count;
    }
    out.point = whole + exponent;
    return Fault::none;
}

} // namespace

// ---- Writing ----

[[gnu::noinline]] void put_char(Sink &s, char c) {
    if (s.n + 1 < s.cap) {
        s.p[s.n++] = c;
        s.p[s.n] = '\0';
    } else {
        s.full = true;
    }
}

[[gnu::noinline]] void put(Sink &s, const char *text) {
    for (; *text != '\0'; ++text) {
        put_char(s, *text);
    }
}

[[gnu::noinline]] void put_integer(Sink &s, Big v) {
    // 2560 bits are 771 digits: 86 groups of nine.
    std::array<Limb, kLimbs * 32 / 29 + 1> groups{};
    int count = 0;
    do {
        groups[count++] = divide_small(v, kGroupBase);
    } while (!is_zero(v) && count < static_cast<int>(groups.size()));
    put_groups(s, groups.data(), count);
}

[[gnu::noinline]] void put_signed(Sink &s, long v) {
    if (v < 0) {
        put_char(s, '-');
    }
    put_integer(s, from_u64(v < 0 ? 0U - static_cast<unsigned long>(v)
                                  : static_cast<unsigned long>(v)));
}

void put_whole(Sink &s, const Whole &v) {
    if (v.neg) {
        put_char(s, '-');
    }
    if (v.n == 0) {
        put_char(s, '0');
    }
    put_groups(s, v.w.data(), v.n);
}

void put_hex(Sink &s, const Wide &bits, unsigned digits) {
    put(s, "0x");
    for (unsigned i = digits; i-- > 0;) {
        const std::uint64_t part = i >= 16 ? bits.high : bits.low;
        put_char(s, "0123456789ABCDEF"[(part >> (4U * (i % 16U))) & 15U]);
    }
}

[[gnu::noinline]] void put_exact(Sink &s, const Num &x, bool signed_zero) {
    if (x.neg && (x.kind != Kind::finite || !is_zero(x.m) || signed_zero)) {
        put_char(s, '-');
    }
    if (x.kind != Kind::finite) {
        put(s, x.kind == Kind::nan ? "nan" : "inf");
        return;
    }
    if (x.e >= 0 || is_zero(x.m)) {
        Big whole = x.m;
        shift_left(whole, x.e);
        put_integer(s, whole);
        return;
    }
    Big whole = x.m;
    shift_right(whole, -x.e);
    put_integer(s, whole);
    put_char(s, '.');
    put_fraction(s, x.m, -x.e);
}

[[gnu::noinline]] void put_fixed6(Sink &s, const Num &x) {
    if (x.kind != Kind::finite) {
        put_exact(s, x, true);
        return;
    }
    if (x.neg) {
        put_char(s, '-');
    }
    Big scaled = x.m;
    multiply_small(scaled, 1000000U);
    if (x.e >= 0) {
        shift_left(scaled, x.e);
    } else {
        const Dropped dropped = shift_right_dropping(scaled, -x.e);
        if (rounds_up(dropped, scaled)) {
            add_to(scaled, from_u64(1));
        }
    }
    const Digits decimals = digits_of(divide_small(scaled, 1000000U));
    put_integer(s, scaled);
    put_char(s, '.');
    for (unsigned j = decimals.size() - 6; j < decimals.size(); ++j) {
        put_char(s, decimals[j]);
    }
}

// ---- Reading ----

[[gnu::noinline]] Fault integer_fault(const char *text) {
    unsigned n = 0;
    const Fault fault = field_fault(text, kIntegerBytes, n);
    if (fault != Fault::none) {
        return fault;
    }
    // Only signs and digits: one sign, first, then a digit at least.
    const unsigned first = text[0] == '+' || text[0] == '-' ? 1 : 0;
    for (unsigned i = first; i < n; ++i) {
        if (!is_digit(text[i])) {
            return Fault::syntax;
        }
    }
    return n > first ? Fault::none : Fault::syntax;
}

Whole read_integer(const char *text) {
    const bool signed_ = text[0] == '+' || text[0] == '-';
    const char *digits = signed_ ? text + 1 : text;
    return whole_from_digits(digits, static_cast<unsigned>(std::strlen(digits)),
                             text[0] == '-');
}

Fault read_decimal(const char *text, Decimal &out) {
    unsigned n = 0;
    const Fault fault = field_fault(text, kDecimalBytes, n);
    return fault != Fault::none ? fault : parse_decimal(text, n, out);
}

void read_exact(const Sink &written, Decimal &out) {
    static_cast<void>(parse_decimal(written.p, written.n, out));
}

[[gnu::noinline]] bool less_in_magnitude(const Decimal &a, const Decimal &b) {
    if (a.count == 0 || b.count == 0) {
        return a.count == 0 && b.count != 0;
    }
    if (a.point != b.point) {
        return a.point < b.point;
    }
    for (unsigned i = 0; i < a.count && i < b.count; ++i) {
        if (a.digits[i] != b.digits[i]) {
            return a.digits[i] < b.digits[i];
        }
    }
    return a.count < b.count;
}

bool same_magnitude(const Decimal &a, const Decimal &b) {
    return !less_in_magnitude(a, b) && !less_in_magnitude(b, a);
}

} // namespace numbers

// NOLINTEND(cppcoreguidelines-pro-bounds-constant-array-index)
// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)
