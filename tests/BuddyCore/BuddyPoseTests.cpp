/*
 * Checks BuddyPose as a fixed set of 26 double channels reached through the member pointers of
 * keyPaths(), with limits() giving each channel's range in the same order. The named poses,
 * clamped(), the channel-wise +, -, -=, scale and magnitudeSquared are tested through that table
 * or through named fields.
 */
#include "BuddyCore/BuddyPose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bramlo {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

TEST(BuddyPose, NamedPoses) {
    // A default-built pose is the neutral pose.
    EXPECT_EQ(BuddyPose{}, BuddyPose::neutral());
    for (BuddyPose::Channel c : BuddyPose::keyPaths()) EXPECT_EQ(BuddyPose::zero().*c, 0);

    // The hidden pose has slide 0, against neutral's 1 (see the sum below).
    const BuddyPose hidden = BuddyPose::hidden();
    EXPECT_EQ(hidden.slide, 0);
    EXPECT_EQ(hidden.squish, 1);
    EXPECT_EQ(hidden.eyeOpen, 0.6);
    EXPECT_EQ(hidden.mouthSmile, 0.4);
    EXPECT_EQ(hidden.blush, 0.5);
    EXPECT_EQ(hidden.gripReveal, 0);
    EXPECT_EQ(hidden.gripCurl, 0);
}

TEST(BuddyPose, ChannelsAreListedOnceInOrderWithTheirLimits) {
    const auto& paths = BuddyPose::keyPaths();
    const auto& limits = BuddyPose::limits();
    ASSERT_EQ(paths.size(), 26u);
    // Spot checks fix the order: slide first, mouthSmile at index 14, sproutSway last.
    EXPECT_EQ(paths.front(), &BuddyPose::slide);
    EXPECT_EQ(paths[14], &BuddyPose::mouthSmile);
    EXPECT_EQ(paths.back(), &BuddyPose::sproutSway);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(limits[i].channel, paths[i]);
        EXPECT_LT(limits[i].lower, limits[i].upper);
        // Every channel is distinct: writing one leaves the others alone.
        BuddyPose pose = BuddyPose::zero();
        // Exactly one squared term of 1 must reach the sum.
        pose.*paths[i] = 1;
        EXPECT_EQ(pose.magnitudeSquared(), 1) << i;
    }
}

TEST(BuddyPose, ClampingForcesEveryChannelIntoItsRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        BuddyPose::Channel channel;
        double value;
        double expected;
    };
    // Values out of range go to the nearest bound, such as squish 2 to 1.15 and 0 to 0.85.
    // Infinities do too: sproutSway inf becomes 40 and gripY -inf becomes -30. NaN gives lookX -1
    // and slide 0, and an in-range headTilt of 12.5 stays.
    const Case cases[] = {
        {&BuddyPose::squish, 2, 1.15},      {&BuddyPose::squish, 0, 0.85},     {&BuddyPose::waveAngle, -90, -40},
        {&BuddyPose::lookX, nan, -1},       {&BuddyPose::slide, nan, 0},       {&BuddyPose::headTilt, 12.5, 12.5},
        {&BuddyPose::mouthSmile, -1.5, -1}, {&BuddyPose::sproutSway, inf, 40}, {&BuddyPose::gripY, -inf, -30},
    };
    for (const Case& c : cases) {
        BuddyPose pose;
        pose.*c.channel = c.value;
        const BuddyPose clamped = pose.clamped();
        EXPECT_EQ(clamped.*c.channel, c.expected) << c.value;
        // Writing the expected value into the unclamped pose and comparing whole poses shows that
        // clamped() changed only that one channel.
        pose.*c.channel = c.expected;
        EXPECT_EQ(clamped, pose); // the other channels are untouched
    }
    // Both named poses already lie within every limit.
    EXPECT_EQ(BuddyPose::neutral().clamped(), BuddyPose::neutral());
    EXPECT_EQ(BuddyPose::hidden().clamped(), BuddyPose::hidden());
}

TEST(BuddyPose, VectorArithmeticIsChannelWise) {
    BuddyPose a = BuddyPose::neutral();
    const BuddyPose b = BuddyPose::hidden();
    const BuddyPose sum = a + b;
    // Neutral's slide is 1 and hidden's is 0, and eyeOpen 1 + 0.6 gives 1.6.
    EXPECT_EQ(sum.slide, 1);
    EXPECT_EQ(sum.eyeOpen, 1.6);
    EXPECT_EQ((sum - b), a);
    // Subtracting a pose from itself gives the zero pose.
    a -= a;
    EXPECT_EQ(a, BuddyPose::zero());

    BuddyPose scaled = BuddyPose::hidden();
    // scale multiplies every channel: eyeOpen 0.6 becomes 1.2 and squish 1 becomes 2.
    scaled.scale(2);
    EXPECT_EQ(scaled.eyeOpen, 1.2);
    EXPECT_EQ(scaled.squish, 2);
    // 1 + 0.36 + 0.16 + 0.25 (squish, eyeOpen, mouthSmile, blush)
    EXPECT_DOUBLE_EQ(BuddyPose::hidden().magnitudeSquared(), 1.77);
}

} // namespace
} // namespace bramlo
