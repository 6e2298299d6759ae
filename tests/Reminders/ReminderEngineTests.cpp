/*
 * Drives the reminder engine against test doubles and checks what it does and in what order. The
 * fake alarm and the recording safety net both append to one shared call log, and a hand-set clock
 * stands in for time. Each fixture test puts reminders straight into the scripted repository,
 * builds the engine lazily through engine(), and compares log entries such as alarm arming,
 * pending replacement, withdrawal, "onDue N" and "onChange". The file covers catch-up of missed
 * repeats on start and wake, reloads from another program, and the callbacks. It checks that
 * failed saves leave everything unchanged and that only a failed catch-up pauses the alarm. A free
 * helper runs quick-add text through an engine to check repeat dates around spring clock changes
 * and same-day repeats.
 */
#include "Reminders/ReminderEngine.h"

#include "Reminders/QuickAddParser.h"
#include "Reminders/SafetyNetPlan.h"
#include "TestSupport/EngineDoubles.h"
#include "TestSupport/Reminders.h"
#include "TestSupport/ScopedTimeZone.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace bramlo {
namespace {

using testing::at;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::reminderAt;

// Used for the scoped zone and for every fixture reminder, so dates built with at(LA, ...) match
// the engine's current zone.
const char* const LA = "America/Los_Angeles";

class ReminderEngineTest : public ::testing::Test {
protected:
    // Declared first, so it is set before the other members are built and undone only after the
    // engine and doubles are destroyed.
    const testing::ScopedTimeZone zone_{LA};

    // Built on first use, so a test can fill the repository or set failure flags before
    // construction. The clock lambda reads `now` through this, so moving `now` is seen by the
    // engine at once. onDue logs the batch size, appends the batch to `delivered`, then runs
    // `onDueExtra`, which lets a test call back into the engine from inside the callback.
    ReminderEngine& engine() {
        if (!engine_) {
            engine_ = std::make_unique<ReminderEngine>(repository, alarm, safetyNet, [this] { return now; });
            engine_->onDue = [this](const std::vector<Reminder>& due) {
                log->push_back("onDue " + std::to_string(due.size()));
                delivered.insert(delivered.end(), due.begin(), due.end());
                if (onDueExtra) onDueExtra(due);
            };
            engine_->onChange = [this] { log->push_back("onChange"); };
        }
        return *engine_;
    }

    // Writes into the repository's list behind the engine's back and returns the reminder, so the
    // test keeps its id and dates for later checks.
    Reminder stored(const Reminder& r) {
        repository->stored.push_back(r);
        return r;
    }

    // Moves the clock and fires the alarm when it is due.
    bool advanceTo(Date when) {
        now = when;
        // The result is what tests assert to know whether the engine's alarm handler actually ran
        // at this time.
        return alarm->fireIfDue(now);
    }

    // Hands back everything logged since the last call and empties the log, so each expectation
    // sees only the entries of one step.
    std::vector<std::string> takeLog() { return std::exchange(*log, {}); }

    // Expected log text for an alarm armed at `d`; "alarm none" is the entry when nothing is
    // armed.
    static std::string alarmAt(Date d) { return "alarm " + d.isoString(); }

    // Shared by the alarm and the safety net, so their entries interleave in call order.
    std::shared_ptr<testing::CallLog> log = std::make_shared<testing::CallLog>();
    std::shared_ptr<testing::ScriptedRepository> repository = std::make_shared<testing::ScriptedRepository>();
    std::shared_ptr<testing::FakeAlarm> alarm = std::make_shared<testing::FakeAlarm>(log);
    std::shared_ptr<testing::RecordingSafetyNet> safetyNet = std::make_shared<testing::RecordingSafetyNet>(log);
    // Noon on 10 June 2026 in LA. Offsets are seconds, so now + 60 is a minute later and + 86400 a
    // day.
    Date now = at(LA, 2026, 6, 10, 12);
    std::vector<Reminder> delivered;
    std::function<void(const std::vector<Reminder>&)> onDueExtra;
    // Declared last, so it is destroyed before the doubles and the zone; one test resets it early
    // on purpose.
    std::unique_ptr<ReminderEngine> engine_;
};

// With nothing stored, start reports nothing, disarms the alarm and plans no safety-net
// notifications.
TEST_F(ReminderEngineTest, StartWithAnEmptyStoreCancelsTheAlarmAndClearsThePlan) {
    EXPECT_THAT(engine().start(), IsEmpty());
    EXPECT_THAT(takeLog(), ElementsAre("alarm none", "replacePending 0"));
}

TEST_F(ReminderEngineTest, StartCatchesUpAMissedDailyReminderOnce) {
    // Stored for 7 June 9:00 while now is 10 June noon: start moves it to 10 June 9:00, the latest
    // occurrence not after now. It is saved once and returned once; the missed 8th and 9th are not
    // reported.
    const Reminder daily = stored(reminderAt(at(LA, 2026, 6, 7, 9), LA, RepeatRule::daily));
    const auto waiting = engine().start();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].dueDate, at(LA, 2026, 6, 10, 9));
    EXPECT_EQ(repository->upsertCalls, 1);
    EXPECT_EQ(repository->stored[0].dueDate, at(LA, 2026, 6, 10, 9));
    // Handed off, so it counts as shown: the alarm waits for tomorrow's repeat.
    EXPECT_THAT(takeLog(), ElementsAre(alarmAt(at(LA, 2026, 6, 11, 9)), "replacePending 1"));
    // The safety-net entry sits 30 seconds after the next repeat the alarm waits for.
    EXPECT_EQ(safetyNet->pending[0].date, at(LA, 2026, 6, 11, 9) + 30);
    EXPECT_TRUE(engine().isHandedOff(daily.id));
}

TEST_F(ReminderEngineTest, StartPassesOnALoadError) {
    repository->failLoad = true;
    // The load throws before anything is armed or planned, so the log stays empty.
    EXPECT_THROW(engine().start(), std::runtime_error);
    EXPECT_THAT(takeLog(), IsEmpty());
}

TEST_F(ReminderEngineTest, AlarmReportsOnlyRemindersNotHandedOffBefore) {
    const Reminder first = stored(reminderAt(now + 60, LA, RepeatRule::none, "first"));
    const Reminder second = stored(reminderAt(now + 120, LA, RepeatRule::none, "second"));
    engine().start();
    takeLog();

    // The first fire brings only "first". The alarm moves on to "second", and the pending count of
    // 1 is "second" alone, since "first" is handed off.
    ASSERT_TRUE(advanceTo(now + 60));
    EXPECT_THAT(takeLog(), ElementsAre(alarmAt(now + 60), "replacePending 1", "onDue 1", "onChange"));
    // Fired again with nothing new ("first" still waits in the app's queue):
    // the alarm is re-armed but nobody is told.
    alarm->fire();
    // `now` has already moved, so alarmAt(now + 60) here is the second reminder's time, now+120
    // from the start.
    EXPECT_THAT(takeLog(), ElementsAre(alarmAt(now + 60), "replacePending 1"));
    // The second fire at the original now+120 brings only "second"; nothing is left to arm or
    // plan.
    ASSERT_TRUE(advanceTo(now + 60));
    EXPECT_THAT(takeLog(), ElementsAre("alarm none", "replacePending 0", "onDue 1", "onChange"));
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].id, first.id);
    EXPECT_EQ(delivered[1].id, second.id);
}

// The store took another program's file: a reminder added there that is due
// fires now, one already handed off and still there isn't handed twice, and
// one removed there leaves the safety net and the notifications.
TEST_F(ReminderEngineTest, AReloadFiresWhatIsNewlyDueAndForgetsWhatIsGone) {
    // One minute overdue, so start hands it off; "removed elsewhere" lies an hour ahead and is
    // only planned.
    const Reminder shown = stored(reminderAt(now - 60, LA, RepeatRule::none, "shown"));
    const Reminder removed = stored(reminderAt(now + 3600, LA, RepeatRule::none, "removed elsewhere"));
    ASSERT_EQ(engine().start().size(), 1u);
    takeLog();

    const Reminder added = reminderAt(now - 30, LA, RepeatRule::none, "added elsewhere");
    // Stands in for the other program's file: "removed elsewhere" is gone and an overdue reminder
    // appears.
    repository->stored = {shown, added};
    const std::vector<Uuid> gone = engine().reload();

    EXPECT_THAT(gone, ElementsAre(removed.id));
    const std::string name = SafetyNetPlan::identifier(removed.id);
    // The gone reminder's pending and delivered notifications are withdrawn first, then the engine
    // re-arms and reports. The alarm is "none" because "shown" stays handed off and "added" is
    // reported now.
    EXPECT_THAT(takeLog(), ElementsAre("removePending 1 " + name, "removeDelivered 1 " + name, "alarm none",
                                       "replacePending 0", "onDue 1", "onChange"));
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].id, added.id);
    EXPECT_EQ(engine().reminders().size(), 2u);
}

TEST_F(ReminderEngineTest, OnDueMayCallBackIntoTheEngine) {
    const Reminder r = stored(reminderAt(now + 60, LA, RepeatRule::daily));
    // Re-enters the engine from inside onDue. The checks after the fire show the nested
    // markPresented took effect: the reminder is presented, is no longer handed off, and the alarm
    // moved to the next daily repeat, 86400 seconds on.
    onDueExtra = [this](const std::vector<Reminder>& due) {
        std::vector<Uuid> ids;
        for (const auto& d : due) ids.push_back(d.id);
        engine().markPresented(ids);
    };
    engine().start();
    takeLog();
    ASSERT_TRUE(advanceTo(now + 60));
    EXPECT_TRUE(engine().reminders()[0].isPresented());
    EXPECT_FALSE(engine().isHandedOff(r.id));
    EXPECT_EQ(alarm->date(), r.dueDate + 86400);
}

TEST_F(ReminderEngineTest, WakeReturnsRemindersHandedOffBeforeTheSleep) {
    stored(reminderAt(now + 60, LA));
    engine().start();
    advanceTo(now + 60);
    // willSleep disarms the alarm even though a handed-off reminder is still waiting.
    engine().willSleep();
    EXPECT_FALSE(alarm->date());
    takeLog();
    now = now + 3600;
    // On waking, the reminder handed off before the sleep is returned again, and nothing is left
    // to arm.
    EXPECT_EQ(engine().didWake().size(), 1u);
    EXPECT_THAT(takeLog(), ElementsAre("alarm none", "replacePending 0"));
}

TEST_F(ReminderEngineTest, WhileAsleepChangesAreSavedButNothingIsArmed) {
    engine().start();
    engine().willSleep();
    // The first two entries come from start; sleeping disarms the alarm and removes every pending
    // safety-net notification.
    EXPECT_THAT(takeLog(), ElementsAre("alarm none", "replacePending 0", "alarm none", "removeAllPending"));
    engine().add({"water the plants", std::nullopt, now + 600, RepeatRule::none, false});
    // While asleep, add saves and reports a change but arms nothing, and refreshSafetyNet plans
    // nothing.
    EXPECT_THAT(takeLog(), ElementsAre("onChange"));
    EXPECT_EQ(repository->stored.size(), 1u);
    engine().refreshSafetyNet();
    EXPECT_THAT(takeLog(), IsEmpty());
    engine().didWake();
    // didWake arms for the reminder added during sleep.
    EXPECT_THAT(takeLog(), ElementsAre(alarmAt(now + 600), "replacePending 1"));
}

TEST_F(ReminderEngineTest, SnoozingAHandedOffReminderReportsItAgainWhenTheSnoozeEnds) {
    const Reminder r = stored(reminderAt(now + 60, LA));
    engine().start();
    advanceTo(now + 60);
    // Snoozing clears the handed-off mark, so the reminder can be reported a second time.
    engine().snooze(r.id, SnoozeOption::fiveMinutes);
    EXPECT_FALSE(engine().isHandedOff(r.id));
    takeLog();
    // `now` is already one minute on, so this is exactly five minutes after the snooze.
    ASSERT_TRUE(advanceTo(now + 300));
    EXPECT_THAT(takeLog(), ElementsAre("alarm none", "replacePending 0", "onDue 1", "onChange"));
    EXPECT_EQ(delivered.size(), 2u);
}

TEST_F(ReminderEngineTest, OperationsCallTheSafetyNetInOrder) {
    const Reminder r = stored(reminderAt(now + 3600, LA));
    engine().start();
    takeLog();
    const std::string name = SafetyNetPlan::identifier(r.id);

    // A one-hour snooze from now lands on the reminder's own time, now+3600, so the alarm date is
    // unchanged. Its delivered notification is withdrawn before re-arming.
    engine().snooze(r.id, SnoozeOption::oneHour);
    EXPECT_THAT(takeLog(),
                ElementsAre("removeDelivered 1 " + name, alarmAt(now + 3600), "replacePending 1", "onChange"));
    engine().complete(r.id);
    // Completing withdraws the delivered notification and leaves nothing to arm; pending entries
    // are replaced wholesale with none.
    EXPECT_THAT(takeLog(), ElementsAre("removeDelivered 1 " + name, "alarm none", "replacePending 0", "onChange"));
    EXPECT_TRUE(repository->stored[0].isCompleted());
    engine().deleteReminder(r.id);
    // Deleting withdraws both pending and delivered notifications by the reminder's identifier.
    EXPECT_THAT(takeLog(), ElementsAre("removePending 1 " + name, "removeDelivered 1 " + name, "alarm none",
                                       "replacePending 0", "onChange"));
    EXPECT_THAT(engine().reminders(), IsEmpty());
    // Unknown ids: complete and snooze do nothing at all.
    engine().complete(r.id);
    engine().snooze(r.id, SnoozeOption::tomorrow);
    EXPECT_THAT(takeLog(), IsEmpty());
}

TEST_F(ReminderEngineTest, MarkPresentedStampsTheFireDateWhenItLiesAhead) {
    const Reminder ahead = stored(reminderAt(now + 600, LA));
    const Uuid unknown = Uuid::random();
    engine().start();
    takeLog();
    // One id due ahead and one unknown; both identifiers are withdrawn, including the unknown one.
    engine().markPresented({ahead.id, unknown});
    // The stamp is the fire date still to come, not the present time.
    EXPECT_EQ(engine().reminders()[0].lastPresentedAt, now + 600);
    const std::string names = "2 " + SafetyNetPlan::identifier(ahead.id) + " " + SafetyNetPlan::identifier(unknown);
    // Still ahead, so the alarm and the safety net keep its time; it just won't be reported again.
    EXPECT_THAT(takeLog(), ElementsAre("removePending " + names, "removeDelivered " + names, alarmAt(now + 600),
                                       "replacePending 1", "onChange"));
    advanceTo(now + 600);
    // Because it was stamped in advance, the fire reports nothing.
    EXPECT_TRUE(delivered.empty());
}

TEST_F(ReminderEngineTest, AddCleansTheDraftAndStampsTheCurrentZone) {
    engine().start();
    // A blank title becomes "Reminder", a blank note becomes none, and the current zone, the
    // creation time and the anchor are filled in.
    const Reminder r = engine().add({"  \n ", std::optional<std::string>("   "), now + 60, RepeatRule::weekly, true});
    EXPECT_EQ(r.title, "Reminder");
    EXPECT_FALSE(r.note);
    EXPECT_EQ(r.timeZoneID, LA);
    EXPECT_EQ(r.createdAt, now);
    EXPECT_EQ(r.anchorDate, r.dueDate);
    // Surrounding whitespace, including a newline, is trimmed from the note.
    EXPECT_EQ(engine().add({" Tea ", std::optional<std::string>(" green\n"), now, RepeatRule::none, false}).note,
              "green");
    EXPECT_EQ(engine().reminders().size(), 2u);
}

// Adds what quick add makes of the text to an engine in the zone, then, as
// each occurrence comes, fires the alarm and ticks the reminder off: the due
// dates it takes, `count` of them, each the alarm's date too.
std::vector<Date> duesOfQuickAdded(const std::string& zoneName, Date typedAt, const std::string& text, size_t count) {
    // Sets the process zone for the helper's lifetime, so the engine and the parser both work in
    // the case's zone.
    const testing::ScopedTimeZone zone(zoneName);
    Date now = typedAt;
    auto log = std::make_shared<testing::CallLog>();
    auto alarm = std::make_shared<testing::FakeAlarm>(log);
    // Its own engine and doubles, independent of the fixture; the clock lambda reads the local
    // `now` by reference.
    ReminderEngine engine(std::make_shared<testing::ScriptedRepository>(), alarm,
                          std::make_shared<testing::RecordingSafetyNet>(log), [&] { return now; });
    std::vector<Uuid> due;
    engine.onDue = [&](const std::vector<Reminder>& reminders) {
        for (const Reminder& r : reminders) due.push_back(r.id);
    };
    engine.start();
    const auto parsed = QuickAddParser(testing::calendarIn(zoneName)).parse(text, now);
    // A parse that fails records a failure and returns no dates, so the caller's comparison fails
    // as well.
    if (!parsed || !parsed->isReminder()) {
        ADD_FAILURE() << "no reminder";
        return {};
    }
    const Uuid id = engine.add(*parsed->reminderDraft()).id;
    std::vector<Date> dues;
    while (dues.size() < count) {
        // Read again on each pass because complete moves a repeating reminder to its next
        // occurrence.
        const Date dueDate = engine.reminder(id)->dueDate;
        dues.push_back(dueDate);
        EXPECT_EQ(alarm->date(), dueDate);
        now = dueDate;
        // The alarm must fire at exactly the due date and bring only this reminder; otherwise the
        // loop stops rather than collecting wrong dates.
        if (!alarm->fireIfDue(now) || due != std::vector<Uuid>{id}) {
            ADD_FAILURE() << "the alarm did not bring the reminder at " << dueDate.isoString();
            break;
        }
        due.clear();
        engine.complete(id);
    }
    return dues;
}

// A repeating reminder typed for an hour that the spring clock change skips,
// or typed just before the change, is added from quick add and ticked off as
// each occurrence comes: only an occurrence whose hour doesn't exist on its
// day may move to the end of the gap; every other one is at the hour typed.
TEST(ReminderEngineClockChange, RepeatsComeBackAtTheHourTyped) {
    const std::string ny = "America/New_York";
    const std::string london = "Europe/London";
    struct Case {
        std::string zone;
        Date now;
        std::string text;
        std::vector<Date> dues;
    };
    // The UTC entries are the occurrences on the skipped day. 7:15 UTC on 8 March is 3:15 EDT, one
    // hour past the typed 2:15, and the next day returns to 2:15. The London case works the same
    // way: 1:30 UTC on 29 March is 2:30 BST. The weekday case skips Sunday 8 March altogether.
    const std::vector<Case> cases{
        {ny,
         at(ny, 2026, 3, 7, 23, 30),
         "run backup every day at 2:15am",
         {testing::utc(2026, 3, 8, 7, 15), at(ny, 2026, 3, 9, 2, 15), at(ny, 2026, 3, 10, 2, 15),
          at(ny, 2026, 3, 11, 2, 15)}},
        {ny,
         at(ny, 2026, 3, 7, 23, 30),
         "church every sunday at 2:30am",
         {testing::utc(2026, 3, 8, 7, 30), at(ny, 2026, 3, 15, 2, 30), at(ny, 2026, 3, 22, 2, 30)}},
        {ny,
         at(ny, 2026, 3, 7, 23, 30),
         "rent every month on the 8th at 2:30am",
         {testing::utc(2026, 3, 8, 7, 30), at(ny, 2026, 4, 8, 2, 30), at(ny, 2026, 5, 8, 2, 30)}},
        {ny,
         at(ny, 2026, 3, 7, 10, 0),
         "standup every weekday at 2:30am",
         {at(ny, 2026, 3, 9, 2, 30), at(ny, 2026, 3, 10, 2, 30), at(ny, 2026, 3, 11, 2, 30)}},
        {ny,
         at(ny, 2026, 3, 5, 10, 0),
         "meds every day at 2:30am",
         {at(ny, 2026, 3, 6, 2, 30), at(ny, 2026, 3, 7, 2, 30), testing::utc(2026, 3, 8, 7, 30),
          at(ny, 2026, 3, 9, 2, 30), at(ny, 2026, 3, 10, 2, 30)}},
        {london,
         at(london, 2026, 3, 28, 23, 30),
         "feed baby every day at 1:30am",
         {testing::utc(2026, 3, 29, 1, 30), at(london, 2026, 3, 30, 1, 30), at(london, 2026, 3, 31, 1, 30)}},
    };
    for (const Case& c : cases) {
        // Names the zone and text in any failure, since all cases share one test.
        SCOPED_TRACE(c.zone + " " + c.text);
        EXPECT_EQ(duesOfQuickAdded(c.zone, c.now, c.text, c.dues.size()), c.dues);
    }
}

// A repeat whose day is named, typed on that day early, with a full hour
// still to come that day, and with none left, with and without a time: it
// keeps the day named (today's next full hour at the earliest, else the
// rule's next day), and the ones after come at the hour typed, or at 9:00
// where none was, never at the hour the first one took.
TEST(ReminderEngineQuickAdd, ARepeatNamedByItsDayKeepsItWhenTypedLateOnIt) {
    const std::string ny = "America/New_York";
    // Builds 2026 New York dates on the hour.
    const auto on = [&](int month, int day, int hour) { return at(ny, 2026, month, day, hour, 0); };
    struct Typed {
        int hour;
        int minute;
    };
    // 7:30 leaves the whole day, 22:00 leaves one full hour (23:00), and 23:30 leaves none.
    const Typed early{7, 30}, evening{22, 0}, late{23, 30};
    struct Case {
        std::string text;
        Typed typed; // on Thursday 5 March 2026
        std::vector<Date> dues;
    };
    // For example, "gym every thursday" typed at 22:00 fires at 23:00 that Thursday, then on 12
    // March at 9:00, not at 23:00.
    const std::vector<Case> cases{
        {"gym every thursday", early, {on(3, 5, 9), on(3, 12, 9)}},
        {"gym every thursday", evening, {on(3, 5, 23), on(3, 12, 9)}},
        {"gym every thursday", late, {on(3, 12, 9), on(3, 19, 9)}},
        {"gym every thursday at 7pm", early, {on(3, 5, 19), on(3, 12, 19)}},
        {"gym every thursday at 7pm", evening, {on(3, 12, 19), on(3, 19, 19)}},
        {"gym every thursday at 7pm", late, {on(3, 12, 19), on(3, 19, 19)}},
        {"pay rent every month on the 5th", early, {on(3, 5, 9), on(4, 5, 9)}},
        {"pay rent every month on the 5th", evening, {on(3, 5, 23), on(4, 5, 9)}},
        {"pay rent every month on the 5th", late, {on(4, 5, 9), on(5, 5, 9)}},
        {"pay rent every month on the 5th at 7pm", early, {on(3, 5, 19), on(4, 5, 19)}},
        {"pay rent every month on the 5th at 7pm", evening, {on(4, 5, 19), on(5, 5, 19)}},
        {"pay rent every month on the 5th at 7pm", late, {on(4, 5, 19), on(5, 5, 19)}},
        {"journal every day from today", early, {on(3, 5, 9), on(3, 6, 9)}},
        {"journal every day from today", evening, {on(3, 5, 23), on(3, 6, 9)}},
        {"journal every day from today", late, {on(3, 6, 9), on(3, 7, 9)}},
        {"journal every day from today at 7pm", early, {on(3, 5, 19), on(3, 6, 19)}},
        {"journal every day from today at 7pm", evening, {on(3, 6, 19), on(3, 7, 19)}},
        {"journal every day from today at 7pm", late, {on(3, 6, 19), on(3, 7, 19)}},
        // Friday's next is Monday.
        {"standup every weekday from today", early, {on(3, 5, 9), on(3, 6, 9), on(3, 9, 9)}},
        {"standup every weekday from today", evening, {on(3, 5, 23), on(3, 6, 9), on(3, 9, 9)}},
        {"standup every weekday from today", late, {on(3, 6, 9), on(3, 9, 9)}},
        {"standup every weekday from today at 7pm", early, {on(3, 5, 19), on(3, 6, 19), on(3, 9, 19)}},
        {"standup every weekday from today at 7pm", evening, {on(3, 6, 19), on(3, 9, 19)}},
        {"standup every weekday from today at 7pm", late, {on(3, 6, 19), on(3, 9, 19)}},
    };
    for (const Case& c : cases) {
        // Every case is typed on 5 March in New York; only the time varies.
        const Date typedAt = at(ny, 2026, 3, 5, c.typed.hour, c.typed.minute);
        SCOPED_TRACE(c.text + " typed at " + typedAt.isoString());
        EXPECT_EQ(duesOfQuickAdded(ny, typedAt, c.text, c.dues.size()), c.dues);
    }
}

TEST_F(ReminderEngineTest, UpdateResetsStateOnlyWhenRescheduled) {
    // Overdue, snoozed and already presented, so a reschedule has state to clear.
    Reminder r = reminderAt(now - 600, LA, RepeatRule::daily);
    r.snoozedUntil = now + 60;
    r.lastPresentedAt = now - 600;
    stored(r);
    engine().start();

    Reminder renamed = engine().reminders()[0];
    renamed.title = "Renamed";
    // A change that keeps the due date is stored exactly as given, snooze and presented stamp
    // included.
    engine().update(renamed);
    EXPECT_EQ(engine().reminders()[0], renamed);

    Reminder moved = renamed;
    moved.dueDate = now + 7200;
    // Moving the due date resets the anchor to it and clears the snooze, presented and completed
    // stamps.
    engine().update(moved);
    const Reminder& after = engine().reminders()[0];
    EXPECT_EQ(after.anchorDate, now + 7200);
    EXPECT_FALSE(after.snoozedUntil || after.lastPresentedAt || after.completedAt);

    Reminder newcomer = reminderAt(now + 50, LA);
    // An id the engine doesn't know is appended as a new reminder.
    engine().update(newcomer);
    EXPECT_EQ(engine().reminders().back(), newcomer);
}

TEST_F(ReminderEngineTest, TimeZoneChangeLeavesCompletedRemindersAlone) {
    Reminder done = reminderAt(at(LA, 2026, 6, 11, 9), LA);
    done.completedAt = now;
    stored(done);
    const Reminder open = stored(reminderAt(at(LA, 2026, 6, 11, 9), LA));
    engine().start();
    takeLog();
    // The completed reminder is untouched. The open one keeps its 9:00 wall time and is
    // re-expressed in New York, in a single write.
    engine().timeZoneDidChange(*TimeZone::named("America/New_York"));
    EXPECT_EQ(engine().reminders()[0], done);
    EXPECT_EQ(engine().reminders()[1].dueDate, at("America/New_York", 2026, 6, 11, 9));
    EXPECT_EQ(repository->upsertCalls, 1);
    EXPECT_EQ(takeLog().back(), "onChange");
    (void)open;
}

TEST_F(ReminderEngineTest, FailedSaveChangesNothing) {
    const Reminder r = stored(reminderAt(now + 600, LA));
    engine().start();
    takeLog();
    // The next write throws. After each failure the in-memory list and the log must both be
    // unchanged.
    repository->failUpsertsAfter = 0;
    EXPECT_THROW(engine().complete(r.id), std::runtime_error);
    EXPECT_THROW(engine().add({"x", std::nullopt, now, RepeatRule::none, false}), std::runtime_error);
    repository->failDelete = true;
    // The delete fails through its own flag, not through an upsert.
    EXPECT_THROW(engine().deleteReminder(r.id), std::runtime_error);
    EXPECT_THAT(takeLog(), IsEmpty());
    EXPECT_EQ(engine().reminders(), std::vector<Reminder>{r});
}

TEST_F(ReminderEngineTest, MarkPresentedWritesTheBatchOnceOrNotAtAll) {
    const Reminder a = stored(reminderAt(now - 60, LA, RepeatRule::none, "a"));
    const Reminder b = stored(reminderAt(now - 30, LA, RepeatRule::none, "b"));
    const Reminder c = stored(reminderAt(now - 10, LA, RepeatRule::none, "c"));
    engine().start();
    takeLog();
    const int writesBefore = repository->upsertCalls;

    // A failed write: none of the batch is presented, all stay handed off (so
    // the next launch or wake presents them again), nothing is withdrawn,
    // re-armed or reported.
    repository->failUpsertsAfter = writesBefore;
    // The whole batch fails together; no reminder is left half-marked in memory or in the store.
    EXPECT_THROW(engine().markPresented({a.id, b.id, c.id}), std::runtime_error);
    for (const Reminder& r : engine().reminders()) {
        EXPECT_FALSE(r.isPresented()) << r.title;
        EXPECT_TRUE(engine().isHandedOff(r.id)) << r.title;
    }
    EXPECT_THAT(takeLog(), IsEmpty());
    for (const Reminder& r : repository->stored) EXPECT_FALSE(r.isPresented()) << r.title;

    // Once the store works again the batch, an id given twice and an unknown
    // one among it, is written in one go.
    repository->failUpsertsAfter.reset();
    repository->listSizes.clear();
    // A duplicate id and an unknown id are mixed in. The count of writesBefore + 2 covers the
    // failed attempt and this one, and the single list of size 3 holds only the three distinct
    // known reminders.
    engine().markPresented({c.id, a.id, c.id, Uuid::random(), b.id});
    EXPECT_EQ(repository->upsertCalls, writesBefore + 2);
    EXPECT_THAT(repository->listSizes, ElementsAre(3u));
    for (const Reminder& r : engine().reminders()) {
        EXPECT_TRUE(r.isPresented()) << r.title;
        EXPECT_FALSE(engine().isHandedOff(r.id)) << r.title;
    }
    const auto calls = takeLog();
    ASSERT_EQ(calls.size(), 5u);
    // The withdrawal names all five ids given, duplicate and unknown included; then come the
    // delivered withdrawal, arming, planning and onChange.
    EXPECT_EQ(calls[0].rfind("removePending 5 ", 0), 0u) << calls[0];
    EXPECT_EQ(calls[4], "onChange");
}

TEST_F(ReminderEngineTest, FailedCatchUpDoesNotFireInALoop) {
    Reminder daily = reminderAt(at(LA, 2026, 6, 7, 9), LA, RepeatRule::daily);
    // Already presented at its due date, so start must move it forward, and that save is made to
    // fail.
    daily.lastPresentedAt = daily.dueDate;
    stored(daily);
    repository->failUpsertsAfter = 0; // the catch-up can't move it forward
    engine().start();
    // Its next repeat (8 June) lies in the past; without a pause this would fire at once, forever.
    EXPECT_EQ(alarm->date(), now + ReminderEngine::retryDelayAfterFailedSave);
    const int writes = repository->upsertCalls;
    // One second later is still too early to fire.
    EXPECT_FALSE(advanceTo(now + 1));
    EXPECT_TRUE(advanceTo(now + 60));
    // The retry fire tries the catch-up write once more, fails again and pauses again.
    EXPECT_EQ(repository->upsertCalls, writes + 1);
    EXPECT_EQ(alarm->date(), now + ReminderEngine::retryDelayAfterFailedSave);
    // Once the store works again the reminder moves on and the alarm returns to its own time.
    repository->failUpsertsAfter.reset();
    advanceTo(now + 60);
    // With the store working, the retry moves the reminder to its latest past occurrence, 10 June
    // 9:00.
    EXPECT_EQ(engine().reminders()[0].dueDate, at(LA, 2026, 6, 10, 9));
}

// The pause exists for a catch-up that can't be saved. A failed save of any
// other kind used to pause the next alarm too, whatever it was for.
TEST_F(ReminderEngineTest, AFailedSaveOutsideACatchUpLeavesTheNextAlarmOnTime) {
    const Reminder soon = stored(reminderAt(now + 20, LA, RepeatRule::none, "soon"));
    const Reminder other = stored(reminderAt(now + 3600, LA, RepeatRule::daily, "other"));
    struct Case {
        const char* name;
        std::function<void(ReminderEngine&)> failing;
    };
    // Each case is an operation that writes outside a catch-up and is made to fail.
    const std::vector<Case> cases{
        {"update",
         [&](ReminderEngine& e) {
             Reminder r = other;
             r.title = "renamed";
             e.update(r);
         }},
        {"complete", [&](ReminderEngine& e) { e.complete(other.id); }},
        {"snooze", [&](ReminderEngine& e) { e.snooze(other.id, SnoozeOption::oneHour); }},
        {"mark presented", [&](ReminderEngine& e) { e.markPresented({other.id}); }},
        {"add",
         [&](ReminderEngine& e) {
             e.add({"new", std::nullopt, now + 7200, RepeatRule::none, false});
         }},
        {"time zone", [&](ReminderEngine& e) { e.timeZoneDidChange(*TimeZone::named("Asia/Tokyo")); }},
    };
    engine().start();
    for (const Case& c : cases) {
        repository->failUpsertsAfter = 0;
        EXPECT_THROW(c.failing(engine()), std::runtime_error) << c.name;
        repository->failUpsertsAfter.reset();
        // Forces a reschedule; the alarm must still be on "soon", with no retry pause.
        engine().clockDidChange(); // any later reschedule
        EXPECT_EQ(alarm->date(), soon.dueDate) << c.name;
    }
}

TEST_F(ReminderEngineTest, AFailedCatchUpPausesOnlyTheRemindersItCouldNotMove) {
    Reminder behind = reminderAt(at(LA, 2026, 6, 7, 9), LA, RepeatRule::daily, "behind");
    behind.lastPresentedAt = behind.dueDate;
    stored(behind);
    const Reminder soon = stored(reminderAt(now + 20, LA, RepeatRule::none, "soon"));
    repository->failUpsertsAfter = 0;
    engine().start();
    // The failed catch-up of "behind" doesn't delay "soon", which is still armed at its own time.
    EXPECT_EQ(alarm->date(), now + 20);

    // The alarm for "soon" tries the catch-up again, fails, and pauses from then.
    ASSERT_TRUE(advanceTo(now + 20));
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_EQ(alarm->date(), now + ReminderEngine::retryDelayAfterFailedSave);

    // Once the user saves it, it has its own exact time again.
    repository->failUpsertsAfter.reset();
    Reminder edited = engine().reminders()[0];
    edited.dueDate = now + 5;
    // A successful update of the paused reminder lifts its pause, so the alarm takes its exact
    // time again.
    engine().update(edited);
    EXPECT_EQ(alarm->date(), now + 5);
    (void)soon;
}

TEST_F(ReminderEngineTest, ACatchUpSavesEveryMovedReminderInOneWrite) {
    for (int hour : {7, 8, 9}) stored(reminderAt(at(LA, 2026, 6, 7, hour), LA, RepeatRule::daily));
    Reminder done = reminderAt(at(LA, 2026, 6, 7, 10), LA, RepeatRule::daily, "done");
    done.completedAt = at(LA, 2026, 6, 7, 11);
    stored(done);
    stored(reminderAt(at(LA, 2026, 6, 7, 10), LA, RepeatRule::none, "once"));
    stored(reminderAt(at(LA, 2026, 6, 30, 10), LA, RepeatRule::weekly, "ahead"));

    // Three dailies stored on 7 June, a completed daily, an overdue one-off and a weekly due on 30
    // June. Only the three open dailies move.
    EXPECT_EQ(engine().start().size(), 4u); // three moved dailies and the overdue one-off
    EXPECT_EQ(repository->upsertCalls, 1);
    // One write holding just the three moved reminders; the others are not rewritten.
    EXPECT_THAT(repository->listSizes, ElementsAre(3u));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(engine().reminders()[i].dueDate, at(LA, 2026, 6, 10, 7 + i));
    EXPECT_EQ(repository->stored, engine().reminders());
    EXPECT_EQ(engine().reminders()[3], done);

    // Asleep for a week: one write on waking. A clock change with nothing missed writes nothing.
    engine().willSleep();
    now = now + 7 * 86400.0;
    EXPECT_EQ(engine().didWake().size(), 4u);
    engine().clockDidChange();
    EXPECT_THAT(repository->listSizes, ElementsAre(3u, 3u));
    // Asleep a week: waking writes the three again in one list, and the clock change adds no
    // write. The 9:00 daily reaches 17 June.
    EXPECT_EQ(engine().reminders()[2].dueDate, at(LA, 2026, 6, 17, 9));
}

TEST_F(ReminderEngineTest, AFailedCatchUpMovesNoneOfItsReminders) {
    stored(reminderAt(at(LA, 2026, 6, 7, 7), LA, RepeatRule::daily, "a"));
    stored(reminderAt(at(LA, 2026, 6, 7, 8), LA, RepeatRule::daily, "b"));
    repository->failUpsertsAfter = 0;
    engine().start();
    // The failed write moves neither reminder in memory, so memory and store still agree.
    EXPECT_EQ(engine().reminders(), repository->stored);
    EXPECT_EQ(engine().reminders()[1].dueDate, at(LA, 2026, 6, 7, 8));

    repository->failUpsertsAfter.reset();
    engine().clockDidChange();
    // The next reschedule retries and moves both to 10 June.
    EXPECT_EQ(engine().reminders()[0].dueDate, at(LA, 2026, 6, 10, 7));
    EXPECT_EQ(engine().reminders()[1].dueDate, at(LA, 2026, 6, 10, 8));
    EXPECT_EQ(repository->stored, engine().reminders());
}

TEST_F(ReminderEngineTest, TimeZoneChangeSavesInOneWriteAndReportsAFailure) {
    stored(reminderAt(at(LA, 2026, 6, 11, 9), LA, RepeatRule::none, "a"));
    stored(reminderAt(at(LA, 2026, 6, 12, 9), LA, RepeatRule::daily, "b"));
    engine().start();
    takeLog();
    const auto before = engine().reminders();

    repository->failUpsertsAfter = 0;
    EXPECT_THROW(engine().timeZoneDidChange(*TimeZone::named("Europe/Paris")), std::runtime_error);
    // The failed write leaves every date as it was and logs nothing.
    EXPECT_EQ(engine().reminders(), before);
    EXPECT_THAT(takeLog(), IsEmpty());

    repository->failUpsertsAfter.reset();
    engine().timeZoneDidChange(*TimeZone::named("Europe/Paris"));
    // On success, both reminders go out in one write, and the daily keeps its 9:00 wall time in
    // Paris.
    EXPECT_THAT(repository->listSizes, ElementsAre(2u));
    EXPECT_EQ(engine().reminders()[1].dueDate, at("Europe/Paris", 2026, 6, 12, 9));
    EXPECT_EQ(takeLog().back(), "onChange");
}

TEST_F(ReminderEngineTest, AnAlarmAfterTheEngineIsGoneDoesNothing) {
    stored(reminderAt(now + 60, LA));
    engine().start();
    // Taken from the fake alarm so it can be called after the engine is destroyed.
    auto handler = alarm->takeHandler();
    ASSERT_TRUE(handler);
    engine_.reset();
    now = now + 120;
    // The handler must do nothing once its engine is gone, so nothing is delivered.
    handler(); // must not touch the destroyed engine
    EXPECT_TRUE(delivered.empty());
}

} // namespace
} // namespace bramlo
