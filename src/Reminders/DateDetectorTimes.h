#pragma once

#include "Reminders/DateDetectorLexicon.h"
#include "Reminders/DateDetectorTokens.h"

#include <optional>

namespace bramlo::date_detector {

// A piece of grammar recognised at some token: its value and the index of the token after it.
template <typename Value>
struct Parsed {
    Value value;
    size_t next = 0;
};

// A clock time: "5pm", "5 pm", "5:30pm", "5:30 p.m.", "12am", "17:00".
// A bare number is no time ("meet at 5"), nor is "17pm".
std::optional<Parsed<ClockTime>> parseClock(const Tokens& tokens, size_t i);

// A time of day: a clock time, "noon", "midnight", or a part of the day
// ("morning", "afternoon", "evening", "night"), which a clock time right after
// it makes exact ("morning at 7am" is 7:00).
std::optional<Parsed<ClockTime>> parseTime(const Tokens& tokens, size_t i);

// Whether a parsed time is just a part-of-day word ("morning"), not made exact by a clock time.
bool isLonePartOfDay(const Tokens& tokens, size_t i, const Parsed<ClockTime>& time);

} // namespace bramlo::date_detector
