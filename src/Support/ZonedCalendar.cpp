/*
 * Works every operation out on whole-second wall-clock readings: an instant is floored to seconds,
 * shifted by the zone's offset into a local reading, changed with the date library's calendar
 * types, then mapped back through the zone's rules. Mapping back goes through toSys, which lets
 * ZoneRules::instantOf settle skipped and repeated readings, with the Gap choice deciding where a
 * skipped reading lands. A zone without rules is read as UTC with offset zero. Most operations
 * check the input and the result against the supported range, and those moving by whole days or
 * months add the input's sub-second fraction back at the end.
 */
#include "Support/ZonedCalendar.h"

#include "Support/ZoneRules.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <date/date.h>

namespace bramlo {
namespace {

using std::chrono::seconds;
using LocalSeconds = date::local_seconds;
using SysSeconds = date::sys_seconds;

// About ±19,000 years around 1970: inside date::year's range with room for arithmetic.
constexpr double supportedUnixRange = 6.0e11;

// NaN and infinities fail isfinite, so they are rejected before anything floors them or casts them
// to an integer.
bool isSupported(Date instant) {
    const double unix = instant.unixSeconds();
    return std::isfinite(unix) && std::fabs(unix) <= supportedUnixRange;
}

// ok() rejects days the month lacks, such as 30 February, and the year bound matches the one
// date() checks on its input.
bool isSupported(const date::year_month_day& ymd) {
    return ymd.ok() && std::abs(static_cast<int>(ymd.year())) <= 19000;
}

// Non-finite inputs become 0 and others are clamped to the supported range, so the cast to long
// long cannot overflow; this is why components and isSameDay accept any input. Flooring, not
// truncating: -0.5 becomes -1.
SysSeconds flooredSeconds(Date instant) {
    double unix = instant.unixSeconds();
    if (!std::isfinite(unix)) unix = 0.0;
    unix = std::fmax(-supportedUnixRange, std::fmin(supportedUnixRange, unix));
    return SysSeconds(seconds(static_cast<long long>(std::floor(unix))));
}

// Sub-second part kept when an operation moves an instant by whole calendar units.
double fraction(Date instant) {
    // Always in [0, 1): 12.25 gives 0.25, and -0.5 gives 0.5 because its floor is -1.
    const double unix = instant.unixSeconds();
    return unix - std::floor(unix);
}

Date toDate(SysSeconds s) { return Date::fromUnixSeconds(static_cast<double>(s.time_since_epoch().count())); }

} // namespace

// Local <-> system conversions live here so that the null (plain UTC) zone works too.
namespace {

LocalSeconds toLocal(const TimeZone& zone, SysSeconds s) {
    if (zone.rules() == nullptr) return LocalSeconds(s.time_since_epoch());
    return LocalSeconds(s.time_since_epoch() + seconds(zone.rules()->offsetAt(s.time_since_epoch().count())));
}

enum class Gap { shiftForward, endOfGap };

// A wall-clock reading to an instant: skipped times move forward (by the gap,
// or to its end), repeated times take the earlier instant.
SysSeconds toSys(const TimeZone& zone, LocalSeconds local, Gap gap = Gap::shiftForward) {
    if (zone.rules() == nullptr) return SysSeconds(local.time_since_epoch());
    const ZoneRules::WallTimeInstant found = zone.rules()->instantOf(local.time_since_epoch().count());
    // In a gap from 02:00 to 03:00, a 02:30 reading gives 03:30 with shiftForward and the 03:00
    // jump with endOfGap.
    return SysSeconds(seconds(found.skipped && gap == Gap::endOfGap ? found.jump : found.instant));
}

LocalSeconds localFrom(const date::year_month_day& ymd, seconds timeOfDay) {
    return LocalSeconds(date::local_days(ymd).time_since_epoch()) + timeOfDay;
}

} // namespace

ZonedCalendar ZonedCalendar::current() { return ZonedCalendar(SystemZone::current()); }

DateComponents ZonedCalendar::components(Date instant) const {
    const LocalSeconds local = toLocal(zone_, flooredSeconds(instant));
    const auto day = date::floor<date::days>(local);
    const date::year_month_day ymd(day);
    const date::hh_mm_ss<seconds> time(local - day);
    DateComponents c;
    c.year = static_cast<int>(ymd.year());
    c.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    c.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    c.hour = static_cast<int>(time.hours().count());
    c.minute = static_cast<int>(time.minutes().count());
    c.second = static_cast<int>(time.seconds().count());
    // c_encoding counts Sunday as 0, so adding one gives 1 for Sunday through 7 for Saturday.
    c.weekday = static_cast<int>(date::weekday(day).c_encoding()) + 1;
    return c;
}

std::optional<Date> ZonedCalendar::date(int year, int month, int day, int hour, int minute, int second) const {
    // These bounds keep the month and day arithmetic below well inside long long and the date
    // library's range; hour, minute and second go unchecked and are carried as seconds.
    if (std::abs(year) > 19000 || std::abs(month) > 1200 * 12 || std::abs(day) > 1'000'000) return std::nullopt;
    // Carry months into years, then days and times as plain counts.
    const long long monthIndex = static_cast<long long>(year) * 12 + (month - 1);
    // Floor division for negative indices: year 0, month 0 gives monthIndex -1, so y = -1 and m =
    // 12, December of year -1; month 13 of 2024 gives January 2025.
    const long long y = monthIndex >= 0 ? monthIndex / 12 : -((-monthIndex + 11) / 12);
    const int m = static_cast<int>(monthIndex - y * 12) + 1;
    const date::year_month_day first{date::year(static_cast<int>(y)), date::month(static_cast<unsigned>(m)),
                                     date::day(1)};
    if (!isSupported(first)) return std::nullopt;
    // Days count from the 1st, so day 0 is the last day of the month before and day 32 of January
    // is 1 February.
    const auto local = localFrom(first, seconds(0)) + date::days(day - 1) +
                       seconds(static_cast<long long>(hour) * 3600 + static_cast<long long>(minute) * 60 + second);
    const Date result = toDate(toSys(zone_, local));
    // Adding days and seconds can still carry past the range that isSupported(first) checked.
    if (!isSupported(result)) return std::nullopt;
    return result;
}

std::optional<Date> ZonedCalendar::addingDays(Date instant, int days) const {
    if (!isSupported(instant)) return std::nullopt;
    // Days are added to the wall-clock reading rather than as 86,400-second steps, so 09:00 stays
    // 09:00 across a clock change even when the day is 23 or 25 hours long.
    const LocalSeconds local = toLocal(zone_, flooredSeconds(instant)) + date::days(days);
    const Date result = toDate(toSys(zone_, local)) + fraction(instant);
    if (!isSupported(result)) return std::nullopt;
    return result;
}

std::optional<Date> ZonedCalendar::addingMonths(Date instant, int months) const {
    if (!isSupported(instant)) return std::nullopt;
    const LocalSeconds local = toLocal(zone_, flooredSeconds(instant));
    const auto day = date::floor<date::days>(local);
    const date::year_month_day ymd(day);
    const date::year_month target = date::year_month(ymd.year(), ymd.month()) + date::months(months);
    const date::year_month_day_last last(target.year(), date::month_day_last(target.month()));
    // 31 January plus one month: the target is February, whose last day is 28 or 29, so the day
    // becomes that.
    const date::day d = std::min(ymd.day(), last.day());
    const date::year_month_day moved(target.year(), target.month(), d);
    if (!isSupported(moved)) return std::nullopt;
    // local - day is the time of day, kept from the input.
    const Date result = toDate(toSys(zone_, localFrom(moved, local - day))) + fraction(instant);
    if (!isSupported(result)) return std::nullopt;
    return result;
}

std::optional<Date> ZonedCalendar::startOfDay(Date instant) const {
    if (!isSupported(instant)) return std::nullopt;
    const auto day = date::floor<date::days>(toLocal(zone_, flooredSeconds(instant)));
    // With endOfGap, a skipped midnight gives the instant the clock jumped, the first one that
    // exists on that day.
    return toDate(toSys(zone_, LocalSeconds(day.time_since_epoch()), Gap::endOfGap));
}

std::optional<int> ZonedCalendar::daysInMonth(int year, int month) const {
    // The zone plays no part: the length of a month depends on the Gregorian calendar only.
    if (month < 1 || month > 12 || std::abs(year) > 19000) return std::nullopt;
    const date::year_month_day_last last(date::year(year),
                                         date::month_day_last(date::month(static_cast<unsigned>(month))));
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

std::optional<Date> ZonedCalendar::settingHour(Date day, int hour, int minute, int second) const {
    if (!isSupported(day)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    const auto midnight = date::floor<date::days>(toLocal(zone_, flooredSeconds(day)));
    const auto local = LocalSeconds(midnight.time_since_epoch()) + seconds(hour * 3600 + minute * 60 + second);
    return toDate(toSys(zone_, local, Gap::endOfGap));
}

// No range check is needed: flooredSeconds clamps both inputs, so out-of-range instants still
// compare by their clamped days.
bool ZonedCalendar::isSameDay(Date a, Date b) const {
    const auto dayA = date::floor<date::days>(toLocal(zone_, flooredSeconds(a)));
    const auto dayB = date::floor<date::days>(toLocal(zone_, flooredSeconds(b)));
    return dayA == dayB;
}

std::optional<Date> ZonedCalendar::endOfHour(Date instant) const {
    if (!isSupported(instant)) return std::nullopt;
    // Work on the wall clock: the offset at the instant says how far into its local hour it is.
    const double local = instant.unixSeconds() + static_cast<double>(zone_.secondsFromUTC(instant));
    // intoHour is the distance past the local hour mark, in [0, 3600): in a +05:30 zone a local
    // 10:17:00 gives 1020, so the result is 2580 seconds later, at 11:00.
    const double intoHour = local - std::floor(local / 3600.0) * 3600.0;
    return instant - intoHour + 3600.0;
}

} // namespace bramlo
