#pragma once

#include "Reminders/DateDetectorPhrase.h"
#include "Support/Date.h"
#include "Support/ZonedCalendar.h"

#include <optional>

namespace bramlo::DateDetector {

// The instant a phrase names, seen from `now` in the calendar's zone; nothing
// when the calendar cannot build it. Which day each form means:
//  - "today", "tomorrow", "yesterday", "tonight": counted from today.
//  - A weekday name, alone or with "this": the next day with that name, today
//    included; on that same weekday it is today unless the phrase's time has
//    already come, then a week later ("monday 9am" typed on a Monday at 10:00
//    is next Monday; "monday" alone on a Monday is today).
//  - "next" with a weekday name: that day of next week (weeks run Monday to
//    Sunday). On a Thursday "next saturday" is nine days on, "saturday" two;
//    on a Monday "next monday" is a week later.
//  - "this weekend": this week's Saturday, or today on a Saturday or Sunday;
//    "next weekend": next week's Saturday.
//  - A month and day without a year, or "4/15": the next time that date comes,
//    today included. "the 5th": the 5th of this month, or of the next month
//    that has one, when it has gone by.
//  - A date with a year: that date, even in the past.
// A phrase without a time stands at noon of its day (the parser sets its own
// hour); a time without a day is on today, even when it has passed there.
std::optional<Date> resolve(const Phrase& phrase, Date now, const ZonedCalendar& calendar);

} // namespace bramlo::DateDetector
