// The frame clock's schedule on simulated time: the average rate is the one
// asked for although timers wait whole milliseconds, late ticks skip frames
// instead of bursting, and a restart begins a new grid at once.

#include "BuddyCore/FrameSchedule.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>

namespace bramlo {
namespace {

using namespace std::chrono_literals;

// A timer that fires a little after each wait, by a fixed pattern of delays
// the way an event loop does; returns the ticks in `seconds` of simulated time.
int ticksIn(double framesPerSecond, std::chrono::nanoseconds span) {
    constexpr std::array<std::chrono::microseconds, 5> latency{0us, 300us, 900us, 50us, 600us};
    FrameSchedule schedule;
    FrameInstant now{};
    const FrameInstant end = now + span;
    schedule.start(framesPerSecond, now);
    int ticks = 0;
    while (now < end) {
        ++ticks;
        now += schedule.waitAfterTick(now) + latency[std::size_t(ticks) % latency.size()];
    }
    return ticks;
}

TEST(FrameSchedule, RunsAtTheRateAskedForOnAverage) {
    struct Case {
        double framesPerSecond;
        int ticksInTenSeconds;
    };
    // A fixed 16 ms wait would give 625 ticks at 60, 304 at 30.
    for (const Case& c : {Case{60, 600}, Case{30, 300}, Case{12, 120}, Case{144, 1440}}) {
        SCOPED_TRACE(c.framesPerSecond);
        EXPECT_NEAR(ticksIn(c.framesPerSecond, 10s), c.ticksInTenSeconds, 1);
    }
}

TEST(FrameSchedule, WaitsForTheNextPointOfTheGridRoundedUp) {
    FrameSchedule schedule;
    const FrameInstant start{};
    schedule.start(60, start);
    EXPECT_EQ(schedule.nextTick(), start) << "the first tick is due at once";
    // On time: 16.67 ms to go, waited as 17 so the tick is never early.
    EXPECT_EQ(schedule.waitAfterTick(start), 17ms);
    EXPECT_EQ(schedule.nextTick(), start + 16'666'667ns);
    // Fired 17 ms in: the next point is 33.33 ms, 16.33 ms away.
    EXPECT_EQ(schedule.waitAfterTick(start + 17ms), 17ms);
    EXPECT_EQ(schedule.waitAfterTick(start + 34ms), 17ms);
    EXPECT_EQ(schedule.nextTick(), start + 3 * 16'666'667ns);
    // And 51 ms in, 50.000001 is already past: 66.67 is next.
    EXPECT_EQ(schedule.waitAfterTick(start + 51ms), 16ms);
}

TEST(FrameSchedule, ALateTickSkipsTheFramesItMissed) {
    FrameSchedule schedule;
    const FrameInstant start{};
    schedule.start(60, start);
    schedule.waitAfterTick(start);
    // The event loop was busy for a fifth of a second: the next tick is the
    // next point of the grid, not twelve ticks in a row.
    const auto wait = schedule.waitAfterTick(start + 205ms);
    EXPECT_EQ(schedule.nextTick(), start + 13 * 16'666'667ns);
    EXPECT_EQ(wait, 12ms);
}

TEST(FrameSchedule, ARestartBeginsANewGridAtOnce) {
    FrameSchedule schedule;
    const FrameInstant start{};
    schedule.start(60, start);
    schedule.waitAfterTick(start);
    schedule.start(12, start + 5ms);
    EXPECT_EQ(schedule.nextTick(), start + 5ms);
    EXPECT_EQ(schedule.waitAfterTick(start + 5ms), 84ms);
    EXPECT_EQ(schedule.period(), 83'333'333ns);
}

} // namespace
} // namespace bramlo
