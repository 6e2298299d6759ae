#pragma once

// The wording rules every voice shares: how a title is shortened to fit the
// speech bubble, how counts and snooze spans are written.

#include <string>
#include <string_view>

namespace bramlo::VoiceRules {

// What a blank title reads as.
inline constexpr std::string_view blankTitle = "that thing";

// The title on one line, trimmed, and cut to at most maxLength user-perceived
// characters (the last of them an ellipsis). Line breaks of any kind become
// one space; spaces inside a line stay. Malformed UTF-8 reads as U+FFFD.
std::string shortenTitle(std::string_view title, int maxLength);

// The singular noun when the count is exactly 1, else the plural (zero too).
std::string_view noun(int count, std::string_view singular, std::string_view plural);

// The count in decimal digits, a space and its noun: "1 thing", "0 things".
std::string counted(int count, std::string_view singular, std::string_view plural);

// How long a snooze lasts, in minutes under an hour and in whole hours
// (rounded down) from there: "1 minute", "59 minutes", "1 hour", "2 hours".
std::string snoozeSpan(int minutes);

} // namespace bramlo::VoiceRules
