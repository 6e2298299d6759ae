#pragma once

#include "Support/Date.h"
#include "Support/TimeZone.h"

#include <optional>

namespace bramlo {

// Calendar fields of an instant as read on a wall clock.
struct DateComponents {
    int year = 1;
    int month = 1; // 1...12
    int day = 1;   // 1...31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 1; // 1 = Sunday ... 7 = Saturday

    bool operator==(const DateComponents&) const = default;
};

// The Gregorian calendar in one time zone: the handful of operations the
// reminder rules need, with the wall-clock conventions they rely on.
//
// Conventions for wall-clock readings that don't map to exactly one instant:
//  - a time skipped by a forward clock change moves forward by the gap
//    (02:30 on a spring-forward night becomes 03:30);
//  - a time that occurs twice resolves to the earlier instant.
// Instants are floored to whole seconds when read as components.
// Operations that can't produce a date (a non-finite input, a year beyond
// ±19,000) return nothing.
class ZonedCalendar {
public:
    explicit ZonedCalendar(TimeZone zone) : zone_(std::move(zone)) {}
    // The calendar in the current system zone.
    static ZonedCalendar current();

    const TimeZone& timeZone() const { return zone_; }
    void setTimeZone(TimeZone zone) { zone_ = std::move(zone); }

    // Components of the instant (out-of-range instants are clamped to the supported range).
    DateComponents components(Date instant) const;
    int weekday(Date instant) const { return components(instant).weekday; }
    int hour(Date instant) const { return components(instant).hour; }

    // The instant of a wall-clock reading. Out-of-range fields carry over like
    // counters (month 13 is January of the next year, day 0 the last of the month before).
    std::optional<Date> date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const;

    // Adds calendar days or months, keeping the wall-clock time. Months clamp the
    // day to the target month's length (31 January + 1 month = 28 or 29 February).
    std::optional<Date> addingDays(Date instant, int days) const;
    std::optional<Date> addingMonths(Date instant, int months) const;

    // The first instant of the instant's day (the end of the gap when midnight is skipped).
    std::optional<Date> startOfDay(Date instant) const;

    // Days in the given month (28...31), nothing for an invalid month.
    std::optional<int> daysInMonth(int year, int month) const;

    // hour:minute:second on the instant's day. A skipped time gives the next
    // existing instant (the end of the gap); a repeated one the first.
    std::optional<Date> settingHour(Date day, int hour, int minute = 0, int second = 0) const;

    bool isSameDay(Date a, Date b) const;

    // The end of the one-hour wall-clock interval that holds the instant
    // (10:17 -> 11:00, also in zones whose offset is a half hour).
    std::optional<Date> endOfHour(Date instant) const;

private:
    TimeZone zone_;
};

} // namespace bramlo
