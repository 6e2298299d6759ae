#include "Reminders/DateDetectorPhrase.h"

#include <algorithm>
#include <array>
#include <string_view>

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

// "morning", "evening" right after a day ("tomorrow morning", "friday evening").
std::optional<Parsed<ClockTime>> partOfDayWord(const Tokens& tokens, size_t j) {
    if (!tokens.has(j) || tokens[j].kind != TokenKind::word || !tokens.canEndBefore(j + 1)) return std::nullopt;
    const auto named = namedTime(tokens[j].text);
    if (!named || !isPartOfDay(*named)) return std::nullopt;
    return Parsed<ClockTime>{*named, j + 1};
}

// The part of the day a day phrase names: implied by its words ("tonight",
// "this evening") or said right after it ("tomorrow morning"); the token after
// the whole.
std::optional<Parsed<ClockTime>> partOfDayNamedBy(const Tokens& tokens, const Parsed<DayPhrase>& day) {
    if (const auto implied = impliedPartOfDay(day.value)) return Parsed<ClockTime>{*implied, day.next};
    return partOfDayWord(tokens, day.next);
}

// "7 tonight", "at 6:30 this evening", "6 tomorrow morning": an hour read
// within the part of the day after it, when it is one of that part's hours.
std::optional<Parsed<Phrase>> hourBeforePartOfDay(const Tokens& tokens, size_t i) {
    const auto end = clockEnd(tokens, i);
    if (!end) return std::nullopt;
    const auto day = joined<DayPhrase>(tokens, *end, parseDay, isDayJoiner);
    if (!day) return std::nullopt;
    const auto part = partOfDayNamedBy(tokens, *day);
    if (!part) return std::nullopt;
    const auto time = parseClockWithin(tokens, i, part->value);
    if (!time || time->next != *end) return std::nullopt;
    return Parsed<Phrase>{{day->value.day, time->value}, part->next};
}

// Words after which "morning", "night" is when rather than what: "in the
// morning at 7", "every evening at 6".
bool introducesPartOfDay(const Token& token) {
    static constexpr std::array<std::string_view, 11> words{"the",  "at",    "in",   "on",    "by",  "for",
                                                            "from", "every", "each", "until", "this"};
    return std::find(words.begin(), words.end(), token.text) != words.end();
}

// A part-of-day word right after an ordinary word belongs with it: "quiz
// night at 8pm" and "movie night 7pm" are a quiz night and a movie night, at
// the clock time alone, and "pizza night" says no time at all.
bool namesAThing(const Tokens& tokens, size_t i) {
    if (i == 0 || !tokens[i].spaceBefore) return false;
    const Token& before = tokens[i - 1];
    if (before.kind == TokenKind::other) return true;
    return before.kind == TokenKind::word && !introducesPartOfDay(before);
}

std::optional<Parsed<Phrase>> timeFirst(const Tokens& tokens, size_t i) {
    if (partOfDayWord(tokens, i) && namesAThing(tokens, i)) return std::nullopt;
    const auto time = parseTime(tokens, i);
    if (!time) return hourBeforePartOfDay(tokens, i);
    // People say "friday evening", not "evening friday": a part-of-day word
    // before a day is a noun ("movie night saturday at 8pm").
    if (isLonePartOfDay(tokens, i, *time)) return Parsed<Phrase>{{std::nullopt, time->value, true}, time->next};
    if (const auto day = joined<DayPhrase>(tokens, time->next, parseDay, isDayJoiner)) {
        // "7:30 tonight" is 19:30, not the 24-hour clock's 7:30; "at 6 tomorrow morning" 6:00.
        const auto part = partOfDayNamedBy(tokens, *day);
        const auto within = part ? parseClockWithin(tokens, i, part->value) : std::nullopt;
        if (within && within->next == time->next) return Parsed<Phrase>{{day->value.day, within->value}, part->next};
        return Parsed<Phrase>{{day->value.day, time->value}, day->next};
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
