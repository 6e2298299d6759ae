/*
 * Tests AppModel over a real ReminderEngine and a FailingStore. The cases cover quick add and
 * preview, commands on reminders and to-dos, which observers fire, how save failures set and clear
 * lastError, and how the storage state follows the store. The fixture pins the system zone to Los
 * Angeles and drives a mutable clock that both the engine and the model read, so a test moves time
 * just by assigning now. The alarm, safety net and delivery doubles all write to one CallLog.
 */
#include "AppCore/AppModel.h"

#include "AppCore/DeliveryCoordinator.h"
#include "Persistence/InMemoryStore.h"
#include "TestSupport/DeliveryDoubles.h"
#include "TestSupport/EngineDoubles.h"
#include "TestSupport/FailingStore.h"
#include "TestSupport/Reminders.h"
#include "TestSupport/ScopedTimeZone.h"
#include "TestSupport/StorageStates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace bramlo {
namespace {

using testing::at;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::titles;

// The zone every test starts in; expected times built with at() are given in it too.
const char* const LA = "America/Los_Angeles";
// The exact lastError text after a FailingStore write failure.
const std::string diskFull = "Couldn't save: The disk is full.";

// The model on the real engine, over a store that fails on demand, in a fixed
// system zone and at a fixed moment.
class AppModelTest : public ::testing::Test {
protected:
    // Before the engine, which starts in this zone.
    testing::ScopedTimeZone zone_{LA};

    // The engine must be started before the model is used. All four counters are zeroed up front
    // so that a test can assert every entry stayed at zero, and each observer bumps only its own
    // entry.
    AppModelTest() {
        engine->start();
        // Collects every id the model reports as handled, in order, so repeated reports stay
        // visible.
        model.onReminderHandled = [this](const Uuid& id) { handled.push_back(id); };
        for (const char* name : {"overdue", "upcoming", "todos", "lastError"}) changes[name] = 0;
        model.overdue().observe([this] { ++changes["overdue"]; });
        model.upcoming().observe([this] { ++changes["upcoming"]; });
        model.todos().observe([this] { ++changes["todos"]; });
        model.lastError().observe([this] { ++changes["lastError"]; });
    }
    // The helper dereferences the result unchecked, so it is called only while reminder writes
    // succeed.
    Reminder addReminder(const std::string& title, Date due, bool isHighPriority = false) {
        return *model.addReminder(ReminderDraft{title, std::nullopt, due, RepeatRule::none, isHighPriority});
    }
    // Also used while to-do writes fail, because a to-do that can't be saved still comes back from
    // addTodo.
    Todo addTodo(const std::string& title, std::optional<Date> due = std::nullopt) {
        return *model.addTodo(title, due);
    }

    // Keeps the four keys and sets each count back to zero, so Each(Pair(_, 0)) still checks all
    // of them.
    void resetChanges() {
        for (auto& [name, count] : changes) count = 0;
    }

    // The clock read through the lambdas below. It is declared before engine and model, so it is
    // initialised before they capture it.
    Date now = at(LA, 2026, 6, 10, 12);
    std::shared_ptr<testing::CallLog> log = std::make_shared<testing::CallLog>();
    std::shared_ptr<testing::FailingStore> store = std::make_shared<testing::FailingStore>();
    std::shared_ptr<ReminderEngine> engine =
        std::make_shared<ReminderEngine>(store, std::make_shared<testing::FakeAlarm>(log),
                                         std::make_shared<testing::RecordingSafetyNet>(log), [this] { return now; });
    // Shares the store and the clock with the engine.
    AppModel model{engine, store, [this] { return now; }};
    std::vector<Uuid> handled;
    std::map<std::string, int> changes;
};

// At noon, "tomorrow 5pm" resolves to 17:00 the next day in LA. The time words are stripped from
// the title, and adding reports nothing as handled.
TEST_F(AppModelTest, QuickAddMakesAReminderFromALineThatSaysWhen) {
    const auto outcome = model.quickAdd("call bank tomorrow 5pm");
    ASSERT_TRUE(outcome && outcome->reminder());
    EXPECT_EQ(outcome->reminder()->title, "call bank");
    EXPECT_EQ(outcome->reminder()->dueDate, at(LA, 2026, 6, 11, 17));
    EXPECT_THAT(titles(*model.upcoming()), ElementsAre("call bank"));
    EXPECT_THAT(model.todos().value(), IsEmpty());
    EXPECT_THAT(handled, IsEmpty());
}

// A line with no time phrase becomes, whole, the title of an undated to-do. The to-do is saved to
// the store and never given to the engine.
TEST_F(AppModelTest, QuickAddMakesAnUndatedTodoFromALineWithoutWhen) {
    const auto outcome = model.quickAdd("buy oat milk");
    ASSERT_TRUE(outcome && outcome->todo());
    EXPECT_EQ(outcome->todo()->title, "buy oat milk");
    EXPECT_EQ(outcome->todo()->dueDate, std::nullopt);
    EXPECT_THAT(titles(*model.todos()), ElementsAre("buy oat milk"));
    EXPECT_THAT(titles(store->allTodos()), ElementsAre("buy oat milk"));
    EXPECT_THAT(engine->reminders(), IsEmpty());
}

// The first add fails on purpose so that lastError holds text. Blank or punctuation-only input
// must then leave that text, the single upsert and all four observer counts as they were.
TEST_F(AppModelTest, QuickAddOfBlankTextChangesNothingNotEvenTheError) {
    store->failTodoWrites = true;
    addTodo("water plants");
    ASSERT_EQ(model.lastError().value(), diskFull);
    store->failTodoWrites = false;
    resetChanges();

    EXPECT_EQ(model.quickAdd("   "), std::nullopt);
    EXPECT_EQ(model.quickAdd(" !! "), std::nullopt);
    EXPECT_EQ(model.lastError().value(), diskFull);
    EXPECT_EQ(store->todoUpserts, 1);
    EXPECT_THAT(changes, ::testing::Each(::testing::Pair(::testing::_, 0)));
}

// A reminder that can't be saved is not kept at all, while a to-do that can't be saved is kept in
// memory; both set lastError.
TEST_F(AppModelTest, QuickAddThatCannotBeSavedGivesNothingAndTheReason) {
    store->failReminderWrites = true;
    EXPECT_EQ(model.quickAdd("stretch in 30 minutes"), std::nullopt);
    EXPECT_EQ(model.lastError().value(), diskFull);
    EXPECT_THAT(engine->reminders(), IsEmpty());

    // A to-do that can't be saved still comes back and stays in the list.
    store->failReminderWrites = false;
    store->failTodoWrites = true;
    const auto outcome = model.quickAdd("buy oat milk");
    ASSERT_TRUE(outcome && outcome->todo());
    EXPECT_THAT(titles(*model.todos()), ElementsAre("buy oat milk"));
    EXPECT_EQ(model.lastError().value(), diskFull);
}

// preview parses like quickAdd but writes nothing. "in 30 minutes" gives now + 1800 seconds, and
// blank text previews as nullopt.
TEST_F(AppModelTest, ThePreviewAddsNothing) {
    const auto preview = model.preview("stretch in 30 minutes");
    ASSERT_TRUE(preview && preview->reminderDraft());
    EXPECT_EQ(preview->reminderDraft()->dueDate, now + 1800);
    EXPECT_EQ(model.preview("  "), std::nullopt);
    EXPECT_THAT(engine->reminders(), IsEmpty());
    EXPECT_EQ(store->todoUpserts, 0);
}

// The zone changes after the engine has started, and parsing must follow it: 17:00 is taken in
// Berlin, and the reminder stores Berlin's zone ID.
TEST_F(AppModelTest, TheParserFollowsTheSystemZoneWhenItChanges) {
    zone_.set("Europe/Berlin");
    const auto outcome = model.quickAdd("call bank tomorrow 5pm");
    ASSERT_TRUE(outcome && outcome->reminder());
    EXPECT_EQ(outcome->reminder()->dueDate, at("Europe/Berlin", 2026, 6, 11, 17));
    EXPECT_EQ(outcome->reminder()->timeZoneID, "Europe/Berlin");
}

// Every reminder command but adding reports the reminder as handled, whether
// saving worked or not, and the error text follows the outcome.
struct ReminderCommand {
    std::string name;
    // Applies one command to the model for the reminder the test passes in.
    std::function<void(AppModel&, const Reminder&)> run;
};

// Lets gtest print a parameter by its name in failure messages instead of as raw bytes.
void PrintTo(const ReminderCommand& command, std::ostream* os) { *os << command.name; }

class ReminderCommandTest : public AppModelTest, public ::testing::WithParamInterface<ReminderCommand> {};

// Runs each command twice on one overdue reminder. With writes failing, the reminder must still be
// reported handled and the list must stay as it was. With writes working, the error clears and the
// reminder leaves the overdue list.
TEST_P(ReminderCommandTest, ReportsTheReminderHandledAndKeepsOrClearsTheError) {
    // Ten minutes in the past, so it starts in the overdue list.
    const Reminder overdue = addReminder("Call the bank", now - 600);
    ASSERT_THAT(titles(*model.overdue()), ElementsAre("Call the bank"));

    store->failReminderWrites = true;
    GetParam().run(model, overdue);
    EXPECT_EQ(model.lastError().value(), diskFull);
    EXPECT_THAT(handled, ElementsAre(overdue.id));
    // Nothing changed in memory: the engine applies a change only once it is saved.
    EXPECT_THAT(titles(*model.overdue()), ElementsAre("Call the bank"));

    store->failReminderWrites = false;
    // The second run passes the reminder as captured before the failure, which still matches what
    // the engine holds.
    GetParam().run(model, overdue);
    EXPECT_EQ(model.lastError().value(), std::nullopt);
    EXPECT_THAT(handled, ElementsAre(overdue.id, overdue.id));
    EXPECT_THAT(model.overdue().value(), IsEmpty());
}

// The last argument names each generated test after its command, e.g. .../Complete.
INSTANTIATE_TEST_SUITE_P(
    AppModel, ReminderCommandTest,
    ::testing::Values(ReminderCommand{"Complete", [](AppModel& m, const Reminder& r) { m.complete(r.id); }},
                      ReminderCommand{"Snooze",
                                      [](AppModel& m, const Reminder& r) { m.snooze(r.id, SnoozeOption::oneHour); }},
                      ReminderCommand{"Delete", [](AppModel& m, const Reminder& r) { m.deleteReminder(r.id); }},
                      ReminderCommand{"UpdateToLater",
                                      [](AppModel& m, const Reminder& r) {
                                          Reminder later = r;
                                          // One day is 86,400 seconds, so once saved the edited
                                          // reminder is due tomorrow and no longer overdue.
                                          later.dueDate = r.dueDate + 86'400;
                                          m.updateReminder(later);
                                      }}),
    [](const auto& info) { return info.param.name; });

// Hooks onReminderHandled to the coordinator's forget. A completed reminder then drops out of the
// delivery queue even when its save fails and the engine still holds it.
TEST_F(AppModelTest, ACompletedReminderLeavesTheDeliveryQueueEvenWhenSavingFailed) {
    auto presenter = std::make_shared<testing::ScriptedPresenter>(log);
    DeliveryContext context;
    context.screenLocked = true;
    // The context lambda captures by reference, so the coordinator reads context as it stands at
    // each call.
    DeliveryCoordinator coordinator(
        presenter, std::make_shared<testing::RecordingNotifier>(log), [&] { return context; },
        [](const std::vector<Uuid>&) {});
    model.onReminderHandled = [&](const Uuid& id) { coordinator.forget(id); };

    const Reminder bank = addReminder("Call the bank", now - 600);
    const Reminder report = addReminder("Send the report", now - 300);
    coordinator.deliver({bank, report});
    ASSERT_EQ(coordinator.queue().size(), 2u);

    store->failReminderWrites = true;
    model.complete(bank.id);
    EXPECT_EQ(model.lastError().value(), diskFull);
    EXPECT_THAT(titles(coordinator.queue()), ElementsAre("Send the report"));
}

// The first add succeeds and the second fails with nullopt; neither may call onReminderHandled.
TEST_F(AppModelTest, AddingDoesNotReportAReminderHandled) {
    addReminder("Stretch", now + 600);
    store->failReminderWrites = true;
    EXPECT_EQ(model.addReminder(ReminderDraft{"Stretch", std::nullopt, now + 600, RepeatRule::none, false}),
              std::nullopt);
    EXPECT_THAT(handled, IsEmpty());
}

// An observable notifies only when its value actually changes, and that includes lastError being
// set to the same text twice.
TEST_F(AppModelTest, ObserversHearOnlyOfRealChanges) {
    addReminder("Stretch", now + 600);
    addTodo("buy oat milk");
    resetChanges();

    model.refresh();
    model.refresh();
    EXPECT_THAT(changes, ::testing::Each(::testing::Pair(::testing::_, 0)));

    // The upcoming reminder becomes overdue: both reminder lists change, the to-dos don't.
    now = now + 900;
    model.refresh();
    EXPECT_EQ(changes["overdue"], 1);
    EXPECT_EQ(changes["upcoming"], 1);
    EXPECT_EQ(changes["todos"], 0);

    // A failure, the same failure again, then a success.
    resetChanges();
    store->failTodoWrites = true;
    addTodo("water plants");
    addTodo("call mum");
    EXPECT_EQ(changes["lastError"], 1);
    EXPECT_EQ(changes["todos"], 2);
    store->failTodoWrites = false;
    // This write succeeds and clears the message, which is the second lastError change; the
    // reminder lists are never touched.
    model.toggleTodo(model.todos()->front().id);
    EXPECT_EQ(changes["lastError"], 2);
    EXPECT_EQ(changes["overdue"], 0);
}

TEST_F(AppModelTest, ASuccessfulCommandAfterAFailedOneClearsTheMessage) {
    store->failTodoWrites = true;
    const Todo todo = addTodo("water plants");
    EXPECT_EQ(model.lastError().value(), diskFull);
    store->failTodoWrites = false;
    model.renameTodo(todo.id, "water the plants");
    EXPECT_EQ(model.lastError().value(), std::nullopt);
    // The to-do that failed to save goes to the store with the next save of it.
    EXPECT_THAT(titles(store->allTodos()), ElementsAre("water the plants"));
}

// The to-do is deleted, then a failing add leaves lastError set. Toggling the deleted id must
// write nothing and must keep that error; it only re-reads the list.
TEST_F(AppModelTest, TogglingATodoThatIsGoneOnlyRefreshes) {
    const Todo todo = addTodo("water plants");
    model.deleteTodo(todo.id);
    store->failTodoWrites = true;
    addTodo("call mum");
    store->failTodoWrites = false;
    // Records the write count after setup, so the toggle can be shown to add none.
    const int upserts = store->todoUpserts;

    model.toggleTodo(todo.id);
    EXPECT_EQ(store->todoUpserts, upserts);
    EXPECT_EQ(model.lastError().value(), diskFull);
    EXPECT_THAT(titles(*model.todos()), ElementsAre("call mum"));
}

// Each edit persists at once. Toggling stamps doneAt with now, a due date with a time of day is
// stored as that day without its 15:30, and the title loses its surrounding spaces and newline.
TEST_F(AppModelTest, ToDoEditsReachTheStoreOneByOne) {
    const Todo milk = addTodo("buy oat milk");
    const Todo dentist = addTodo("book the dentist");
    model.toggleTodo(milk.id);
    model.setTodoDueDate(dentist.id, at(LA, 2026, 6, 12, 15, 30));
    model.renameTodo(dentist.id, "  book the dentist\n");

    const auto stored = store->allTodos();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_TRUE(stored[0].isDone);
    EXPECT_EQ(stored[0].doneAt, now);
    EXPECT_EQ(stored[1].dueDate, at(LA, 2026, 6, 12));
    EXPECT_EQ(stored[1].title, "book the dentist");
    EXPECT_EQ(model.todos().value(), stored);
}

// Deleting "two" leaves one, three, four. Moving index 2 ("four") to 0 then gives four, one,
// three, and the store ends in that same order.
TEST_F(AppModelTest, DeletingAndMovingKeepTheStoredOrder) {
    for (const char* title : {"one", "two", "three", "four"}) addTodo(title);
    model.deleteTodo(model.todos()->at(1).id);
    model.moveTodos({2}, 0);
    EXPECT_THAT(titles(*model.todos()), ElementsAre("four", "one", "three"));
    EXPECT_THAT(titles(store->allTodos()), ElementsAre("four", "one", "three"));
    EXPECT_EQ(store->allTodos(), model.todos().value());
}

// A failed delete still shows the list without the item, while the store keeps both rows.
TEST_F(AppModelTest, ADeleteThatCannotBeSavedKeepsTheListAsTheUserLeftIt) {
    for (const char* title : {"one", "two"}) addTodo(title);
    store->failTodoWrites = true;
    model.deleteTodo(model.todos()->at(0).id);
    EXPECT_THAT(titles(*model.todos()), ElementsAre("two"));
    EXPECT_EQ(model.lastError().value(), diskFull);
    EXPECT_THAT(titles(store->allTodos()), ElementsAre("one", "two"));
}

// A store that refuses for good: each kind of to-do edit leaves the list as
// it was, so nothing shows that the next start won't.
TEST_F(AppModelTest, ToDoEditsTheStoreRefusesLeaveTheListAsItWas) {
    // Here the store refuses for good. Unlike the plain failures above, every edit must leave the
    // in-memory list exactly as it was before.
    for (const char* title : {"one", "two"}) addTodo(title);
    const std::vector<Todo> before = model.todos().value();
    store->failTodoWrites = true;
    store->refuses = true;
    const Uuid first = before.at(0).id;
    const std::vector<std::function<void()>> edits{
        [&] { EXPECT_EQ(model.addTodo("three", std::nullopt), std::nullopt); },
        [&] { EXPECT_EQ(model.quickAdd("three"), std::nullopt); },
        [&] { model.toggleTodo(first); },
        [&] { model.renameTodo(first, "renamed"); },
        [&] { model.setTodoDueDate(first, now + 86400); },
        [&] { model.deleteTodo(first); },
        [&] { model.moveTodos({0}, 2); },
    };
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // The error is cleared first so that each edit is shown to set the refusal message itself;
        // the index streamed into the failures names the edit.
        model.setLastError(std::nullopt);
        edits[i]();
        EXPECT_EQ(model.todos().value(), before) << i;
        EXPECT_EQ(model.lastError().value(), "Couldn't save: The data file is another's.") << i;
    }
    EXPECT_EQ(store->allTodos(), before);
}

// Loading orders the to-dos by stored sortIndex (3 before 7) and renumbers them, so "second" gets
// index 1. A failed read keeps the last list and sets the read error, and the next good load
// clears it.
TEST_F(AppModelTest, LoadingTheTodosOrdersThemAndReportsAFailure) {
    store->upsert(std::vector<Todo>{Todo(Uuid::random(), "second", false, {}, {}, 7, now),
                                    Todo(Uuid::random(), "first", false, {}, {}, 3, now)});
    model.loadTodos();
    EXPECT_THAT(titles(*model.todos()), ElementsAre("first", "second"));
    EXPECT_EQ(model.todos()->at(1).sortIndex, 1);

    store->failTodoReads = true;
    model.loadTodos();
    EXPECT_EQ(model.lastError().value(), "Couldn't save: The data file couldn't be read.");
    EXPECT_THAT(titles(*model.todos()), ElementsAre("first", "second"));

    store->failTodoReads = false;
    model.loadTodos();
    EXPECT_EQ(model.lastError().value(), std::nullopt);
}

TEST_F(AppModelTest, TheSummaryCountsWhatWaitsNow) {
    // The flag true marks this as the only high-priority item.
    addReminder("Call the bank", now - 600, true);
    addReminder("Stretch", now - 60);
    // Due in an hour, so it is not yet waiting.
    addReminder("Later", now + 3600);
    addTodo("buy oat milk");
    addTodo("book the dentist", at(LA, 2026, 6, 9, 15));
    // Due two days before now, then toggled done, so it counts as neither waiting nor overdue.
    const Todo done = addTodo("water plants", at(LA, 2026, 6, 8));
    model.toggleTodo(done.id);

    // Waiting: 2 overdue reminders + 2 open to-dos; overdue: 2 reminders + 1 to-do.
    EXPECT_EQ(model.summary(), (WaitingSummary{4, 3, 1}));
}

// Each state reads the same as the footer's words say, and a refused command
// alone (one change not made) says nothing about what is on disk.
TEST_F(AppModelTest, TheStorageStateIsWhatTheLastingErrorSays) {
    // Walks every StorageState case on a fresh model over the same engine and store; the trace
    // names the state in failures.
    for (const StorageState state : allCases<StorageState>) {
        SCOPED_TRACE(testing::nameOf(state));
        // A new model for each state, so one state's error can't carry into the next.
        AppModel fresh{engine, store, [this] { return now; }};
        testing::enterStorageState(fresh, state);
        EXPECT_EQ(fresh.storageState().value(), state);
        EXPECT_EQ(fresh.lastError().value(), testing::footerText(state));

        // A single failed write must change lastError only, never the lasting storage state.
        store->failTodoWrites = true;
        fresh.addTodo("water plants", std::nullopt);
        store->failTodoWrites = false;
        // Storage that is unavailable refuses the change before the store is asked.
        const std::string refusal = state == StorageState::unavailable
                                        ? std::string(AppModel::saveErrorPrefix) + testing::unreadableText
                                        : diskFull;
        EXPECT_EQ(fresh.lastError().value(), refusal);
        EXPECT_EQ(fresh.storageState().value(), state);
    }
}

// The store's changes not on disk come and go; a store that keeps nothing
// stays so and outweighs them. Whoever hears of the error reads the state
// it goes with, not the one before.
TEST_F(AppModelTest, TheStorageStateFollowsTheStoreAndIsInPlaceBeforeTheErrorIsHeard) {
    // The returned handle's reason stands for the store gaining or losing unsaved changes.
    const auto held = testing::enterStorageState(model, StorageState::kept);
    std::vector<std::pair<std::optional<std::string>, StorageState>> heard;
    // Reads lastError and storageState inside the observer, to show the state is already updated
    // when listeners hear the error.
    model.lastError().observe([&] { heard.emplace_back(model.lastError().value(), model.storageState().value()); });

    held->reason.set(testing::diskFullReason);
    held->reason.set(std::nullopt);
    // Unavailable outweighs the store. After this, a new disk-full reason changes the message, but
    // the state stays unavailable.
    model.setStorageUnavailable(testing::unreadableText);
    held->reason.set(testing::diskFullReason);

    const std::string unsaved = std::string(AppModel::saveErrorPrefix) + testing::diskFullReason;
    EXPECT_THAT(heard, ElementsAre(std::pair{std::optional(unsaved), StorageState::unsaved},
                                   std::pair{std::optional<std::string>(), StorageState::kept},
                                   std::pair{std::optional(testing::unreadableText), StorageState::unavailable},
                                   std::pair{std::optional(unsaved), StorageState::unavailable}));
}

// Over the in-memory store, the engine is started before the model is built on it, and the to-dos
// are loaded explicitly.
TEST_F(AppModelTest, WorksOverTheInMemoryStoreOfDemoLaunches) {
    auto memory = std::make_shared<InMemoryStore>(std::vector<Reminder>{},
                                                  std::vector<Todo>{
                                                      Todo(Uuid::random(), "buy oat milk", false, {}, {}, 0, now)});
    auto memoryEngine = std::make_shared<ReminderEngine>(memory, std::make_shared<testing::FakeAlarm>(log),
                                                         std::make_shared<testing::RecordingSafetyNet>(log),
                                                         [this] { return now; });
    memoryEngine->start();
    AppModel demo(memoryEngine, memory, [this] { return now; });
    demo.loadTodos();
    ASSERT_TRUE(demo.quickAdd("stretch in 30 minutes"));
    demo.toggleTodo(demo.todos()->front().id);
    EXPECT_THAT(titles(*demo.upcoming()), ElementsAre("stretch"));
    EXPECT_TRUE(memory->allTodos().front().isDone);
    EXPECT_EQ(demo.lastError().value(), std::nullopt);
}

} // namespace
} // namespace bramlo
