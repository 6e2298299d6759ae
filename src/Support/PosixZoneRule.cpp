#include "Support/PosixZoneRule.h"

#include <array>
#include <cstddef>

#include <date/date.h>

namespace bramlo {
namespace {

constexpr int secondsPerDay = 86400;

// Reads a TZ string from left to right.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return at_ == text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[at_]; }
    bool take(char c) {
        if (peek() != c) return false;
        ++at_;
        return true;
    }
    // An unsigned decimal of 1...maxDigits digits.
    std::optional<int> number(int maxDigits) {
        int value = 0;
        int digits = 0;
        while (digits < maxDigits && peek() >= '0' && peek() <= '9') {
            value = value * 10 + (text_[at_++] - '0');
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        return value;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "EST", or "<+0330>" for names with digits and signs. Only its presence matters here.
bool skipName(Cursor& cursor) {
    int length = 0;
    if (cursor.take('<')) {
        while (isLetter(cursor.peek()) || isDigit(cursor.peek()) || cursor.peek() == '+' || cursor.peek() == '-') {
            cursor.take(cursor.peek());
            ++length;
        }
        return length > 0 && cursor.take('>');
    }
    while (isLetter(cursor.peek())) {
        cursor.take(cursor.peek());
        ++length;
    }
    return length > 0;
}

// [+|-]hh[:mm[:ss]] in seconds, with hours up to maxHours.
std::optional<int> readClock(Cursor& cursor, int maxHours) {
    const int sign = cursor.take('-') ? -1 : (cursor.take('+'), 1);
    const auto hours = cursor.number(3);
    if (!hours || *hours > maxHours) return std::nullopt;
    int minutes = 0;
    int seconds = 0;
    if (cursor.take(':')) {
        const auto m = cursor.number(2);
        if (!m || *m > 59) return std::nullopt;
        minutes = *m;
        if (cursor.take(':')) {
            const auto s = cursor.number(2);
            if (!s || *s > 59) return std::nullopt;
            seconds = *s;
        }
    }
    return sign * (*hours * 3600 + minutes * 60 + seconds);
}

// Jn, n or Mm.w.d, then an optional /time.
std::optional<PosixZoneRule::ChangeDay> readChangeDay(Cursor& cursor) {
    using Kind = PosixZoneRule::ChangeDay::Kind;
    PosixZoneRule::ChangeDay day;
    if (cursor.take('M')) {
        day.kind = Kind::monthWeekDay;
        const auto month = cursor.number(2);
        if (!month || *month < 1 || *month > 12 || !cursor.take('.')) return std::nullopt;
        const auto week = cursor.number(1);
        if (!week || *week < 1 || *week > 5 || !cursor.take('.')) return std::nullopt;
        const auto weekday = cursor.number(1);
        if (!weekday || *weekday > 6) return std::nullopt;
        day.month = *month;
        day.week = *week;
        day.weekday = *weekday;
    } else {
        const bool julian = cursor.take('J');
        day.kind = julian ? Kind::julianSkippingLeapDay : Kind::zeroBasedDay;
        const auto n = cursor.number(3);
        if (!n || *n > 365 || (julian && *n < 1)) return std::nullopt;
        day.dayOfYear = *n;
    }
    if (cursor.take('/')) {
        const auto time = readClock(cursor, 167);
        if (!time) return std::nullopt;
        day.time = *time;
    }
    return day;
}

long long daysFromCivil(int year, unsigned month, unsigned day) {
    return date::sys_days(date::year_month_day(date::year(year), date::month(month), date::day(day)))
        .time_since_epoch()
        .count();
}

bool isLeapYear(int year) { return date::year(year).is_leap(); }

int yearOf(std::int64_t instant) {
    // Kept well inside the years date::year can hold (about ±28,000 years around 1970).
    constexpr std::int64_t reach = 900'000'000'000;
    instant = instant < -reach ? -reach : (instant > reach ? reach : instant);
    const std::int64_t days = instant >= 0 ? instant / secondsPerDay
                                           : -((-instant + secondsPerDay - 1) / secondsPerDay);
    return static_cast<int>(date::year_month_day(date::sys_days(date::days(days))).year());
}

// The change's wall-clock reading in the given year, as seconds since 1970 on that clock.
std::int64_t wallSecondsOf(const PosixZoneRule::ChangeDay& change, int year) {
    using Kind = PosixZoneRule::ChangeDay::Kind;
    long long day = 0;
    switch (change.kind) {
    case Kind::julianSkippingLeapDay:
        // J60 is 1 March in every year: 29 February has no number.
        day = daysFromCivil(year, 1, 1) + change.dayOfYear - 1 + (isLeapYear(year) && change.dayOfYear >= 60 ? 1 : 0);
        break;
    case Kind::zeroBasedDay: day = daysFromCivil(year, 1, 1) + change.dayOfYear; break;
    case Kind::monthWeekDay: {
        const long long first = daysFromCivil(year, static_cast<unsigned>(change.month), 1);
        const int firstWeekday = static_cast<int>(((first % 7) + 11) % 7); // 1970-01-01 was a Thursday (4)
        day = first + (change.weekday - firstWeekday + 7) % 7 + 7LL * (change.week - 1);
        const date::year_month_day_last last(date::year(year),
                                             date::month_day_last(date::month(static_cast<unsigned>(change.month))));
        const long long length = static_cast<unsigned>(last.day());
        while (day >= first + length) day -= 7; // week 5 is the last such weekday
        break;
    }
    }
    return day * secondsPerDay + change.time;
}

struct Change {
    std::int64_t instant;
    int offsetAfter;
};

} // namespace

std::optional<PosixZoneRule> PosixZoneRule::parse(std::string_view text) {
    Cursor cursor(text);
    PosixZoneRule rule;
    if (!skipName(cursor)) return std::nullopt;
    if (cursor.atEnd()) return rule; // a bare name ("UTC") is UTC
    const auto standard = readClock(cursor, 24);
    if (!standard) return std::nullopt;
    // The string counts hours west of Greenwich; we count seconds east.
    rule.standardOffset_ = -*standard;
    rule.daylightOffset_ = rule.standardOffset_;
    if (cursor.atEnd()) return rule;

    if (!skipName(cursor)) return std::nullopt;
    rule.hasDaylightSaving_ = true;
    rule.daylightOffset_ = rule.standardOffset_ + 3600;
    if (cursor.peek() != ',') {
        const auto daylight = readClock(cursor, 24);
        if (!daylight) return std::nullopt;
        rule.daylightOffset_ = -*daylight;
    }
    // A zone with daylight saving must say when: no guessed default rules.
    if (!cursor.take(',')) return std::nullopt;
    const auto start = readChangeDay(cursor);
    if (!start || !cursor.take(',')) return std::nullopt;
    const auto end = readChangeDay(cursor);
    if (!end || !cursor.atEnd()) return std::nullopt;
    rule.start_ = *start;
    rule.end_ = *end;
    return rule;
}

// The start is read on the standard clock, the end on the daylight one.
std::int64_t PosixZoneRule::startOf(int year) const { return wallSecondsOf(start_, year) - standardOffset_; }
std::int64_t PosixZoneRule::endOf(int year) const { return wallSecondsOf(end_, year) - daylightOffset_; }

ZonePeriod PosixZoneRule::periodAt(std::int64_t instant) const {
    if (!hasDaylightSaving_) return ZonePeriod{ZonePeriod::openBegin, ZonePeriod::openEnd, standardOffset_};

    // The changes of the year around the instant and of its neighbours, in order.
    // A change at the same instant as the one before it wipes out that one's empty
    // period (DST all year: "…,0/0,J365/25"), and a change to the offset already in
    // force is none.
    std::array<Change, 6> changes{};
    std::size_t count = 0;
    const auto add = [&](Change change) {
        while (count > 0 && changes[count - 1].instant == change.instant) --count;
        if (count > 0 && changes[count - 1].offsetAfter == change.offsetAfter) return;
        changes[count++] = change;
    };
    const int year = yearOf(instant);
    for (int y = year - 1; y <= year + 1; ++y) {
        const Change start{startOf(y), daylightOffset_};
        const Change end{endOf(y), standardOffset_};
        if (start.instant < end.instant) {
            add(start);
            add(end);
        } else {
            add(end);
            add(start);
        }
    }

    std::size_t next = 0;
    while (next < count && changes[next].instant <= instant) ++next;
    ZonePeriod period;
    if (next == 0) {
        // Only for rules whose changes stray a whole year from their dates.
        period.offset = count > 0 && changes[0].offsetAfter == daylightOffset_ ? standardOffset_ : daylightOffset_;
    } else {
        period.begin = changes[next - 1].instant;
        period.offset = changes[next - 1].offsetAfter;
    }
    if (next < count) period.end = changes[next].instant;
    return period;
}

} // namespace bramlo
