#pragma once

#include "Support/Date.h"
#include "Support/Uuid.h"
#include "Support/ZonedCalendar.h"

#include <cstdint>
#include <optional>
#include <string>

namespace bramlo {

// One to-do. A plain value: the list edits copies, the store keeps what it is given.
struct Todo {
    Uuid id;
    std::string title;
    bool isDone = false;
    std::optional<Date> doneAt;  // when it was last marked done; empty while open
    std::optional<Date> dueDate; // the start of the due day when set through TodoList
    std::int64_t sortIndex = 0;  // 0-based position in the user's order
    Date createdAt;

    Todo() = default;
    // Stores every value as given: no cleaning, no rounding of dates.
    Todo(Uuid id, std::string title, bool isDone, std::optional<Date> doneAt, std::optional<Date> dueDate,
         std::int64_t sortIndex, Date createdAt)
        : id(id), title(std::move(title)), isDone(isDone), doneAt(doneAt), dueDate(dueDate), sortIndex(sortIndex),
          createdAt(createdAt) {}

    // Open, dated, and due on a day before the day of `at`: a to-do due today
    // is never overdue, whatever the hour.
    bool isOverdue(Date at, const ZonedCalendar& calendar) const;
    // Open, dated, and due on the same day as `at`.
    bool isDueToday(Date at, const ZonedCalendar& calendar) const;

    bool operator==(const Todo&) const = default;
};

} // namespace bramlo
