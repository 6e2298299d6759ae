/*
 * Keeps the to-dos in a vector whose order is the user's order, with each sortIndex equal to its
 * position. The constructor, deleteTodo and move restore that after changing positions by calling
 * renumber; add keeps it by appending with sortIndex equal to the old size. Edits by id go through
 * first, which uses index's linear search and so reaches only the first item with a duplicated id.
 */
#include "Todos/TodoList.h"

#include <algorithm>

namespace bramlo {

TodoList::TodoList(std::vector<Todo> items) : items_(std::move(items)) {
    // Ties on both keys keep their input order; duplicate or gapped indices from storage become
    // 0...n-1 in renumber.
    std::stable_sort(items_.begin(), items_.end(), [](const Todo& a, const Todo& b) {
        if (a.sortIndex != b.sortIndex) return a.sortIndex < b.sortIndex;
        return a.createdAt < b.createdAt;
    });
    renumber();
}

std::optional<Todo> TodoList::add(std::string_view title, std::optional<Date> dueDate, Date now,
                                  const ZonedCalendar& calendar) {
    std::string cleaned = clean(title);
    if (cleaned.empty()) return std::nullopt;
    // A date the calendar can't place (not finite, far outside history) gives no
    // due day rather than a value the data file could never hold.
    const std::optional<Date> dueDay = dueDate ? calendar.startOfDay(*dueDate) : std::nullopt;
    items_.emplace_back(Uuid::random(), std::move(cleaned), false, std::nullopt, dueDay,
                        static_cast<std::int64_t>(items_.size()), now);
    return items_.back();
}

void TodoList::toggle(const Uuid& id, Date now) {
    Todo* todo = first(id);
    if (todo == nullptr) return;
    todo->isDone = !todo->isDone;
    // Marking done again after reopening stamps the new time; reopening always drops the old
    // stamp.
    todo->doneAt = todo->isDone ? std::optional<Date>(now) : std::nullopt;
}

void TodoList::rename(const Uuid& id, std::string_view title) {
    std::string cleaned = clean(title);
    if (cleaned.empty()) return;
    if (Todo* todo = first(id)) todo->title = std::move(cleaned);
}

void TodoList::setDueDate(const Uuid& id, std::optional<Date> date, const ZonedCalendar& calendar) {
    Todo* todo = first(id);
    if (todo == nullptr) return;
    todo->dueDate = date ? calendar.startOfDay(*date) : std::nullopt;
}

void TodoList::deleteTodo(const Uuid& id) {
    // Unlike the other edits, removes every item sharing the id, not only the first.
    std::erase_if(items_, [&](const Todo& todo) { return todo.id == id; });
    renumber();
}

void TodoList::move(const std::set<std::size_t>& fromOffsets, std::ptrdiff_t toOffset) {
    std::vector<Todo> moving;
    for (const std::size_t offset : fromOffsets) {
        if (offset < items_.size()) moving.push_back(items_[offset]);
    }
    if (moving.empty()) return;

    // Every offset below the destination shifts it down by one once removed,
    // in range or not; the clamp below absorbs the ones that were not.
    const auto below = std::count_if(fromOffsets.begin(), fromOffsets.end(), [&](std::size_t offset) {
        return toOffset > 0 && offset < static_cast<std::size_t>(toOffset);
    });
    // std::set iterates in ascending order, so the reverse walk erases from the highest offset
    // down and no erase shifts an offset still to come.
    for (auto it = fromOffsets.rbegin(); it != fromOffsets.rend(); ++it) {
        if (*it < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    const std::ptrdiff_t insertion = std::clamp<std::ptrdiff_t>(toOffset - below, 0,
                                                                static_cast<std::ptrdiff_t>(items_.size()));
    // The moved items keep their old relative order.
    items_.insert(items_.begin() + insertion, moving.begin(), moving.end());
    renumber();
}

std::optional<std::size_t> TodoList::index(const Uuid& id) const {
    const auto it = std::find_if(items_.begin(), items_.end(), [&](const Todo& todo) { return todo.id == id; });
    if (it == items_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - items_.begin());
}

std::size_t TodoList::openCount() const {
    return static_cast<std::size_t>(
        std::count_if(items_.begin(), items_.end(), [](const Todo& t) { return !t.isDone; }));
}

std::size_t TodoList::overdueCount(Date at, const ZonedCalendar& calendar) const {
    return static_cast<std::size_t>(
        std::count_if(items_.begin(), items_.end(), [&](const Todo& t) { return t.isOverdue(at, calendar); }));
}

Todo* TodoList::first(const Uuid& id) {
    const auto position = index(id);
    // The pointer lasts only until items_ is next resized or reordered.
    return position ? &items_[*position] : nullptr;
}

void TodoList::renumber() {
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i].sortIndex = static_cast<std::int64_t>(i);
}

} // namespace bramlo
