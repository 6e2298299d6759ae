/*
 * Checks wakeDate for each SnoozeOption in the Los Angeles zone. The fixed spans add exact
 * seconds, and "tomorrow" lands at 09:00 local on the coming morning. It also checks the titles
 * and that raw values round-trip.
 */
#include "Reminders/SnoozeOption.h"

#include "TestSupport/Dates.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

using testing::at;

const char* const LA = "America/Los_Angeles";

TEST(SnoozeOption, FixedSpansAddSeconds) {
    const auto cal = testing::calendarIn(LA);
    const Date from = at(LA, 2026, 3, 8, 1, 58); // the spans ignore the clock change
    // 300, 900 and 3600 seconds are added as plain seconds, even across the clock change.
    EXPECT_EQ(wakeDate(SnoozeOption::fiveMinutes, from, cal), from + 300);
    EXPECT_EQ(wakeDate(SnoozeOption::fifteenMinutes, from, cal), from + 900);
    EXPECT_EQ(wakeDate(SnoozeOption::oneHour, from, cal), from + 3600);
}

TEST(SnoozeOption, TomorrowMeansTheComingMorning) {
    struct Case {
        int h, mi;
        int wakeDay;
    };
    const auto cal = testing::calendarIn(LA);
    // Before 05:00 the wake-up is 09:00 the same day (00:00, 02:00, 04:59 → day 10); from 05:00 on
    // it is the next day (05:00, 23:30 → day 11).
    for (const Case& c : {Case{23, 30, 11}, Case{2, 0, 10}, Case{4, 59, 10}, Case{5, 0, 11}, Case{0, 0, 10}}) {
        const Date from = at(LA, 2026, 6, 10, c.h, c.mi);
        EXPECT_EQ(wakeDate(SnoozeOption::tomorrow, from, cal), at(LA, 2026, 6, c.wakeDay, 9)) << c.h << ":" << c.mi;
    }
    // 04:59:59.9 is still before the cutoff.
    EXPECT_EQ(wakeDate(SnoozeOption::tomorrow, at(LA, 2026, 6, 10, 4, 59, 59) + 0.9, cal), at(LA, 2026, 6, 10, 9));
    // Across the spring change the wake-up is still 09:00 local.
    EXPECT_EQ(wakeDate(SnoozeOption::tomorrow, at(LA, 2026, 3, 7, 22), cal), at(LA, 2026, 3, 8, 9));
}

TEST(SnoozeOption, NamesAndRawValues) {
    EXPECT_EQ(title(SnoozeOption::oneHour), "1 hour");
    EXPECT_EQ(title(SnoozeOption::tomorrow), "Tomorrow");
    // "Tomorrow" has no minute count, unlike the fixed spans.
    EXPECT_FALSE(minutes(SnoozeOption::tomorrow));
    for (SnoozeOption option : allCases<SnoozeOption>) {
        EXPECT_EQ(fromRawValue<SnoozeOption>(rawValue(option)), option);
    }
    // A near-miss spelling of a raw value is rejected.
    EXPECT_FALSE(fromRawValue<SnoozeOption>("FiveMinutes"));
}

} // namespace
} // namespace bramlo
