/*
 * Checks how ReminderSchedule sorts reminders against a fixed instant: which are overdue, which
 * are upcoming and which still need showing, when the next alarm rings, and how overdue reminders
 * add to the counts in WaitingSummary. Each test builds reminders with reminderAt and sets their
 * snooze, presentation and completion fields. It then compares the resulting titles or dates.
 * Every result follows the fire date, where a snooze replaces the due date.
 */
#include "Reminders/ReminderSchedule.h"

#include "TestSupport/Reminders.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

using testing::at;
using testing::reminderAt;
using testing::utc;

// A fixed instant, 1 June 2026 10:00 UTC, keeps every expectation reproducible.
const Date now = utc(2026, 6, 1, 10);

using testing::titles;

using Titles = std::vector<std::string>;

TEST(ReminderSchedule, EmptyListHasNothing) {
    EXPECT_TRUE(ReminderSchedule::overdue({}, now).empty());
    EXPECT_TRUE(ReminderSchedule::upcoming({}, now).empty());
    EXPECT_TRUE(ReminderSchedule::needingPresentation({}, now).empty());
    EXPECT_FALSE(ReminderSchedule::nextAlarmDate(std::vector<Reminder>{}, now));
    // With no reminders the summary keeps the given counts and its third field starts at zero.
    EXPECT_EQ(WaitingSummary::make({}, 4, 2, now), (WaitingSummary{4, 2, 0}));
}

TEST(ReminderSchedule, ListsSplitAtNowAndSortByFireThenCreation) {
    Reminder exactlyNow = reminderAt(now, "UTC", RepeatRule::none, "now");
    Reminder early = reminderAt(now - 600, "UTC", RepeatRule::none, "early");
    Reminder snoozedAhead = reminderAt(now - 3600, "UTC", RepeatRule::none, "snoozed");
    snoozedAhead.snoozedUntil = now + 60;
    Reminder later = reminderAt(now + 30, "UTC", RepeatRule::none, "later");
    Reminder shown = reminderAt(now - 300, "UTC", RepeatRule::none, "shown");
    shown.lastPresentedAt = now - 300;
    Reminder done = reminderAt(now - 900, "UTC", RepeatRule::none, "done");
    done.completedAt = now;
    // Same fire date: creation decides; same creation too: input order.
    Reminder tieOld = reminderAt(now + 3600, "UTC", RepeatRule::none, "tieOld");
    tieOld.createdAt = now - 100;
    Reminder tieNew = reminderAt(now + 3600, "UTC", RepeatRule::none, "tieNew");
    tieNew.createdAt = now - 50;
    Reminder tieSame = tieNew;
    tieSame.title = "tieSame";

    // The input is scrambled, so each list's order comes from the sort; tieNew precedes tieSame
    // here, which is why it stays ahead of its same-creation twin.
    const std::vector<Reminder> list{later, exactlyNow, tieNew, tieSame, done, shown, early, snoozedAhead, tieOld};
    // A fire date equal to now counts as overdue. "done" is left out as completed, and "snoozed"
    // is upcoming because its fire date is the snooze end, not its due date.
    EXPECT_EQ(titles(ReminderSchedule::overdue(list, now)), (Titles{"early", "shown", "now"}));
    EXPECT_EQ(titles(ReminderSchedule::upcoming(list, now)),
              (Titles{"later", "snoozed", "tieOld", "tieNew", "tieSame"}));
    // Only overdue reminders not yet shown need presenting, so "shown" drops out.
    EXPECT_EQ(titles(ReminderSchedule::needingPresentation(list, now)), (Titles{"early", "now"}));
}

TEST(ReminderSchedule, SnoozeEndingAfterThePresentationNeedsPresentingAgain) {
    Reminder r = reminderAt(now - 3600);
    r.lastPresentedAt = now - 3600;
    // The snooze ended after the presentation, so the presentation no longer counts and the
    // reminder must be shown again.
    r.snoozedUntil = now - 60;
    EXPECT_EQ(ReminderSchedule::needingPresentation({r}, now).size(), 1u);
    r.snoozedUntil = now + 60;
    EXPECT_TRUE(ReminderSchedule::needingPresentation({r}, now).empty());
    // While snoozed, the alarm is the snooze end.
    EXPECT_EQ(ReminderSchedule::nextAlarmDate(r, now), now + 60);
}

TEST(ReminderSchedule, AlarmDates) {
    const char* LA = "America/Los_Angeles";
    const Date laNow = at(LA, 2026, 6, 10, 12);
    Reminder unshown = reminderAt(at(LA, 2026, 6, 10, 8), LA);
    EXPECT_EQ(ReminderSchedule::nextAlarmDate(unshown, laNow), at(LA, 2026, 6, 10, 8)); // past: fire at once
    Reminder shownOnce = unshown;
    shownOnce.lastPresentedAt = at(LA, 2026, 6, 10, 8);
    // A one-off that has already been shown gets no further alarm.
    EXPECT_FALSE(ReminderSchedule::nextAlarmDate(shownOnce, laNow));
    // A shown repeating reminder: the next repeat after its due date's day, even when that's past too.
    Reminder shownDaily = reminderAt(at(LA, 2026, 6, 7, 8), LA, RepeatRule::daily);
    shownDaily.lastPresentedAt = at(LA, 2026, 6, 7, 8);
    // Due 7 June 08:00 and shown, the next daily repeat is 8 June 08:00, although that is also
    // before laNow.
    EXPECT_EQ(ReminderSchedule::nextAlarmDate(shownDaily, laNow), at(LA, 2026, 6, 8, 8));
    Reminder done = unshown;
    done.completedAt = laNow;
    EXPECT_FALSE(ReminderSchedule::nextAlarmDate(done, laNow));
    const Reminder ahead = reminderAt(laNow + 60, LA);
    // The list's alarm is the earliest single alarm: 8 June 08:00 beats ahead's 10 June 12:01, and
    // done and shownOnce have none.
    EXPECT_EQ(ReminderSchedule::nextAlarmDate(std::vector<Reminder>{ahead, shownDaily, done, shownOnce}, laNow),
              at(LA, 2026, 6, 8, 8));
}

TEST(WaitingSummary, CountsOverdueRemindersWithTheTodos) {
    Reminder a = reminderAt(now - 60);
    Reminder b = reminderAt(now - 120);
    b.isHighPriority = true;
    Reminder upcoming = reminderAt(now + 60);
    upcoming.isHighPriority = true;
    EXPECT_EQ(WaitingSummary::make({a, b, upcoming}, 3, 1, now), (WaitingSummary{5, 3, 1}));
}

} // namespace
} // namespace bramlo
