/*
 * Simulated frame clock. start fixes a period rounded to whole nanoseconds and puts the first tick
 * at the current time. run then walks time forward one period at a time, calling the handler at
 * each due instant.
 */
#include "TestSupport/FakeFrameClock.h"

#include <cmath>
#include <utility>

namespace bramlo::testing {
namespace {

constexpr int maxTicksPerRun = 1'000'000;

} // namespace

FakeFrameClock::FakeFrameClock(FrameInstant start) : now_(start), next_(start) {}

FakeFrameClock::~FakeFrameClock() { *alive_ = false; }

void FakeFrameClock::setTickHandler(TickHandler handler) { handler_ = std::move(handler); }

void FakeFrameClock::start(double framesPerSecond) {
    // A zero, negative, NaN or infinite rate stops the clock instead.
    if (!(framesPerSecond > 0) || !std::isfinite(framesPerSecond)) return stop();
    framesPerSecond_ = framesPerSecond;
    // For example, 60 fps gives a period of 16,666,667 ns.
    period_ = std::chrono::nanoseconds(std::llround(1e9 / framesPerSecond));
    next_ = now_;
    running_ = true;
    ++starts_;
}

void FakeFrameClock::stop() { running_ = false; }

int FakeFrameClock::run(double seconds) {
    // This copy keeps the flag readable after the destructor clears it from within a tick.
    const auto alive = alive_;
    const FrameInstant end = now_ + std::chrono::nanoseconds(std::llround(seconds * 1e9));
    int ticks = 0;
    while (running_ && next_ <= end && ticks < maxTicksPerRun) {
        now_ = next_;
        next_ += period_;
        ++ticks;
        if (handler_) {
            // The handler is copied so that a tick which replaces the handler doesn't destroy the
            // function while it is running.
            const TickHandler handler = handler_;
            handler(now_);
            if (!*alive) return ticks;
        }
    }
    if (now_ < end) now_ = end;
    return ticks;
}

} // namespace bramlo::testing
