#include "Todos/TodoList.h"

#include "TestSupport/Dates.h"
#include "Todos/TodoTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace bramlo {
namespace {

using testing::at;
using testing::calendarIn;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::openTodo;
using testing::titlesOf;
using testing::utc;

// A fixed instant keeps creation times and done stamps comparable across runs.
const Date now = utc(2026, 3, 10, 12);

TodoList abcd() {
    return TodoList({openTodo("A", 0, now), openTodo("B", 1, now), openTodo("C", 2, now), openTodo("D", 3, now)});
}

TEST(TodoList, BuildingSortsByIndexThenCreationThenInputOrderAndRenumbers) {
    const TodoList list({openTodo("late five", 5, now), openTodo("early five", 5, now - 60), openTodo("two", 2, now),
                         openTodo("tie 1", -1, now), openTodo("tie 2", -1, now)});
    // "late five" and "early five" share index 5, so creation time decides; the two -1 entries
    // share both, so input order decides; afterwards the indices are renumbered 0 to 4.
    EXPECT_THAT(titlesOf(list), ElementsAre("tie 1", "tie 2", "two", "early five", "late five"));
    EXPECT_TRUE(testing::isNumberedByPosition(list));
}

TEST(TodoList, AddAppendsWithNextIndexAndStartOfDueDay) {
    TodoList list({openTodo("A", 0, now), openTodo("B", 1, now), openTodo("C", 2, now)});
    const auto berlin = calendarIn("Europe/Berlin");
    // Created thirty days before the others, to show the new item still goes last by index.
    const Date earlier = now - 86400.0 * 30;

    const auto added = list.add("Buy milk", at("Europe/Berlin", 2026, 3, 12, 18, 30), earlier, berlin);
    ASSERT_TRUE(added);
    EXPECT_EQ(list.items().back(), *added);
    EXPECT_EQ(added->sortIndex, 3);
    EXPECT_EQ(added->createdAt, earlier); // last although created before the others
    // 18:30 on 12 March in Berlin is cut to Berlin's midnight of that day, not UTC's.
    EXPECT_EQ(added->dueDate, at("Europe/Berlin", 2026, 3, 12));
    EXPECT_FALSE(added->isDone);
    EXPECT_FALSE(added->doneAt);

    const auto undated = list.add("Call mum", std::nullopt, now, berlin);
    ASSERT_TRUE(undated);
    EXPECT_FALSE(undated->dueDate);
    EXPECT_NE(undated->id, added->id);
}

TEST(TodoList, AddRefusesTitlesThatCleanToNothing) {
    TodoList list = abcd();
    const TodoList before = list;
    // Each candidate holds only whitespace or line breaks, so cleaning leaves nothing and add
    // returns no to-do; the list must stay equal to its copy.
    for (const char* blank : {"", "   ", "\t\t", "\n\r\n", " \xE2\x80\xA8 \xC2\xA0"}) {
        EXPECT_FALSE(list.add(blank, std::nullopt, now, calendarIn("UTC"))) << blank;
    }
    EXPECT_EQ(list, before);
}

TEST(TodoList, CleanCollapsesLineBreaksAndTrimsButKeepsInnerSpaces) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Buy milk\n\nand eggs", "Buy milk and eggs"},
        {"  Buy  milk  ", "Buy  milk"},
        {"a\tb", "a\tb"},
        {"one\r\ntwo", "one two"},
        {"one\rtwo\vthree\ffour", "one two three four"},
        {"one\xC2\x85two\xE2\x80\xA8three\xE2\x80\xA9"
         "four",
         "one two three four"},
        {"line \n line", "line   line"},
        {"\xC2\xA0\xE3\x80\x80padded\xE2\x80\x8A", "padded"}, // no-break, ideographic and hair spaces
        {"caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8D\xB5", "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8D\xB5"},
        {"\n", ""},
    };
    // A run of line breaks becomes a single space while other spaces stay, so "line \n line" gives
    // three spaces; leading and trailing whitespace, non-ASCII spaces included, is trimmed.
    for (const Case& c : cases) EXPECT_EQ(TodoList::clean(c.in), c.out) << c.in;
}

TEST(TodoList, ToggleStampsAndClearsDoneAt) {
    TodoList list = abcd();
    const Uuid id = list.items()[1].id;

    list.toggle(id, now);
    EXPECT_TRUE(list.items()[1].isDone);
    EXPECT_EQ(list.items()[1].doneAt, now);
    list.toggle(id, now + 60);
    EXPECT_FALSE(list.items()[1].isDone);
    EXPECT_FALSE(list.items()[1].doneAt);

    list.toggle(id, now + 120);
    list.toggle(id, now + 180);
    list.toggle(id, now + 240);
    EXPECT_EQ(list.items()[1].doneAt, now + 240);                 // the latest moment, not the first
    EXPECT_THAT(titlesOf(list), ElementsAre("A", "B", "C", "D")); // a done to-do keeps its place
    EXPECT_TRUE(testing::isNumberedByPosition(list));
}

TEST(TodoList, RenameCleansAndKeepsOldTitleWhenBlank) {
    TodoList list = abcd();
    const Uuid id = list.items()[2].id;
    // Cleaning applies here as in add: the line break becomes a space and the ends are trimmed.
    list.rename(id, "  Pay\nrent ");
    EXPECT_EQ(list.items()[2].title, "Pay rent");
    list.rename(id, "   ");
    EXPECT_EQ(list.items()[2].title, "Pay rent");
}

TEST(TodoList, SetDueDateStoresStartOfDayInTheGivenZoneOrClears) {
    TodoList list = abcd();
    const Uuid id = list.items()[0].id;
    // 23:30 in Los Angeles is already the next day in UTC: the calendar decides the day.
    const Date evening = at("America/Los_Angeles", 2026, 3, 10, 23, 30);
    list.setDueDate(id, evening, calendarIn("America/Los_Angeles"));
    EXPECT_EQ(list.items()[0].dueDate, at("America/Los_Angeles", 2026, 3, 10));
    list.setDueDate(id, evening, calendarIn("UTC"));
    EXPECT_EQ(list.items()[0].dueDate, utc(2026, 3, 11));
    list.setDueDate(id, std::nullopt, calendarIn("UTC"));
    EXPECT_FALSE(list.items()[0].dueDate);
}

TEST(TodoList, OperationsOnUnknownIdChangeNothing) {
    TodoList list = abcd();
    const TodoList before = list;
    const Uuid stranger = Uuid::random();
    list.toggle(stranger, now);
    list.rename(stranger, "new");
    list.setDueDate(stranger, now, calendarIn("UTC"));
    list.deleteTodo(stranger);
    EXPECT_EQ(list, before);
    // index gives an empty optional for an id that isn't in the list.
    EXPECT_FALSE(list.index(stranger));
}

TEST(TodoList, DuplicateIdsEditTheFirstAndDeleteAll) {
    const Todo a = openTodo("A", 0, now);
    // The copy keeps A's id, sort index 0 and creation time, so the list holds two items with one
    // id.
    Todo twin = a;
    twin.title = "twin";
    TodoList list({a, openTodo("B", 1, now), twin});
    EXPECT_THAT(titlesOf(list), ElementsAre("A", "twin", "B")); // equal index and creation: input order
    EXPECT_EQ(list.index(a.id), 0u);

    list.toggle(a.id, now);
    list.rename(a.id, "first");
    EXPECT_TRUE(list.items()[0].isDone);
    EXPECT_FALSE(list.items()[1].isDone);
    EXPECT_EQ(list.items()[1].title, "twin");

    // Deleting by id removes both copies, and the remaining item is renumbered to 0.
    list.deleteTodo(a.id);
    EXPECT_THAT(titlesOf(list), ElementsAre("B"));
    EXPECT_TRUE(testing::isNumberedByPosition(list));
}

TEST(TodoList, MoveFollowsDragAndDropConvention) {
    struct Case {
        std::set<std::size_t> from;
        std::ptrdiff_t to;
        std::vector<std::string> expected;
    };
    // `to` is a gap in the list as it was before the move, and moved items keep their order: {0,
    // 3} to 2 puts A and D just before C, giving B A D C; a move onto its own gap, like {1} to 1
    // or 2, changes nothing.
    const Case cases[] = {
        {{0}, 3, {"B", "C", "A", "D"}},          {{0}, 4, {"B", "C", "D", "A"}},
        {{3}, 0, {"D", "A", "B", "C"}},          {{1}, 1, {"A", "B", "C", "D"}},
        {{1}, 2, {"A", "B", "C", "D"}},          {{0, 2}, 4, {"B", "D", "A", "C"}},
        {{1, 3}, 0, {"B", "D", "A", "C"}},       {{0, 3}, 2, {"B", "A", "D", "C"}},
        {{0}, 100, {"B", "C", "D", "A"}},      // beyond the end appends
        {{2}, -5, {"C", "A", "B", "D"}},       // before the start inserts first
        {{2, 9}, 0, {"C", "A", "B", "D"}},     // offsets outside the list are ignored
        {{1, 7, 9}, 10, {"A", "C", "D", "B"}}, // ...also when they lie below the destination
        {{0, 1, 2, 3}, 2, {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        TodoList list = abcd();
        list.move(c.from, c.to);
        EXPECT_THAT(titlesOf(list), ElementsAreArray(c.expected)) << "to " << c.to;
        EXPECT_TRUE(testing::isNumberedByPosition(list)) << "to " << c.to;
    }
}

TEST(TodoList, MoveWithNothingInRangeLeavesListAsItWas) {
    const TodoList before = abcd();
    // Neither set names any of the four items, so even with destination 0 nothing moves.
    for (const std::set<std::size_t>& from : {std::set<std::size_t>{}, std::set<std::size_t>{4, 7}}) {
        TodoList list = before;
        list.move(from, 0);
        EXPECT_EQ(list, before);
    }
}

TEST(TodoList, CountsOpenAndOverdue) {
    const auto tokyo = calendarIn("Asia/Tokyo");
    // 8:00 in Tokyo is still 9 March in UTC, so counting by UTC days would put every day off by
    // one.
    const Date today = at("Asia/Tokyo", 2026, 3, 10, 8);
    TodoList list;
    const Uuid yesterday = list.add("yesterday", today - 86400, today, tokyo)->id;
    list.add("today", today, today, tokyo);
    const Uuid doneLate = list.add("done late", today - 3 * 86400, today, tokyo)->id;
    list.add("undated", std::nullopt, today, tokyo);
    list.toggle(doneLate, today);

    EXPECT_EQ(list.openCount(), 3u);
    // Only the open to-do due yesterday counts: "today" isn't overdue on its own day, the undated
    // one never is, and the done one is left out although it is three days late.
    EXPECT_EQ(list.overdueCount(today, tokyo), 1u);
    list.toggle(yesterday, today);
    EXPECT_EQ(list.overdueCount(today, tokyo), 0u);
    EXPECT_EQ(list.openCount(), 2u);
}

} // namespace
} // namespace bramlo
