#pragma once

#include "Reminders/DateDetectorLexicon.h"
#include "Reminders/DateDetectorTimes.h"
#include "Reminders/DateDetectorTokens.h"

#include <optional>

namespace bramlo::DateDetector {

// A day as written, before it is placed on the calendar.
struct DaySpec {
    enum class Kind {
        relative,   // "today", "tomorrow", "yesterday", "tonight", "this morning": `offset` days from today
        weekday,    // "friday", "this fri", "next friday"
        weekend,    // "this weekend", "next weekend": its Saturday
        endOfMonth, // "end of month", "end of the month": its last day
        date,       // "dec 24", "24th of december 2026", "2026-04-15", "4/15": `month`, `day`, maybe `year`
        dayOfMonth, // "the 5th", "5th": `day` of this month or a later one
    };
    enum class Modifier { none, thisWeek, next };

    Kind kind = Kind::relative;
    int offset = 0;
    int weekday = 0; // 1 = Sunday ... 7 = Saturday
    Modifier modifier = Modifier::none;
    std::optional<int> year;
    int month = 0;
    int day = 0;
    // A word-like weekday abbreviation on its own ("sun", "sat", "wed"): a day
    // only when a time goes with it.
    bool needsTime = false;
};

// A day and the time of day its words imply ("tonight", "this evening").
struct DayPhrase {
    DaySpec day;
    std::optional<ClockTime> impliedTime;
};

std::optional<Parsed<DayPhrase>> parseDay(const Tokens& tokens, size_t i);

} // namespace bramlo::DateDetector
