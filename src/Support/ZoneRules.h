#pragma once

#include "Support/PosixZoneRule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bramlo {

// The offsets of one zone over all time, read from a compiled zone file
// (TZif, RFC 8536) of the system's tz database.
//
// A zone file lists its transitions up to some year (2037 on most systems) and
// describes every later one by the POSIX TZ rule in its footer; both are used,
// so daylight saving goes on past the last listed transition.
// Times are whole seconds since 1970-01-01 UTC; "wall seconds" are the same
// count read on the zone's wall clock.
class ZoneRules {
public:
    // The rules in the zone file at the path, or nothing when there is no such
    // file or it isn't a zone file we can read.
    static std::optional<ZoneRules> fromFile(const std::string& path);
    static std::optional<ZoneRules> parse(std::string_view bytes);

    // The period of constant offset holding the instant.
    ZonePeriod periodAt(std::int64_t instant) const;
    int offsetAt(std::int64_t instant) const { return periodAt(instant).offset; }

    // The instant a wall-clock reading names.
    struct WallTimeInstant {
        // The reading's instant; the earlier of two in a repeated hour. In a
        // skipped hour, the reading taken with the offset from before the jump,
        // which lands as far past the jump as the reading is into the gap.
        std::int64_t instant = 0;
        bool skipped = false;
        // The instant the clock jumped, when the reading was skipped.
        std::int64_t jump = 0;
    };
    WallTimeInstant instantOf(std::int64_t wallSeconds) const;

private:
    ZoneRules() = default;
    // Adds the footer's changes for the next couple of centuries to the list.
    void listFooterChanges();

    // Transition instants in ascending order and the offset each one starts:
    // the file's own (those that change the offset) and the footer's until 2200.
    std::vector<std::int64_t> transitions_;
    std::vector<int> offsetsAfter_;
    int offsetBeforeFirst_ = 0;
    // The rule for instants after footerFrom_: the file's last transition, or
    // the last one listed from the footer (all instants when the file lists none).
    std::optional<PosixZoneRule> footer_;
    std::int64_t footerFrom_ = ZonePeriod::openBegin;
};

} // namespace bramlo
