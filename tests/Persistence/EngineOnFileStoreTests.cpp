#include "Persistence/JSONFileStore.h"
#include "Reminders/ReminderEngine.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/Dates.h"
#include "TestSupport/EngineDoubles.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

const char* const LA = "America/Los_Angeles";

class EngineOnFileStore : public ::testing::Test {
protected:
    EngineOnFileStore() {
        ::setenv("TZ", LA, 1);
        SystemZone::refresh();
    }

    // A new engine on a newly opened store, as after a restart of the program.
    void relaunch() {
        engine.reset();
        auto store = std::make_shared<JSONFileStore>(folder / "Bramlo.json");
        engine = std::make_unique<ReminderEngine>(store, alarm, safetyNet, [this] { return now; });
        engine->onDue = [this](const std::vector<Reminder>& due) { dueCalls.push_back(due); };
        launchWaiting = engine->start();
    }

    testing::TemporaryFolder folder;
    std::shared_ptr<testing::CallLog> log = std::make_shared<testing::CallLog>();
    std::shared_ptr<testing::FakeAlarm> alarm = std::make_shared<testing::FakeAlarm>(log);
    std::shared_ptr<testing::RecordingSafetyNet> safetyNet = std::make_shared<testing::RecordingSafetyNet>(log);
    Date now = testing::at(LA, 2026, 6, 10, 12);
    std::unique_ptr<ReminderEngine> engine;
    std::vector<Reminder> launchWaiting;
    std::vector<std::vector<Reminder>> dueCalls;
};

TEST_F(EngineOnFileStore, AReminderSurvivesARestartAndIsHandedOffOnce) {
    relaunch();
    const Reminder added = engine->add({"Stretch", std::nullopt, now + 60, RepeatRule::none, true});

    relaunch();
    ASSERT_EQ(engine->reminders().size(), 1u);
    EXPECT_EQ(engine->reminders()[0], added);
    EXPECT_TRUE(launchWaiting.empty());
    EXPECT_EQ(alarm->date(), now + 60);

    now = now + 60;
    ASSERT_TRUE(alarm->fireIfDue(now));
    ASSERT_EQ(dueCalls.size(), 1u);
    EXPECT_EQ(dueCalls[0][0].id, added.id);
    alarm->fire(); // nothing armed any more: handed off, so no second report
    EXPECT_EQ(dueCalls.size(), 1u);

    engine->markPresented({added.id});
    relaunch();
    EXPECT_TRUE(engine->reminders()[0].isPresented());
    EXPECT_TRUE(launchWaiting.empty());
}

TEST_F(EngineOnFileStore, AMissedDailyReminderIsCaughtUpInTheFile) {
    relaunch();
    engine->add({"Pills", std::nullopt, testing::at(LA, 2026, 6, 10, 9), RepeatRule::daily, false});
    now = testing::at(LA, 2026, 6, 14, 10);
    relaunch();
    ASSERT_EQ(launchWaiting.size(), 1u);
    EXPECT_EQ(launchWaiting[0].dueDate, testing::at(LA, 2026, 6, 14, 9));
    relaunch(); // the catch-up was written: nothing moves on a second start
    EXPECT_EQ(engine->reminders()[0].dueDate, testing::at(LA, 2026, 6, 14, 9));
}

} // namespace
} // namespace bramlo
