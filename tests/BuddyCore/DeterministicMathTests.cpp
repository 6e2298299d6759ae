/*
 * Checks that DeterministicMath::sin gives fixed, bit-for-bit results. They must stay within one
 * ulp of std::sin across the time range the animation uses, equal recorded hexadecimal values, and
 * behave well at zero, infinities, NaN and huge arguments.
 */
#include "BuddyCore/DeterministicMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

namespace bramlo {
namespace {

// Counts the representable doubles between two values of the same sign by comparing their bit
// patterns as integers, so adjacent doubles differ by 1.
std::int64_t ulpsApart(double a, double b) {
    std::int64_t ia, ib;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    return ia > ib ? ia - ib : ib - ia;
}

TEST(DeterministicMath, AgreesWithTheLibraryToTheLastBitOrOne) {
    // A fixed walk over the arguments the animation uses (times up to hours).
    int checked = 0;
    // Steps of 0.37 over ±20000 give about 108000 samples, which the count check below confirms;
    // the second loop then probes ±7 densely.
    for (double x = -20000; x < 20000; x += 0.37) {
        ASSERT_LE(ulpsApart(DeterministicMath::sin(x), std::sin(x)), 1) << x;
        ++checked;
    }
    for (double x = -7; x < 7; x += 0.0001) ASSERT_LE(ulpsApart(DeterministicMath::sin(x), std::sin(x)), 1) << x;
    EXPECT_GT(checked, 100000);
}

TEST(DeterministicMath, RecordedValues) {
    // These bits must never change: they are what every machine computes.
    struct Case {
        double x;
        double sine;
    };
    // Hexadecimal float literals state the exact bits, so EXPECT_EQ demands identical doubles.
    const Case cases[] = {
        {0x1p-1, 0x1.eaee8744b05fp-2},
        {0x1.4p+1, 0x1.326af0dcfcabp-1},
        {-0x1.dp+2, -0x1.a56adb62a27b9p-1},
        {0x1.9p+6, -0x1.03425b78c4db8p-1},
        {0x1.81cd6c8b43958p+13, -0x1.687d5890974a5p-1},
        {0x1.e848p+19, -0x1.665b323c9665p-2},
    };
    for (const Case& c : cases) EXPECT_EQ(DeterministicMath::sin(c.x), c.sine) << c.x;
}

TEST(DeterministicMath, EdgesOfTheDomain) {
    EXPECT_EQ(DeterministicMath::sin(0.0), 0.0);
    EXPECT_TRUE(std::signbit(DeterministicMath::sin(-0.0)));
    EXPECT_EQ(DeterministicMath::sin(1e-300), 1e-300);
    // The double nearest π/2 must give exactly 1.0.
    EXPECT_EQ(DeterministicMath::sin(std::numbers::pi / 2), 1.0);
    for (double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(DeterministicMath::sin(x))) << x;
    }
    // Far out the result is still a sine value, never garbage.
    for (double x : {1e6, 1e12, 1e300, std::numeric_limits<double>::max()}) {
        const double s = DeterministicMath::sin(x);
        EXPECT_GE(s, -1) << x;
        EXPECT_LE(s, 1) << x;
    }
}

} // namespace
} // namespace bramlo
