#pragma once

#include <chrono>
#include <optional>

namespace bramlo {

// The least time between two reads, and the longest that failed reads push it to.
struct ReadPacingIntervals {
    std::chrono::milliseconds least{5'000};
    std::chrono::milliseconds longest{300'000};
};

// When a value kept by a service that the bus starts on demand may be asked
// for again. A read is what starts the service; a service that ends as soon
// as it has answered, or that can't start at all, must not be started over
// and over: reads go out no sooner than the least interval after the last
// one, and after reads that got no answer at intervals that double, up to
// the longest. Times are passed in, so tests need no clock.
class ReadPacing {
public:
    using Clock = std::chrono::steady_clock;
    using Intervals = ReadPacingIntervals;

    explicit ReadPacing(Intervals intervals = {}) : intervals_(intervals) {}

    // A read went out at `now`.
    void sent(Clock::time_point now);
    // Its answer came: a value, or that the value isn't set (`answered`), or
    // an error, no answer and no service (not `answered`).
    void finished(bool answered);
    // How long after `now` the next read may go out; zero: at once.
    std::chrono::milliseconds wait(Clock::time_point now) const;

private:
    std::chrono::milliseconds gap() const;

    Intervals intervals_;
    std::optional<Clock::time_point> last_;
    int failures_ = 0;
};

} // namespace bramlo
