/*
 * Tests ZonedCalendar, which converts between instants and wall-clock readings in one zone. date()
 * builds instants from fields that carry over like counters. It moves a skipped reading forward by
 * the gap and takes the earlier instant for a repeated one. The arithmetic helpers keep the
 * wall-clock time across clock changes: addingDays, addingMonths with day clamping, startOfDay,
 * settingHour and endOfHour. Years past 2037 follow the zone's footer rule, and absurd instants
 * give an empty result.
 */
#include "Support/ZonedCalendar.h"

#include "TestSupport/Dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bramlo {
namespace {

using testing::at;
using testing::calendarIn;
using testing::utc;

const char* const LA = "America/Los_Angeles";

TEST(ZonedCalendar, ComponentsAreFlooredAndWeekdayStartsOnSunday) {
    const auto cal = calendarIn("UTC");
    // -0.25 reference seconds falls a quarter second before 2001 begins. Components are floored to
    // second 59 rather than rounded up to 2001, and the seventh field, 1, is the weekday.
    const DateComponents c = cal.components(Date::fromReferenceSeconds(-0.25)); // 2000-12-31 23:59:59.75
    EXPECT_EQ(c, (DateComponents{2000, 12, 31, 23, 59, 59, 1}));                // a Sunday
    // Weekdays run 1 for Sunday to 7 for Saturday, so Monday 14 December is 2.
    EXPECT_EQ(cal.weekday(utc(2026, 12, 12)), 7);                               // a Saturday
    EXPECT_EQ(cal.weekday(utc(2026, 12, 14)), 2);
}

TEST(ZonedCalendar, SkippedTimesMoveForwardByTheGap) {
    const auto cal = calendarIn(LA);
    // 2026-03-08: 02:00 PST jumps to 03:00 PDT.
    const Date d = *cal.date(2026, 3, 8, 2, 30);
    EXPECT_EQ(cal.components(d).hour, 3);
    EXPECT_EQ(cal.components(d).minute, 30);
    EXPECT_EQ(d, utc(2026, 3, 8, 10, 30));
    // Lord Howe moves its clock by half an hour: 02:15 doesn't exist on 2026-10-04.
    const auto howe = calendarIn("Australia/Lord_Howe");
    const DateComponents c = howe.components(*howe.date(2026, 10, 4, 2, 15));
    // A half-hour gap moves 02:15 to 02:45.
    EXPECT_EQ(c.hour * 60 + c.minute, 2 * 60 + 45);
}

TEST(ZonedCalendar, RepeatedTimesTakeTheEarlierInstant) {
    const auto cal = calendarIn(LA);
    // 2026-11-01: 01:30 happens first in PDT (08:30Z) and again in PST (09:30Z).
    EXPECT_EQ(*cal.date(2026, 11, 1, 1, 30), utc(2026, 11, 1, 8, 30));
    const auto howe = calendarIn("Australia/Lord_Howe");
    // 2026-04-05: 02:00 falls back to 01:30; 01:45 happens twice, first at +11.
    EXPECT_EQ(*howe.date(2026, 4, 5, 1, 45), utc(2026, 4, 4, 14, 45));
}

TEST(ZonedCalendar, FieldsCarryOverLikeCounters) {
    const auto cal = calendarIn("UTC");
    // Month 13 is January of the next year, day 0 is the last day of the previous month, hour 25
    // is 01:00 the next day, and month 0 is December of the year before.
    EXPECT_EQ(*cal.date(2026, 13, 1), utc(2027, 1, 1));
    EXPECT_EQ(*cal.date(2026, 3, 0), utc(2026, 2, 28));
    EXPECT_EQ(*cal.date(2026, 1, 1, 25), utc(2026, 1, 2, 1));
    EXPECT_EQ(*cal.date(2026, 0, 1), utc(2025, 12, 1));
}

TEST(ZonedCalendar, AddingDaysKeepsTheWallClockAcrossClockChanges) {
    const auto cal = calendarIn(LA);
    const Date before = at(LA, 2026, 3, 7, 9);
    const Date after = *cal.addingDays(before, 1);
    // 8 March is 23 hours long in Los Angeles, so one day later is 23 × 3600 seconds on and still
    // 09:00.
    EXPECT_EQ(after - before, 23 * 3600.0);
    EXPECT_EQ(cal.components(after).hour, 9);
    // The half second is carried across the autumn change.
    const Date autumn = *cal.addingDays(at(LA, 2026, 10, 31, 9, 0, 0) + 0.5, 1);
    EXPECT_EQ(autumn, at(LA, 2026, 11, 1, 9) + 0.5); // fraction kept
}

TEST(ZonedCalendar, AddingMonthsClampsTheDay) {
    const auto cal = calendarIn("Europe/Berlin");
    const Date jan31 = at("Europe/Berlin", 2028, 1, 31, 8, 15);
    // 2028 is a leap year: 31 January clamps to 29 February, +3 months to 30 April, +13 to 28
    // February 2029, and -2 to 30 November 2027. Each keeps 08:15.
    EXPECT_EQ(*cal.addingMonths(jan31, 1), at("Europe/Berlin", 2028, 2, 29, 8, 15));
    EXPECT_EQ(*cal.addingMonths(jan31, 3), at("Europe/Berlin", 2028, 4, 30, 8, 15));
    EXPECT_EQ(*cal.addingMonths(jan31, 13), at("Europe/Berlin", 2029, 2, 28, 8, 15));
    EXPECT_EQ(*cal.addingMonths(jan31, -2), at("Europe/Berlin", 2027, 11, 30, 8, 15));
}

TEST(ZonedCalendar, StartOfDayIsTheFirstInstantEvenWithoutMidnight) {
    // Sao Paulo, 2018-11-04: clocks jumped from 00:00 to 01:00.
    const char* sp = "America/Sao_Paulo";
    const auto cal = calendarIn(sp);
    const Date noon = at(sp, 2018, 11, 4, 12);
    // That day has no 00:00, so it starts at 01:00 local, which at -2 is 03:00Z.
    const Date start = *cal.startOfDay(noon);
    EXPECT_EQ(start, utc(2018, 11, 4, 3));
    EXPECT_EQ(cal.components(start).hour, 1);
    // On the fall-back day, which repeats 01:xx rather than skipping any time, the start is still
    // 00:00.
    EXPECT_EQ(*calendarIn(LA).startOfDay(at(LA, 2026, 11, 1, 23, 59)), at(LA, 2026, 11, 1));
}

TEST(ZonedCalendar, SettingAnHourTakesTheNextExistingOrFirstInstant) {
    const auto cal = calendarIn(LA);
    // Hour 2 on the spring day lands on 03:00 PDT (10:00Z), hour 1 on the autumn day takes the
    // first 01:00 (PDT, 08:00Z), and hour 24 is refused.
    EXPECT_EQ(*cal.settingHour(at(LA, 2026, 3, 8, 18), 2), utc(2026, 3, 8, 10));  // 03:00 PDT, end of the gap
    EXPECT_EQ(*cal.settingHour(at(LA, 2026, 11, 1, 18), 1), utc(2026, 11, 1, 8)); // first 01:00
    // Setting an earlier hour stays on the same day instead of moving to the next.
    EXPECT_EQ(*cal.settingHour(at(LA, 2026, 6, 1, 23, 59), 9), at(LA, 2026, 6, 1, 9));
    EXPECT_FALSE(cal.settingHour(at(LA, 2026, 6, 1), 24));
}

TEST(ZonedCalendar, DaysInMonthAndSameDay) {
    const auto cal = calendarIn("Asia/Kolkata");
    EXPECT_EQ(cal.daysInMonth(2026, 2), 28);
    EXPECT_EQ(cal.daysInMonth(2028, 2), 29);
    // 2100 is divisible by 100 but not by 400, so it is not a leap year.
    EXPECT_EQ(cal.daysInMonth(2100, 2), 28);
    EXPECT_EQ(cal.daysInMonth(2026, 4), 30);
    // Month 13 gives nothing here, unlike date(), which carries it into the next year.
    EXPECT_FALSE(cal.daysInMonth(2026, 13));
    // 18:29Z and 18:31Z are either side of midnight in Kolkata.
    EXPECT_FALSE(cal.isSameDay(utc(2026, 5, 1, 18, 29), utc(2026, 5, 1, 18, 31)));
    // At +05:30, 18:31Z on 1 May is 00:01 on 2 May, and 18:29Z on 2 May is 23:59 on the same local
    // day.
    EXPECT_TRUE(cal.isSameDay(utc(2026, 5, 1, 18, 31), utc(2026, 5, 2, 18, 29)));
}

TEST(ZonedCalendar, EndOfHourFollowsTheLocalHour) {
    struct Case {
        const char* zone;
        int h, mi;
        int expectH, expectMi;
    };
    // The hour ends on the local clock: Kolkata's 11:00 is 05:30Z. Kathmandu at +05:45 rolls from
    // 23:50 to 00:00 the next day. Lord Howe is at +10:30 on 1 June.
    for (const Case& c : {Case{"Asia/Kolkata", 10, 17, 11, 0}, Case{"Asia/Kathmandu", 23, 50, 0, 0},
                          Case{LA, 9, 0, 10, 0}, Case{"Australia/Lord_Howe", 12, 45, 13, 0}}) {
        const auto cal = calendarIn(c.zone);
        const Date end = *cal.endOfHour(at(c.zone, 2026, 6, 1, c.h, c.mi));
        const DateComponents e = cal.components(end);
        EXPECT_EQ(e.hour, c.expectH) << c.zone;
        EXPECT_EQ(e.minute, c.expectMi) << c.zone;
        EXPECT_EQ(e.second, 0) << c.zone;
    }
    // Across the spring-forward gap the next full hour is 03:00.
    EXPECT_EQ(*calendarIn(LA).endOfHour(at(LA, 2026, 3, 8, 1, 30)), utc(2026, 3, 8, 10));
}

// Zone files list transitions only until 2037; later years come from the rule at their end.
TEST(ZonedCalendar, DaylightSavingGoesOnAfter2037) {
    const char* ny = "America/New_York";
    // 09:00 EDT at -4 is 13:00Z, and in December 09:00 EST at -5 is 14:00Z.
    EXPECT_EQ(*calendarIn(ny).date(2038, 7, 1, 9, 0, 0), utc(2038, 7, 1, 13));
    EXPECT_EQ(*calendarIn(ny).date(2040, 7, 4, 9), utc(2040, 7, 4, 13));
    EXPECT_EQ(*calendarIn(ny).date(2040, 12, 4, 9), utc(2040, 12, 4, 14));
    EXPECT_EQ(calendarIn(ny).components(utc(2100, 7, 1, 12)).hour, 8);
    // Far out, as far as dates go.
    EXPECT_EQ(*calendarIn(ny).date(18999, 7, 1, 9), utc(18999, 7, 1, 13));
    EXPECT_EQ(*calendarIn(ny).date(18999, 12, 1, 9), utc(18999, 12, 1, 14));
    // Sydney's summer is New York's winter.
    const char* sydney = "Australia/Sydney";
    // Sydney is at +11 in January, so 09:00 is 22:00Z the day before, and at +10 in July, so 09:00
    // is 23:00Z the day before.
    EXPECT_EQ(*calendarIn(sydney).date(2040, 1, 15, 9), utc(2040, 1, 14, 22));
    EXPECT_EQ(*calendarIn(sydney).date(2040, 7, 15, 9), utc(2040, 7, 14, 23));
    // The old name is the same zone.
    const Date summer = utc(2050, 7, 1);
    EXPECT_EQ(TimeZone::named("America/Godthab")->secondsFromUTC(summer), -3600);
    // The old and the current name give the same offset for the same instant.
    EXPECT_EQ(TimeZone::named("America/Nuuk")->secondsFromUTC(summer), -3600);
}

TEST(ZonedCalendar, AbsurdInstantsGiveNothingInsteadOfOverflowing) {
    const auto cal = calendarIn(LA);
    // NaN, infinity and far-off reference seconds in either direction.
    for (double s : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300, -1e18}) {
        const Date d = Date::fromReferenceSeconds(s);
        EXPECT_FALSE(cal.addingDays(d, 1));
        EXPECT_FALSE(cal.addingMonths(d, 1));
        EXPECT_FALSE(cal.startOfDay(d));
        EXPECT_FALSE(cal.settingHour(d, 9));
        EXPECT_FALSE(cal.endOfHour(d));
        (void)cal.components(d); // clamped, never undefined
    }
    // Year 1,000,000 is refused, while 18999 works above.
    EXPECT_FALSE(cal.date(1'000'000, 1, 1));
}

} // namespace
} // namespace bramlo
