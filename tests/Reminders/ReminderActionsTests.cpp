/*
 * Tests ReminderActions, whose functions each return a new Reminder: complete, snooze,
 * markPresented, relocate, shift and collapseMissedOccurrences. Reminders come from reminderAt
 * with a due date, a zone name and an optional repeat rule. complete is handed a Tokyo calendar
 * while expectations are in LA wall-clock time, so each result must come from the reminder's own
 * zone.
 */
#include "Reminders/ReminderActions.h"

#include "TestSupport/Reminders.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

using testing::at;
using testing::reminderAt;

const char* const LA = "America/Los_Angeles";
const char* const NY = "America/New_York";

ZonedCalendar anyCalendar() { return testing::calendarIn("Asia/Tokyo"); } // the reminder's own zone must win

// A one-off records completedAt as the given time, drops the snooze and keeps its due date.
TEST(ReminderActionsComplete, OneOffIsDoneForGood) {
    Reminder r = reminderAt(at(LA, 2026, 5, 1, 8), LA);
    r.snoozedUntil = at(LA, 2026, 5, 1, 9);
    const Date when = at(LA, 2026, 5, 1, 9, 5);
    const Reminder done = ReminderActions::complete(r, when, anyCalendar());
    EXPECT_EQ(done.completedAt, when);
    EXPECT_FALSE(done.snoozedUntil);
    EXPECT_EQ(done.dueDate, r.dueDate);
}

// A repeating reminder is not marked completed. Its due date moves to the first occurrence after
// both the completion time and the current due date, and its anchor stays fixed. At 07:00 on May 4
// that is 08:00 the same day; at 12:00 it is May 5.
TEST(ReminderActionsComplete, RepeatingMovesToTheNextOccurrenceAfterNowAndDue) {
    const Reminder r = reminderAt(at(LA, 2026, 5, 1, 8), LA, RepeatRule::daily);
    struct Case {
        Date when;
        Date expected;
    };
    for (const Case& c : {
             Case{at(LA, 2026, 5, 1, 7), at(LA, 2026, 5, 2, 8)},  // early: the current one is skipped
             Case{at(LA, 2026, 5, 4, 7), at(LA, 2026, 5, 4, 8)},  // three days late, before 08:00
             Case{at(LA, 2026, 5, 4, 12), at(LA, 2026, 5, 5, 8)}, // three days late, after 08:00
         }) {
        const Reminder next = ReminderActions::complete(r, c.when, anyCalendar());
        EXPECT_EQ(next.dueDate, c.expected);
        EXPECT_FALSE(next.completedAt);
        EXPECT_EQ(next.anchorDate, r.anchorDate);
    }
}

// Daily steps from 1990 to 2026 number over 13,000. No next occurrence is produced, and the
// repeating reminder ends completed like a one-off.
TEST(ReminderActionsComplete, GivesUpOnAReminderTooFarBehind) {
    const Reminder r = reminderAt(testing::utc(1990, 1, 1, 8), "UTC", RepeatRule::daily);
    const Date when = testing::utc(2026, 1, 1);
    const Reminder done = ReminderActions::complete(r, when, anyCalendar());
    EXPECT_EQ(done.completedAt, when);
}

// Snoozing fifteen minutes from 08:01 gives 08:16 and leaves the due date alone. Completing later
// clears the snooze and advances a daily reminder to 08:00 the next day.
TEST(ReminderActions, SnoozeLeavesTheDueDateAndCompleteClearsIt) {
    const Reminder r = reminderAt(at(LA, 2026, 5, 1, 8), LA, RepeatRule::daily);
    const Reminder snoozed = ReminderActions::snooze(r, SnoozeOption::fifteenMinutes, at(LA, 2026, 5, 1, 8, 1),
                                                     testing::calendarIn(LA));
    EXPECT_EQ(snoozed.snoozedUntil, at(LA, 2026, 5, 1, 8, 16));
    EXPECT_EQ(snoozed.dueDate, r.dueDate);
    const Reminder completed = ReminderActions::complete(snoozed, at(LA, 2026, 5, 1, 8, 20), anyCalendar());
    EXPECT_FALSE(completed.snoozedUntil);
    EXPECT_EQ(completed.dueDate, at(LA, 2026, 5, 2, 8));
}

// lastPresentedAt is the later of the given time and the fire date: 09:58 is raised to 10:00,
// while 10:03 stays. Even an early stamp counts as presented.
TEST(ReminderActions, MarkPresentedStampsNoEarlierThanTheFireDate) {
    const Reminder r = reminderAt(at(LA, 2026, 5, 1, 10), LA);
    EXPECT_EQ(ReminderActions::markPresented(r, at(LA, 2026, 5, 1, 9, 58)).lastPresentedAt, at(LA, 2026, 5, 1, 10));
    EXPECT_EQ(ReminderActions::markPresented(r, at(LA, 2026, 5, 1, 10, 3)).lastPresentedAt, at(LA, 2026, 5, 1, 10, 3));
    EXPECT_TRUE(ReminderActions::markPresented(r, at(LA, 2026, 5, 1, 9)).isPresented());
}

// Due and anchor dates keep 09:00 on the new zone's clock, which is three hours later as instants.
// snoozedUntil and createdAt are instants and do not move.
TEST(ReminderActionsRelocate, KeepsTheWallClockInTheNewZone) {
    Reminder r = reminderAt(at(NY, 2026, 5, 1, 9), NY, RepeatRule::daily);
    r.snoozedUntil = at(NY, 2026, 5, 1, 9, 30);
    const Reminder moved = ReminderActions::relocate(r, *TimeZone::named(LA));
    EXPECT_EQ(moved.timeZoneID, LA);
    EXPECT_EQ(moved.dueDate, at(LA, 2026, 5, 1, 9));
    EXPECT_EQ(moved.anchorDate, at(LA, 2026, 5, 1, 9));
    EXPECT_EQ(moved.snoozedUntil, r.snoozedUntil); // an absolute instant
    EXPECT_EQ(moved.createdAt, r.createdAt);
}

// The moved presentation stamp lands on the new due time, LA 09:00, not on LA 09:01.
TEST(ReminderActionsRelocate, PresentedStaysPresentedAndUnpresentedStaysUnpresented) {
    const Reminder r = reminderAt(at(NY, 2026, 5, 1, 9), NY);
    const Reminder seen = ReminderActions::markPresented(r, at(NY, 2026, 5, 1, 9, 1));
    const Reminder movedSeen = ReminderActions::relocate(seen, *TimeZone::named(LA));
    EXPECT_TRUE(movedSeen.isPresented());
    EXPECT_EQ(movedSeen.lastPresentedAt, at(LA, 2026, 5, 1, 9));
    EXPECT_FALSE(ReminderActions::relocate(r, *TimeZone::named(LA)).isPresented());
}

// Moving to the same zone returns an equal reminder. A reminder whose zone ID does not resolve is
// returned unchanged, even when the target is the system zone.
TEST(ReminderActionsRelocate, SameOrUnknownZoneChangesNothing) {
    const Reminder r = reminderAt(at(NY, 2026, 5, 1, 9), NY);
    EXPECT_EQ(ReminderActions::relocate(r, *TimeZone::named(NY)), r);
    Reminder unknown = r;
    unknown.timeZoneID = "Atlantis/Central";
    EXPECT_EQ(ReminderActions::relocate(unknown, SystemZone::current()), unknown);
}

// shift keeps the wall-clock reading while changing zone. A reading skipped in the target zone
// moves forward by the gap; a repeated reading takes its first instance.
TEST(ReminderActions, ShiftResolvesSkippedAndRepeatedTimes) {
    const TimeZone ny = *TimeZone::named(NY);
    const TimeZone la = *TimeZone::named(LA);
    // 02:30 doesn't exist in LA on 2026-03-08 (but does in Tokyo): forward by the gap.
    const Date tokyo = at("Asia/Tokyo", 2026, 3, 8, 2, 30);
    EXPECT_EQ(ReminderActions::shift(tokyo, *TimeZone::named("Asia/Tokyo"), la), at(LA, 2026, 3, 8, 3, 30));
    // 01:30 happens twice in LA on 2026-11-01: the first.
    const Date nyTime = at(NY, 2026, 11, 1, 1, 30);
    EXPECT_EQ(ReminderActions::shift(nyTime, ny, la), testing::utc(2026, 11, 1, 8, 30));
}

// Only the latest occurrence at or before now is kept, and the snooze is dropped. At noon on May 6
// that is May 6 09:00; at 08:00 it is May 5 09:00.
TEST(ReminderActions, CollapseKeepsOnlyTheLatestMissedRepeat) {
    Reminder r = reminderAt(at(LA, 2026, 5, 1, 9), LA, RepeatRule::daily);
    r.snoozedUntil = at(LA, 2026, 5, 1, 9, 15);
    const Reminder noon = ReminderActions::collapseMissedOccurrences(r, at(LA, 2026, 5, 6, 12));
    EXPECT_EQ(noon.dueDate, at(LA, 2026, 5, 6, 9));
    EXPECT_FALSE(noon.snoozedUntil);
    EXPECT_EQ(ReminderActions::collapseMissedOccurrences(r, at(LA, 2026, 5, 6, 8)).dueDate, at(LA, 2026, 5, 5, 9));
    // Nothing missed yet, one-off or completed: unchanged.
    EXPECT_EQ(ReminderActions::collapseMissedOccurrences(r, at(LA, 2026, 5, 1, 20)), r);
    const Reminder oneOff = reminderAt(at(LA, 2026, 5, 1, 9), LA);
    EXPECT_EQ(ReminderActions::collapseMissedOccurrences(oneOff, at(LA, 2026, 5, 9)), oneOff);
    Reminder done = r;
    done.completedAt = at(LA, 2026, 5, 1, 10);
    EXPECT_EQ(ReminderActions::collapseMissedOccurrences(done, at(LA, 2026, 5, 9)), done);
}

} // namespace
} // namespace bramlo
