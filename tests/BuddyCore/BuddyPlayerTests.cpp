/*
 * Drives BuddyPlayer through whole scenes. A player is built from the test character, a context of
 * personality, seed and reduced motion, and a late-night flag, then shown and advanced by run() in
 * fixed 1/60 s frames; run() logs each state transition with its time. The tests check the order
 * and timing of transitions, look-around delays fixed by seed and personality, and how reduced
 * motion and late night change the scene. They also check that blinking, breathing and sway are
 * laid over the spring motion's pose. Further tests feed bad or huge steps and compare runs bit
 * for bit, so any change to the arithmetic shows.
 */
#include "BuddyCore/BuddyPlayer.h"

#include "BuddyCore/BlinkSchedule.h"
#include "BuddyCore/ChibiChoreography.h"
#include "BuddyCore/TestCharacter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace bramlo {
namespace {

// Infinite step sizes for the robustness tests below.
constexpr double inf = std::numeric_limits<double>::infinity();

using S = BuddyState;
using E = BuddyEvent;
using testing::contextWith;
using testing::makeTestCharacter;

// One frame at 60 per second. States change only on frame boundaries, so this also serves as the
// tolerance when comparing logged times.
constexpr double frame = 1.0 / 60;

// One logged transition, stamped with player.time() after the advance that produced it, which is
// the end of that frame.
struct Timed {
    double time;
    BuddyTransition transition;
};

// Advances frame by frame for `seconds` (at most an hour of frames) and logs the transitions.
std::vector<Timed> run(BuddyPlayer& player, double seconds) {
    std::vector<Timed> log;
    // Rounds seconds to whole frames and caps the count at 216000, one hour. For example,
    // run(player, 20) makes 1200 frames, and run(player, 3.15 - 2.1) gives about 63.0, which
    // lround makes 63.
    const int frames = std::min(static_cast<int>(std::lround(seconds / frame)), 60 * 3600);
    for (int i = 0; i < frames; ++i) {
        // One advance can return more than one transition, and all of them get the same time
        // stamp.
        for (const BuddyTransition& t : player.advance(frame)) log.push_back({player.time(), t});
    }
    return log;
}

// A player that has already been sent show, so it starts out peeking in and needing frames.
BuddyPlayer shownPlayer(Personality personality = Personality::playful, std::uint64_t seed = 1,
                        bool reduceMotion = false, bool lateNight = false) {
    BuddyPlayer player(makeTestCharacter(), contextWith(personality, seed, reduceMotion), lateNight);
    player.send(E::show);
    return player;
}

// Walks every channel through its member pointer. A NaN or infinity in any one channel fails the
// whole pose.
bool allFinite(const BuddyPose& pose) {
    for (BuddyPose::Channel c : BuddyPose::keyPaths()) {
        if (!std::isfinite(pose.*c)) return false;
    }
    return true;
}

// A new player is hidden, at the hidden pose with zero velocity and its personality's spring, and
// wants no frames until shown.
TEST(BuddyPlayer, StartsHiddenAndAtRest) {
    const BuddyPlayer player(makeTestCharacter(), contextWith(Personality::calm, 1), false);
    EXPECT_EQ(player.state(), S::hidden);
    EXPECT_EQ(player.pose(), BuddyPose::hidden());
    EXPECT_EQ(player.motion().velocity, BuddyPose::zero());
    EXPECT_EQ(player.motion().spring, SpringParameters::calm());
    EXPECT_FALSE(player.needsFrames());
    EXPECT_DOUBLE_EQ(player.nextLookAround(), 12.79); // calm: 10 + 6u with seed 1
    // A null character is refused at construction.
    EXPECT_THROW(BuddyPlayer(nullptr, PoseContext{}, false), std::invalid_argument);
}

TEST(BuddyPlayer, ComesInRestsLooksAroundAndComesBack) {
    // Playful, seed 42: rest after 1.1 s, look-arounds 7.652 s and 7.316 s into idle.
    BuddyPlayer player = shownPlayer(Personality::playful, 42);
    EXPECT_TRUE(player.needsFrames());
    // Twenty seconds are 1200 frames, enough for the peek-in and two full look-arounds. The log
    // must hold exactly these five transitions.
    const std::vector<Timed> log = run(player, 20);
    const std::vector<BuddyTransition> expected = {
        {S::peekIn, S::idle, E::peekInFinished},         {S::idle, S::lookAround, E::lookAround},
        {S::lookAround, S::idle, E::lookAroundFinished}, {S::idle, S::lookAround, E::lookAround},
        {S::lookAround, S::idle, E::lookAroundFinished},
    };
    ASSERT_EQ(log.size(), expected.size());
    for (std::size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i].transition, expected[i]) << i;
    EXPECT_NEAR(log[0].time, 1.1, frame);
    EXPECT_NEAR(log[1].time, 1.1 + 7.652, frame);
    // Timed states end on the first frame at or past their time.
    EXPECT_NEAR(log[2].time - log[1].time, 1.8, frame * 1.01);
    // The second delay is counted from the end of the first look-around. The extra 1% of tolerance
    // covers rounding in the summed frame times.
    EXPECT_NEAR(log[3].time - log[2].time, 7.316, frame * 1.01);
    // Two look-arounds, matching the log.
    EXPECT_EQ(player.lookArounds(), 2);
}

TEST(BuddyPlayer, LookAroundDelaysFollowTheSeedAndPersonality) {
    struct Case {
        Personality personality;
        std::uint64_t seed;
        double first;
    };
    const Case cases[] = {
        {Personality::playful, 1, 7.86},
        {Personality::playful, 7, 7.948},
        {Personality::calm, 42, 12.478},
        {Personality::calm, 999, 10.552},
    };
    for (const Case& c : cases) {
        BuddyPlayer player = shownPlayer(c.personality, c.seed);
        // Runs just past the first look-around. For playful seed 1 that is 1.1 + 7.86 + 0.1 = 9.06
        // s, or 544 frames, so only the peek-in's end and the look-around's start are logged.
        const std::vector<Timed> log = run(player, 1.1 + c.first + 0.1);
        ASSERT_EQ(log.size(), 2u) << c.seed;
        EXPECT_EQ(log[1].transition.to, S::lookAround);
        // The delay is measured from entering idle, log[0], not from show.
        EXPECT_NEAR(log[1].time - log[0].time, c.first, frame) << c.seed;
    }
}

TEST(BuddyPlayer, ReactionsEndInPeekOutAndHidden) {
    // done leads to happy and snooze to sad. Both must then end through peek-out in hidden within
    // three seconds.
    for (E reaction : {E::done, E::snooze}) {
        BuddyPlayer player = shownPlayer();
        // Two seconds put the player past its peek-in and into idle.
        run(player, 2);
        const auto transition = player.send(reaction);
        ASSERT_TRUE(transition);
        EXPECT_EQ(transition->to, reaction == E::done ? S::happy : S::sad);
        // Entering the reaction resets the time in state to zero.
        EXPECT_EQ(player.timeInState(), 0);
        const std::vector<Timed> log = run(player, 3);
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0].transition, (BuddyTransition{transition->to, S::peekOut, E::reactionFinished}));
        EXPECT_EQ(log[1].transition, (BuddyTransition{S::peekOut, S::hidden, E::peekOutFinished}));
        EXPECT_FALSE(player.needsFrames()) << "settled out of sight";
    }
}

TEST(BuddyPlayer, PeekOutWaitsUntilTheBuddyHasLeftTheScreen) {
    // A slow spring is still on screen when the peek-out's time is up.
    BuddyPlayer player(makeTestCharacter("slow", SpringParameters{3, 1}), contextWith(Personality::calm), false);
    player.send(E::show);
    run(player, 5);
    player.send(E::dismiss);
    // A full second after dismiss nothing has been logged: the player is still peeking out and
    // slide is at least 0.02, so the peek-out's timer alone does not end it.
    EXPECT_TRUE(run(player, 1).empty());
    EXPECT_EQ(player.state(), S::peekOut);
    EXPECT_GE(player.motion().pose.slide, 0.02);

    const std::vector<Timed> log = run(player, 20);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].transition.to, S::hidden);
    // Hidden arrives more than 0.6 s after the 6 s mark, once the slow spring has finally carried
    // the buddy off.
    EXPECT_GT(log[0].time, 6 + 0.6);
}

TEST(BuddyPlayer, ReducedMotionShortensSnapsAndNeverLooksAround) {
    // With reduced motion the peek-in ends at 0.35 s instead of 1.1 s, and no look-around follows
    // in 30 s, not even when asked for.
    BuddyPlayer player = shownPlayer(Personality::playful, 1, true);
    std::vector<Timed> log = run(player, 30);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].transition.to, S::idle);
    EXPECT_NEAR(log[0].time, 0.35, frame);
    EXPECT_EQ(player.lookArounds(), 0);
    EXPECT_FALSE(player.send(E::lookAround));

    // No springing, breathing or sway: the pose is the target with blinks only.
    BuddyPose expected = player.targetPose();
    // Blinks still run under reduced motion, so the expected pose takes its eyeOpen from the
    // actual pose.
    expected.eyeOpen = player.pose().eyeOpen;
    EXPECT_EQ(player.pose(), expected);
    EXPECT_EQ(player.motion().velocity, BuddyPose::zero());

    player.send(E::dismiss);
    log = run(player, 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].transition.to, S::hidden);
    // Dismissed at the 30 s mark, the buddy is hidden 0.3 s later.
    EXPECT_NEAR(log[0].time - 30, 0.3, frame);
}

TEST(BuddyPlayer, LateNightRestsSleepyAndTakesEffectAtTheNextRest) {
    // With late night on from the start, the rest after the peek-in is sleepy instead of idle, and
    // a further minute brings no look-around.
    BuddyPlayer late = shownPlayer(Personality::playful, 1, false, true);
    run(late, 1.2);
    EXPECT_EQ(late.state(), S::sleepy);
    run(late, 60);
    EXPECT_EQ(late.state(), S::sleepy) << "a sleepy buddy does not look around";

    BuddyPlayer player = shownPlayer();
    run(player, 1.2);
    // Turning late night on leaves the current idle state alone. Only the rest reached after greet
    // is sleepy.
    player.setLateNight(true);
    EXPECT_EQ(player.state(), S::idle);
    player.send(E::greet);
    run(player, 1.4);
    EXPECT_EQ(player.state(), S::sleepy);
}

TEST(BuddyPlayer, IgnoredEventsKeepTheTimeInState) {
    // At 0.5 s the player is still peeking in, and each of these events is refused with an empty
    // result.
    BuddyPlayer player = shownPlayer();
    run(player, 0.5);
    const double before = player.timeInState();
    for (E event : {E::show, E::greet, E::lookAround, E::reactionFinished}) EXPECT_FALSE(player.send(event));
    EXPECT_EQ(player.timeInState(), before);
    EXPECT_EQ(player.state(), S::peekIn);
}

// Zero, negative, NaN and infinite steps must be no-ops: no transitions, and pose, time and state
// exactly as before.
TEST(BuddyPlayer, StepsThatAreNotPositiveOrNotFiniteDoNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double dt : {0.0, -frame, nan, inf, -inf}) {
        BuddyPlayer player = shownPlayer();
        run(player, 0.5);
        const BuddyPose pose = player.pose();
        const double time = player.time();
        EXPECT_TRUE(player.advance(dt).empty()) << dt;
        EXPECT_EQ(player.pose(), pose) << dt;
        EXPECT_EQ(player.time(), time) << dt;
        EXPECT_EQ(player.state(), S::peekIn) << dt;
    }
}

TEST(BuddyPlayer, HugeStepsKeepThePoseFinite) {
    // Three steps from 1e6 s up to the largest double. Adding two of the largest plainly would
    // overflow to infinity, so the player must keep its time and every pose channel finite.
    for (double dt : {1e6, 1e300, std::numeric_limits<double>::max()}) {
        BuddyPlayer player = shownPlayer();
        for (int i = 0; i < 3; ++i) player.advance(dt);
        EXPECT_TRUE(allFinite(player.pose())) << dt;
        EXPECT_TRUE(std::isfinite(player.time())) << dt;
        // Two steps still run through the peek-in and one look-around start.
        EXPECT_NE(player.state(), S::peekIn) << dt;
        // A normal frame after the huge ones must also give a finite pose.
        player.advance(frame);
        EXPECT_TRUE(allFinite(player.pose())) << dt;
    }
}

TEST(BuddyPlayer, BlinksBreathesAndSwaysOverTheSpring) {
    BuddyPlayer player = shownPlayer(Personality::playful, 7);
    run(player, 3);
    const BuddyMotion& motion = player.motion();
    const double t = player.time();
    EXPECT_DOUBLE_EQ(player.pose().eyeOpen, motion.pose.eyeOpen * (1 - BlinkSchedule::closedAmount(t, 7)));
    EXPECT_DOUBLE_EQ(player.pose().breathe, 0.5 + 0.5 * std::sin(2 * std::numbers::pi * t / 3.4));
    EXPECT_DOUBLE_EQ(player.pose().sproutSway, motion.pose.sproutSway - 0.05 * motion.velocity.lean -
                                                   0.06 * motion.velocity.headTilt +
                                                   3 * std::sin(2 * std::numbers::pi * t / 2.7));
    EXPECT_EQ(player.pose().lookX, motion.pose.lookX);
}

TEST(BuddyPlayer, HappyEyesNeverBlinkAndHiddenHasNoOverlay) {
    BuddyPlayer player = shownPlayer(Personality::playful, 1);
    run(player, 2);
    player.send(E::done);
    // While happy, eyeOpen equals the spring's own value every frame, so no blink closes it. The
    // loop stops once happy ends.
    for (int i = 0; i < 60; ++i) {
        player.advance(frame);
        if (player.state() != S::happy) break;
        EXPECT_EQ(player.pose().eyeOpen, player.motion().pose.eyeOpen);
    }
    run(player, 3);
    ASSERT_EQ(player.state(), S::hidden);
    // Once hidden, the shown pose is exactly the spring's pose, with no overlay added.
    EXPECT_EQ(player.pose(), player.motion().pose);
}

TEST(BuddyPlayer, SleepyBlinksSlowerAndBreathesDeeper) {
    // Sleepy runs the blink clock at 0.6 of real time and stretches breathing from 3.4 s to 4.6 s
    // per cycle.
    BuddyPlayer player = shownPlayer(Personality::calm, 42, false, true);
    run(player, 4);
    ASSERT_EQ(player.state(), S::sleepy);
    const double t = player.time();
    EXPECT_DOUBLE_EQ(player.pose().eyeOpen,
                     player.motion().pose.eyeOpen * (1 - BlinkSchedule::closedAmount(t * 0.6, 42)));
    EXPECT_DOUBLE_EQ(player.pose().breathe, 0.5 + 0.5 * std::sin(2 * std::numbers::pi * t / 4.6));
}

TEST(BuddyPlayer, HighFrameRateWhileMovingOrAboutToBlink) {
    // Seed 7 blinks at 3.235 s and 6.968 s.
    BuddyPlayer player = shownPlayer(Personality::calm, 7);
    EXPECT_TRUE(player.wantsHighFrameRate()); // peeking in
    run(player, 1.5);
    EXPECT_TRUE(player.wantsHighFrameRate()); // idle for less than 0.6 s
    run(player, 0.6);
    EXPECT_FALSE(player.isBlinking());
    EXPECT_FALSE(player.wantsHighFrameRate());
    // 1.05 s more reaches 3.15 s, which is 0.085 s before the blink at 3.235 s.
    run(player, 3.15 - 2.1);
    EXPECT_TRUE(player.isBlinking()) << "0.1 s ahead of the blink";
    EXPECT_TRUE(player.wantsHighFrameRate());
    // At 3.45 s the blink is over.
    run(player, 0.3);
    EXPECT_FALSE(player.isBlinking());
}

TEST(BuddyPlayer, ContextChangesSpringAndReducedMotionButKeepsTheState) {
    BuddyPlayer player = shownPlayer(Personality::playful);
    run(player, 2);
    const double timeInState = player.timeInState();
    // Switching to calm with reduced motion swaps the spring and the flag at once but keeps idle
    // and its time in state. A look-around is then refused.
    player.setContext(contextWith(Personality::calm, 5, true));
    EXPECT_EQ(player.motion().spring, SpringParameters::calm());
    EXPECT_TRUE(player.machine().reduceMotion);
    EXPECT_EQ(player.state(), S::idle);
    EXPECT_EQ(player.timeInState(), timeInState);
    EXPECT_FALSE(player.send(E::lookAround));
}

TEST(BuddyPlayer, SameSeedEventsAndStepsGiveTheSamePoses) {
    BuddyPlayer a = shownPlayer(Personality::playful, 42);
    BuddyPlayer b = shownPlayer(Personality::playful, 42);
    BuddyPlayer other = shownPlayer(Personality::playful, 43);
    bool differs = false;
    for (int i = 0; i < 60 * 12; ++i) {
        // Steps cycle through 0.01, 0.02 and 0.03 s, and at step 400 all three players get greet.
        const double dt = (i % 3 + 1) * 0.01;
        if (i == 400) {
            a.send(E::greet);
            b.send(E::greet);
            other.send(E::greet);
        }
        // With the same seed, events and steps, transitions and poses must match at every step,
        // while seed 43 must differ at some step.
        EXPECT_EQ(a.advance(dt), b.advance(dt));
        other.advance(dt);
        ASSERT_EQ(a.pose(), b.pose()) << i;
        differs = differs || !(a.pose() == other.pose());
    }
    EXPECT_TRUE(differs);
}

// Exact bits after a scripted run: they change only when the animation does.
TEST(BuddyPlayer, ScriptedRunMatchesRecordedPoses) {
    // Compared with EXPECT_EQ on exact bits, not within a tolerance, so any change in the order of
    // operations fails.
    BuddyPlayer player = shownPlayer(Personality::playful, 42);
    run(player, 3);
    EXPECT_EQ(player.state(), S::idle);
    EXPECT_EQ(player.pose().eyeOpen, 0x1.ffffffff1dc06p-1);
    EXPECT_EQ(player.pose().breathe, 0x1.4e22baac5242ep-3);
    EXPECT_EQ(player.pose().sproutSway, 0x1.0466759621b56p+1);
    EXPECT_EQ(player.pose().headTilt, -0x1.35a916e783f2p+3);
    EXPECT_EQ(player.pose().slide, 0x1.0000000011ebbp+0);
    // Seventeen more seconds, 1020 frames, bring the run to the 20 s mark.
    run(player, 17);
    EXPECT_EQ(player.pose().headTilt, -0x1.636b9f86d158fp+3);
    EXPECT_EQ(player.pose().lookX, -0x1.334e1bb6f9162p-1);
    EXPECT_EQ(player.pose().sproutSway, 0x1.7557606af6a64p+0);
}

} // namespace
} // namespace bramlo
