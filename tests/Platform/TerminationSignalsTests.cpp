// The signals that ask the program to end reach it as calls on the event loop.
// A signal this test failed to catch would end the test program itself.
// raise() delivers to this thread before it returns, so every signal below is
// in the pipe by the next line.

#include "Platform/linux/TerminationSignals.h"

#include "PlatformTestApp.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <vector>

namespace bramlo {
namespace {

using testing::processEventsUntil;

using Signals = std::vector<int>;

volatile std::sig_atomic_t ownHandlerRan = 0;
void ownHandler(int) { ownHandlerRan = 1; }

// The dispositions the test process had, put back after each test.
class TerminationSignalsTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (int signal : TerminationSignals::caught) std::signal(signal, SIG_DFL);
    }
};

TEST_F(TerminationSignalsTest, EachSignalIsACallOnTheEventLoopNeverTheEndOfTheProcess) {
    Signals calls;
    TerminationSignals watcher([&](int signal) { calls.push_back(signal); });
    EXPECT_FALSE(watcher.received());
    for (int signal : TerminationSignals::caught) {
        calls.clear();
        ASSERT_EQ(std::raise(signal), 0);
        // Not from inside the handler, where almost nothing may be done.
        EXPECT_TRUE(calls.empty()) << TerminationSignals::name(signal);
        ASSERT_TRUE(processEventsUntil([&] { return !calls.empty(); })) << TerminationSignals::name(signal);
        EXPECT_EQ(calls, Signals{signal});
        EXPECT_TRUE(watcher.received());
    }
}

// A logout sends SIGHUP and SIGTERM at once, an impatient person presses Ctrl+C
// twice: the ones after the first are calls too, not the default action.
TEST_F(TerminationSignalsTest, RepeatedSignalsAndSignalsBeforeTheLoopRunsAreAllCalledInOrder) {
    Signals calls;
    TerminationSignals watcher([&](int signal) { calls.push_back(signal); });
    const Signals sent{SIGHUP, SIGTERM, SIGTERM, SIGINT, SIGINT};
    for (int signal : sent) ASSERT_EQ(std::raise(signal), 0);
    ASSERT_TRUE(processEventsUntil([&] { return calls.size() >= sent.size(); }));
    EXPECT_EQ(calls, sent);

    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(processEventsUntil([&] { return calls.size() > sent.size(); }));
    EXPECT_EQ(calls.back(), SIGTERM);
}

TEST_F(TerminationSignalsTest, OnceGoneTheSignalsAreAsTheyWereAndTheNextWatcherSeesOnlyItsOwn) {
    std::signal(SIGINT, ownHandler);
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGTERM, SIG_IGN);
    Signals first;
    {
        TerminationSignals watcher([&](int signal) { first.push_back(signal); });
        EXPECT_THROW(TerminationSignals([](int) {}), std::logic_error);
        // Caught, but gone before the event loop turns: never handed to anyone.
        ASSERT_EQ(std::raise(SIGTERM), 0);
    }
    EXPECT_TRUE(first.empty());

    ownHandlerRan = 0;
    ASSERT_EQ(std::raise(SIGINT), 0);
    EXPECT_EQ(ownHandlerRan, 1);
    EXPECT_EQ(std::signal(SIGHUP, SIG_IGN), SIG_IGN);
    EXPECT_EQ(std::signal(SIGTERM, SIG_IGN), SIG_IGN);

    Signals second;
    TerminationSignals watcher([&](int signal) { second.push_back(signal); });
    ASSERT_EQ(std::raise(SIGHUP), 0);
    ASSERT_TRUE(processEventsUntil([&] { return !second.empty(); }));
    EXPECT_EQ(second, Signals{SIGHUP});
    EXPECT_TRUE(first.empty());
}

} // namespace
} // namespace bramlo
