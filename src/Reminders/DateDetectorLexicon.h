#pragma once

#include <optional>
#include <string_view>

namespace bramlo::DateDetector {

// A wall-clock time of day. Hour 24 is midnight at the end of the named day.
struct ClockTime {
    int hour = 0;
    int minute = 0;
    bool operator==(const ClockTime&) const = default;
};

// The instants of the vague times of day. Morning is the hour a day named
// without a time gets too, so "tomorrow" and "tomorrow morning" agree; the
// others sit where a reminder for that part of the day is still useful:
// mid-afternoon, after work, and early enough at night to act on it.
namespace VagueTime {
inline constexpr ClockTime morning{9, 0};
inline constexpr ClockTime afternoon{15, 0};
inline constexpr ClockTime evening{18, 0};
inline constexpr ClockTime night{20, 0}; // also "tonight"
inline constexpr ClockTime noon{12, 0};
// The end of the named day: "friday midnight" is the night from Friday to Saturday.
inline constexpr ClockTime midnight{24, 0};
} // namespace VagueTime

// January 1 ... December 12, from full names, three-letter abbreviations and "sept".
std::optional<int> monthNumber(std::string_view word);
// Sunday 1 ... Saturday 7, from full names and three-letter abbreviations.
std::optional<int> weekdayNumber(std::string_view word);
// Abbreviations that are ordinary English words ("buy sun cream", "sat down",
// "we wed"): they name a day only next to a time, a date, or "next"/"this".
bool isWordLikeWeekday(std::string_view word);
// A weekday written short ("tue", "thurs"), which may carry a period ("tue.").
bool isAbbreviatedWeekday(std::string_view word);
// "today" 0, "tomorrow" 1, "yesterday" -1.
std::optional<int> relativeDayOffset(std::string_view word);
// "noon", "midnight", "morning", "afternoon", "evening", "night".
std::optional<ClockTime> namedTime(std::string_view word);
// "am" false, "pm" true.
std::optional<bool> meridiemIsPM(std::string_view word);
// The first letter of "a.m." (false) or "p.m." (true).
std::optional<bool> dottedMeridiemIsPM(std::string_view letter);
bool isOrdinalSuffix(std::string_view word);

} // namespace bramlo::DateDetector
