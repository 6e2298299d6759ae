#include "Persistence/JSONFileStore.h"
#include "Reminders/ReminderEngine.h"
#include "TestSupport/ScopedTimeZone.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/Dates.h"
#include "TestSupport/EngineDoubles.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

const char* const LA = "America/Los_Angeles";

class EngineOnFileStore : public ::testing::Test {
protected:
    const testing::ScopedTimeZone zone_{LA};

    // A new engine on a newly opened store, as after a restart of the program.
    void relaunch() {
        engine.reset();
        auto store = std::make_shared<JSONFileStore>(folder / "Bramlo.json", fileSystem);
        engine = std::make_unique<ReminderEngine>(store, alarm, safetyNet, [this] { return now; });
        engine->onDue = [this](const std::vector<Reminder>& due) { dueCalls.push_back(due); };
        launchWaiting = engine->start();
    }

    // The system's file system, counting the data file's rewrites.
    struct CountingFileSystem : PosixFileSystem {
        void replace(const std::filesystem::path& from, const std::filesystem::path& to) override {
            ++writes;
            PosixFileSystem::replace(from, to);
        }
        void exchange(const std::filesystem::path& first, const std::filesystem::path& second) override {
            ++writes;
            PosixFileSystem::exchange(first, second);
        }
        int writes = 0;
    };

    testing::TemporaryFolder folder;
    std::shared_ptr<CountingFileSystem> fileSystem = std::make_shared<CountingFileSystem>();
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

TEST_F(EngineOnFileStore, AWeekAwayIsCaughtUpInOneWriteOfTheFile) {
    relaunch();
    for (int hour : {7, 8, 9}) {
        engine->add({"Daily at " + std::to_string(hour), std::nullopt, testing::at(LA, 2026, 6, 10, hour),
                     RepeatRule::daily, false});
    }
    engine->add({"Once", std::nullopt, testing::at(LA, 2026, 6, 30, 9), RepeatRule::none, false});
    engine->willSleep();
    now = testing::at(LA, 2026, 6, 17, 12);
    fileSystem->writes = 0;

    EXPECT_EQ(engine->didWake().size(), 3u);
    EXPECT_EQ(fileSystem->writes, 1);
    relaunch();
    EXPECT_EQ(fileSystem->writes, 1); // nothing left to move
    for (int i = 0; i < 3; ++i) EXPECT_EQ(engine->reminders()[i].dueDate, testing::at(LA, 2026, 6, 17, 7 + i));
    EXPECT_EQ(engine->reminders()[3].dueDate, testing::at(LA, 2026, 6, 30, 9));
}

// Records sharing an id (a hand edit, a merge) used to be told apart by nobody:
// presenting them stamped only the first, so the others were due again at
// once and the alarm fired (rewriting the file) without end.
TEST_F(EngineOnFileStore, RemindersThatSharedAnIdInTheFileArePresentedOnceEach) {
    testing::writeFile(folder / "Bramlo.json",
                       testing::readFile(std::filesystem::path(BRAMLO_PERSISTENCE_FIXTURES) / "DuplicateIds.json"));
    relaunch();
    ASSERT_EQ(engine->reminders().size(), 4u);
    ASSERT_EQ(launchWaiting.size(), 3u); // the three copies of "Water the plants", all due
    std::vector<Uuid> ids;
    for (const Reminder& r : launchWaiting) ids.push_back(r.id);
    engine->markPresented(ids);

    for (const Reminder& r : engine->reminders()) EXPECT_EQ(r.isPresented(), r.title != "Call mum") << r.title;
    // Only tomorrow's call is left to wait for.
    EXPECT_EQ(alarm->date(), testing::at(LA, 2026, 6, 11, 9));
    const int writes = fileSystem->writes;
    EXPECT_FALSE(alarm->fireIfDue(now));
    EXPECT_TRUE(dueCalls.empty());
    EXPECT_EQ(fileSystem->writes, writes);
}

} // namespace
} // namespace bramlo
