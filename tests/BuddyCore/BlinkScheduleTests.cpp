/*
 * Checks the deterministic generator and the blink schedule built on it. The generator must give
 * exact outputs for seed 0, wrap at the top of its state range, and keep fractions between 0 and
 * 0.999. A blink must follow a half-sine over 0.16 s. closedAmount must put blinks at seed-given
 * times in each 4-second slot.
 */
#include "BuddyCore/BlinkSchedule.h"
#include "BuddyCore/DeterministicRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bramlo {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

TEST(DeterministicRandom, MatchesTheSplitMix64ReferenceSequence) {
    DeterministicRandom random(0);
    EXPECT_EQ(random.next(), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(random.next(), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(random.next(), 0x06C45D188009454FULL);

    // The state wraps rather than overflowing.
    DeterministicRandom top(~0ULL);
    top.next();
    EXPECT_EQ(top.state, 0x9E3779B97F4A7C14ULL);
}

TEST(DeterministicRandom, FractionsStayBelowOne) {
    DeterministicRandom random(42);
    for (int i = 0; i < 1000; ++i) {
        const double u = random.nextFraction();
        EXPECT_GE(u, 0);
        // The test asks for at most 0.999, a tighter bound than just below 1.
        EXPECT_LE(u, 0.999);
    }
}

TEST(BlinkSchedule, TimesOutsideTheScheduleAreOpen) {
    for (std::uint64_t seed : {0ULL, 1ULL, 999ULL, ~0ULL}) {
        // Negative, infinite, NaN and very large times must all leave the eyes fully open for
        // every seed, including the all-ones seed.
        for (double t : {-1.0, -1e-9, inf, -inf, std::numeric_limits<double>::quiet_NaN(), 1e30, 1e300}) {
            EXPECT_EQ(BlinkSchedule::closedAmount(t, seed), 0) << seed << " " << t;
        }
    }
}

TEST(BlinkSchedule, ShapeIsAHalfSineOverTheBlink) {
    EXPECT_EQ(BlinkSchedule::blinkShape(-0.001), 0);
    EXPECT_EQ(BlinkSchedule::blinkShape(0), 0);
    // The peak falls halfway through the 0.16 s blink, where the half sine reaches 1.
    EXPECT_DOUBLE_EQ(BlinkSchedule::blinkShape(0.08), 1);
    // The bound allows for rounding: sine at pi in doubles is about 1.2e-16, not exactly zero.
    EXPECT_NEAR(BlinkSchedule::blinkShape(0.16), 0, 1e-15);
    EXPECT_EQ(BlinkSchedule::blinkShape(0.1601), 0);
}

// Blink starts per 4-second slot, and which slots blink twice, worked out
// independently from the schedule's definition for four seeds.
TEST(BlinkSchedule, BlinksWhereTheSeedPutsThem) {
    struct Slot {
        double start;
        bool doubled;
    };
    struct Case {
        std::uint64_t seed;
        Slot slots[5];
    };
    const Case cases[] = {
        {1, {{2.245, false}, {4.973, false}, {10.299, true}, {14.917, false}, {18.86, false}}},
        {7, {{3.235, false}, {6.968, false}, {10.101, false}, {13.408, false}, {18.947, false}}},
        {42, {{1.972, true}, {5.729, false}, {9.24, false}, {12.493, false}, {18.749, false}}},
        {999, {{1.153, false}, {5.006, false}, {10.596, true}, {13.24, false}, {16.937, false}}},
    };
    for (const Case& c : cases) {
        for (const Slot& slot : c.slots) {
            // Times are offsets from the expected blink start, so one set of checks covers every
            // slot.
            const auto closed = [&](double offset) { return BlinkSchedule::closedAmount(slot.start + offset, c.seed); };
            SCOPED_TRACE(::testing::Message() << "seed " << c.seed << " blink at " << slot.start);
            EXPECT_EQ(closed(-0.001), 0);
            EXPECT_GT(closed(0.001), 0);
            EXPECT_NEAR(closed(0.08), 1, 1e-9); // the peak
            EXPECT_EQ(closed(0.2), 0);
            if (slot.doubled) {
                // In a doubled slot, a second full closure peaks 0.36 s after the first blink
                // starts.
                EXPECT_NEAR(closed(0.36), 1, 1e-9);
            } else {
                EXPECT_EQ(closed(0.36), 0);
            }
        }
    }
}

TEST(BlinkSchedule, EyesAreOpenBetweenBlinks) {
    // Seed 7's first slot: nothing before its blink at 3.235 s.
    for (double t = 0; t < 3.2; t += 0.01) EXPECT_EQ(BlinkSchedule::closedAmount(t, 7), 0) << t;
}

} // namespace
} // namespace bramlo
