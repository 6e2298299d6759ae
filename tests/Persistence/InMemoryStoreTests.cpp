/*
 * Tests InMemoryStore, which keeps reminders in the order each id was first stored and returns
 * to-dos ordered by sortIndex. A record whose id is already present replaces the old content where
 * it stands, whether it arrives in the constructor lists or through upsert. A deleted record loses
 * its place, so storing it again puts it last. Unknown ids and empty lists change nothing. The
 * last test checks that one store object serves as both the reminder and the to-do repository, and
 * that a change made through either interface shows in the store.
 */
#include "Persistence/InMemoryStore.h"

#include "TestSupport/Reminders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace bramlo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using testing::utc;

// Gives every to-do a fresh random id, so two calls never share an id even with the same title and
// sortIndex.
Todo todo(std::string title, std::int64_t sortIndex) {
    return Todo(Uuid::random(), std::move(title), false, std::nullopt, std::nullopt, sortIndex, utc(2026, 1, 1));
}

using testing::titles;

// The due dates fall from A to C, against the storing order, so any ordering by date would show in
// the expected title lists.
struct ThreeReminders : ::testing::Test {
    Reminder a = testing::reminderAt(utc(2026, 1, 1, 9), "UTC", RepeatRule::none, "A");
    Reminder b = testing::reminderAt(utc(2026, 1, 1, 8), "UTC", RepeatRule::none, "B");
    Reminder c = testing::reminderAt(utc(2026, 1, 1, 7), "UTC", RepeatRule::none, "C");
    InMemoryStore store{{a, b, c}, {}};
};

TEST_F(ThreeReminders, KeepOrderOfFirstStorageNotOfDate) {
    EXPECT_THAT(titles(store.allReminders()), ElementsAre("A", "B", "C"));

    b.title = "B changed";
    store.upsert(b);
    EXPECT_THAT(titles(store.allReminders()), ElementsAre("A", "B changed", "C"));

    // Deleting drops A's position along with its content, so the same id stored again goes after
    // C.
    store.deleteReminder(a.id);
    store.upsert(a);
    EXPECT_THAT(titles(store.allReminders()), ElementsAre("B changed", "C", "A"));
}

TEST_F(ThreeReminders, UpsertOfSeveralStoresEachInListOrder) {
    b.title = "B changed";
    const Reminder d = testing::reminderAt(utc(2026, 1, 1, 6), "UTC", RepeatRule::none, "D");
    Reminder dAgain = d;
    dAgain.title = "D again";
    // D is new and takes the place after C on its first appearance in the list. dAgain has the
    // same id, so it replaces that content in place and adds no fifth record. B keeps its second
    // place.
    store.upsert(std::vector<Reminder>{d, b, dAgain});
    EXPECT_THAT(titles(store.allReminders()), ElementsAre("A", "B changed", "C", "D again"));
    // An empty list is a no-op and leaves all four records.
    store.upsert(std::vector<Reminder>{});
    EXPECT_EQ(store.allReminders().size(), 4u);
}

TEST_F(ThreeReminders, UnknownIdsDeleteNothing) {
    store.deleteReminder(Uuid::random());
    store.deleteTodo(Uuid::random());
    EXPECT_THAT(titles(store.allReminders()), ElementsAre("A", "B", "C"));
}

// "again" shares first's id, so it overwrites first at position zero and the store ends up with
// two records, not three.
TEST(InMemoryStore, DuplicateIdAtCreationKeepsLaterContentAtFirstPosition) {
    Reminder first = testing::reminderAt(utc(2026, 1, 1), "UTC", RepeatRule::none, "first");
    const Reminder middle = testing::reminderAt(utc(2026, 1, 2), "UTC", RepeatRule::none, "middle");
    Reminder again = first;
    again.title = "again";
    InMemoryStore store({first, middle, again}, {});
    EXPECT_THAT(titles(store.allReminders()), ElementsAre("again", "middle"));
}

TEST(InMemoryStore, EmptyStoreHasNothing) {
    InMemoryStore store({}, {});
    EXPECT_THAT(store.allReminders(), IsEmpty());
    EXPECT_THAT(store.allTodos(), IsEmpty());
}

// The stored order is 2, 0, 1, yet the to-dos come back as 0, 1, 2.
TEST(InMemoryStore, TodosComeBySortIndexWhateverTheStoringOrder) {
    InMemoryStore store({}, {todo("two", 2), todo("zero", 0), todo("one", 1)});
    EXPECT_THAT(titles(store.allTodos()), ElementsAre("zero", "one", "two"));
}

TEST(InMemoryStore, UpsertOfSomeTodosLeavesTheOthersAlone) {
    const Todo milk = todo("milk", 0);
    Todo eggs = todo("eggs", 1);
    InMemoryStore store({}, {milk, eggs});

    store.upsert(std::vector<Todo>{});
    EXPECT_THAT(store.allTodos(), ElementsAre(milk, eggs));

    eggs.isDone = true;
    const Todo bread = todo("bread", 2);
    // eggs keeps its place with its new isDone value, and bread, which is new and has the highest
    // sortIndex, comes last.
    store.upsert(std::vector<Todo>{eggs, bread});
    EXPECT_THAT(store.allTodos(), ElementsAre(milk, eggs, bread));

    store.deleteTodo(milk.id);
    EXPECT_THAT(store.allTodos(), ElementsAre(eggs, bread));
}

TEST(InMemoryStore, LaterDuplicateTodoReplacesEarlier) {
    Todo t = todo("old", 0);
    Todo replaced = t;
    replaced.title = "new";
    InMemoryStore store({}, {t, replaced});
    EXPECT_THAT(titles(store.allTodos()), ElementsAre("new"));
    // Storing the same pair again leaves one record with the later content.
    store.upsert(std::vector<Todo>{t, replaced});
    EXPECT_THAT(titles(store.allTodos()), ElementsAre("new"));
}

TEST(InMemoryStore, ServesAsBothRepositories) {
    auto store = std::make_shared<InMemoryStore>(std::vector<Reminder>{}, std::vector<Todo>{});
    std::shared_ptr<ReminderRepository> reminders = store;
    std::shared_ptr<TodoRepository> todos = store;
    reminders->upsert(testing::reminderAt(utc(2026, 1, 1), "UTC", RepeatRule::none, "R"));
    // The braced list picks the upsert overload that takes a vector of to-dos.
    todos->upsert({todo("T", 0)});
    EXPECT_THAT(titles(store->allReminders()), ElementsAre("R"));
    EXPECT_THAT(titles(store->allTodos()), ElementsAre("T"));
}

} // namespace
} // namespace bramlo
