#pragma once

#include "Reminders/ReminderRepository.h"
#include "Todos/TodoRepository.h"

#include <string>

namespace bramlo {

// Stands in for the data file when it can't be opened (it may not be read, a
// link leads nowhere, no data folder can be made): it holds nothing and
// refuses every change with the reason. A change kept only in memory would
// show as made and be gone at the next start, and the reminders the file may
// hold would be missing beside it.
class UnavailableStore : public ReminderRepository, public TodoRepository {
public:
    // `reason` is what every refusal says.
    explicit UnavailableStore(std::string reason) : reason_(std::move(reason)) {}

    std::vector<Reminder> allReminders() override { return {}; }
    void upsert(const Reminder& reminder) override;
    void upsert(const std::vector<Reminder>& reminders) override;
    void deleteReminder(const Uuid& id) override;

    std::vector<Todo> allTodos() override { return {}; }
    void upsert(const std::vector<Todo>& todos) override;
    void deleteTodo(const Uuid& id) override;

private:
    [[noreturn]] void refuse() const;

    std::string reason_;
};

} // namespace bramlo
