#include "Todos/Todo.h"

#include "TestSupport/Dates.h"
#include "Todos/TodoTestSupport.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

using testing::at;
using testing::calendarIn;

Todo dueOn(Date due) { return Todo(Uuid::random(), "t", false, std::nullopt, due, 0, due); }

TEST(Todo, OverdueOnlyFromTheDayAfterTheDueDayInTheCalendarsZone) {
    const auto auckland = calendarIn("Pacific/Auckland");
    const Todo todo = dueOn(at("Pacific/Auckland", 2026, 3, 10));

    EXPECT_FALSE(todo.isOverdue(at("Pacific/Auckland", 2026, 3, 10, 23, 59, 59), auckland));
    EXPECT_TRUE(todo.isOverdue(at("Pacific/Auckland", 2026, 3, 11, 0, 0, 0), auckland));
    EXPECT_TRUE(todo.isDueToday(at("Pacific/Auckland", 2026, 3, 10, 23), auckland));
    EXPECT_FALSE(todo.isDueToday(at("Pacific/Auckland", 2026, 3, 11, 1), auckland));

    // 13:00 in Auckland is midnight in UTC, where the due instant still lies on
    // the day before: the calendar passed in decides, not the machine's zone.
    const Date lunch = at("Pacific/Auckland", 2026, 3, 10, 13);
    EXPECT_FALSE(todo.isOverdue(lunch, auckland));
    EXPECT_TRUE(todo.isDueToday(lunch, auckland));
    const auto utc = calendarIn("UTC");
    EXPECT_TRUE(todo.isOverdue(lunch, utc));
    EXPECT_FALSE(todo.isDueToday(lunch, utc));
}

TEST(Todo, DoneOrUndatedIsNeitherOverdueNorDueToday) {
    const auto utc = calendarIn("UTC");
    const Date due = testing::utc(2026, 3, 1);
    Todo done = dueOn(due);
    done.isDone = true;
    Todo undated = dueOn(due);
    undated.dueDate.reset();
    for (const Todo& todo : {done, undated}) {
        EXPECT_FALSE(todo.isOverdue(due + 10 * 86400, utc));
        EXPECT_FALSE(todo.isDueToday(due, utc));
    }
}

TEST(Todo, ConstructorStoresValuesUnchanged) {
    // Adding 0.125 puts the date between whole seconds, so the equality checks below would catch
    // any rounding of stored dates.
    const Date odd = testing::utc(2026, 3, 1, 18, 30) + 0.125;
    const Todo todo(Uuid::random(), "  not cleaned\n", true, odd, odd, -4, odd);
    EXPECT_EQ(todo.title, "  not cleaned\n");
    EXPECT_EQ(todo.dueDate, odd);
    EXPECT_EQ(todo.sortIndex, -4);
}

} // namespace
} // namespace bramlo
