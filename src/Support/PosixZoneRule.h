#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace bramlo {

// A stretch of time with one offset from UTC: [begin, end) in seconds since
// 1970 (UTC). Open ends are the int64 limits.
struct ZonePeriod {
    static constexpr std::int64_t openEnd = std::numeric_limits<std::int64_t>::max();
    static constexpr std::int64_t openBegin = std::numeric_limits<std::int64_t>::min();

    std::int64_t begin = openBegin;
    std::int64_t end = openEnd;
    int offset = 0; // seconds east of UTC
};

// The rule of a POSIX TZ string, as zone files carry it after their last
// listed transition to describe every later year:
//   "EST5EDT,M3.2.0,M11.1.0", "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", "<-03>3".
// Beyond POSIX it takes what zone files use (RFC 8536): names in angle
// brackets, transition times from -167 to 167 hours ("M3.5.0/-1", "M3.4.4/26"),
// and a daylight-saving offset below the standard one (Europe/Dublin).
class PosixZoneRule {
public:
    // The rule, or nothing when the text isn't a TZ string with complete rules.
    static std::optional<PosixZoneRule> parse(std::string_view text);

    // The period holding the instant. Without daylight saving it never ends.
    ZonePeriod periodAt(std::int64_t instant) const;

    bool observesDaylightSaving() const { return hasDaylightSaving_; }
    int standardOffset() const { return standardOffset_; }
    int daylightOffset() const { return daylightOffset_; }

    // The day a transition happens on, and the wall-clock time it happens at.
    struct ChangeDay {
        enum class Kind { julianSkippingLeapDay, zeroBasedDay, monthWeekDay };
        Kind kind = Kind::monthWeekDay;
        int month = 0;       // monthWeekDay: 1...12
        int week = 0;        //               1...5, 5 = the last
        int weekday = 0;     //               0 = Sunday ... 6
        int dayOfYear = 0;   // Jn: 1...365 (29 February never counted); n: 0...365
        int time = 2 * 3600; // seconds after the day's midnight, -167h...167h
    };

private:
    // The instants (UTC) when daylight saving starts and ends in the given year.
    std::int64_t startOf(int year) const;
    std::int64_t endOf(int year) const;

    int standardOffset_ = 0;
    int daylightOffset_ = 0;
    bool hasDaylightSaving_ = false;
    ChangeDay start_;
    ChangeDay end_;
};

} // namespace bramlo
