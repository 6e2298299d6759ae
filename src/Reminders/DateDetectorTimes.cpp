#include "Reminders/DateDetectorTimes.h"

namespace bramlo::date_detector {
namespace {

struct Meridiem {
    bool isPM = false;
    size_t next = 0;
};

// A word right after the figure, either run together with it ("5pm") or after a space ("5 pm").
bool followsFigure(const Tokens& tokens, size_t j) {
    return tokens.has(j) && (tokens[j].joinedToPrevious || tokens[j].spaceBefore);
}

// "am", "pm", "a.m.", "p.m." (the last dot may be left out).
std::optional<Meridiem> parseMeridiem(const Tokens& tokens, size_t j) {
    if (!followsFigure(tokens, j) || tokens[j].kind != TokenKind::word) return std::nullopt;
    if (auto pm = meridiemIsPM(tokens[j].text)) return Meridiem{*pm, j + 1};
    const auto pm = dottedMeridiemIsPM(tokens[j].text);
    if (!pm || !tokens.isTight(j + 1) || !tokens[j + 1].isSymbol('.') || !tokens.isTight(j + 2)
        || !tokens[j + 2].isWord("m")) {
        return std::nullopt;
    }
    const bool closingDot = tokens.isTight(j + 3) && tokens[j + 3].isSymbol('.');
    return Meridiem{*pm, j + (closingDot ? 4 : 3)};
}

bool isPartOfDay(const ClockTime& time) {
    return time == vague_time::morning || time == vague_time::afternoon || time == vague_time::evening
           || time == vague_time::night;
}

} // namespace

std::optional<Parsed<ClockTime>> parseClock(const Tokens& tokens, size_t i) {
    if (!tokens.canStartAt(i) || tokens[i].kind != TokenKind::number || tokens[i].digitCount() > 2) return std::nullopt;
    const int hour = tokens[i].numberValue();
    size_t j = i + 1;
    std::optional<int> minute;
    if (tokens.isTight(j) && tokens[j].isSymbol(':') && tokens.isTight(j + 1) && tokens[j + 1].digitCount() == 2) {
        minute = tokens[j + 1].numberValue();
        j += 2;
        if (*minute > 59) return std::nullopt;
    }
    if (const auto meridiem = parseMeridiem(tokens, j)) {
        if (hour < 1 || hour > 12 || !tokens.canEndBefore(meridiem->next)) return std::nullopt;
        return Parsed<ClockTime>{{hour % 12 + (meridiem->isPM ? 12 : 0), minute.value_or(0)}, meridiem->next};
    }
    // Without a.m. or p.m. only the 24-hour clock with minutes is a time.
    if (!minute || hour > 23 || !tokens.canEndBefore(j)) return std::nullopt;
    return Parsed<ClockTime>{{hour, *minute}, j};
}

std::optional<Parsed<ClockTime>> parseTime(const Tokens& tokens, size_t i) {
    if (auto clock = parseClock(tokens, i)) return clock;
    if (!tokens.canStartAt(i) || tokens[i].kind != TokenKind::word || !tokens.canEndBefore(i + 1)) return std::nullopt;
    const auto named = namedTime(tokens[i].text);
    if (!named) return std::nullopt;
    Parsed<ClockTime> time{*named, i + 1};
    if (!isPartOfDay(*named)) return time;
    size_t j = i + 1;
    if (tokens.has(j) && (tokens[j].isWord("at") || tokens[j].isSymbol('@') || tokens[j].isSymbol(','))) ++j;
    if (auto exact = parseClock(tokens, j)) return exact;
    return time;
}

bool isLonePartOfDay(const Tokens& tokens, size_t i, const Parsed<ClockTime>& time) {
    if (time.next != i + 1 || tokens[i].kind != TokenKind::word) return false;
    const auto named = namedTime(tokens[i].text);
    return named && isPartOfDay(*named);
}

} // namespace bramlo::date_detector
