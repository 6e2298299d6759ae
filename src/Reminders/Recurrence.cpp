/*
 * Computes the occurrences of repeating reminders. next takes the start of the given day, moves it
 * by the rule (a day, the next weekday, a week, or into the next month at the anchor's day) and
 * puts the anchor's wall-clock time on the result through wallClock. firstOccurrence and
 * latestOccurrence repeat next from a starting occurrence until they pass a bound, at most
 * maxSteps times. Every step can fail through the calendar, and that failure ends the whole
 * computation with no date.
 */
#include "Reminders/Recurrence.h"

namespace bramlo::Recurrence {
namespace {

// Month and year are left out: the instants compared lie at most an hour apart, so an equal day
// means the same date.
bool sameWallClock(const DateComponents& a, const DateComponents& b) {
    return a.day == b.day && a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

std::optional<Date> nextDay(Date base, RepeatRule rule, int anchorDay, const ZonedCalendar& calendar) {
    switch (rule) {
    case RepeatRule::none: return std::nullopt;
    case RepeatRule::daily: return calendar.addingDays(base, 1);
    case RepeatRule::weekdays: {
        auto day = calendar.addingDays(base, 1);
        // At most two weekend days in a row; the bound only guards a broken calendar.
        for (int i = 0; day && isWeekend(*day, calendar) && i < 7; ++i) day = calendar.addingDays(*day, 1);
        return day;
    }
    case RepeatRule::weekly: return calendar.addingDays(base, 7);
    case RepeatRule::monthly: return monthlyDay(base, anchorDay, calendar);
    }
    // Reached only by a rule value outside the enumerators.
    return std::nullopt;
}

} // namespace

bool isWeekend(Date date, const ZonedCalendar& calendar) {
    const int weekday = calendar.weekday(date);
    return weekday == 1 || weekday == 7;
}

std::optional<Date> wallClock(const TimeOfDay& time, Date day, const ZonedCalendar& calendar) {
    const DateComponents d = calendar.components(day);
    const auto built = calendar.date(d.year, d.month, d.day, time.hour.value_or(0), time.minute.value_or(0),
                                     time.second.value_or(0));
    if (!built) return std::nullopt;
    // A reading that occurs twice (clock set back by an hour or half an hour)
    // resolves to the earlier instant.
    const DateComponents target = calendar.components(*built);
    // An hour is tried before half an hour, and the first earlier instant that shows the same
    // reading wins; a reading that occurs once keeps the built instant.
    for (double back : {3600.0, 1800.0}) {
        if (sameWallClock(calendar.components(*built - back), target)) return *built - back;
    }
    return built;
}

std::optional<Date> monthlyDay(Date after, int anchorDay, const ZonedCalendar& calendar) {
    const DateComponents a = calendar.components(after);
    // Stepping from the first of the month keeps addingMonths away from short months: a date on
    // the 31st would otherwise have no day to land on.
    const auto firstOfMonth = calendar.date(a.year, a.month, 1);
    if (!firstOfMonth) return std::nullopt;
    const auto firstOfNext = calendar.addingMonths(*firstOfMonth, 1);
    if (!firstOfNext) return std::nullopt;
    const DateComponents m = calendar.components(*firstOfNext);
    const auto length = calendar.daysInMonth(m.year, m.month);
    if (!length) return std::nullopt;
    // An anchor day of 31 in a 30-day month gives day 30, reached by adding 29 days to the first.
    const int day = std::min(anchorDay, *length);
    return calendar.addingDays(*firstOfNext, day - 1);
}

AnchorReading readingOf(Date anchor, const ZonedCalendar& calendar) {
    const DateComponents c = calendar.components(anchor);
    return {{c.hour, c.minute, c.second}, c.day};
}

std::optional<Date> next(Date after, RepeatRule rule, Date anchor, const ZonedCalendar& calendar) {
    return next(after, rule, readingOf(anchor, calendar), calendar);
}

std::optional<Date> next(Date after, RepeatRule rule, const AnchorReading& anchor, const ZonedCalendar& calendar) {
    if (rule == RepeatRule::none) return std::nullopt;
    // Only the day of `after` matters; its time of day is replaced by the anchor's time in
    // wallClock.
    const auto base = calendar.startOfDay(after);
    if (!base) return std::nullopt;
    const auto day = nextDay(*base, rule, anchor.dayOfMonth, calendar);
    if (!day) return std::nullopt;
    return wallClock(anchor.time, *day, calendar);
}

std::optional<Date> firstOccurrence(Date after, Date from, RepeatRule rule, Date anchor,
                                    const ZonedCalendar& calendar) {
    return firstOccurrence(after, from, rule, readingOf(anchor, calendar), calendar);
}

std::optional<Date> firstOccurrence(Date after, Date from, RepeatRule rule, const AnchorReading& anchor,
                                    const ZonedCalendar& calendar) {
    if (rule == RepeatRule::none) {
        // A reminder that doesn't repeat has just `from`, and only when it lies strictly after
        // `after`.
        if (from > after) return from;
        return std::nullopt;
    }
    Date candidate = from;
    for (int count = 0;;) {
        if (candidate > after) return candidate;
        const auto following = next(candidate, rule, anchor, calendar);
        if (!following) return std::nullopt;
        candidate = *following;
        // The step count includes the last candidate, so after maxSteps advances the result is
        // nothing even if a later one would pass.
        if (++count >= maxSteps) return std::nullopt;
    }
}

Date latestOccurrence(Date limit, Date from, RepeatRule rule, Date anchor, const ZonedCalendar& calendar) {
    // Returned even when `from` already lies past the limit.
    if (rule == RepeatRule::none) return from;
    Date current = from;
    for (int step = 0; step < maxSteps; ++step) {
        const auto candidate = next(current, rule, anchor, calendar);
        // Hitting maxSteps returns the last occurrence reached, which can lie well before the
        // limit.
        if (!candidate || *candidate > limit) break;
        current = *candidate;
    }
    return current;
}

} // namespace bramlo::Recurrence
