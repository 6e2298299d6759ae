#include "BuddyCore/BuddyMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bramlo {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

BuddyMotion movingMotion(SpringParameters spring = SpringParameters::playful()) {
    BuddyMotion motion(BuddyPose::hidden(), spring);
    motion.step(BuddyPose::neutral(), 0.05); // some pose and velocity to lose
    return motion;
}

bool allFinite(const BuddyPose& pose) {
    for (BuddyPose::Channel c : BuddyPose::keyPaths()) {
        if (!std::isfinite(pose.*c)) return false;
    }
    return true;
}

TEST(BuddyMotion, StepsThatAreNotPositiveOrNotFiniteChangeNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double dt : {0.0, -0.0, -1.0, inf, -inf, nan}) {
        BuddyMotion motion = movingMotion();
        const BuddyMotion before = motion;
        motion.step(BuddyPose::zero(), dt);
        EXPECT_EQ(motion, before) << dt;
    }
}

TEST(BuddyMotion, HugeStepsStayFiniteAndSettle) {
    // A stalled clock must not overflow the substep count or poison the pose.
    for (double dt : {1e3, 1e20, std::numeric_limits<double>::max()}) {
        BuddyMotion motion = movingMotion();
        motion.step(BuddyPose::neutral(), dt);
        EXPECT_TRUE(allFinite(motion.pose)) << dt;
        EXPECT_TRUE(allFinite(motion.velocity)) << dt;
        EXPECT_TRUE(motion.isSettled(BuddyPose::neutral(), 1e-9)) << dt;
    }
}

TEST(BuddyMotion, ResponsesAtOrBelowZeroActAsOneHundredth) {
    BuddyMotion reference(BuddyPose::hidden(), {0.01, 0.8});
    reference.step(BuddyPose::neutral(), 1.0 / 60);
    EXPECT_TRUE(allFinite(reference.pose));
    for (double response : {0.0, -3.0}) {
        BuddyMotion motion(BuddyPose::hidden(), {response, 0.8});
        motion.step(BuddyPose::neutral(), 1.0 / 60);
        EXPECT_EQ(motion.pose, reference.pose) << response;
    }
}

TEST(BuddyMotion, SnappingSettlesForAnyPositiveTolerance) {
    BuddyMotion motion = movingMotion();
    motion.snap(BuddyPose::neutral());
    EXPECT_EQ(motion.velocity, BuddyPose::zero());
    for (double tolerance : {1e-300, 1e-9, 0.002, 1.0}) EXPECT_TRUE(motion.isSettled(BuddyPose::neutral(), tolerance));
    EXPECT_FALSE(motion.isSettled(BuddyPose::neutral(), 0));
}

TEST(BuddyMotion, SettledNeedsStrictlyLessThanTheTolerance) {
    const double tolerance = 0.5;
    BuddyMotion motion(BuddyPose::neutral(), SpringParameters::calm());

    motion.pose.lean = 0.5; // off by exactly the tolerance
    EXPECT_FALSE(motion.isSettled(BuddyPose::neutral(), tolerance));
    motion.pose.lean = 0.4999;
    EXPECT_TRUE(motion.isSettled(BuddyPose::neutral(), tolerance));

    motion.velocity.sparkle = 2.5; // exactly five times the tolerance
    EXPECT_FALSE(motion.isSettled(BuddyPose::neutral(), tolerance));
    motion.velocity.sparkle = -2.4999;
    EXPECT_TRUE(motion.isSettled(BuddyPose::neutral(), tolerance));

    motion.pose.headX = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(motion.isSettled(BuddyPose::neutral(), 1e9));
}

// Coming in from hidden at 60 frames a second: both springs overshoot (the
// motion never clamps), the playful one much more, and both settle within a
// second. The exact figures pin the arithmetic: any change of order, fused
// multiply-add or fast-math shows here.
TEST(BuddyMotion, SpringsOvershootAndSettleOnSchedule) {
    struct Case {
        SpringParameters spring;
        double slideAtFrame30;
        double maxSlide;
        int settledAtFrame;
    };
    const Case cases[] = {
        {SpringParameters::calm(), 0x1.007d6c94f83b5p+0, 1.0031067600777084, 45},
        {SpringParameters::playful(), 0x1.fef8303454095p-1, 1.0774147435103612, 48},
    };
    for (const Case& c : cases) {
        BuddyMotion motion(BuddyPose::hidden(), c.spring);
        double maxSlide = 0;
        int settledAt = -1;
        for (int frame = 1; frame <= 120; ++frame) {
            motion.step(BuddyPose::neutral(), 1.0 / 60);
            maxSlide = std::max(maxSlide, motion.pose.slide);
            if (settledAt < 0 && motion.isSettled(BuddyPose::neutral(), 0.002)) settledAt = frame;
            if (frame == 30) {
                EXPECT_EQ(motion.pose.slide, c.slideAtFrame30) << c.spring.response;
            }
        }
        EXPECT_EQ(maxSlide, c.maxSlide) << c.spring.response;
        EXPECT_GT(maxSlide, 1.0); // past its target and its limit
        EXPECT_EQ(settledAt, c.settledAtFrame) << c.spring.response;
    }
}

TEST(BuddyMotion, SubstepsKeepLowFrameRatesOnTheSameCurve) {
    // Five frames at 12 per second and twenty-five at 60 cover the same time; the
    // fixed small substep keeps both close to each other.
    BuddyMotion slow(BuddyPose::hidden(), SpringParameters::playful());
    BuddyMotion fast = slow;
    for (int i = 0; i < 5; ++i) slow.step(BuddyPose::neutral(), 1.0 / 12);
    for (int i = 0; i < 25; ++i) fast.step(BuddyPose::neutral(), 1.0 / 60);
    EXPECT_NEAR(slow.pose.slide, fast.pose.slide, 1e-9);
    EXPECT_NEAR(slow.velocity.slide, fast.velocity.slide, 1e-7);
}

} // namespace
} // namespace bramlo
