#include "Reminders/DateDetectorPhrase.h"

namespace bramlo::DateDetector {
namespace {

bool isTimeJoiner(const Token& token) { return token.isWord("at") || token.isSymbol('@') || token.isSymbol(','); }
bool isDayJoiner(const Token& token) { return token.isWord("on") || token.isSymbol(','); }

// What follows a day or a time: the other half, right after it or after a joining word.
template <typename Value, typename Parse, typename IsJoiner>
std::optional<Parsed<Value>> joined(const Tokens& tokens, size_t j, Parse parse, IsJoiner isJoiner) {
    if (!tokens.has(j)) return std::nullopt;
    if (auto direct = parse(tokens, j)) return direct;
    if (isJoiner(tokens[j])) return parse(tokens, j + 1);
    return std::nullopt;
}

// A day whose words imply a part of the day ("tonight", "this evening").
std::optional<ClockTime> impliedPartOfDay(const DayPhrase& day) {
    if (day.impliedTime && isPartOfDay(*day.impliedTime)) return day.impliedTime;
    return std::nullopt;
}

std::optional<Parsed<Phrase>> dayFirst(const Tokens& tokens, size_t i) {
    const auto day = parseDay(tokens, i);
    if (!day) return std::nullopt;
    // An explicit time wins over the one the day's words imply ("tonight at 9pm"),
    // and is read within it ("tonight at 9").
    if (const auto part = impliedPartOfDay(day->value)) {
        const auto within = [&](const Tokens& t, size_t j) { return parseClockWithin(t, j, *part); };
        if (const auto time = joined<ClockTime>(tokens, day->next, within, isTimeJoiner)) {
            return Parsed<Phrase>{{day->value.day, time->value}, time->next};
        }
    }
    if (const auto time = joined<ClockTime>(tokens, day->next, parseTime, isTimeJoiner)) {
        return Parsed<Phrase>{{day->value.day, time->value}, time->next};
    }
    if (day->value.day.needsTime) return std::nullopt;
    return Parsed<Phrase>{{day->value.day, day->value.impliedTime}, day->next};
}

// "7 tonight", "at 6:30 this evening": an hour read within the part of the day after it.
std::optional<Parsed<Phrase>> hourBeforePartOfDay(const Tokens& tokens, size_t i) {
    const auto bare = parseClockWithin(tokens, i, VagueTime::morning);
    if (!bare) return std::nullopt;
    const auto day = joined<DayPhrase>(tokens, bare->next, parseDay, isDayJoiner);
    if (!day) return std::nullopt;
    const auto part = impliedPartOfDay(day->value);
    if (!part) return std::nullopt;
    const auto time = parseClockWithin(tokens, i, *part);
    return Parsed<Phrase>{{day->value.day, time->value}, day->next};
}

std::optional<Parsed<Phrase>> timeFirst(const Tokens& tokens, size_t i) {
    const auto time = parseTime(tokens, i);
    if (!time) return hourBeforePartOfDay(tokens, i);
    // People say "friday evening", not "evening friday": a part-of-day word
    // before a day is a noun ("movie night saturday at 8pm").
    if (isLonePartOfDay(tokens, i, *time)) return Parsed<Phrase>{{std::nullopt, time->value, true}, time->next};
    if (const auto day = joined<DayPhrase>(tokens, time->next, parseDay, isDayJoiner)) {
        // "7:30 tonight" is 19:30, not the 24-hour clock's 7:30.
        const auto part = impliedPartOfDay(day->value);
        const auto within = part ? parseClockWithin(tokens, i, *part) : std::nullopt;
        const ClockTime clock = within && within->next == time->next ? within->value : time->value;
        return Parsed<Phrase>{{day->value.day, clock}, day->next};
    }
    return Parsed<Phrase>{{std::nullopt, time->value}, time->next};
}

} // namespace

std::optional<Parsed<Phrase>> parsePhrase(const Tokens& tokens, size_t i) {
    if (!tokens.canStartAt(i)) return std::nullopt;
    if (auto phrase = dayFirst(tokens, i)) return phrase;
    return timeFirst(tokens, i);
}

} // namespace bramlo::DateDetector
