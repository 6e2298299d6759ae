#pragma once

#include "Reminders/DateDetectorLexicon.h"
#include "Reminders/DateDetectorTokens.h"

#include <optional>

namespace bramlo::DateDetector {

// A piece of grammar recognised at some token: its value and the index of the token after it.
template <typename Value>
struct Parsed {
    Value value;
    size_t next = 0;
};

// A clock time: "5pm", "5 pm", "5:30pm", "5:30 p.m.", "12am", "17:00", "3:15"
// (15:15), and a bare hour from 1 to 12 after "at" or "@" ("meet at 5", 17:00)
// or before "o'clock". Any other bare number is no time ("buy 2 apples"), nor
// is "17pm".
std::optional<Parsed<ClockTime>> parseClock(const Tokens& tokens, size_t i);

// A clock time read within a part of the day, where a bare hour is a time and
// a.m. or p.m. goes without saying: "tonight at 7" is 19:00, "tomorrow
// morning at 7" 7:00, "this evening at 6:30" 18:30. A number alone, without
// "at" before it, must be an hour of that part of the day ("9 tonight", not
// "chapter 3 tonight").
std::optional<Parsed<ClockTime>> parseClockWithin(const Tokens& tokens, size_t i, const ClockTime& partOfDay);

// The token after whatever could be a clock reading at i ("7", "7:30", "7pm"), read or not.
std::optional<size_t> clockEnd(const Tokens& tokens, size_t i);

// "morning", "afternoon", "evening", "night" (tonight's too), not noon or midnight.
bool isPartOfDay(const ClockTime& time);

// A time of day: a clock time, "noon", "midnight", or a part of the day
// ("morning", "afternoon", "evening", "night"), which a clock time right after
// it makes exact ("morning at 7am" is 7:00, "evening at 7" 19:00). A clock time
// or an hour followed by "in the morning" (afternoon, evening) or "at night" is
// read within it ("6 in the morning", "call at 11 at night").
std::optional<Parsed<ClockTime>> parseTime(const Tokens& tokens, size_t i);

// Whether a parsed time is just a part-of-day word ("morning"), not made exact by a clock time.
bool isLonePartOfDay(const Tokens& tokens, size_t i, const Parsed<ClockTime>& time);

} // namespace bramlo::DateDetector
