#include "Reminders/DateDetectorTimes.h"

namespace bramlo::DateDetector {
namespace {

struct Meridiem {
    bool isPM = false;
    size_t next = 0;
};

// A clock reading as written, before a.m./p.m. or a part of the day settles it.
struct RawClock {
    int hour = 0;
    std::optional<int> minute;
    std::optional<bool> isPM;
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
    if (!pm || !tokens.isTight(j + 1) || !tokens[j + 1].isSymbol('.') || !tokens.isTight(j + 2) ||
        !tokens[j + 2].isWord("m")) {
        return std::nullopt;
    }
    const bool closingDot = tokens.isTight(j + 3) && tokens[j + 3].isSymbol('.');
    return Meridiem{*pm, j + (closingDot ? 4 : 3)};
}

// "7", "7:30", "7pm", "7:30 p.m.", "19:30".
std::optional<RawClock> readClock(const Tokens& tokens, size_t i) {
    if (!tokens.canStartAt(i) || tokens[i].kind != TokenKind::number || tokens[i].digitCount() > 2) return std::nullopt;
    RawClock clock{tokens[i].numberValue(), std::nullopt, std::nullopt, i + 1};
    if (tokens.isTight(clock.next) && tokens[clock.next].isSymbol(':') && tokens.isTight(clock.next + 1) &&
        tokens[clock.next + 1].digitCount() == 2) {
        clock.minute = tokens[clock.next + 1].numberValue();
        clock.next += 2;
        if (*clock.minute > 59) return std::nullopt;
    }
    if (const auto meridiem = parseMeridiem(tokens, clock.next)) {
        if (clock.hour < 1 || clock.hour > 12) return std::nullopt;
        clock.isPM = meridiem->isPM;
        clock.next = meridiem->next;
    }
    if (!tokens.canEndBefore(clock.next)) return std::nullopt;
    return clock;
}

ClockTime withMeridiem(const RawClock& clock) {
    return {clock.hour % 12 + (*clock.isPM ? 12 : 0), clock.minute.value_or(0)};
}

} // namespace

bool isPartOfDay(const ClockTime& time) {
    return time == VagueTime::morning || time == VagueTime::afternoon || time == VagueTime::evening ||
           time == VagueTime::night;
}

std::optional<Parsed<ClockTime>> parseClock(const Tokens& tokens, size_t i) {
    const auto clock = readClock(tokens, i);
    if (!clock) return std::nullopt;
    if (clock->isPM) return Parsed<ClockTime>{withMeridiem(*clock), clock->next};
    // Without a.m. or p.m. only the 24-hour clock with minutes is a time.
    if (!clock->minute || clock->hour > 23) return std::nullopt;
    return Parsed<ClockTime>{{clock->hour, *clock->minute}, clock->next};
}

std::optional<Parsed<ClockTime>> parseClockWithin(const Tokens& tokens, size_t i, const ClockTime& partOfDay) {
    const auto clock = readClock(tokens, i);
    if (!clock) return std::nullopt;
    if (clock->isPM) return Parsed<ClockTime>{withMeridiem(*clock), clock->next};
    if (clock->hour > 23 || (!clock->minute && (clock->hour < 1 || clock->hour > 12))) return std::nullopt;
    int hour = clock->hour;
    if (partOfDay.hour >= 12 && hour < 12) hour += 12;
    // In the evening or at night, 12 is the midnight that ends the day ("tonight at 12").
    if (partOfDay.hour >= VagueTime::evening.hour && hour == 12) hour = 24;
    return Parsed<ClockTime>{{hour, clock->minute.value_or(0)}, clock->next};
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
    if (auto exact = parseClockWithin(tokens, j, *named)) return exact;
    return time;
}

bool isLonePartOfDay(const Tokens& tokens, size_t i, const Parsed<ClockTime>& time) {
    if (time.next != i + 1 || tokens[i].kind != TokenKind::word) return false;
    const auto named = namedTime(tokens[i].text);
    return named && isPartOfDay(*named);
}

} // namespace bramlo::DateDetector
