#pragma once

#include "Reminders/ReminderRepository.h"
#include "Todos/TodoRepository.h"

#include <unordered_map>
#include <vector>

namespace bramlo {

// A store that keeps everything in memory and forgets it when the program
// quits: demo mode's sample data, and the fallback when the data file can't be
// opened. One object serves as both repositories. Nothing here throws.
class InMemoryStore : public ReminderRepository, public TodoRepository {
public:
    // Stores the reminders in list order (a later duplicate id replaces the
    // earlier record at the earlier position), then the to-dos (a later
    // duplicate replaces the earlier one).
    InMemoryStore(const std::vector<Reminder>& reminders, const std::vector<Todo>& todos);

    // In the order each reminder was first stored.
    std::vector<Reminder> allReminders() override;
    // A new id goes to the end; an update keeps its position.
    void upsert(const Reminder& reminder) override;
    // Each in list order, as above.
    void upsert(const std::vector<Reminder>& reminders) override;
    // A reminder stored again after its deletion goes to the end.
    void deleteReminder(const Uuid& id) override;

    // By ascending sortIndex; equal indexes come in no defined order.
    std::vector<Todo> allTodos() override;
    void upsert(const std::vector<Todo>& todos) override;
    void deleteTodo(const Uuid& id) override;

private:
    std::unordered_map<Uuid, Reminder> reminders_;
    std::vector<Uuid> reminderOrder_; // every stored id once, in order of first storage
    std::unordered_map<Uuid, Todo> todos_;
};

} // namespace bramlo
