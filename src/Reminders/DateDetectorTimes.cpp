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
    bool leadingZero = false; // "07:30", "09": the 24-hour clock
    bool oClock = false;      // "4 o'clock"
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

// "o'clock" (also with a typographic apostrophe, which the tokens hold as a plain one) or "oclock"
// after a bare hour.
std::optional<size_t> parseOClock(const Tokens& tokens, size_t j) {
    if (!tokens.has(j) || !tokens[j].spaceBefore) return std::nullopt;
    if (tokens[j].isWord("oclock")) return j + 1;
    if (!tokens[j].isWord("o") || !tokens.isTight(j + 1) || !tokens[j + 1].isSymbol('\'') || !tokens.isTight(j + 2) ||
        !tokens[j + 2].isWord("clock")) {
        return std::nullopt;
    }
    return j + 3;
}

// "7", "7:30", "7pm", "7:30 p.m.", "19:30", "7 o'clock".
std::optional<RawClock> readClock(const Tokens& tokens, size_t i) {
    if (!tokens.canStartAt(i) || tokens[i].kind != TokenKind::number || tokens[i].digitCount() > 2) return std::nullopt;
    RawClock clock;
    clock.hour = tokens[i].numberValue();
    clock.leadingZero = tokens[i].digitCount() == 2 && tokens[i].text[0] == '0';
    clock.next = i + 1;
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
    } else if (!clock.minute) {
        if (const auto end = parseOClock(tokens, clock.next)) {
            if (clock.hour < 1 || clock.hour > 12) return std::nullopt;
            clock.oClock = true;
            clock.next = *end;
        }
    }
    if (!tokens.canEndBefore(clock.next)) return std::nullopt;
    return clock;
}

ClockTime withMeridiem(const RawClock& clock) {
    return {clock.hour % 12 + (*clock.isPM ? 12 : 0), clock.minute.value_or(0)};
}

// "at 5", "@ 5": the word that makes a bare number an hour.
bool followsAt(const Tokens& tokens, size_t i) {
    if (i == 0 || tokens[i - 1].joinedToPrevious) return false;
    const Token& before = tokens[i - 1];
    return (before.isWord("at") && tokens[i].spaceBefore) || before.isSymbol('@');
}

// Without a.m. or p.m., an hour from 1 to 12 written without a leading zero
// is read in the waking day, as people say it: 7 to 11 in the morning, 12 at
// noon, 1 to 6 in the afternoon or evening ("at 3:15" is 15:15). A leading
// zero or any other hour is the 24-hour clock as written ("07:30", "17:00").
ClockTime inTheDaytime(const RawClock& clock) {
    constexpr int lastAfternoonHour = 6;
    const bool isTwelveHour = clock.hour >= 1 && clock.hour <= 12 && !clock.leadingZero;
    const int hour = isTwelveHour && clock.hour <= lastAfternoonHour ? clock.hour + 12 : clock.hour;
    return {hour, clock.minute.value_or(0)};
}

// Whether the hour, said without a.m. or p.m., is one of that part of the
// day: 1 to 11 in the morning (the small hours too, "2 in the morning"), 12
// and 1 to 6 in the afternoon, 4 to 11 in the evening, 6 to 12 at night (12
// being midnight). Any other part of the day, or none, takes 1 to 12.
bool isHourOf(int hour, const ClockTime& partOfDay) {
    if (partOfDay == VagueTime::morning) return hour >= 1 && hour <= 11;
    if (partOfDay == VagueTime::afternoon) return hour == 12 || (hour >= 1 && hour <= 6);
    if (partOfDay == VagueTime::evening) return hour >= 4 && hour <= 11;
    if (partOfDay == VagueTime::night) return hour >= 6 && hour <= 12;
    return hour >= 1 && hour <= 12;
}

// "in the morning", "in the afternoon", "in the evening", "at night" right after a clock time.
std::optional<Parsed<ClockTime>> partOfDayAfter(const Tokens& tokens, size_t j) {
    if (tokens.has(j + 1) && tokens[j].isWord("at") && tokens[j + 1].isWord("night") && tokens.canEndBefore(j + 2)) {
        return Parsed<ClockTime>{VagueTime::night, j + 2};
    }
    if (!tokens.has(j + 2) || !tokens[j].isWord("in") || !tokens[j + 1].isWord("the") ||
        tokens[j + 2].kind != TokenKind::word || !tokens.canEndBefore(j + 3)) {
        return std::nullopt;
    }
    const auto named = namedTime(tokens[j + 2].text);
    if (!named || *named == VagueTime::night || !isPartOfDay(*named)) return std::nullopt;
    return Parsed<ClockTime>{*named, j + 3};
}

// The clock reading at i, which ends before `end`, read within the part
// of the day said right after it: "6 in the morning" is 6:00 and "11 at
// night" 23:00, whatever the clock alone would say; and a number that is no
// time on its own ("buy 2 apples") is an hour there when that part has it.
std::optional<Parsed<ClockTime>> withinPartOfDayAfter(const Tokens& tokens, size_t i, size_t end) {
    const auto part = partOfDayAfter(tokens, end);
    if (!part) return std::nullopt;
    const auto within = parseClockWithin(tokens, i, part->value);
    if (!within || within->next != end) return std::nullopt;
    return Parsed<ClockTime>{within->value, part->next};
}

} // namespace

std::optional<size_t> clockEnd(const Tokens& tokens, size_t i) {
    const auto clock = readClock(tokens, i);
    if (!clock) return std::nullopt;
    return clock->next;
}

bool isPartOfDay(const ClockTime& time) {
    return time == VagueTime::morning || time == VagueTime::afternoon || time == VagueTime::evening ||
           time == VagueTime::night;
}

std::optional<Parsed<ClockTime>> parseClock(const Tokens& tokens, size_t i) {
    const auto clock = readClock(tokens, i);
    if (!clock) return std::nullopt;
    if (clock->isPM) return Parsed<ClockTime>{withMeridiem(*clock), clock->next};
    if (clock->hour > 23) return std::nullopt;
    // A bare number is a count ("buy 2 apples") unless "at" or "o'clock" makes it an hour.
    if (!clock->minute) {
        const bool isHour = clock->oClock || (followsAt(tokens, i) && clock->hour >= 1 && clock->hour <= 12);
        if (!isHour) return std::nullopt;
    }
    return Parsed<ClockTime>{inTheDaytime(*clock), clock->next};
}

std::optional<Parsed<ClockTime>> parseClockWithin(const Tokens& tokens, size_t i, const ClockTime& partOfDay) {
    const auto clock = readClock(tokens, i);
    if (!clock) return std::nullopt;
    if (clock->isPM) return Parsed<ClockTime>{withMeridiem(*clock), clock->next};
    if (clock->hour > 23 || (!clock->minute && (clock->hour < 1 || clock->hour > 12))) return std::nullopt;
    // A number on its own is a count as often as an hour ("read chapter 3
    // tonight"): it is an hour only where that part of the day has one.
    const bool bare = !clock->minute && !clock->oClock && !followsAt(tokens, i);
    if (bare && !isHourOf(clock->hour, partOfDay)) return std::nullopt;
    int hour = clock->hour;
    if (partOfDay.hour >= 12 && hour < 12) hour += 12;
    // In the evening or at night, 12 is the midnight that ends the day ("tonight at 12").
    if (partOfDay.hour >= VagueTime::evening.hour && hour == 12) hour = 24;
    return Parsed<ClockTime>{{hour, clock->minute.value_or(0)}, clock->next};
}

std::optional<Parsed<ClockTime>> parseTime(const Tokens& tokens, size_t i) {
    if (auto clock = parseClock(tokens, i)) return withinPartOfDayAfter(tokens, i, clock->next).value_or(*clock);
    if (const auto end = clockEnd(tokens, i)) {
        if (auto hour = withinPartOfDayAfter(tokens, i, *end)) return hour;
    }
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
