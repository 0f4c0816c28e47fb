// The numbers of the three builds only agree if the floating-point units are set up
// alike.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// volatile keeps the compiler from folding the sums at build time: the point is what
// the processor does at run time, as the start-up code left it.
volatile long double extended_one = 1.0L;
volatile double double_one = 1.0;

TEST(Environment, LongDoubleIsX87Extended) {
    EXPECT_EQ(std::numeric_limits<long double>::digits, 64);
}

TEST(Environment, X87RunsAtFullPrecision) {
    // Windows starts programs with the x87 unit at 53 bits; the runtime must widen it.
    const long double tiny = std::ldexp(1.0L, -63);
    EXPECT_NE(extended_one + tiny, extended_one);
    EXPECT_EQ(extended_one + tiny / 2, extended_one) << "not rounding to nearest";
}

TEST(Environment, DoubleStepsRoundToDouble) {
    // Kept in an 80-bit register, 2^53 + 1 would survive the addition.
    const double big = std::ldexp(double_one, 53);
    const double sum = big + double_one;
    EXPECT_EQ(sum - big, 0.0);
}

}  // namespace
