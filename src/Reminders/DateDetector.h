#pragma once

#include "Reminders/DateDetectorLexicon.h"
#include "Support/Date.h"
#include "Support/ZonedCalendar.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <unicode/unistr.h>

namespace bramlo {

// A date phrase found in a text.
struct DetectedDate {
    Date date;         // the instant it names, in the calendar's zone
    int32_t start = 0; // UTF-16 code unit range of the phrase
    int32_t end = 0;
    bool hasDay = false;  // it names a day ("tomorrow", "dec 24", "friday")
    bool hasTime = false; // it names a time of day ("5pm", "noon", "tonight")
    // The time of day as named (hour 24 is the midnight that ends the day).
    // `date` alone can't tell it where a clock change skips the hour: 2:30 on
    // the night the clocks go forward is the same instant as 3:30.
    std::optional<DateDetector::ClockTime> time;
};

// Our English date detector: finds the date phrases of a text and the instant
// each one names, seen from `now` in the calendar's zone. It knows days
// ("today", "tomorrow", "tonight", "yesterday", weekday names with or without
// "this"/"next", "this weekend", "next weekend", "end of month", month and day in either order with an optional ordinal
// and year, "the 5th" or "5th", "2026-04-15", "4/15"), times ("5pm", "5:30 p.m.", "17:00", "3:15", "noon",
// "midnight", "morning", "afternoon", "evening", "night", a bare hour after "at" or before "o'clock", "at 5",
// "4 o'clock", and one read within a part of the day, "tonight at 7", "6 in the morning") and the two together in
// either order. An hour from 1 to 12 without a.m. or p.m. and without a leading zero is read in the waking day:
// 7 to 11 in the morning, 12 at noon, 1 to 6 in the afternoon ("at 3:15" is 15:15); "07:30" and "17:00" are the
// 24-hour clock. Before a part of the day a bare number is an hour only when that part has it ("9 tonight", not
// "chapter 3 tonight"). Ordinary words stay words: any other bare number is no time ("buy 2 apples"), a month name
// needs a day number, and "sun", "sat" and "wed" name a day only next to a time, a date, or "next"/"this"; a
// part-of-day word on its own ("morning run at 6am", "night shift tomorrow") gives way to any other date phrase of
// the text, and right after an ordinary word it is part of a name ("quiz night at 8pm", "pizza night").
//
// Linear in the length of the text; it never fails, it only finds less.
namespace DateDetector {

// The phrases in order of position, none overlapping.
std::vector<DetectedDate> detect(const icu::UnicodeString& text, Date now, const ZonedCalendar& calendar);

} // namespace DateDetector
} // namespace bramlo
