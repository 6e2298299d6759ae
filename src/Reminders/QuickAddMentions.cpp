#include "Reminders/QuickAddMentions.h"

#include "Reminders/QuickAddMatching.h"
#include "Reminders/QuickAddParser.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace bramlo::QuickAddMentions {
namespace {

// The text as bytes when every code unit is ASCII.
std::optional<std::string> asciiBytes(const icu::UnicodeString& text) {
    std::string bytes(static_cast<size_t>(text.length()), '\0');
    for (int32_t i = 0; i < text.length(); ++i) {
        const char16_t c = text.charAt(i);
        if (c >= 0x80) return std::nullopt;
        bytes[static_cast<size_t>(i)] = static_cast<char>(c);
    }
    return bytes;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What ICU's \w takes, and so where its \b falls, within ASCII.
bool isWordCharacter(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// What ICU's \s takes within ASCII.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whether any whole run of word characters passes the test. A part of a
// pattern written as "\b(...)\b" that starts and ends with word characters
// can only match such a whole run.
template <typename Test>
bool anyWordRun(std::string_view text, Test test) {
    for (size_t start = 0; start < text.size();) {
        if (!isWordCharacter(text[start])) {
            ++start;
            continue;
        }
        size_t end = start;
        while (end < text.size() && isWordCharacter(text[end])) ++end;
        if (test(text.substr(start, end - start))) return true;
        start = end;
    }
    return false;
}

template <size_t N>
bool isOneOf(std::string_view word, const std::array<std::string_view, N>& words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// --- The day pattern ---

constexpr auto dayWords = std::to_array<std::string_view>(
    {"today",     "tomorrow", "tonight",  "yesterday", "mon",      "tue",    "wed",      "thu",    "fri",  "sat",
     "sun",       "monday",   "tuesday",  "wednesday", "thursday", "friday", "saturday", "sunday", "next", "this",
     "jan",       "feb",      "mar",      "apr",       "may",      "jun",    "jul",      "aug",    "sep",  "sept",
     "oct",       "nov",      "dec",      "january",   "february", "march",  "april",    "june",   "july", "august",
     "september", "october",  "november", "december",  "tues",     "weds",   "thur",     "thurs"});

// "\b\d{1,2}(st|nd|rd|th)\b".
bool isOrdinal(std::string_view run) {
    if (run.size() < 3 || run.size() > 4) return false;
    const std::string_view digits = run.substr(0, run.size() - 2);
    const std::string_view suffix = run.substr(run.size() - 2);
    return std::all_of(digits.begin(), digits.end(), isDigit) &&
           (suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th");
}

// "\d{4}-\d{2}-\d{2}" or "\d{1,2}/\d{1,2}" anywhere (the second needs no more
// than a digit on either side of the slash).
bool hasNumericDate(std::string_view text) {
    static constexpr std::string_view iso = "dddd-dd-dd";
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '/' && i > 0 && i + 1 < text.size() && isDigit(text[i - 1]) && isDigit(text[i + 1])) return true;
        if (i + iso.size() > text.size()) continue;
        bool isIso = true;
        for (size_t k = 0; k < iso.size() && isIso; ++k) {
            isIso = iso[k] == 'd' ? isDigit(text[i + k]) : text[i + k] == '-';
        }
        if (isIso) return true;
    }
    return false;
}

bool asciiMentionsDay(std::string_view text) {
    return anyWordRun(text, [](std::string_view run) { return isOneOf(run, dayWords) || isOrdinal(run); }) ||
           hasNumericDate(text);
}

// --- The time pattern ---

constexpr auto timeWords = std::to_array<std::string_view>(
    {"noon", "midnight", "tonight", "morning", "afternoon", "evening", "night"});

// "\d{1,2}(:\d{2})?\s*(a\.?m\.?|p\.?m\.?)\b". Nothing binds its start, so a
// digit right before the spaces and the marker is enough ("5:30pm" holds
// "0pm"); and the marker may end before a dot ("a.m." then a space matches as
// "a.m"), so all it needs is no word character right after the "m".
bool hasMeridiemTime(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isDigit(text[i])) continue;
        size_t j = i + 1;
        while (j < text.size() && isSpace(text[j])) ++j;
        if (j >= text.size() || (text[j] != 'a' && text[j] != 'p')) continue;
        ++j;
        if (j < text.size() && text[j] == '.') ++j;
        if (j >= text.size() || text[j] != 'm') continue;
        ++j;
        if (j == text.size() || !isWordCharacter(text[j])) return true;
    }
    return false;
}

// "\b\d{1,2}:\d{2}\b": one or two digits that start a run, a colon, and two
// digits that end one.
bool hasClockTime(std::string_view text) {
    for (size_t colon = 1; colon + 2 < text.size(); ++colon) {
        if (text[colon] != ':' || !isDigit(text[colon + 1]) || !isDigit(text[colon + 2])) continue;
        if (colon + 3 < text.size() && isWordCharacter(text[colon + 3])) continue;
        size_t start = colon;
        while (start > 0 && colon - start < 2 && isDigit(text[start - 1])) --start;
        if (start == colon || (start > 0 && isWordCharacter(text[start - 1]))) continue;
        return true;
    }
    return false;
}

bool asciiMentionsTime(std::string_view text) {
    return hasMeridiemTime(text) || hasClockTime(text) ||
           anyWordRun(text, [](std::string_view run) { return isOneOf(run, timeWords); });
}

} // namespace

bool mentionsTime(const icu::UnicodeString& lowercasePhrase) {
    if (const auto ascii = asciiBytes(lowercasePhrase)) return asciiMentionsTime(*ascii);
    return QuickAddMatching::matchesAnywhere(QuickAddParser::timePattern(), lowercasePhrase);
}

bool mentionsDay(const icu::UnicodeString& lowercasePhrase) {
    if (const auto ascii = asciiBytes(lowercasePhrase)) return asciiMentionsDay(*ascii);
    return QuickAddMatching::matchesAnywhere(QuickAddParser::dayPattern(), lowercasePhrase);
}

} // namespace bramlo::QuickAddMentions
