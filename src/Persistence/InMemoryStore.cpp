/*
 * Keeps reminders and to-dos in hash maps keyed by id. Reminders also keep a list of ids, so they
 * can be returned in the order they were first stored; to-dos are ordered only by sortIndex, at
 * read time. An upsert replaces any record with the same id. A deletion removes the id from both
 * the map and the list.
 */
#include "Persistence/InMemoryStore.h"

#include <algorithm>

namespace bramlo {

InMemoryStore::InMemoryStore(const std::vector<Reminder>& reminders, const std::vector<Todo>& todos) {
    upsert(reminders);
    upsert(todos);
}

std::vector<Reminder> InMemoryStore::allReminders() {
    std::vector<Reminder> out;
    out.reserve(reminderOrder_.size());
    for (const Uuid& id : reminderOrder_) {
        const auto it = reminders_.find(id);
        if (it != reminders_.end()) out.push_back(it->second);
    }
    return out;
}

void InMemoryStore::upsert(const Reminder& reminder) {
    const auto [it, inserted] = reminders_.insert_or_assign(reminder.id, reminder);
    // Only new ids are appended, which keeps each id in the order list exactly once.
    if (inserted) reminderOrder_.push_back(reminder.id);
}

void InMemoryStore::upsert(const std::vector<Reminder>& reminders) {
    for (const Reminder& reminder : reminders) upsert(reminder);
}

void InMemoryStore::deleteReminder(const Uuid& id) {
    reminders_.erase(id);
    // Removing the id from the list as well is what sends a later upsert of the same id to the
    // end.
    std::erase(reminderOrder_, id);
}

std::vector<Todo> InMemoryStore::allTodos() {
    std::vector<Todo> out;
    out.reserve(todos_.size());
    for (const auto& entry : todos_) out.push_back(entry.second);
    // Neither `std::sort` nor the map's iteration order is stable, hence no defined order among
    // equal indexes.
    std::sort(out.begin(), out.end(), [](const Todo& a, const Todo& b) { return a.sortIndex < b.sortIndex; });
    return out;
}

void InMemoryStore::upsert(const std::vector<Todo>& todos) {
    for (const Todo& todo : todos) todos_.insert_or_assign(todo.id, todo);
}

void InMemoryStore::deleteTodo(const Uuid& id) { todos_.erase(id); }

} // namespace bramlo
