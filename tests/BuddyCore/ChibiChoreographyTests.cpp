/*
 * Checks the chibi choreography, which turns a state, the seconds spent in it, a pose context and
 * a style into a BuddyPose. The rest pose per stage and personality is the base that the states
 * move from, and several expected values are written relative to it. The tests then pin the hidden
 * pose, the step changes at each state's time gates, the seed-chosen side of looking around, the
 * idle and wave oscillations, and the sad pose's small slide back on every stage.
 */
#include "BuddyCore/ChibiChoreography.h"

#include "BuddyCore/TestCharacter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bramlo {
namespace {

using S = BuddyState;
using testing::contextWith;
using testing::plainStyle;

// Context for a stage built by the helper with its flag argument false; calm and seed 1 unless
// other values are given.
PoseContext on(BuddyStage stage, Personality personality = Personality::calm, std::uint64_t seed = 1) {
    return contextWith(personality, seed, false, stage);
}

TEST(ChibiChoreography, RestPosePerStageAndPersonality) {
    struct Case {
        BuddyStage stage;
        Personality personality;
        double lean, headTilt, lookX, lookY, browRaise, mouthSkew;
    };
    // Left and right peeks share one rest pose. Playful multiplies the head tilt by 1.3 (-9
    // becomes -11.7, -7 becomes -9.1, -5 becomes -6.5) and adds 0.2 brow raise and 0.3 mouth skew.
    const Case cases[] = {
        {BuddyStage::peek(PeekEdge::left), Personality::calm, -20, -9, -0.6, -0.1, 0, 0},
        {BuddyStage::peek(PeekEdge::right), Personality::calm, -20, -9, -0.6, -0.1, 0, 0},
        {BuddyStage::peek(PeekEdge::left), Personality::playful, -20, -11.7, -0.6, -0.1, 0.2, 0.3},
        {BuddyStage::peek(PeekEdge::bottom), Personality::calm, -4, -7, -0.45, -0.35, 0, 0},
        {BuddyStage::peek(PeekEdge::bottom), Personality::playful, -4, -9.1, -0.45, -0.35, 0.2, 0.3},
        {BuddyStage::portrait(), Personality::calm, 0, -5, 0.1, 0, 0, 0},
        {BuddyStage::portrait(), Personality::playful, 0, -6.5, 0.1, 0, 0.2, 0.3},
    };
    for (const Case& c : cases) {
        const BuddyPose r = ChibiChoreography::rest(on(c.stage, c.personality), plainStyle);
        SCOPED_TRACE(rawValue(c.personality));
        EXPECT_EQ(r.lean, c.lean);
        // Tilt uses DOUBLE_EQ because it is a product and may differ from the literal in the last
        // bits; the other channels are checked bit-exact.
        EXPECT_DOUBLE_EQ(r.headTilt, c.headTilt);
        EXPECT_EQ(r.lookX, c.lookX);
        EXPECT_EQ(r.lookY, c.lookY);
        EXPECT_EQ(r.browRaise, c.browRaise);
        EXPECT_EQ(r.mouthSkew, c.mouthSkew);
        // The channels every stage shares.
        EXPECT_EQ(r.slide, 1);
        EXPECT_EQ(r.mouthSmile, 0.6);
        EXPECT_EQ(r.blush, 0.55);
        EXPECT_EQ(r.gripReveal, 1);
        EXPECT_EQ(r.gripCurl, 1);
        EXPECT_EQ(r.eyeOpen, 1);
        EXPECT_EQ(r.sparkle, 0);
    }
}

TEST(ChibiChoreography, SwaggerDeepensTiltLowersBrowsAndSkewsTheMouth) {
    const ChibiStyle swaggering{ChibiStyle::Crown::catEars, true, true, false, false, 1};
    const BuddyPose calm = ChibiChoreography::rest(on(BuddyStage::peek(PeekEdge::left)), swaggering);
    // With this style the tilt is 1.35 times the plain rest tilt, the brows sit at -0.25 and the
    // skew is 0.55.
    EXPECT_DOUBLE_EQ(calm.headTilt, -9 * 1.35);
    EXPECT_DOUBLE_EQ(calm.browRaise, -0.25);
    EXPECT_DOUBLE_EQ(calm.mouthSkew, 0.55);
    // The playful skew of 0.3 gives way to the larger swagger skew.
    const BuddyPose playful = ChibiChoreography::rest(on(BuddyStage::peek(PeekEdge::left), Personality::playful),
                                                      swaggering);
    EXPECT_DOUBLE_EQ(playful.mouthSkew, 0.55);
    // Playful brows still add 0.2, so 0.2 - 0.25 gives -0.05. The skew is not summed to 0.3 + 0.55
    // but stays 0.55.
    EXPECT_DOUBLE_EQ(playful.browRaise, -0.05);
}

TEST(ChibiChoreography, HiddenIsTheHiddenPoseEverywhere) {
    const ChibiStyle swaggering{ChibiStyle::Crown::sprout, false, false, true, true, 2};
    for (const BuddyStage& stage : allCases<BuddyStage>) {
        for (Personality p : allCases<Personality>) {
            for (const ChibiStyle& style : {plainStyle, swaggering}) {
                // At t = 3, for every stage, personality and both styles, the hidden state yields
                // exactly BuddyPose::hidden().
                EXPECT_EQ(ChibiChoreography::pose(S::hidden, 3, on(stage, p), style), BuddyPose::hidden());
            }
        }
    }
}

// The step changes of each state at its gates, for a playful buddy on the
// right edge (rest: headTilt -11.7, lookX -0.6, mouthSkew 0.3).
TEST(ChibiChoreography, GatesOfEveryState) {
    // Each case names one channel through a pointer to a BuddyPose member, which is read back with
    // `pose.*c.channel`.
    struct Case {
        S state;
        double t;
        BuddyPose::Channel channel;
        double expected;
    };
    // Computed the way the rest pose computes it, so DOUBLE_EQ matches the playful right-edge
    // tilt.
    const double restTilt = -9 * 1.3;
    // Pairs such as 0.18 and 0.1801 straddle a gate, and the channel must switch between them. In
    // peekIn the grip curls after 0.18 s. At 0.3 s the slide completes, the eyes go from 0.7 to
    // 0.85, the tilt jumps from 0 to rest and the skew drops from 0.3 to 0. The eyes open fully
    // only after 0.65 s.
    const Case cases[] = {
        {S::peekIn, 0, &BuddyPose::slide, 0},
        {S::peekIn, 0.18, &BuddyPose::gripCurl, 0},
        {S::peekIn, 0.1801, &BuddyPose::gripCurl, 1},
        {S::peekIn, 0.29, &BuddyPose::eyeOpen, 0.7},
        {S::peekIn, 0.29, &BuddyPose::headTilt, 0},
        {S::peekIn, 0.29, &BuddyPose::lookX, 0},
        {S::peekIn, 0.29, &BuddyPose::mouthSkew, 0.3},
        {S::peekIn, 0.3, &BuddyPose::slide, 1},
        {S::peekIn, 0.3, &BuddyPose::eyeOpen, 0.85},
        {S::peekIn, 0.3, &BuddyPose::headTilt, restTilt},
        {S::peekIn, 0.3, &BuddyPose::mouthSkew, 0},
        {S::peekIn, 0.3, &BuddyPose::browRaise, 0.45},
        {S::peekIn, 0.65, &BuddyPose::eyeOpen, 0.85},
        {S::peekIn, 0.6501, &BuddyPose::eyeOpen, 1},
        {S::peekIn, 0.3, &BuddyPose::gripReveal, 1},
        {S::peekIn, 0.3, &BuddyPose::mouthOpen, 0.2},
        {S::lookAround, 0.54, &BuddyPose::lookY, 0.1},
        {S::lookAround, 0.55, &BuddyPose::lookY, -0.75},
        {S::lookAround, 0.55, &BuddyPose::mouthOpen, 0.15},
        {S::lookAround, 1.14, &BuddyPose::browRaise, 0.5},
        {S::lookAround, 1.15, &BuddyPose::lookY, -0.1},
        {S::lookAround, 1.15, &BuddyPose::browRaise, 0.2},
        {S::wave, 0.5, &BuddyPose::waveReveal, 1},
        {S::wave, 0.5, &BuddyPose::blush, 0.85},
        {S::wave, 0.5, &BuddyPose::mouthSkew, 0},
        {S::wave, 0.5, &BuddyPose::gripY, 0},
        {S::happy, 0.11, &BuddyPose::squish, 0.88},
        {S::happy, 0.12, &BuddyPose::squish, 1.1},
        {S::happy, 0.34, &BuddyPose::squish, 1},
        {S::happy, 0.84, &BuddyPose::sparkle, 1},
        {S::happy, 0.85, &BuddyPose::sparkle, 0},
        {S::happy, 0.5, &BuddyPose::headTilt, restTilt + 4},
        {S::happy, 0.5, &BuddyPose::mouthSkew, 0},
        {S::happy, 0.5, &BuddyPose::eyeSmile, 1},
        {S::sad, 0.5, &BuddyPose::slide, 0.9},
        {S::sad, 0.5, &BuddyPose::headTilt, restTilt - 4},
        {S::sad, 0.5, &BuddyPose::mouthSmile, -0.7},
        {S::sad, 0.5, &BuddyPose::droop, 1},
        {S::sleepy, 9, &BuddyPose::sleepyZ, 1},
        {S::sleepy, 9, &BuddyPose::headTilt, restTilt - 10},
        {S::sleepy, 9, &BuddyPose::eyeOpen, 0.32},
        {S::sleepy, 9, &BuddyPose::mouthSkew, 0},
        {S::peekOut, 0, &BuddyPose::slide, 0},
        {S::peekOut, 0.15, &BuddyPose::gripCurl, 1},
        {S::peekOut, 0.1501, &BuddyPose::gripCurl, 0},
        {S::peekOut, 0.22, &BuddyPose::gripReveal, 1},
        {S::peekOut, 0.2201, &BuddyPose::gripReveal, 0},
        {S::peekOut, 0.1, &BuddyPose::eyeOpen, 0.8},
        {S::peekOut, 0.1, &BuddyPose::headTilt, restTilt},
        {S::peekOut, 0.1, &BuddyPose::mouthSkew, 0},
    };
    // Every case shares this context: playful, right edge, seed 8.
    const PoseContext context = on(BuddyStage::peek(PeekEdge::right), Personality::playful, 8);
    for (const Case& c : cases) {
        const BuddyPose pose = ChibiChoreography::pose(c.state, c.t, context, plainStyle);
        EXPECT_DOUBLE_EQ(pose.*c.channel, c.expected) << rawValue(c.state) << " at " << c.t;
    }
}

TEST(ChibiChoreography, LookAroundSideFollowsTheSeed) {
    const PoseContext calm = on(BuddyStage::peek(PeekEdge::right));
    const BuddyPose r = ChibiChoreography::rest(calm, plainStyle);
    struct Case {
        std::uint64_t seed;
        double firstLook;
        double firstTilt;
        double secondLook;
    };
    // Seeds 7 and the all-ones maximum glance to +0.95 with the head turned 6 past rest at 0.2 s,
    // and seed 8 mirrors that. By 0.8 s each looks back the other way at 0.55.
    for (const Case& c : {Case{7, 0.95, 6, -0.55}, Case{8, -0.95, -6, 0.55}, Case{~0ULL, 0.95, 6, -0.55}}) {
        PoseContext context = calm;
        context.seed = c.seed;
        const BuddyPose first = ChibiChoreography::pose(S::lookAround, 0.2, context, plainStyle);
        EXPECT_DOUBLE_EQ(first.lookX, c.firstLook) << c.seed;
        EXPECT_DOUBLE_EQ(first.headTilt - r.headTilt, c.firstTilt) << c.seed;
        const BuddyPose second = ChibiChoreography::pose(S::lookAround, 0.8, context, plainStyle);
        EXPECT_DOUBLE_EQ(second.lookX, c.secondLook) << c.seed;
        EXPECT_EQ(second.mouthOpen, 0) << "a calm buddy keeps its mouth shut";
    }
}

TEST(ChibiChoreography, IdleSwaysUnlessMotionIsReduced) {
    const PoseContext playful = on(BuddyStage::peek(PeekEdge::left), Personality::playful);
    const double restTilt = ChibiChoreography::rest(playful, plainStyle).headTilt;
    const auto tiltAt = [&](double t, const PoseContext& context) {
        return ChibiChoreography::pose(S::idle, t, context, plainStyle).headTilt;
    };
    // The sway starts at rest and peaks at a quarter of its 5.2 s period: +2.5 at 1.3 s and -2.5
    // at 3.9 s, repeating after 5.2 s. EXPECT_NEAR allows for sine rounding.
    EXPECT_DOUBLE_EQ(tiltAt(0, playful), restTilt);
    EXPECT_NEAR(tiltAt(1.3, playful), restTilt + 2.5, 1e-12);
    EXPECT_NEAR(tiltAt(3.9, playful), restTilt - 2.5, 1e-12);
    EXPECT_NEAR(tiltAt(5.2 + 1.3, playful), tiltAt(1.3, playful), 1e-12);

    PoseContext calm = playful;
    calm.personality = Personality::calm;
    // A calm buddy sways with amplitude 1.5 instead of 2.5.
    EXPECT_NEAR(tiltAt(1.3, calm) - ChibiChoreography::rest(calm, plainStyle).headTilt, 1.5, 1e-12);

    PoseContext reduced = playful;
    reduced.reduceMotion = true;
    const BuddyPose still = ChibiChoreography::pose(S::idle, 0, reduced, plainStyle);
    // With reduce motion the idle pose stays frozen at the rest pose at each sampled time, even at
    // 100 s.
    for (double t : {0.7, 1.3, 2.6, 100.0}) EXPECT_EQ(ChibiChoreography::pose(S::idle, t, reduced, plainStyle), still);
    EXPECT_EQ(still, ChibiChoreography::rest(reduced, plainStyle));
}

TEST(ChibiChoreography, WaveSwingsAtTwoPointTwoHertz) {
    const PoseContext context = on(BuddyStage::peek(PeekEdge::bottom));
    const auto angle = [&](double t) { return ChibiChoreography::pose(S::wave, t, context, plainStyle).waveAngle; };
    EXPECT_EQ(angle(0), 0);
    // At 2.2 Hz a quarter period is 1/8.8 ≈ 0.114 s, where the arm reaches +24; at three quarters
    // it reaches -24.
    EXPECT_NEAR(angle(1 / (4 * 2.2)), 24, 1e-9);
    EXPECT_NEAR(angle(3 / (4 * 2.2)), -24, 1e-9);
}

TEST(ChibiChoreography, SadSlidesBackALittleOnEveryStage) {
    for (const BuddyStage& stage : allCases<BuddyStage>) {
        const PoseContext context = on(stage);
        const BuddyPose sad = ChibiChoreography::pose(S::sad, 0.4, context, plainStyle);
        // The slide falls to 0.9 on each stage, and the gaze keeps 0.3 of the rest lookX.
        EXPECT_EQ(sad.slide, 0.9);
        EXPECT_DOUBLE_EQ(sad.lookX, 0.3 * ChibiChoreography::rest(context, plainStyle).lookX);
    }
    // Portrait rest lookX is 0.1, so the sad gaze is 0.3 × 0.1 = 0.03 from t = 0.
    EXPECT_DOUBLE_EQ(ChibiChoreography::pose(S::sad, 0, on(BuddyStage::portrait()), plainStyle).lookX, 0.03);
}

} // namespace
} // namespace bramlo
