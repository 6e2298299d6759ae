#include "BuddyCore/FrameSchedule.h"

#include <algorithm>
#include <cmath>

namespace bramlo {

void FrameSchedule::start(double framesPerSecond, FrameInstant now) {
    // At least a microsecond apart, so a huge rate cannot stall the grid.
    const double nanoseconds = std::max(1e3, std::min(1e9 / framesPerSecond, 3600e9));
    period_ = std::chrono::nanoseconds(std::llround(nanoseconds));
    next_ = now;
}

std::chrono::milliseconds FrameSchedule::waitAfterTick(FrameInstant now) {
    next_ += period_;
    if (next_ <= now) {
        const auto behind = (now - next_) / period_ + 1; // whole periods missed, at least one
        next_ += behind * period_;
    }
    return std::chrono::ceil<std::chrono::milliseconds>(next_ - now);
}

} // namespace bramlo
