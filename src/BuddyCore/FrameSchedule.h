#pragma once

// When the ticks of a frame clock fall due: on a fixed grid of the steady
// clock, one period apart from the start. A timer can only wait whole
// milliseconds; waiting for the next point of the grid rather than for a fixed
// interval keeps that rounding from adding up, so the clock runs at the rate
// asked for on average (60 frames a second, not the 62.5 of a 16 ms timer).

#include "BuddyCore/FrameClock.h"

#include <chrono>

namespace bramlo {

class FrameSchedule {
public:
    // A grid at that rate whose first tick is due at `now`. The rate must be
    // positive and finite.
    void start(double framesPerSecond, FrameInstant now);

    // Called when a tick runs at `now`: moves on to the next point of the
    // grid after `now` and returns how long to wait for it, rounded up to
    // whole milliseconds so no tick comes early. A tick that comes late by
    // whole frames skips them rather than catching up in a burst.
    std::chrono::milliseconds waitAfterTick(FrameInstant now);

    FrameInstant nextTick() const { return next_; }
    std::chrono::nanoseconds period() const { return period_; }

private:
    FrameInstant next_{};
    std::chrono::nanoseconds period_{0};
};

} // namespace bramlo
