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
        return Detected{found.date, *range, hasTime, QuickAddMentions::mentionsDay(phrase)};
    }
    return std::nullopt;
}

std::optional<Date> QuickAddParser::dueDate(const Detected& detected, Date now, const ZonedCalendar& calendar) {
    // A day and a time: as said, even in the past.
    if (detected.hasTime && detected.hasDay) return detected.date;
    // A time alone that has passed today means tomorrow.
    if (detected.hasTime) return detected.date <= now ? plusOneDay(detected.date, calendar) : detected.date;
    // A day alone: at the default hour, or the next full hour when that is
    // already past today; an earlier day stays in the past.
    const auto dayStart = calendar.startOfDay(detected.date);
    const Date base = (dayStart ? calendar.settingHour(*dayStart, defaultHour) : std::nullopt).value_or(detected.date);
    if (base <= now && calendar.isSameDay(detected.date, now)) return calendar.endOfHour(now).value_or(now + 3600.0);
    return base;
}

Date QuickAddParser::alignedToWeekday(Date date, int weekday, const ZonedCalendar& calendar) {
    for (int step = 0; step < maxDaySteps && calendar.weekday(date) != weekday; ++step)
        date = plusOneDay(date, calendar);
    return date;
}

Date QuickAddParser::firstRepeat(Date date, RepeatRule rule, Date now, const ZonedCalendar& calendar) {
    if (rule == RepeatRule::weekdays) {
        for (int step = 0; step < maxDaySteps && Recurrence::isWeekend(date, calendar); ++step) {
            date = plusOneDay(date, calendar);
        }
    }
    if (date > now) return date;
    return Recurrence::firstOccurrence(now, date, rule, date, calendar).value_or(date);
}

} // namespace bramlo
