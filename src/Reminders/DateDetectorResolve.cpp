/*
 * Turns a parsed Phrase into an instant, as seen from `now` in the calendar's zone. resolve reads
 * today's date and weekday from the calendar and sends the DaySpec to dayOf, which picks a
 * calendar day for each kind. instantOn then places the phrase's time on that day, or noon when no
 * time was given. Day arithmetic uses the date library's sys_days; only the final instant goes
 * through the calendar.
 */
#include "Reminders/DateDetectorResolve.h"

#include <date/date.h>

namespace bramlo::DateDetector {
namespace {

using date::days;
using date::sys_days;
using date::year_month_day;

// A date without a year comes again at the latest eight years on (29 February).
constexpr int yearsToSearch = 8;
// The day-of-month search covers this month and the next twelve.
constexpr int monthsToSearch = 12;

// The hour a day without a time gets.
constexpr ClockTime dayOnlyTime{12, 0};

// The result may be invalid (February 30); callers check ok().
year_month_day civil(int year, int month, int day) {
    return year_month_day(date::year(year), date::month(static_cast<unsigned>(month)),
                          date::day(static_cast<unsigned>(day)));
}

// An invalid day gives no instant instead of one rolled into the next month.
std::optional<Date> instantOn(const year_month_day& day, const ClockTime& time, const ZonedCalendar& calendar) {
    if (!day.ok()) return std::nullopt;
    // Hour 24 is the midnight that ends the day; the calendar carries it into the next one.
    return calendar.date(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                         static_cast<int>(static_cast<unsigned>(day.day())), time.hour, time.minute, 0);
}

// `weekday` comes from the calendar, 1 = Sunday ... 7 = Saturday.
struct Today {
    year_month_day date;
    int weekday = 1;
};

// Days from this week's Monday (weeks run Monday to Sunday) to the weekday (1 = Sunday).
int daysFromMonday(int weekday) { return (weekday + 5) % 7; }

sys_days mondayOfThisWeek(const Today& today) { return sys_days(today.date) - days(daysFromMonday(today.weekday)); }

std::optional<year_month_day> weekdayFrom(const DaySpec& spec, const std::optional<ClockTime>& time, const Today& today,
                                          Date now, const ZonedCalendar& calendar) {
    if (spec.modifier == DaySpec::Modifier::next) {
        // With today a Thursday, this week's Monday is 3 days back; Saturday is 7 + 5 = 12 days
        // from that Monday, which is 9 days from today.
        return year_month_day(mondayOfThisWeek(today) + days(7 + daysFromMonday(spec.weekday)));
    }
    int ahead = (spec.weekday - today.weekday + 7) % 7;
    // Pushes to next week only on today's weekday, and only when a time was given and has passed.
    // If the calendar cannot build that instant, value_or(now) treats it as passed.
    if (ahead == 0 && time && instantOn(today.date, *time, calendar).value_or(now) <= now) ahead = 7;
    return year_month_day(sys_days(today.date) + days(ahead));
}

// This weekend is today when today is Saturday or Sunday.
year_month_day weekendFrom(const DaySpec& spec, const Today& today) {
    constexpr int saturday = 7;
    constexpr int sunday = 1;
    // "this weekend" on a Saturday or Sunday is today; "next weekend" always goes to next week's
    // Saturday.
    if (spec.modifier != DaySpec::Modifier::next && (today.weekday == saturday || today.weekday == sunday)) {
        return today.date;
    }
    const int weeksAhead = spec.modifier == DaySpec::Modifier::next ? 1 : 0;
    return year_month_day(mondayOfThisWeek(today) + days(7 * weeksAhead + daysFromMonday(saturday)));
}

std::optional<year_month_day> nextDate(const DaySpec& spec, const Today& today) {
    const int thisYear = static_cast<int>(today.date.year());
    for (int year = thisYear; year <= thisYear + yearsToSearch; ++year) {
        const auto candidate = civil(year, spec.month, spec.day);
        // Skips February 29 in years that lack one, and any occurrence before today.
        if (candidate.ok() && sys_days(candidate) >= sys_days(today.date)) return candidate;
    }
    return std::nullopt;
}

std::optional<year_month_day> nextDayOfMonth(const DaySpec& spec, const Today& today) {
    const date::year_month thisMonth(today.date.year(), today.date.month());
    for (int ahead = 0; ahead <= monthsToSearch; ++ahead) {
        const date::year_month month = thisMonth + date::months(ahead);
        // An impossible day such as the 30th of February fails ok() and moves on: on January 31,
        // "the 30th" gives March 30.
        const year_month_day candidate(month.year(), month.month(), date::day(static_cast<unsigned>(spec.day)));
        if (candidate.ok() && sys_days(candidate) >= sys_days(today.date)) return candidate;
    }
    return std::nullopt;
}

std::optional<year_month_day> dayOf(const DaySpec& spec, const std::optional<ClockTime>& time, const Today& today,
                                    Date now, const ZonedCalendar& calendar) {
    switch (spec.kind) {
    case DaySpec::Kind::relative: return year_month_day(sys_days(today.date) + days(spec.offset));
    case DaySpec::Kind::weekday: return weekdayFrom(spec, time, today, now, calendar);
    case DaySpec::Kind::weekend: return weekendFrom(spec, today);
    case DaySpec::Kind::endOfMonth:
        // Always the last day of the current month, even when that day is today.
        return year_month_day(date::year_month_day_last(today.date.year(), date::month_day_last(today.date.month())));
    case DaySpec::Kind::date:
        // A written year is used as it is, even when that date has passed.
        if (spec.year) return civil(*spec.year, spec.month, spec.day);
        return nextDate(spec, today);
    case DaySpec::Kind::dayOfMonth: return nextDayOfMonth(spec, today);
    }
    return std::nullopt;
}

} // namespace

std::optional<Date> resolve(const Phrase& phrase, Date now, const ZonedCalendar& calendar) {
    const DateComponents c = calendar.components(now);
    const Today today{civil(c.year, c.month, c.day), c.weekday};
    // If the calendar's components do not form a valid date, there is no result.
    if (!today.date.ok()) return std::nullopt;
    // A time without a day goes on today; with neither a day nor a time there is no instant.
    if (!phrase.day) return phrase.time ? instantOn(today.date, *phrase.time, calendar) : std::nullopt;
    const auto day = dayOf(*phrase.day, phrase.time, today, now, calendar);
    if (!day) return std::nullopt;
    // The time is passed to dayOf as well, because a weekday phrase's time decides whether today
    // still counts.
    return instantOn(*day, phrase.time.value_or(dayOnlyTime), calendar);
}

} // namespace bramlo::DateDetector
