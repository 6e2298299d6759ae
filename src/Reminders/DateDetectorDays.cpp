/*
 * Finds the day part of a reminder phrase in a token list, starting at a given index, and returns
 * a DaySpec, any time of day its words imply, and the index just past the last token it used.
 * parseDay tries the word-led forms first (relative day, "this" with a part of the day, weekday,
 * end of month), then the explicit dates, and takes the first that matches. Explicit dates are
 * tried in a fixed order: month first, day first, "the" with an ordinal, ISO, slash, and a lone
 * ordinal. Before accepting a span, each parser checks it with canStartAt and canEndBefore and
 * with the tokens' spacing flags. A weekday written just before an explicit date gives way to that
 * date.
 */
#include "Reminders/DateDetectorDays.h"

#include <array>
#include <string_view>

#include <date/date.h>

namespace bramlo::DateDetector {
namespace {

using Kind = DaySpec::Kind;

// Years read after a month and day; a wider range would take counts ("may 5 1200 people") for years.
constexpr int firstYear = 1900;
constexpr int lastYear = 2199;

// Checks the month and day against the month's length in 2000, a leap year; (2, 29) passes, while
// (4, 31) fails because April's last day is 30.
bool isPlausibleDay(int month, int day) {
    if (month < 1 || month > 12 || day < 1) return false;
    // February 29 exists in some year, so a date without one accepts it.
    const date::year_month_day_last last(date::year(2000),
                                         date::month_day_last(date::month(static_cast<unsigned>(month))));
    return day <= static_cast<int>(static_cast<unsigned>(last.day()));
}

// A full check against the given year: (2026, 2, 29) fails because 2026 has no February 29.
bool isRealDate(int year, int month, int day) {
    return date::year_month_day(date::year(year), date::month(static_cast<unsigned>(month)),
                                date::day(static_cast<unsigned>(day)))
        .ok();
}

// Builds a date-kind spec with no implied time; `next` is the index just past the phrase.
Parsed<DayPhrase> dated(std::optional<int> year, int month, int day, size_t next) {
    DaySpec spec;
    spec.kind = Kind::date;
    spec.year = year;
    spec.month = month;
    spec.day = day;
    return {{spec, std::nullopt}, next};
}

// A day number, "24" or "24th", that is not the hour of a clock time ("may 5pm").
std::optional<Parsed<int>> parseDayNumber(const Tokens& tokens, size_t i, bool requireOrdinal = false) {
    // Takes only one or two digits, so a four-digit token is never a day here.
    if (!tokens.canStartAt(i) || tokens[i].digitCount() < 1 || tokens[i].digitCount() > 2) return std::nullopt;
    // A number that reads as a clock time ("5pm", "7:30") belongs to the time, so it is not taken
    // as a day.
    if (parseClock(tokens, i)) return std::nullopt;
    const int day = tokens[i].numberValue();
    if (day < 1 || day > 31) return std::nullopt;
    size_t next = i + 1;
    // The suffix counts only when it is joined to the number ("24th"), not written apart ("24
    // th").
    const bool ordinal = tokens.has(next) && tokens[next].joinedToPrevious && isOrdinalSuffix(tokens[next].text);
    if (ordinal) ++next;
    // With requireOrdinal a bare "5" is refused; "5th" passes with next = i + 2.
    if ((requireOrdinal && !ordinal) || !tokens.canEndBefore(next)) return std::nullopt;
    return Parsed<int>{day, next};
}

// ", 2026" or " 2026" after a month and day.
std::optional<Parsed<int>> parseYear(const Tokens& tokens, size_t i) {
    size_t j = i;
    // The comma is optional, but the year must have a space before it: in "dec 24, 2026" the comma
    // is at j and 2026 at j + 1.
    if (tokens.has(j) && tokens[j].isSymbol(',')) ++j;
    if (!tokens.has(j) || !tokens[j].spaceBefore || tokens[j].digitCount() != 4 || !tokens.canStartAt(j) ||
        !tokens.canEndBefore(j + 1)) {
        return std::nullopt;
    }
    const int year = tokens[j].numberValue();
    if (year < firstYear || year > lastYear) return std::nullopt;
    return Parsed<int>{year, j + 1};
}

// A year that makes the date impossible rejects the whole phrase ("feb 29, 2026"); it is not
// dropped and read without a year.
std::optional<Parsed<DayPhrase>> withYear(const Tokens& tokens, int month, int day, size_t next) {
    if (!isPlausibleDay(month, day)) return std::nullopt;
    if (const auto year = parseYear(tokens, next)) {
        if (!isRealDate(year->value, month, day)) return std::nullopt;
        return dated(year->value, month, day, year->next);
    }
    return dated(std::nullopt, month, day, next);
}

std::optional<int> monthAt(const Tokens& tokens, size_t i) {
    if (!tokens.canStartAt(i) || tokens[i].kind != TokenKind::word) return std::nullopt;
    return monthNumber(tokens[i].text);
}

// "dec 24", "dec. 24th", "december 24, 2026".
std::optional<Parsed<DayPhrase>> parseMonthFirst(const Tokens& tokens, size_t i) {
    const auto month = monthAt(tokens, i);
    if (!month) return std::nullopt;
    size_t j = i + 1;
    // Takes an abbreviation's period written tight against it ("dec.").
    if (tokens.isTight(j) && tokens[j].isSymbol('.')) ++j;
    // The day must be set off by a space, so "dec24" is refused.
    if (!tokens.has(j) || !tokens[j].spaceBefore) return std::nullopt;
    const auto day = parseDayNumber(tokens, j);
    if (!day) return std::nullopt;
    return withYear(tokens, *month, day->value, day->next);
}

// "24 dec", "24th of december 2026".
std::optional<Parsed<DayPhrase>> parseDayFirst(const Tokens& tokens, size_t i) {
    const auto day = parseDayNumber(tokens, i);
    if (!day) return std::nullopt;
    size_t j = day->next;
    // parseDayNumber uses two tokens only when a suffix follows, so j == i + 2 means an ordinal.
    // "of" is taken only after one: "24th of dec" reads, "24 of dec" does not.
    const bool ordinal = j == i + 2;
    if (ordinal && tokens.has(j) && tokens[j].isWord("of")) ++j;
    if (!tokens.has(j) || !tokens[j].spaceBefore || !tokens.canEndBefore(j + 1)) return std::nullopt;
    const auto month = monthAt(tokens, j);
    if (!month) return std::nullopt;
    // Passes j + 1, the token after the month, as the place where a year may start.
    return withYear(tokens, *month, day->value, j + 1);
}

// Words that may follow "the 5th" or "5th" when it names a day: "the 5th at
// noon", "5th and ...". Any other word makes it a count ("read the 3rd
// chapter", "5th avenue").
bool mayFollowDayOfMonth(const Token& token) {
    static constexpr std::array<std::string_view, 12> allowed{"at",  "by",     "on",    "in",    "and",  "to",
                                                              "for", "before", "after", "until", "then", "please"};
    // A token that is not a word lets the day stand unless its kind is other.
    if (token.kind != TokenKind::word) return token.kind != TokenKind::other;
    for (std::string_view word : allowed) {
        if (token.text == word) return true;
    }
    // A part-of-day word or "am"/"pm" after the ordinal also marks it as a day.
    return namedTime(token.text).has_value() || meridiemIsPM(token.text).has_value();
}

// "5th", "22nd at 3pm": an ordinal on its own names a day of the month.
std::optional<Parsed<DayPhrase>> parseDayOfMonth(const Tokens& tokens, size_t i) {
    const auto day = parseDayNumber(tokens, i, true);
    // Also accepts the ordinal when nothing follows it.
    if (!day || (tokens.has(day->next) && !mayFollowDayOfMonth(tokens[day->next]))) return std::nullopt;
    DaySpec spec;
    spec.kind = Kind::dayOfMonth;
    spec.day = day->value;
    return Parsed<DayPhrase>{{spec, std::nullopt}, day->next};
}

// "the 5th", "the 5th of may".
std::optional<Parsed<DayPhrase>> parseTheOrdinal(const Tokens& tokens, size_t i) {
    if (!tokens.canStartAt(i) || !tokens[i].isWord("the") || !tokens.has(i + 1) || !tokens[i + 1].spaceBefore) {
        return std::nullopt;
    }
    // Tries the full date first, so "the 5th of may" gives a date rather than a day of the month
    // that stops before "of".
    if (auto full = parseDayFirst(tokens, i + 1)) return full;
    return parseDayOfMonth(tokens, i + 1);
}

// "2026-04-15".
std::optional<Parsed<DayPhrase>> parseIsoDate(const Tokens& tokens, size_t i) {
    // The year is taken as written, with no range limit, unlike the year read after a month and
    // day.
    if (!tokens.canStartAt(i) || tokens[i].digitCount() != 4) return std::nullopt;
    // Requires the five tokens year, '-', two digits, '-', two digits, all written tight.
    if (!tokens.isTight(i + 1) || !tokens[i + 1].isSymbol('-') || !tokens.isTight(i + 2) ||
        tokens[i + 2].digitCount() != 2 || !tokens.isTight(i + 3) || !tokens[i + 3].isSymbol('-') ||
        !tokens.isTight(i + 4) || tokens[i + 4].digitCount() != 2 || !tokens.canEndBefore(i + 5)) {
        return std::nullopt;
    }
    const int year = tokens[i].numberValue();
    const int month = tokens[i + 2].numberValue();
    const int day = tokens[i + 4].numberValue();
    // The month and day are range-checked before the real-date check.
    if (month < 1 || month > 12 || day < 1 || !isRealDate(year, month, day)) return std::nullopt;
    return dated(year, month, day, i + 5);
}

// "4/15" and "4/15/2026", month first as in the US; "15/4" when the first
// number cannot be a month.
std::optional<Parsed<DayPhrase>> parseSlashDate(const Tokens& tokens, size_t i) {
    if (!tokens.canStartAt(i) || tokens[i].digitCount() < 1 || tokens[i].digitCount() > 2) return std::nullopt;
    if (!tokens.isTight(i + 1) || !tokens[i + 1].isSymbol('/') || !tokens.isTight(i + 2) ||
        tokens[i + 2].digitCount() < 1 || tokens[i + 2].digitCount() > 2) {
        return std::nullopt;
    }
    int month = tokens[i].numberValue();
    int day = tokens[i + 2].numberValue();
    // Swaps only when the first number is over 12. "15/4" becomes April 15 and "5/6" stays May 6;
    // "13/13" stays out of range and is refused below.
    if (month > 12) std::swap(month, day);
    size_t next = i + 3;
    std::optional<int> year;
    // The year is read only as a four-digit token after a second tight slash.
    if (tokens.isTight(next) && tokens[next].isSymbol('/') && tokens.isTight(next + 1) &&
        tokens[next + 1].digitCount() == 4) {
        year = tokens[next + 1].numberValue();
        next += 2;
    }
    if (!tokens.canEndBefore(next) || !isPlausibleDay(month, day)) return std::nullopt;
    // A date without a year only needs to be plausible, so "2/29" passes; a written year must make
    // it real.
    if (year && !isRealDate(*year, month, day)) return std::nullopt;
    return dated(year, month, day, next);
}

std::optional<Parsed<DayPhrase>> parseExplicitDate(const Tokens& tokens, size_t i) {
    // The order decides ties. The lone ordinal comes last, so "5th may" is read by parseDayFirst
    // as a date.
    for (auto parse :
         {parseMonthFirst, parseDayFirst, parseTheOrdinal, parseIsoDate, parseSlashDate, parseDayOfMonth}) {
        if (auto found = parse(tokens, i)) return found;
    }
    return std::nullopt;
}

std::optional<Parsed<DayPhrase>> parseRelativeDay(const Tokens& tokens, size_t i) {
    // Each relative form is a single token that must be able to end the phrase.
    if (!tokens.canEndBefore(i + 1)) return std::nullopt;
    // "tonight" is the default spec (relative, offset 0) with night as its implied time.
    if (tokens[i].isWord("tonight")) return Parsed<DayPhrase>{{DaySpec{}, VagueTime::night}, i + 1};
    const auto offset = relativeDayOffset(tokens[i].text);
    if (!offset) return std::nullopt;
    DaySpec spec;
    spec.offset = *offset;
    return Parsed<DayPhrase>{{spec, std::nullopt}, i + 1};
}

// "this morning", "this afternoon", "this evening": today at that time.
std::optional<Parsed<DayPhrase>> parseThisPartOfDay(const Tokens& tokens, size_t i) {
    if (!tokens[i].isWord("this") || !tokens.has(i + 1) || !tokens[i + 1].spaceBefore || !tokens.canEndBefore(i + 2)) {
        return std::nullopt;
    }
    const auto time = namedTime(tokens[i + 1].text);
    // Only morning, afternoon, evening and night pass, so "this noon" and "this midnight" are
    // refused.
    if (!time || *time == VagueTime::noon || *time == VagueTime::midnight) return std::nullopt;
    return Parsed<DayPhrase>{{DaySpec{}, *time}, i + 2};
}

// "friday", "this fri", "next friday", "this weekend"; a weekday written before a date
// ("friday, dec 5") gives way to the date.
std::optional<Parsed<DayPhrase>> parseWeekday(const Tokens& tokens, size_t i) {
    DaySpec spec;
    spec.kind = Kind::weekday;
    size_t j = i;
    if (tokens[i].isWord("this") || tokens[i].isWord("next")) {
        spec.modifier = tokens[i].isWord("next") ? DaySpec::Modifier::next : DaySpec::Modifier::thisWeek;
        // "this" or "next" must be followed by a space.
        if (!tokens.has(i + 1) || !tokens[i + 1].spaceBefore) return std::nullopt;
        j = i + 1;
    }
    if (tokens[j].kind != TokenKind::word || !tokens.canEndBefore(j + 1)) return std::nullopt;
    // "weekend" is a day only with "this" or "next"; on its own it is refused.
    if (spec.modifier != DaySpec::Modifier::none && tokens[j].isWord("weekend")) {
        spec.kind = Kind::weekend;
        return Parsed<DayPhrase>{{spec, std::nullopt}, j + 1};
    }
    const auto weekday = weekdayNumber(tokens[j].text);
    if (!weekday) return std::nullopt;
    spec.weekday = *weekday;
    // "tue." is the day with its abbreviation's period: the phrase takes the
    // period, so a time after it still joins the day.
    const size_t end = isAbbreviatedWeekday(tokens[j].text) && tokens.isTight(j + 1) && tokens[j + 1].isSymbol('.') &&
                               tokens.canEndBefore(j + 2)
                           ? j + 2
                           : j + 1;
    // Only a bare weekday looks ahead for a date. On a match the date's span, which starts after
    // the weekday, is returned, and the weekday is dropped.
    if (spec.modifier == DaySpec::Modifier::none) {
        size_t k = end;
        if (tokens.has(k) && tokens[k].isSymbol(',')) ++k;
        if (tokens.has(k) && tokens[k].spaceBefore) {
            if (auto date = parseExplicitDate(tokens, k)) return date;
        }
        // Set only without a modifier, so "next sun" stands without a time and "sun" alone does
        // not.
        spec.needsTime = isWordLikeWeekday(tokens[j].text);
    }
    return Parsed<DayPhrase>{{spec, std::nullopt}, end};
}

// "end of month", "end of the month".
std::optional<Parsed<DayPhrase>> parseEndOfMonth(const Tokens& tokens, size_t i) {
    // "end" and "of" are matched without any spacing checks.
    if (!tokens[i].isWord("end") || !tokens.has(i + 1) || !tokens[i + 1].isWord("of")) return std::nullopt;
    size_t j = i + 2;
    if (tokens.has(j) && tokens[j].isWord("the")) ++j;
    if (!tokens.has(j) || !tokens[j].isWord("month") || !tokens.canEndBefore(j + 1)) return std::nullopt;
    DaySpec spec;
    spec.kind = Kind::endOfMonth;
    return Parsed<DayPhrase>{{spec, std::nullopt}, j + 1};
}

} // namespace

// The word-led parsers run only on a word token. Word tokens then also fall through to the
// explicit dates, where month names are read.
std::optional<Parsed<DayPhrase>> parseDay(const Tokens& tokens, size_t i) {
    if (!tokens.canStartAt(i)) return std::nullopt;
    if (tokens[i].kind == TokenKind::word) {
        // "this morning" is tried before parseWeekday, which would also take "this" as its
        // modifier.
        for (auto parse : {parseRelativeDay, parseThisPartOfDay, parseWeekday, parseEndOfMonth}) {
            if (auto found = parse(tokens, i)) return found;
        }
    }
    return parseExplicitDate(tokens, i);
}

} // namespace bramlo::DateDetector
