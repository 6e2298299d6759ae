/*
 * Checks Date's conversion between reference and Unix seconds, its arithmetic and ordering, and
 * its ISO printing.
 */
#include "Support/Date.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

TEST(Date, ConvertsBetweenReferenceAndUnixSeconds) {
    // Reference second zero is Unix second 978307200, which prints as 2001-01-01T00:00:00Z.
    EXPECT_EQ(Date::fromUnixSeconds(978307200.0).referenceSeconds(), 0.0);
    EXPECT_EQ(Date::fromReferenceSeconds(0).unixSeconds(), 978307200.0);
    const Date d = Date::fromReferenceSeconds(792000000.25);
    EXPECT_EQ(Date::fromUnixSeconds(d.unixSeconds()), d);
}

TEST(Date, ArithmeticAndOrderAreExact) {
    const Date d = Date::fromReferenceSeconds(100.5);
    EXPECT_EQ((d + 0.5).referenceSeconds(), 101.0);
    EXPECT_EQ(d + 10.0 - d, 10.0);
    EXPECT_LT(d, d + 1e-6);
    EXPECT_EQ(d.isoString(), "2001-01-01T00:01:40.500Z");
    // A negative fraction prints in the day before: −0.25 gives 23:59:59.750.
    EXPECT_EQ(Date::fromReferenceSeconds(-0.25).isoString(), "2000-12-31T23:59:59.750Z");
}

TEST(Date, AbsurdInstantsPrintWithoutOverflowing) {
    // Values far beyond any calendar still yield a non-empty string.
    EXPECT_FALSE(Date::fromReferenceSeconds(1e300).isoString().empty());
    EXPECT_FALSE(Date::fromReferenceSeconds(-1e19).isoString().empty());
}

} // namespace
} // namespace bramlo
