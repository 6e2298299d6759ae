/*
 * Checks a Reminder's own state. It covers what the constructor sets and how the fire date,
 * dueness, presentation and completion follow from the optional snooze, presented and completed
 * instants. It also checks how an unknown zone name resolves and that RepeatRule raw values and
 * display names round-trip exactly.
 */
#include "Reminders/Reminder.h"

#include "TestSupport/Reminders.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

using testing::reminderAt;
using testing::utc;

TEST(Reminder, NewRemindersStartAnchoredAndClean) {
    const Uuid id = Uuid::random();
    const Reminder r(id, "Call bank", "Ask about fees", utc(2026, 3, 6, 17), *TimeZone::named("America/New_York"),
                     RepeatRule::weekly, true, utc(2026, 3, 5));
    EXPECT_EQ(r.id, id);
    // A new reminder's anchor equals its due date.
    EXPECT_EQ(r.anchorDate, r.dueDate);
    EXPECT_EQ(r.timeZoneID, "America/New_York");
    // All three optional instants start empty.
    EXPECT_FALSE(r.snoozedUntil || r.completedAt || r.lastPresentedAt);
}

TEST(Reminder, FireDatePresentationAndDueness) {
    Reminder r = reminderAt(utc(2026, 1, 1, 10));
    EXPECT_TRUE(r.isDue(utc(2026, 1, 1, 10))); // equality counts
    EXPECT_FALSE(r.isDue(utc(2026, 1, 1, 9, 59, 59)));
    r.snoozedUntil = utc(2026, 1, 1, 9); // a snooze earlier than due still wins
    EXPECT_EQ(r.fireDate(), utc(2026, 1, 1, 9));
    // Dueness is measured from the fire date, so the earlier snooze makes it due at 09:00.
    EXPECT_TRUE(r.isDue(utc(2026, 1, 1, 9)));

    Reminder shown = reminderAt(utc(2026, 1, 1, 10));
    shown.lastPresentedAt = utc(2026, 1, 1, 10);
    EXPECT_TRUE(shown.isPresented());
    shown.snoozedUntil = utc(2026, 1, 1, 10, 15); // snoozed past the presentation
    EXPECT_FALSE(shown.isPresented());

    Reminder done = reminderAt(utc(2026, 1, 1, 10));
    done.completedAt = utc(2026, 1, 1, 11);
    EXPECT_TRUE(done.isCompleted());
    // Completion rules out dueness at any later time.
    EXPECT_FALSE(done.isDue(utc(2030, 1, 1)));
}

TEST(Reminder, UnknownZoneReadsAsTheSystemZone) {
    Reminder r = reminderAt(utc(2026, 1, 1, 10));
    r.timeZoneID = "Somewhere/Unknown";
    // An unrecognised zone ID reads as the system zone, while the stored ID is kept as given.
    EXPECT_EQ(r.timeZone(), SystemZone::current());
    EXPECT_EQ(r.timeZoneID, "Somewhere/Unknown");
}

TEST(RepeatRule, RawValuesAreExact) {
    const char* names[] = {"Never", "Every day", "Weekdays", "Every week", "Every month"};
    // The names array must follow allCases order.
    for (std::size_t i = 0; i < allCases<RepeatRule>.size(); ++i) {
        const RepeatRule rule = allCases<RepeatRule>[i];
        EXPECT_EQ(fromRawValue<RepeatRule>(rawValue(rule)), rule);
        EXPECT_EQ(displayName(rule), names[i]);
    }
    // Parsing is exact: other capitalisations, a leading space, an empty string and unknown names
    // all fail.
    for (const char* raw : {"Daily", "DAILY", " daily", "", "yearly"})
        EXPECT_FALSE(fromRawValue<RepeatRule>(raw)) << raw;
}

} // namespace
} // namespace bramlo
