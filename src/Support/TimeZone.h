#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace date { class time_zone; }

namespace bramlo {

class Date;

// A named time zone of the system's tz database (through date-tz).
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

    // The underlying date-tz zone; null means plain UTC (no tz database at all).
    const date::time_zone* zone() const { return zone_; }

    bool operator==(const TimeZone& other) const { return identifier_ == other.identifier_; }

private:
    TimeZone(std::string identifier, const date::time_zone* zone)
        : identifier_(std::move(identifier)), zone_(zone) {}

    std::string identifier_;
    const date::time_zone* zone_ = nullptr;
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
