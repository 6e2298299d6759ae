/*
 * Word tables for the date detector: month and weekday names with their numbers, relative-day
 * offsets, named times of day, and the am/pm and ordinal-suffix checks. A single linear lookUp
 * serves all four tables and returns an empty optional on a miss. Matching is exact and
 * case-sensitive on the given text, so callers pass words in the lower case the tables use.
 */
#include "Reminders/DateDetectorLexicon.h"

#include <array>
#include <utility>

namespace bramlo::DateDetector {
namespace {

// Scans in order and returns the first key equal to the word.
template <size_t N, typename Value>
std::optional<Value> lookUp(const std::array<std::pair<std::string_view, Value>, N>& table, std::string_view word) {
    for (const auto& [key, value] : table) {
        if (key == word) return value;
    }
    return std::nullopt;
}

// "may" appears only once because its full name and short form are the same word.
constexpr std::array<std::pair<std::string_view, int>, 24> months{{
    {"january", 1}, {"february", 2}, {"march", 3},     {"april", 4},    {"may", 5},       {"june", 6},
    {"july", 7},    {"august", 8},   {"september", 9}, {"october", 10}, {"november", 11}, {"december", 12},
    {"jan", 1},     {"feb", 2},      {"mar", 3},       {"apr", 4},      {"jun", 6},       {"jul", 7},
    {"aug", 8},     {"sep", 9},      {"sept", 9},      {"oct", 10},     {"nov", 11},      {"dec", 12},
}};

// Several spellings share a number ("tue", "tues"), so a weekday's number does not identify how it
// was written.
constexpr std::array<std::pair<std::string_view, int>, 18> weekdays{{
    {"sunday", 1},
    {"monday", 2},
    {"tuesday", 3},
    {"wednesday", 4},
    {"thursday", 5},
    {"friday", 6},
    {"saturday", 7},
    {"sun", 1},
    {"mon", 2},
    {"tue", 3},
    {"wed", 4},
    {"thu", 5},
    {"fri", 6},
    {"sat", 7},
    {"tues", 3},
    {"weds", 4},
    {"thur", 5},
    {"thurs", 5},
}};

constexpr std::array<std::pair<std::string_view, int>, 3> relativeDays{{
    {"today", 0},
    {"tomorrow", 1},
    {"yesterday", -1},
}};

constexpr std::array<std::pair<std::string_view, ClockTime>, 6> namedTimes{{
    {"noon", VagueTime::noon},
    {"midnight", VagueTime::midnight},
    {"morning", VagueTime::morning},
    {"afternoon", VagueTime::afternoon},
    {"evening", VagueTime::evening},
    {"night", VagueTime::night},
}};

} // namespace

std::optional<int> monthNumber(std::string_view word) { return lookUp(months, word); }

std::optional<int> weekdayNumber(std::string_view word) { return lookUp(weekdays, word); }

// The set is fixed here and does not depend on the weekdays table.
bool isWordLikeWeekday(std::string_view word) {
    return word == "sun" || word == "sat" || word == "wed" || word == "weds";
}

bool isAbbreviatedWeekday(std::string_view word) {
    return weekdayNumber(word) && word.size() < 6; // the shortest full name, "monday", has six letters
}

std::optional<int> relativeDayOffset(std::string_view word) { return lookUp(relativeDays, word); }

std::optional<ClockTime> namedTime(std::string_view word) { return lookUp(namedTimes, word); }

std::optional<bool> meridiemIsPM(std::string_view word) {
    if (word == "am") return false;
    if (word == "pm") return true;
    return std::nullopt;
}

std::optional<bool> dottedMeridiemIsPM(std::string_view letter) {
    if (letter == "a") return false;
    if (letter == "p") return true;
    return std::nullopt;
}

// Matches the suffix in any position, so "1th" is accepted as well as "1st".
bool isOrdinalSuffix(std::string_view word) { return word == "st" || word == "nd" || word == "rd" || word == "th"; }

} // namespace bramlo::DateDetector
