#include "BuddyCore/qt/QtFrameClock.h"

#include "BuddyCore/BuddyAnimator.h"
#include "BuddyCore/TestCharacter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace bramlo {
namespace {

class QtFrameClockTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "QtFrameClockTests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) app = new QCoreApplication(argc, argv);
    }

    // Runs the event loop until `done` says so. A guard ends a run that would
    // otherwise never finish; the tests check what happened, never how long it took.
    static void runUntil(const std::function<bool()>& done) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        poll.start(1);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }

    static inline QCoreApplication* app = nullptr;
};

TEST_F(QtFrameClockTest, TicksAtOnceThenAtTheRate) {
    QtFrameClock clock;
    std::vector<FrameInstant> ticks;
    clock.setTickHandler([&](FrameInstant now) { ticks.push_back(now); });
    EXPECT_FALSE(clock.isRunning());

    const FrameInstant beforeStart = std::chrono::steady_clock::now();
    clock.start(60);
    const FrameInstant start = clock.nextTick();
    EXPECT_TRUE(clock.isRunning());
    EXPECT_EQ(clock.period(), std::chrono::nanoseconds(16'666'667));
    EXPECT_GE(start, beforeStart);
    runUntil([&] { return ticks.size() >= 3; });
    ASSERT_GE(ticks.size(), 3u);
    // Each tick comes no earlier than its point of the schedule, counted from
    // the schedule's start: the first may come late on a busy machine, and the
    // next ones keep to the grid rather than to the first one's lateness.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GE(ticks[i] - start, static_cast<long>(i) * clock.period()) << "tick " << i;
        if (i > 0) {
            EXPECT_LT(ticks[i - 1], ticks[i]) << "tick " << i;
        }
    }

    clock.start(12);
    EXPECT_EQ(clock.period(), std::chrono::nanoseconds(83'333'333));
    runUntil([&] { return ticks.size() >= 5; });
    clock.stop();
    EXPECT_FALSE(clock.isRunning());
}

TEST_F(QtFrameClockTest, RateChangesAndStopsFromInsideATick) {
    QtFrameClock clock;
    int ticks = 0;
    clock.setTickHandler([&](FrameInstant) {
        ++ticks;
        if (ticks == 2) clock.start(12);
        if (ticks == 4) clock.stop();
    });
    clock.start(60);
    runUntil([&] { return ticks >= 4; });
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(clock.isRunning());
    // Nothing more arrives once stopped.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(ticks, 4);
}

TEST_F(QtFrameClockTest, TheClockMayBeDestroyedFromInsideItsOwnTick) {
    auto clock = std::make_unique<QtFrameClock>();
    int ticks = 0;
    clock->setTickHandler([&](FrameInstant) {
        ++ticks;
        clock.reset();
    });
    clock->start(60);
    runUntil([&] { return clock == nullptr; });
    EXPECT_EQ(ticks, 1);
    // The timer goes with the next round of the event loop, after its handler returned.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ticks, 1);
}

TEST_F(QtFrameClockTest, DrivesAnAnimatorInAndOutAgain) {
    // The buddy comes in, and the moment it rests it is sent away from inside
    // the tick: the clock changes rate and stops from within its own handler.
    BuddyAnimator animator(testing::makeTestCharacter(), testing::contextWith(Personality::playful, 3, true), false,
                           std::make_unique<QtFrameClock>());
    std::vector<BuddyTransition> transitions;
    int frames = 0;
    animator.onTransition = [&](const BuddyTransition& t) {
        transitions.push_back(t);
        if (t.to == BuddyState::idle) animator.send(BuddyEvent::dismiss);
    };
    animator.onFrame = [&](const BuddyPose&) { ++frames; };
    animator.send(BuddyEvent::show);
    runUntil([&] { return animator.frameRate() == 0; });

    EXPECT_EQ(animator.state(), BuddyState::hidden);
    EXPECT_EQ(animator.frameRate(), 0);
    ASSERT_EQ(transitions.size(), 4u);
    EXPECT_EQ(transitions[2], (BuddyTransition{BuddyState::idle, BuddyState::peekOut, BuddyEvent::dismiss}));
    EXPECT_EQ(transitions[3].to, BuddyState::hidden);
    // However late the ticks come, each moves the buddy on by at most
    // maxFrameStep: coming in and going out (0.35 + 0.3 seconds with reduced
    // motion) take at least 13 frames on any machine.
    EXPECT_GT(frames, 10);
}

} // namespace
} // namespace bramlo
