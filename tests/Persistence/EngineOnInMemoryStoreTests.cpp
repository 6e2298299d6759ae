// The reminder engine over the in-memory store of demo launches and of the
// storage-unavailable fallback, which takes any record without complaint.

#include "Persistence/InMemoryStore.h"
#include "Reminders/ReminderEngine.h"
#include "TestSupport/EngineDoubles.h"
#include "TestSupport/Reminders.h"
#include "TestSupport/ScopedTimeZone.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace bramlo {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

const char* const LA = "America/Los_Angeles";

// Not a moment at all: such a date used to arm the alarm for "now", and it
// fired without end.
TEST(EngineOnInMemoryStore, DatesThatAreNotFiniteAreRefusedBeforeAnythingChanges) {
    const testing::ScopedTimeZone zone(LA);
    const Date start = testing::at(LA, 2026, 6, 10, 12);

    // Each case pairs a name for the failure messages with an operation that gets the engine, a
    // copy of the stored reminder it may alter, and the non-finite date.
    struct Case {
        const char* name;
        std::function<void(ReminderEngine&, Reminder, Date)> operation; // the stored reminder, a bad date
    };
    // The bad date is passed in directly: one case for adding, one per date field of an updated
    // reminder, and one that updates with a reminder built at the bad date rather than the stored
    // one.
    const std::vector<Case> cases{
        {"add",
         [](ReminderEngine& e, Reminder, Date bad) {
             e.add({"Pay rent", {}, bad, RepeatRule::none, false});
         }},
        {"new due date",
         [](ReminderEngine& e, Reminder r, Date bad) {
             r.dueDate = bad;
             e.update(r);
         }},
        {"snoozed until",
         [](ReminderEngine& e, Reminder r, Date bad) {
             r.snoozedUntil = bad;
             e.update(r);
         }},
        {"anchor",
         [](ReminderEngine& e, Reminder r, Date bad) {
             r.anchorDate = bad;
             e.update(r);
         }},
        {"completed",
         [](ReminderEngine& e, Reminder r, Date bad) {
             r.completedAt = bad;
             e.update(r);
         }},
        {"last shown",
         [](ReminderEngine& e, Reminder r, Date bad) {
             r.lastPresentedAt = bad;
             e.update(r);
         }},
        {"created",
         [](ReminderEngine& e, Reminder r, Date bad) {
             r.createdAt = bad;
             e.update(r);
         }},
        {"new reminder by update",
         [](ReminderEngine& e, Reminder, Date bad) { e.update(testing::reminderAt(bad, LA)); }},
    };
    // Snoozing and completing take their dates from the clock.
    const std::vector<Case> clockCases{
        {"snooze", [](ReminderEngine& e, Reminder r, Date) { e.snooze(r.id, SnoozeOption::fiveMinutes); }},
        {"complete", [](ReminderEngine& e, Reminder r, Date) { e.complete(r.id); }},
    };

    // NaN and both infinities each run through every case, so 3 × (8 + 2) = 30 runs in all.
    for (const double bad :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        // When true, the clock cases run instead, and the bad value reaches the engine through the
        // clock rather than as an argument.
        for (const bool fromClock : {false, true}) {
            for (const Case& c : fromClock ? clockCases : cases) {
                // A fresh store, alarm, log and engine per run, so a change made by one case can't
                // leak into the next.
                const Reminder stored = testing::reminderAt(start + 600, LA, RepeatRule::none, "Stretch");
                auto store = std::make_shared<InMemoryStore>(std::vector<Reminder>{stored}, std::vector<Todo>{});
                auto log = std::make_shared<testing::CallLog>();
                auto alarm = std::make_shared<testing::FakeAlarm>(log);
                Date now = start;
                ReminderEngine engine(store, alarm, std::make_shared<testing::RecordingSafetyNet>(log),
                                      [&now] { return now; });
                int changes = 0;
                engine.onChange = [&changes] { ++changes; };
                engine.start();
                // Drops whatever start() logged, so the IsEmpty check below sees only calls made
                // by the operation.
                log->clear();
                // The clock turns bad only after start(), so start() itself runs on a valid
                // moment.
                if (fromClock) now = Date::fromReferenceSeconds(bad);

                try {
                    c.operation(engine, stored, Date::fromReferenceSeconds(bad));
                    // Reached only when nothing was thrown; ADD_FAILURE lets the checks below
                    // still run for this case.
                    ADD_FAILURE() << c.name << " with " << bad << " was accepted";
                } catch (const std::invalid_argument& error) {
                    EXPECT_THAT(error.what(), HasSubstr("is not a valid date and time")) << c.name;
                }
                // After the refusal, the store, the engine's list, the logged calls, the armed
                // alarm and the change count must all be as start() left them.
                EXPECT_EQ(store->allReminders(), std::vector<Reminder>{stored}) << c.name << " " << bad;
                EXPECT_EQ(engine.reminders(), std::vector<Reminder>{stored}) << c.name << " " << bad;
                EXPECT_THAT(*log, IsEmpty()) << c.name << " " << bad;
                // The alarm stays armed for the stored reminder's own due date, not for a moment
                // taken from the bad value.
                EXPECT_EQ(alarm->date(), stored.dueDate) << c.name << " " << bad;
                EXPECT_EQ(changes, 0) << c.name << " " << bad;
            }
        }
    }
}

TEST(EngineOnInMemoryStore, TheErrorNamesTheDateAndTheReminder) {
    auto store = std::make_shared<InMemoryStore>(std::vector<Reminder>{}, std::vector<Todo>{});
    auto log = std::make_shared<testing::CallLog>();
    ReminderEngine engine(store, std::make_shared<testing::FakeAlarm>(log),
                          std::make_shared<testing::RecordingSafetyNet>(log), [] { return testing::utc(2026, 6, 1); });
    engine.start();
    try {
        engine.add({"Pay rent", {}, Date::fromReferenceSeconds(std::nan("")), RepeatRule::monthly, false});
        // FAIL ends the test at once, unlike ADD_FAILURE in the loop above.
        FAIL() << "accepted";
    } catch (const std::invalid_argument& error) {
        // The message names the field and quotes the reminder's title.
        EXPECT_STREQ(error.what(), "The due date of \"Pay rent\" is not a valid date and time.");
    }
}

} // namespace
} // namespace bramlo
