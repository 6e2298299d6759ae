/*
 * Tests Recurrence. next builds the occurrence after a given instant from a rule, an anchor and a
 * zoned calendar, keeping the anchor's wall-clock time. The table covers daylight-saving changes,
 * a day with no midnight, weekends and plain weekly and monthly steps. Further tests cover
 * month-end clamping, the none rule, firstOccurrence (strictly after a limit, giving up past a
 * step cap), latestOccurrence (at or before a limit, stopping at the cap), wallClock on an
 * ambiguous time and isWeekend. The `at` and `utc` helpers build instants from local or UTC
 * fields.
 */
#include "Reminders/Recurrence.h"

#include "TestSupport/Dates.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

using testing::at;
using testing::calendarIn;

const char* const LA = "America/Los_Angeles";

// anchor supplies the wall-clock time (and, for monthly, the day of the month). after is the
// instant to step past, and expected is the instant next must return.
struct NextCase {
    const char* name;
    const char* zone;
    RepeatRule rule;
    Date anchor;
    Date after;
    Date expected;
};

// gtest uses this PrintTo overload when printing a case, so a failure shows the case name instead
// of raw bytes.
void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }

class RecurrenceNext : public ::testing::TestWithParam<NextCase> {};

TEST_P(RecurrenceNext, BuildsTheFollowingOccurrenceOnTheWallClock) {
    const NextCase& c = GetParam();
    const auto next = Recurrence::next(c.after, c.rule, c.anchor, calendarIn(c.zone));
    // next returns an optional; stop before dereferencing an empty one.
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, c.expected);
}

// The last argument names each instance after its case name, so names must be unique and valid
// gtest names. In "Weekly", after equals the anchor and the result is seven days on, so an
// occurrence at `after` itself does not count. In "AmbiguousAnchor", 01:30 PDT is UTC−7, giving
// 08:30 UTC.
INSTANTIATE_TEST_SUITE_P(Table, RecurrenceNext,
                         ::testing::Values(
                             // 09:00 daily across the spring change: 23 hours later, still 09:00.
                             NextCase{"SpringForward", LA, RepeatRule::daily, at(LA, 2026, 3, 1, 9),
                                      at(LA, 2026, 3, 7, 9), at(LA, 2026, 3, 8, 9)},
                             NextCase{"FallBack", LA, RepeatRule::daily, at(LA, 2026, 3, 1, 9), at(LA, 2026, 10, 31, 9),
                                      at(LA, 2026, 11, 1, 9)},
                             // Anchored at 01:30 on the autumn change: the first 01:30 (PDT).
                             NextCase{"AmbiguousAnchor", LA, RepeatRule::daily, at(LA, 2026, 10, 1, 1, 30),
                                      at(LA, 2026, 10, 31, 1, 30), testing::utc(2026, 11, 1, 8, 30)},
                             // Lord Howe falls back half an hour at 02:00 on 2026-04-05: 01:45 resolves to the first.
                             NextCase{"HalfHourFallBack", "Australia/Lord_Howe", RepeatRule::daily,
                                      at("Australia/Lord_Howe", 2026, 3, 1, 1, 45),
                                      at("Australia/Lord_Howe", 2026, 4, 4, 1, 45), testing::utc(2026, 4, 4, 14, 45)},
                             // Sao Paulo 2018-11-04 has no midnight: a midnight reminder lands at 01:00.
                             NextCase{"NoMidnight", "America/Sao_Paulo", RepeatRule::daily,
                                      at("America/Sao_Paulo", 2018, 10, 1), at("America/Sao_Paulo", 2018, 11, 3),
                                      testing::utc(2018, 11, 4, 3)},
                             // Only the day of `after` matters, not its time.
                             NextCase{"LateInTheDay", "UTC", RepeatRule::daily, testing::utc(2026, 1, 1, 9),
                                      testing::utc(2026, 1, 5, 23, 59), testing::utc(2026, 1, 6, 9)},
                             NextCase{"WeekdaysFromFriday", "UTC", RepeatRule::weekdays, testing::utc(2026, 12, 1, 8),
                                      testing::utc(2026, 12, 11, 8), testing::utc(2026, 12, 14, 8)},
                             NextCase{"WeekdaysFromSaturday", "UTC", RepeatRule::weekdays, testing::utc(2026, 12, 1, 8),
                                      testing::utc(2026, 12, 12, 8), testing::utc(2026, 12, 14, 8)},
                             NextCase{"WeekdaysMidweek", "UTC", RepeatRule::weekdays, testing::utc(2026, 12, 1, 8),
                                      testing::utc(2026, 12, 8, 8), testing::utc(2026, 12, 9, 8)},
                             NextCase{"Weekly", LA, RepeatRule::weekly, at(LA, 2026, 3, 3, 7, 15),
                                      at(LA, 2026, 3, 3, 7, 15), at(LA, 2026, 3, 10, 7, 15)},
                             NextCase{"MonthlyOn15th", "UTC", RepeatRule::monthly, testing::utc(2026, 1, 15, 10),
                                      testing::utc(2026, 3, 15, 10), testing::utc(2026, 4, 15, 10)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each step takes the day of the month from the fixed anchor, not from the previous result. So
// February's clamped 28 does not carry into March, which returns to 31. In 2028, a leap year,
// February clamps to 29.
TEST(Recurrence, MonthlyFromThe31stClampsWithoutSticking) {
    const auto cal = calendarIn("Europe/Berlin");
    const Date anchor = at("Europe/Berlin", 2027, 1, 31, 18);
    Date d = anchor;
    const int expectedDays[] = {28, 31, 30, 31, 30};
    const int expectedMonths[] = {2, 3, 4, 5, 6};
    for (int i = 0; i < 5; ++i) {
        // The previous result becomes `after` while the anchor stays fixed.
        d = *Recurrence::next(d, RepeatRule::monthly, anchor, cal);
        const DateComponents c = cal.components(d);
        EXPECT_EQ(c.month, expectedMonths[i]);
        EXPECT_EQ(c.day, expectedDays[i]);
        EXPECT_EQ(c.hour, 18);
    }
    EXPECT_EQ(
        cal.components(*Recurrence::next(at("Europe/Berlin", 2028, 1, 31, 18), RepeatRule::monthly, anchor, cal)).day,
        29);
}

// With none, next gives nothing. latestOccurrence returns `from` however late the limit is.
// firstOccurrence returns `from` only when the limit is strictly before it.
TEST(Recurrence, NoneNeverRepeats) {
    const auto cal = calendarIn("UTC");
    const Date d = testing::utc(2026, 1, 1);
    EXPECT_FALSE(Recurrence::next(d, RepeatRule::none, d, cal));
    EXPECT_EQ(Recurrence::latestOccurrence(d + 1e6, d, RepeatRule::none, d, cal), d);
    EXPECT_EQ(Recurrence::firstOccurrence(d - 1, d, RepeatRule::none, d, cal), d);
    EXPECT_FALSE(Recurrence::firstOccurrence(d, d, RepeatRule::none, d, cal));
}

// `from` itself qualifies when it is strictly after the limit: a limit 60 seconds earlier returns
// `from`.
TEST(Recurrence, FirstOccurrenceIsStrictlyAfter) {
    const auto cal = calendarIn(LA);
    const Date from = at(LA, 2026, 3, 1, 9);
    EXPECT_EQ(Recurrence::firstOccurrence(from, from, RepeatRule::daily, from, cal), at(LA, 2026, 3, 2, 9));
    EXPECT_EQ(Recurrence::firstOccurrence(from - 60, from, RepeatRule::daily, from, cal), from);
    EXPECT_EQ(Recurrence::firstOccurrence(at(LA, 2026, 3, 10, 12), from, RepeatRule::daily, from, cal),
              at(LA, 2026, 3, 11, 9));
}

// From a limit at step 9998, step 9999 is still found. Any limit at or past step 9999 (even one
// hour past) yields nothing rather than a later step.
TEST(Recurrence, FirstOccurrenceGivesUpAfterMaxSteps) {
    const auto cal = calendarIn("UTC");
    const Date from = testing::utc(2000, 1, 1, 9);
    const Date step9998 = *cal.addingDays(from, 9998);
    const Date step9999 = *cal.addingDays(from, 9999);
    EXPECT_EQ(Recurrence::firstOccurrence(step9998, from, RepeatRule::daily, from, cal), step9999);
    EXPECT_FALSE(Recurrence::firstOccurrence(step9999, from, RepeatRule::daily, from, cal));
    EXPECT_FALSE(Recurrence::firstOccurrence(step9999 + 3600, from, RepeatRule::daily, from, cal));
}

TEST(Recurrence, DailyStepsKeepDaylightSavingPast2037) {
    const char* ny = "America/New_York";
    const auto cal = calendarIn(ny);
    const Date from = at(ny, 2026, 3, 5, 9);
    // 9,998 days on is 2053-07-19, 09:00 EDT; the next one is the 20th at 09:00 EDT.
    EXPECT_EQ(Recurrence::firstOccurrence(testing::utc(2053, 7, 19, 13), from, RepeatRule::daily, from, cal),
              testing::utc(2053, 7, 20, 13));
}

// Unlike firstOccurrence, the limit is inclusive. A limit at 12:00 gives that day's 09:00, a limit
// at exactly 09:00 gives 09:00, and a limit at 08:00 falls back to the day before.
TEST(Recurrence, LatestOccurrenceStopsAtTheLimit) {
    const auto cal = calendarIn(LA);
    const Date from = at(LA, 2026, 3, 1, 9);
    EXPECT_EQ(Recurrence::latestOccurrence(at(LA, 2026, 3, 10, 12), from, RepeatRule::daily, from, cal),
              at(LA, 2026, 3, 10, 9));
    EXPECT_EQ(Recurrence::latestOccurrence(at(LA, 2026, 3, 10, 9), from, RepeatRule::daily, from, cal),
              at(LA, 2026, 3, 10, 9));
    EXPECT_EQ(Recurrence::latestOccurrence(at(LA, 2026, 3, 10, 8), from, RepeatRule::daily, from, cal),
              at(LA, 2026, 3, 9, 9));
    // `from` beyond the limit comes back as it is.
    EXPECT_EQ(Recurrence::latestOccurrence(from - 86400 * 3, from, RepeatRule::daily, from, cal), from);
    // At most maxSteps advances per call.
    const Date far = *cal.addingDays(from, 20000);
    // The limit is 20000 days out, but the result is `from` plus 10000 days. When the cap is hit,
    // the value reached is returned instead of nothing.
    EXPECT_EQ(Recurrence::latestOccurrence(far, from, RepeatRule::daily, from, cal), *cal.addingDays(from, 10000));
}

// 01:30 happens twice in LA on 2026-11-01. The first reading is PDT, so 01:30 + 7 h = 08:30 UTC.
// isWeekend uses the local day: Sunday 23:59 counts, Monday 00:00 does not.
TEST(Recurrence, WallClockPrefersTheFirstOfTwoReadings) {
    const auto cal = calendarIn(LA);
    const auto d = Recurrence::wallClock({1, 30, std::nullopt}, at(LA, 2026, 11, 1, 12), cal);
    EXPECT_EQ(*d, testing::utc(2026, 11, 1, 8, 30));
    EXPECT_TRUE(Recurrence::isWeekend(at(LA, 2026, 12, 13, 23, 59), cal));
    EXPECT_FALSE(Recurrence::isWeekend(at(LA, 2026, 12, 14, 0, 0), cal));
}

} // namespace
} // namespace bramlo
