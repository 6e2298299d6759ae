#include "Reminders/DateDetector.h"
#include "Reminders/QuickAddMentions.h"
#include "Reminders/QuickAddParser.h"
#include "Reminders/Recurrence.h"

#include <algorithm>

#include <unicode/locid.h>

namespace bramlo {
namespace {

// Guards the day-stepping loops: a weekday is at most six days away.
constexpr int maxDaySteps = 7;

Date plusOneDay(Date date, const ZonedCalendar& calendar) {
    return calendar.addingDays(date, 1).value_or(date + 86400.0);
}

TimeOfDay timeOf(Date date, const ZonedCalendar& calendar) { return Recurrence::readingOf(date, calendar).time; }

bool readsAs(Date date, const TimeOfDay& time, const ZonedCalendar& calendar) {
    const DateComponents c = calendar.components(date);
    return c.hour == time.hour.value_or(0) && c.minute == time.minute.value_or(0) &&
           c.second == time.second.value_or(0);
}

// The meant time on the day after the instant's. Rebuilt from the wall clock
// rather than a day added to the instant: the instant may have been moved out
// of a clock change's gap, and the next day has the hour typed.
Date sameTimeNextDay(Date date, const TimeOfDay& time, const ZonedCalendar& calendar) {
    const Date next = plusOneDay(date, calendar);
    return Recurrence::wallClock(time, next, calendar).value_or(next);
}

// Bound on the search for an anchor at the hour typed: a month day such as
// the 31st comes again within a few months, a clock change not for months.
constexpr int maxAnchorSteps = 12;

// The first occurrence after `due` at the time meant (and, monthly, on the
// meant day of the month).
std::optional<Date> anchorAtTimeMeant(Date due, RepeatRule rule, const AnchorReading& meant,
                                      const ZonedCalendar& calendar) {
    Date candidate = due;
    for (int step = 0; step < maxAnchorSteps; ++step) {
        const auto following = Recurrence::next(candidate, rule, meant, calendar);
        if (!following) return std::nullopt;
        candidate = *following;
        const bool dayFits = rule != RepeatRule::monthly || calendar.components(candidate).day == meant.dayOfMonth;
        if (dayFits && readsAs(candidate, meant.time, calendar)) return candidate;
    }
    return std::nullopt;
}

} // namespace

std::optional<QuickAddParser::Detected> QuickAddParser::detectDate(const QuickAddText& text,
                                                                   const std::vector<TextRange>& excluding, Date now,
                                                                   const ZonedCalendar& calendar) {
    for (const DetectedDate& found : DateDetector::detect(text.utf16(), now, calendar)) {
        // A phrase that ends inside a character (an emoji with its modifier) is no phrase.
        const auto range = text.characterRange(found.start, found.end);
        if (!range) continue;
        const bool excluded = std::any_of(excluding.begin(), excluding.end(),
                                          [&](const TextRange& other) { return range->overlaps(other); });
        if (excluded) continue;
        icu::UnicodeString phrase = text.substring(*range);
        phrase.toLower(icu::Locale::getRoot());
        // The time pattern knows no hour without a.m. or p.m. ("at 5", "4 o'clock"); when the
        // detector read one, the phrase has that time all the same, or the day's default hour
        // would replace the hour the user typed.
        const bool hasTime = found.hasTime || QuickAddMentions::mentionsTime(phrase);
        // Midnight, hour 24 of the named day, is hour 0 of the day the instant is on.
        const TimeOfDay time = found.time ? TimeOfDay{found.time->hour % 24, found.time->minute, 0}
                                          : timeOf(found.date, calendar);
        return Detected{found.date, *range, hasTime, QuickAddMentions::mentionsDay(phrase), time};
    }
    return std::nullopt;
}

std::optional<QuickAddParser::When> QuickAddParser::dueDate(const Detected& detected, Date now,
                                                            const ZonedCalendar& calendar, bool repeats) {
    // A day and a time: as said, even in the past.
    if (detected.hasTime && detected.hasDay) return When{detected.date, detected.time};
    // A time alone that has passed today means tomorrow.
    if (detected.hasTime) {
        if (detected.date > now) return When{detected.date, detected.time};
        return When{sameTimeNextDay(detected.date, detected.time, calendar), detected.time};
    }
    // A day alone: at the default hour, or the next full hour when that is
    // already past today; an earlier day stays in the past.
    const auto dayStart = calendar.startOfDay(detected.date);
    const Date base = (dayStart ? calendar.settingHour(*dayStart, defaultHour) : std::nullopt).value_or(detected.date);
    if (base <= now && calendar.isSameDay(detected.date, now)) {
        const Date nextHour = calendar.endOfHour(now).value_or(now + 3600.0);
        if (!repeats) return When{nextHour, timeOf(nextHour, calendar)};
        // A repeat keeps the day it names ("gym every monday" typed late on a
        // Monday): today's next full hour while one is left, else the rule's
        // next day; the ones after come at the default hour either way, as
        // the next full hour is only a nudge for today.
        const TimeOfDay defaultTime{defaultHour, 0, 0};
        if (calendar.isSameDay(nextHour, now)) return When{nextHour, defaultTime};
        return When{base, defaultTime};
    }
    return When{base, timeOf(base, calendar)};
}

QuickAddParser::When QuickAddParser::alignedToWeekday(When when, int weekday, const ZonedCalendar& calendar) {
    if (calendar.weekday(when.date) == weekday) return when;
    Date day = when.date;
    for (int step = 0; step < maxDaySteps && calendar.weekday(day) != weekday; ++step) day = plusOneDay(day, calendar);
    return When{Recurrence::wallClock(when.time, day, calendar).value_or(day), when.time};
}

QuickAddParser::FirstRepeat QuickAddParser::firstRepeat(When when, RepeatRule rule, Date now,
                                                        const ZonedCalendar& calendar) {
    Date date = when.date;
    if (rule == RepeatRule::weekdays && Recurrence::isWeekend(date, calendar)) {
        for (int step = 0; step < maxDaySteps && Recurrence::isWeekend(date, calendar); ++step) {
            date = plusOneDay(date, calendar);
        }
        date = Recurrence::wallClock(when.time, date, calendar).value_or(date);
    }
    const AnchorReading meant{when.time, calendar.components(date).day};
    if (date <= now) date = Recurrence::firstOccurrence(now, date, rule, meant, calendar).value_or(date);
    // The first one may also have left the day of the month named: the 31st
    // moved on to a month of 30 days is due on the 30th, and the rest must
    // still come on the 31st.
    const bool onDayMeant = rule != RepeatRule::monthly || calendar.components(date).day == meant.dayOfMonth;
    if (onDayMeant && readsAs(date, when.time, calendar)) return {date, std::nullopt};
    return {date, anchorAtTimeMeant(date, rule, meant, calendar)};
}

} // namespace bramlo
