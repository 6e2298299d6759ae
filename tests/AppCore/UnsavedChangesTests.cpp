// The program's one rule for a data file that can't be written: every change
// is kept in memory everywhere — the store, the engine, the lists, the alarm —
// and said to be unsaved, until a write succeeds. Checked on the real file
// store over a file system that fails on demand.

#include "AppCore/AppModel.h"
#include "AppCore/SaveRetry.h"
#include "Persistence/JSONFileStore.h"
#include "Persistence/UnavailableStore.h"
#include "TestSupport/EngineDoubles.h"
#include "TestSupport/FailingFileSystem.h"
#include "TestSupport/RecordingLogSink.h"
#include "TestSupport/Reminders.h"
#include "TestSupport/ScopedTimeZone.h"
#include "TestSupport/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace bramlo {
namespace {

using testing::at;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using Step = testing::FailingFileSystem::Step;
using testing::titles;

const char* const LA = "America/Los_Angeles";

// The model and the engine on the real file store, with two reminders and two
// to-dos saved, in a fixed zone at a fixed moment.
struct Program {
    testing::ScopedTimeZone zone_{LA};

    Program() {
        // As the program does: the lists follow every change of the engine.
        engine->onChange = [this] { model.refresh(); };
        engine->onDue = [this](const std::vector<Reminder>& due) {
            for (const Reminder& r : due) dueTitles.push_back(r.title);
        };
        engine->start();
        model.watchUnsavedChanges(store);
        model.loadTodos();
        engine->add({"Call the bank", std::nullopt, now + 3600, RepeatRule::daily, false});
        engine->add({"Water plants", std::nullopt, now - 60, RepeatRule::none, false});
        model.addTodo("Buy milk", std::nullopt);
        model.addTodo("Buy eggs", std::nullopt);
        model.refresh();
    }

    const Reminder& reminderTitled(const std::string& title) const {
        for (const Reminder& r : engine->reminders())
            if (r.title == title) return r;
        throw std::logic_error("no reminder " + title);
    }
    Uuid todoTitled(const std::string& title) const {
        for (const Todo& t : model.todos().value())
            if (t.title == title) return t.id;
        throw std::logic_error("no to-do " + title);
    }

    // What the file holds, read by a store of its own as the next launch would.
    std::pair<std::vector<Reminder>, std::vector<Todo>> onDisk() const {
        JSONFileStore reopened(url);
        return {reopened.allReminders(), reopened.allTodos()};
    }
    std::pair<std::vector<Reminder>, std::vector<Todo>> inMemory() const {
        return {engine->reminders(), model.todoList().items()};
    }

    testing::TemporaryFolder folder;
    std::filesystem::path url = folder / "Bramlo.json";
    std::shared_ptr<testing::FailingFileSystem> fileSystem = std::make_shared<testing::FailingFileSystem>();
    Date now = at(LA, 2026, 6, 10, 12);
    std::shared_ptr<testing::CallLog> log = std::make_shared<testing::CallLog>();
    std::shared_ptr<JSONFileStore> store = std::make_shared<JSONFileStore>(url, fileSystem);
    std::shared_ptr<testing::FakeAlarm> alarm = std::make_shared<testing::FakeAlarm>(log);
    std::shared_ptr<ReminderEngine> engine = std::make_shared<ReminderEngine>(
        store, alarm, std::make_shared<testing::RecordingSafetyNet>(log), [this] { return now; });
    AppModel model{engine, store, [this] { return now; }};
    std::vector<std::string> dueTitles;
};

struct Change {
    std::string name;
    std::function<void(Program&)> make;
};

// Every change the user or the program makes to reminders and to-dos.
std::vector<Change> everyChange() {
    return {
        {"quick add a reminder", [](auto& t) { t.model.quickAdd("ghost in 1 minute"); }},
        {"quick add a to-do", [](auto& t) { t.model.quickAdd("vg2 todo"); }},
        {"edit a reminder",
         [](auto& t) {
             Reminder edited = t.reminderTitled("Call the bank");
             edited.title = "Call the bank about the loan";
             t.model.updateReminder(edited);
         }},
        {"delete a reminder", [](auto& t) { t.model.deleteReminder(t.reminderTitled("Call the bank").id); }},
        {"complete a reminder", [](auto& t) { t.model.complete(t.reminderTitled("Call the bank").id); }},
        {"snooze a reminder",
         [](auto& t) { t.model.snooze(t.reminderTitled("Water plants").id, SnoozeOption::fifteenMinutes); }},
        {"mark a reminder shown", [](auto& t) { t.engine->markPresented({t.reminderTitled("Water plants").id}); }},
        {"tick a to-do", [](auto& t) { t.model.toggleTodo(t.todoTitled("Buy milk")); }},
        {"rename a to-do", [](auto& t) { t.model.renameTodo(t.todoTitled("Buy milk"), "Buy oat milk"); }},
        {"date a to-do", [](auto& t) { t.model.setTodoDueDate(t.todoTitled("Buy milk"), t.now + 86400); }},
        {"delete a to-do", [](auto& t) { t.model.deleteTodo(t.todoTitled("Buy milk")); }},
        {"move a to-do", [](auto& t) { t.model.moveTodos({1}, 0); }},
    };
}

TEST(UnsavedChanges, EveryChangeIsKeptEverywhereAndSavedByTheNextWriteThatSucceeds) {
    const auto changes = everyChange();
    for (const Step step : {Step::write, Step::replace}) {
        for (std::size_t i = 0; i < changes.size(); ++i) {
            Program t; // each case starts from the same saved file
            SCOPED_TRACE(changes[i].name + (step == Step::write ? ", write fails" : ", rename fails"));
            const auto saved = t.onDisk();
            ASSERT_EQ(saved, t.inMemory());

            t.fileSystem->failing = step;
            const auto before = t.inMemory();
            changes[i].make(t);
            const auto changed = t.inMemory();
            EXPECT_NE(changed, before) << "the change was not made in memory";
            EXPECT_EQ(t.store->allReminders(), changed.first);
            EXPECT_EQ(t.store->allTodos(), changed.second);
            EXPECT_EQ(t.model.todos().value(), changed.second);
            EXPECT_EQ(t.model.overdue().value(), t.engine->overdue());
            EXPECT_EQ(t.model.upcoming().value(), t.engine->upcoming());
            EXPECT_EQ(t.onDisk(), saved);
            ASSERT_TRUE(t.model.lastError().value());
            // What the user can act on comes first: the panel's one line cuts a long path short.
            EXPECT_THAT(*t.model.lastError().value(),
                        StartsWith("Couldn't save: No space left on device. The data file"));

            t.fileSystem->failing.reset();
            EXPECT_TRUE(t.store->saveUnsavedChanges());
            EXPECT_EQ(t.model.lastError().value(), std::nullopt);
            EXPECT_EQ(t.onDisk(), t.inMemory());
        }
    }
}

class UnsavedChangesTest : public ::testing::Test, public Program {};

// The fault this rule mends: a reminder typed on a full disk showed nowhere,
// never fired, and came back at the next launch, so typing it again doubled it.
TEST_F(UnsavedChangesTest, AReminderTypedOnAFullDiskShowsFiresAndIsSavedOnce) {
    fileSystem->failing = Step::write;
    const auto outcome = model.quickAdd("ghost in 1 minute");
    ASSERT_TRUE(outcome && outcome->reminder());
    EXPECT_THAT(titles(model.upcoming().value()), Contains("ghost"));

    now = now + 60;
    ASSERT_TRUE(alarm->fireIfDue(now));
    EXPECT_THAT(dueTitles, Contains("ghost"));

    fileSystem->failing.reset();
    model.toggleTodo(todoTitled("Buy eggs")); // any later change writes it all
    const auto [reminders, todos] = onDisk();
    EXPECT_EQ(std::count_if(reminders.begin(), reminders.end(), [](const Reminder& r) { return r.title == "ghost"; }),
              1);
    EXPECT_EQ(model.lastError().value(), std::nullopt);
}

// A success of another kind (a command that needs no write, a refused
// record) never hides that changes still wait.
TEST_F(UnsavedChangesTest, TheWarningStaysUntilTheDataIsOnDisk) {
    fileSystem->failing = Step::flush;
    model.addTodo("typed on a full disk", std::nullopt);
    const auto warning = model.lastError().value();
    ASSERT_TRUE(warning);

    Reminder notADate = reminderTitled("Call the bank");
    notADate.dueDate = Date::fromReferenceSeconds(std::nan(""));
    model.updateReminder(notADate);
    EXPECT_NE(model.lastError().value(), warning); // the refusal is news
    model.addTodo("and another", std::nullopt);
    EXPECT_EQ(model.lastError().value(), warning); // still not on disk

    fileSystem->failing.reset();
    model.addTodo("space freed", std::nullopt);
    EXPECT_EQ(model.lastError().value(), std::nullopt);
}

TEST_F(UnsavedChangesTest, AStoreThatKeepsNothingIsSaidSoForAsLongAsTheProgramRuns) {
    model.setStorageUnavailable("Storage unavailable — changes won't be saved.");
    model.addTodo("typed anyway", std::nullopt);
    model.setLastError(std::nullopt);
    EXPECT_EQ(model.lastError().value(), "Storage unavailable — changes won't be saved.");
}

// With no data file to keep them (it may not be read), changes are refused
// at once with the reason, reminders and to-dos alike: nothing shows as made
// and is then gone at the next start.
TEST(StorageUnavailable, EveryChangeIsRefusedAtOnceWithTheReason) {
    const std::string unavailable = "Storage unavailable — changes won't be saved. The data file can't be read.";
    const std::vector<std::pair<std::string, std::function<void(AppModel&)>>> changes{
        {"quick add a reminder", [](AppModel& m) { EXPECT_EQ(m.quickAdd("stretch in 30 minutes"), std::nullopt); }},
        {"quick add a to-do", [](AppModel& m) { EXPECT_EQ(m.quickAdd("buy oat milk"), std::nullopt); }},
        {"add a reminder",
         [](AppModel& m) {
             m.addReminder({"call mum", std::nullopt, Date::now() + 60, RepeatRule::none, false});
         }},
        {"add a to-do", [](AppModel& m) { EXPECT_EQ(m.addTodo("water plants", std::nullopt), std::nullopt); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const testing::ScopedTimeZone zone{LA};
        auto store = std::make_shared<UnavailableStore>(unavailable);
        auto log = std::make_shared<testing::CallLog>();
        auto engine = std::make_shared<ReminderEngine>(store, std::make_shared<testing::FakeAlarm>(log),
                                                       std::make_shared<testing::RecordingSafetyNet>(log),
                                                       [] { return Date::now(); });
        AppModel model{engine, store};
        engine->start();
        model.setStorageUnavailable(unavailable);
        change(model);
        EXPECT_THAT(engine->reminders(), IsEmpty());
        EXPECT_THAT(model.todos().value(), IsEmpty());
        EXPECT_THAT(model.todoList().items(), IsEmpty());
        EXPECT_EQ(model.lastError().value(), "Couldn't save: " + unavailable);
    }
}

class SaveRetryTest : public UnsavedChangesTest {
protected:
    std::shared_ptr<testing::FakeAlarm> retryTimer = std::make_shared<testing::FakeAlarm>(log);
    testing::ScopedLogRecording logged;
    SaveRetry retry{store, retryTimer, [this] { return now; }};

    // Lets the retry timer run until it is past `until`; returns the delays it waited.
    std::vector<double> waitUntil(Date until) {
        std::vector<double> delays;
        while (retryTimer->date() && *retryTimer->date() <= until) {
            delays.push_back(*retryTimer->date() - now);
            now = *retryTimer->date();
            retryTimer->fire();
        }
        return delays;
    }
};

TEST_F(SaveRetryTest, RetriesOnAGrowingDelayUntilTheWriteSucceedsAndLogsOnce) {
    EXPECT_EQ(retryTimer->date(), std::nullopt);
    fileSystem->failing = Step::write;
    model.addTodo("typed on a full disk", std::nullopt);
    model.addTodo("and another", std::nullopt);
    EXPECT_EQ(retryTimer->date(), now + 1);

    const Date failedAt = now;
    EXPECT_THAT(waitUntil(failedAt + 300), ElementsAre(1, 2, 4, 8, 16, 32, 60, 60, 60));
    fileSystem->error = EDQUOT; // another reason is logged too
    waitUntil(now + 60);
    fileSystem->failing.reset();
    waitUntil(now + 60);
    EXPECT_EQ(retryTimer->date(), std::nullopt);
    EXPECT_EQ(store->unsavedReason().value(), std::nullopt);
    EXPECT_EQ(model.lastError().value(), std::nullopt);
    EXPECT_THAT(titles(onDisk().second), Contains("and another"));

    const auto& lines = logged.sink->lines;
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_THAT(lines[0], HasSubstr("No space left on device"));
    EXPECT_THAT(lines[1], HasSubstr("Disk quota exceeded"));
    EXPECT_THAT(lines[2], HasSubstr("saved again"));

    // Fails again later: the wait starts over at a second.
    fileSystem->failing = Step::write;
    model.addTodo("later", std::nullopt);
    EXPECT_EQ(retryTimer->date(), now + 1);
}

TEST_F(SaveRetryTest, QuittingTriesOnceMore) {
    fileSystem->failing = Step::replace;
    model.addTodo("typed before quitting", std::nullopt);
    EXPECT_FALSE(retry.saveBeforeQuit());
    fileSystem->failing.reset();
    EXPECT_TRUE(retry.saveBeforeQuit());
    EXPECT_THAT(titles(onDisk().second), Contains("typed before quitting"));
}

} // namespace
} // namespace bramlo
