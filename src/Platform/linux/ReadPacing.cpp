#include "Platform/linux/ReadPacing.h"

#include <algorithm>

namespace bramlo {

void ReadPacing::sent(Clock::time_point now) { last_ = now; }

void ReadPacing::finished(bool answered) { failures_ = answered ? 0 : failures_ + 1; }

std::chrono::milliseconds ReadPacing::gap() const {
    std::chrono::milliseconds gap = intervals_.least;
    // Doubling stops at the longest, long before it could overflow.
    for (int failure = 1; failure < failures_ && gap < intervals_.longest; ++failure) gap *= 2;
    return std::min(gap, std::max(intervals_.least, intervals_.longest));
}

std::chrono::milliseconds ReadPacing::wait(Clock::time_point now) const {
    if (!last_) return std::chrono::milliseconds(0);
    const auto due = *last_ + gap();
    if (due <= now) return std::chrono::milliseconds(0);
    // Rounded up: a timer that fires on the due millisecond finds the read allowed.
    return std::chrono::ceil<std::chrono::milliseconds>(due - now);
}

} // namespace bramlo
