#include "BuddyCore/BuddyAnimator.h"

#include "TestSupport/FakeFrameClock.h"
#include "BuddyCore/TestCharacter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace bramlo {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

using S = BuddyState;
using E = BuddyEvent;
using std::chrono::milliseconds;
using testing::contextWith;
using testing::FakeFrameClock;
using testing::makeTestCharacter;

class BuddyAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuddyAnimator::setMaxFramesPerSecond(60);
        BuddyAnimator::setIdleFramesPerSecond(12);
    }
    void TearDown() override { SetUp(); }

    // An animator on a fake clock; `clock` stays valid while `animator` lives.
    void make(Personality personality = Personality::calm, std::uint64_t seed = 7, bool lateNight = false,
              bool reduceMotion = false) {
        auto fake = std::make_unique<FakeFrameClock>();
        clock = fake.get();
        animator = std::make_unique<BuddyAnimator>(makeTestCharacter(), contextWith(personality, seed, reduceMotion),
                                                   lateNight, std::move(fake));
        animator->onTransition = [this](const BuddyTransition& t) { transitions.push_back(t); };
        animator->onFrame = [this](const BuddyPose&) { ++frames; };
    }

    // Frames delivered in the next `seconds` of fake time.
    int framesIn(double seconds) {
        const int before = frames;
        clock->run(seconds);
        return frames - before;
    }

    FakeFrameClock* clock = nullptr;
    std::unique_ptr<BuddyAnimator> animator;
    std::vector<BuddyTransition> transitions;
    int frames = 0;
};

TEST_F(BuddyAnimatorTest, StaysStoppedUntilTheFirstEvent) {
    make();
    EXPECT_EQ(animator->state(), S::hidden);
    EXPECT_EQ(animator->frameRate(), 0);
    EXPECT_FALSE(clock->isRunning());
    EXPECT_FALSE(animator->lastTick());
    EXPECT_EQ(framesIn(5), 0);

    animator->send(E::show);
    EXPECT_EQ(transitions, (std::vector<BuddyTransition>{{S::hidden, S::peekIn, E::show}}));
    EXPECT_EQ(animator->frameRate(), 60);
    EXPECT_EQ(clock->framesPerSecond(), 60);
    EXPECT_EQ(clock->starts(), 1);
    EXPECT_THROW(BuddyAnimator(makeTestCharacter(), PoseContext{}, false, nullptr), std::invalid_argument);
}

TEST_F(BuddyAnimatorTest, FirstTickOnlySetsTheReferenceTime) {
    make();
    animator->send(E::show);
    const FrameInstant t0 = clock->now();
    animator->tick(t0);
    EXPECT_EQ(animator->lastTick(), t0);
    EXPECT_EQ(animator->player().time(), 0);
    EXPECT_EQ(frames, 0);

    animator->tick(t0 + milliseconds(10));
    EXPECT_DOUBLE_EQ(animator->player().time(), 0.01);
    EXPECT_EQ(frames, 1);
}

TEST_F(BuddyAnimatorTest, StepsAreCappedAndNeverGoBackwards) {
    make();
    animator->send(E::show);
    const FrameInstant t0 = clock->now();
    animator->tick(t0);
    animator->tick(t0 + milliseconds(500)); // a stall
    EXPECT_DOUBLE_EQ(animator->player().time(), 0.05);

    const BuddyPose pose = animator->pose();
    animator->tick(t0 + milliseconds(400)); // the clock went back
    EXPECT_DOUBLE_EQ(animator->player().time(), 0.05);
    EXPECT_EQ(animator->pose(), pose);
    EXPECT_EQ(animator->lastTick(), t0 + milliseconds(400));
    EXPECT_EQ(frames, 2) << "every tick reports a frame";
}

TEST_F(BuddyAnimatorTest, RestingDropsToTwelveExceptAroundBlinks) {
    make(Personality::calm, 7); // blinks at 3.235 s and 6.968 s of its own time
    animator->send(E::show);
    clock->run(1.1 + 0.5);
    EXPECT_EQ(animator->state(), S::idle);
    EXPECT_EQ(animator->frameRate(), 60) << "idle for less than 0.6 s";
    clock->run(0.2);
    EXPECT_EQ(animator->frameRate(), 12);
    EXPECT_EQ(clock->framesPerSecond(), 12);
    EXPECT_TRUE(animator->lastTick()) << "a change of rate keeps the reference time";

    // Up to the blink: the clock is back at 60 from just before it until after it.
    std::vector<double> blinkRates;
    for (int i = 0; i < 600 && animator->player().time() < 3.6; ++i) {
        clock->run(1.0 / 60);
        const double t = animator->player().time();
        if (t < 3.1) {
            EXPECT_EQ(animator->frameRate(), 12) << t;
        }
        if (t > 3.2 && t < 3.39) blinkRates.push_back(animator->frameRate());
    }
    EXPECT_EQ(animator->frameRate(), 12);
    EXPECT_FALSE(blinkRates.empty());
    for (double rate : blinkRates) EXPECT_EQ(rate, 60);
}

TEST_F(BuddyAnimatorTest, RestingAtTwelveKeepsRealTime) {
    // Each 12-per-second tick covers a whole 1/12 s, so the buddy breathes,
    // sways and looks around on schedule while resting.
    make(Personality::calm, 7, true);
    animator->send(E::show);
    clock->run(2);
    ASSERT_EQ(animator->frameRate(), 12);
    const double before = animator->player().time();
    clock->run(2);
    EXPECT_NEAR(animator->player().time() - before, 2, 1.0 / 12 + 1e-9);
}

TEST_F(BuddyAnimatorTest, FrameCountsInTenSecondsOfEachPhase) {
    // Moving: a handler greets whenever the buddy comes to rest, so it keeps waving.
    make(Personality::playful, 7);
    animator->onTransition = [this](const BuddyTransition& t) {
        if (t.to == S::idle) animator->send(E::greet);
    };
    animator->send(E::show);
    clock->run(1);
    const int moving = framesIn(10);
    EXPECT_GE(moving, 599);
    EXPECT_LE(moving, 601);

    // Resting: late at night a sleepy buddy neither looks around nor waves.
    make(Personality::calm, 7, true);
    animator->send(E::show);
    clock->run(3);
    ASSERT_EQ(animator->state(), S::sleepy);
    const int resting = framesIn(10);
    // 12 a second, plus about twenty more around each of the two blinks that
    // fall in this window (5.4 s and 11.6 s; a sleepy buddy blinks slowly).
    EXPECT_GE(resting, 120);
    EXPECT_LE(resting, 170);

    // Hidden: no frames at all once the buddy has slid out.
    animator->send(E::dismiss);
    clock->run(5);
    ASSERT_EQ(animator->state(), S::hidden);
    EXPECT_EQ(framesIn(10), 0);
}

TEST_F(BuddyAnimatorTest, DismissRunsThroughPeekOutAndStopsOnceSettled) {
    make(Personality::playful);
    animator->send(E::show);
    clock->run(2);
    animator->send(E::dismiss);
    ASSERT_EQ(animator->state(), S::peekOut);
    // Frame by frame (bounded): the clock runs until hidden and settled, then stops.
    for (int i = 0; i < 600 && clock->isRunning(); ++i) {
        clock->run(1.0 / 60);
        if (animator->state() != S::hidden) {
            EXPECT_EQ(animator->frameRate(), 60);
        }
    }
    EXPECT_EQ(animator->state(), S::hidden);
    EXPECT_FALSE(clock->isRunning());
    EXPECT_EQ(animator->frameRate(), 0);
    EXPECT_FALSE(animator->lastTick()) << "the next start begins with a fresh first tick";
    EXPECT_FALSE(animator->needsFrames());
    EXPECT_EQ(transitions.back(), (BuddyTransition{S::peekOut, S::hidden, E::peekOutFinished}));

    // Shown again: the first tick sets the reference, the next one advances.
    animator->send(E::show);
    const double time = animator->player().time();
    clock->run(0);
    EXPECT_EQ(animator->player().time(), time);
    clock->run(1.0 / 60);
    EXPECT_GT(animator->player().time(), time);
}

TEST_F(BuddyAnimatorTest, IgnoredEventsReevaluateTheClockWithoutATransition) {
    make();
    animator->send(E::show);
    clock->run(2);
    ASSERT_EQ(animator->frameRate(), 12);
    const std::size_t count = transitions.size();
    BuddyAnimator::setMaxFramesPerSecond(5);
    animator->send(E::show); // ignored while visible
    EXPECT_EQ(transitions.size(), count);
    EXPECT_EQ(animator->frameRate(), 5);
    EXPECT_EQ(clock->starts(), 3); // 60, 12, then 5: one start per change of rate
}

TEST_F(BuddyAnimatorTest, MaxFramesPerSecondCapsEveryRate) {
    struct Case {
        double setting;
        double moving;
    };
    for (const Case& c : {Case{30, 30}, Case{60, 60}, Case{120, 60}, Case{0, 0}, Case{-5, 0}, Case{0.25, 1}}) {
        BuddyAnimator::setMaxFramesPerSecond(c.setting);
        make();
        animator->send(E::show);
        EXPECT_EQ(animator->frameRate(), c.moving) << c.setting;
        EXPECT_EQ(clock->isRunning(), c.moving > 0) << c.setting;
        clock->run(0.5);
        EXPECT_EQ(animator->state(), S::peekIn) << c.setting;
    }
}

TEST_F(BuddyAnimatorTest, BadFrameRateSettingsCannotFreezeTheAnimation) {
    struct Case {
        double setting;
        double result;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {24, 24}, {nan, 24}, {inf, 24}, {-inf, 24}, {0.5, 1}, {1e-300, 1}, {1, 1}, {0, 0}, {-3, -3},
    };
    for (const Case& c : cases) {
        BuddyAnimator::setMaxFramesPerSecond(c.setting);
        EXPECT_EQ(BuddyAnimator::maxFramesPerSecond(), c.result) << c.setting;
    }
    BuddyAnimator::setIdleFramesPerSecond(nan);
    EXPECT_EQ(BuddyAnimator::idleFramesPerSecond(), 12);
    BuddyAnimator::setIdleFramesPerSecond(0.1);
    EXPECT_EQ(BuddyAnimator::idleFramesPerSecond(), 1);

    // At one frame a second the buddy still comes in, and in real time.
    BuddyAnimator::setMaxFramesPerSecond(0.01);
    make();
    animator->send(E::show);
    clock->run(3);
    EXPECT_EQ(animator->state(), S::idle);
    EXPECT_DOUBLE_EQ(animator->player().time(), 3);
}

TEST_F(BuddyAnimatorTest, TransitionHandlersMaySendEventsDuringATick) {
    make(Personality::playful);
    // Resting wakes a wave at once; the wave's end sends the buddy away.
    animator->onTransition = [this](const BuddyTransition& t) {
        transitions.push_back(t);
        if (t.to == S::idle && t.event == E::peekInFinished) animator->send(E::greet);
        if (t.event == E::waveFinished) animator->send(E::dismiss);
    };
    animator->send(E::show);
    clock->run(6);
    const std::vector<BuddyTransition> expected = {
        {S::hidden, S::peekIn, E::show},   {S::peekIn, S::idle, E::peekInFinished},
        {S::idle, S::wave, E::greet},      {S::wave, S::idle, E::waveFinished},
        {S::idle, S::peekOut, E::dismiss}, {S::peekOut, S::hidden, E::peekOutFinished},
    };
    EXPECT_EQ(transitions, expected);
    EXPECT_FALSE(clock->isRunning());
}

TEST_F(BuddyAnimatorTest, CallbacksMayReplaceThemselvesOrDestroyTheAnimator) {
    make();
    int calls = 0;
    animator->onTransition = [this, &calls](const BuddyTransition&) {
        ++calls;
        animator->onTransition = nullptr; // replaces the running handler
    };
    animator->send(E::show);
    clock->run(2);
    EXPECT_EQ(calls, 1);

    // The owner drops the animator from inside a frame callback.
    animator->onFrame = [this](const BuddyPose&) { animator.reset(); };
    EXPECT_EQ(clock->run(1), 1);
    EXPECT_EQ(animator, nullptr);
}

TEST_F(BuddyAnimatorTest, ContextAndLateNightLeaveTheClockAlone) {
    make();
    animator->send(E::show);
    clock->run(2);
    const int starts = clock->starts();
    animator->setContext(contextWith(Personality::playful, 3, true));
    EXPECT_EQ(animator->context().seed, 3u);
    EXPECT_EQ(animator->player().motion().spring, SpringParameters::playful());
    animator->setLateNight(true);
    EXPECT_EQ(animator->state(), S::idle);
    EXPECT_EQ(clock->starts(), starts);

    animator->send(E::greet);
    clock->run(1.5);
    EXPECT_EQ(animator->state(), S::sleepy);
}

TEST_F(BuddyAnimatorTest, ObserversHearEveryChange) {
    make();
    int changes = 0;
    const auto id = animator->observe([&changes] { ++changes; });
    animator->send(E::show);
    EXPECT_EQ(changes, 1);
    clock->run(0.1); // the first tick only sets the reference time
    EXPECT_EQ(changes, 1 + frames);
    animator->setLateNight(true);
    const int heard = changes;
    EXPECT_EQ(heard, 2 + frames);
    animator->unobserve(id);
    clock->run(0.1);
    animator->send(E::dismiss);
    EXPECT_EQ(changes, heard);
}

} // namespace
} // namespace bramlo
