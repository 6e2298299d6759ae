#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace bramlo {

class Date;
class ZoneRules;

// A named time zone of the system's tz database (its compiled zone files under
// /usr/share/zoneinfo, read once per zone and kept for the program's life).
// The identifier is kept exactly as it was asked for, so a reminder's stored
// text never changes just because it was read.
class TimeZone {
public:
    // The zone with this identifier, or nothing when the database doesn't know it.
    static std::optional<TimeZone> named(std::string_view identifier);
    static TimeZone utc();

    const std::string& identifier() const { return identifier_; }

    // Offset of the wall clock from UTC at the given instant, in seconds.
    long secondsFromUTC(Date instant) const;

    // The zone's rules; null means plain UTC (no tz database at all).
    const ZoneRules* rules() const { return rules_; }

    bool operator==(const TimeZone& other) const { return identifier_ == other.identifier_; }

private:
    TimeZone(std::string identifier, const ZoneRules* rules) : identifier_(std::move(identifier)), rules_(rules) {}

    std::string identifier_;
    const ZoneRules* rules_ = nullptr;
};

// The zone the user's wall clock is in: TZ, then /etc/localtime, then UTC.
// Read once and kept; refresh() reads it again after the system's zone changed.
class SystemZone {
public:
    static TimeZone current();
    static void refresh();
    // The zone found from the given TZ value and localtime path, without caching.
    static TimeZone resolve(const char* tzVariable, const std::string& localtimePath);
};

// The zone named by `identifier`, or the current system zone when it is unknown.
TimeZone zoneOrCurrent(std::string_view identifier);

} // namespace bramlo
