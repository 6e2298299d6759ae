#pragma once

#include "Support/Date.h"
#include "Support/Uuid.h"
#include "Support/ZonedCalendar.h"
#include "Todos/Todo.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bramlo {

// The to-dos in the user's order, with every edit the app offers on them.
// A plain value; nothing here touches storage or throws. Building, deleting and
// moving leave the item at position i with sortIndex i; toggling, renaming and
// re-dating never change order, so a done to-do keeps its place.
class TodoList {
public:
    TodoList() = default;
    // Sorts by sortIndex, then earlier createdAt, then input order, and renumbers.
    explicit TodoList(std::vector<Todo> items);

    const std::vector<Todo>& items() const { return items_; }

    // Appends a new open to-do (due at the start of `dueDate`'s day) and returns
    // it; nothing when the cleaned title is empty.
    std::optional<Todo> add(std::string_view title, std::optional<Date> dueDate, Date now,
                            const ZonedCalendar& calendar);
    // Flips done/open of the first item with the id: done stamps `now`, open clears doneAt.
    void toggle(const Uuid& id, Date now);
    // Gives the first item with the id the cleaned title, unless that is empty.
    void rename(const Uuid& id, std::string_view title);
    // Sets the due day of the first item with the id to the start of `date`'s day, or clears it.
    void setDueDate(const Uuid& id, std::optional<Date> date, const ZonedCalendar& calendar);
    // Removes every item with the id, then renumbers (also when none matched).
    void deleteTodo(const Uuid& id);
    // Drag-and-drop reorder: `fromOffsets` and `toOffset` are positions in the
    // list as it was before the move. Offsets outside the list are ignored; with
    // none inside it the list stays exactly as it was.
    void move(const std::set<std::size_t>& fromOffsets, std::ptrdiff_t toOffset);

    // Position of the first item with the id.
    std::optional<std::size_t> index(const Uuid& id) const;
    std::size_t openCount() const;
    std::size_t overdueCount(Date at, const ZonedCalendar& calendar) const;

    // Line breaks become single spaces, white space is trimmed from both ends;
    // spaces and tabs inside a line stay as typed. May return an empty text.
    static std::string clean(std::string_view title);

    bool operator==(const TodoList&) const = default;

private:
    Todo* first(const Uuid& id);
    void renumber();

    std::vector<Todo> items_;
};

} // namespace bramlo
