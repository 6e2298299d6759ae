#pragma once

// The frame clock an animator runs on: it ticks a handler at a given rate.
// Production uses a Qt timer; tests and benchmarks use FakeFrameClock.

#include <chrono>
#include <functional>

namespace bramlo {

// Frames are timed on the monotonic clock, so a change of the wall clock never
// makes the buddy jump or freeze.
using FrameInstant = std::chrono::steady_clock::time_point;

class FrameClock {
public:
    using TickHandler = std::function<void(FrameInstant)>;

    virtual ~FrameClock() = default;

    // The handler every tick calls. Set once, before the first start.
    virtual void setTickHandler(TickHandler handler) = 0;
    // Ticks once at once, then every 1/framesPerSecond seconds, replacing any
    // running schedule; a rate that is not positive stops the clock. May be
    // called from inside a tick.
    virtual void start(double framesPerSecond) = 0;
    // No more ticks until the next start. May be called from inside a tick.
    virtual void stop() = 0;

protected:
    FrameClock() = default;
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;
};

} // namespace bramlo
