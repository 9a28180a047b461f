// arithdemo: four printed lines that show where a machine's integers and
// floating point part from the integers and reals of mathematics.
//
// Every printed value is worked out by the machine while the program runs, and
// every machine and build must print the same bytes. Both promises are kept
// here in the source, not by build flags, because people compile this one file
// by hand with whatever compiler and flags they have.

#include <cstdio>
#include <limits>
// Signals are wanted only to ignore SIGPIPE. WASI has none, and its C library
// refuses to compile <csignal> at all.
#ifndef __wasi__
#include <csignal>
#endif

// The lines below mean something only in these formats; where they are not the
// machine's, refuse to build rather than print other numbers.
static_assert(std::numeric_limits<int>::digits == 31 &&
                  std::numeric_limits<int>::min() == -2147483647 - 1,
              "arithdemo needs int to be a 32-bit two's-complement integer");
static_assert(std::numeric_limits<unsigned>::digits == 32,
              "arithdemo needs unsigned int to be a 32-bit integer");
static_assert(std::numeric_limits<float>::is_iec559 &&
                  std::numeric_limits<float>::radix == 2 &&
                  std::numeric_limits<float>::digits == 24,
              "arithdemo needs float to be IEEE 754 binary32");
static_assert(std::numeric_limits<double>::is_iec559 &&
                  std::numeric_limits<double>::radix == 2 &&
                  std::numeric_limits<double>::digits == 53,
              "arithdemo needs double to be IEEE 754 binary64");

int main() {
#ifdef SIGPIPE
    // If whoever reads our output has gone, the write fails and that is all:
    // the program still waits for its number and exits with 0.
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
#endif

    // The operands are volatile so that no compiler can know their values and
    // print ready-made results: each one is loaded, and each operation below
    // is done, by the machine at run time.
    volatile int i = 40000;
    volatile unsigned u = 50000U;
    volatile float d = 1e13F;
    volatile float c = 3.14F;

    // 1600000000 is below 2^31 - 1, so the signed product is exact.
    const int si = i;
    std::printf("\n 40000*40000 = %d", si * si);

    // 2500000000 is above 2^31 - 1 but below 2^32: exact only as unsigned.
    const unsigned su = u;
    std::printf("\n 50000*50000 = %u", su * su);

    // Each sum is a binary64 addition whose result is stored in a volatile
    // double. The store rounds it to binary64 where the machine adds in a wider
    // format (the x87 keeps 64 significant bits, and d + c would then print
    // 3.140000), and because the compiler cannot see through it, -ffast-math
    // cannot regroup the sums into one another and erase the difference that
    // these two lines exist to show. On the x87 the sum is rounded twice, to
    // 64 bits and then to 53; that could differ from one rounding only for a
    // sum within 2^-12 of a binary64 unit from a tie, and d + c lies 0.18
    // units from one.
    volatile double nd = -static_cast<double>(d);
    volatile double zero = nd + static_cast<double>(d);
    volatile double left = zero + static_cast<double>(c);
    std::printf("\n (-d+d)+c = %f", left);

    volatile double dc = static_cast<double>(d) + static_cast<double>(c);
    volatile double right = nd + dc;
    std::printf("\n -d+(d+c) = %f", right);

    // The lines end without a line break, so they would otherwise sit in the
    // buffer, unseen, for as long as we wait.
    static_cast<void>(std::fflush(stdout));

    // Wait for one integer and discard it. The assignment is suppressed
    // because converting a number too large for an int into one is undefined;
    // suppressed, any number of digits is consumed safely. Whatever the read
    // returns, the program is done: the count is kept only because a cast to
    // void does not silence GCC's warn_unused_result, which glibc puts on
    // scanf under _FORTIFY_SOURCE.
    const int items = std::scanf("%*d");
    static_cast<void>(items);
    return 0;
}
