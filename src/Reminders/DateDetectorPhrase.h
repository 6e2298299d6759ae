#pragma once

#include "Reminders/DateDetectorDays.h"
#include "Reminders/DateDetectorTimes.h"
#include "Reminders/DateDetectorTokens.h"

#include <optional>

namespace bramlo::DateDetector {

// A whole date phrase: a day, a time, or both in either order, joined by
// "at", "on", a comma or nothing ("tomorrow at 5pm", "monday 9am",
// "5pm tomorrow", "9am on friday"). A time without a day is on today.
struct Phrase {
    std::optional<DaySpec> day;
    std::optional<ClockTime> time;
    // Nothing but "morning", "afternoon", "evening" or "night": often an
    // ordinary word ("morning run", "movie night"), so it gives way to any
    // other date phrase of the text.
    bool isLonePartOfDay = false;
};

// The longest phrase that starts at token i.
std::optional<Parsed<Phrase>> parsePhrase(const Tokens& tokens, size_t i);

} // namespace bramlo::DateDetector
