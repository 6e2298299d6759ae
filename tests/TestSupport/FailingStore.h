#pragma once

#include "Persistence/InMemoryStore.h"
#include "Persistence/UnsavedChanges.h"

#include <stdexcept>

namespace bramlo::testing {

// The in-memory store, told to refuse reads or writes on demand: the failing
// call throws before changing anything, as a store refuses a record it can't
// write. (A full disk doesn't refuse: the file store keeps the change unsaved.)
class FailingStore : public ReminderRepository, public TodoRepository {
public:
    bool failReminderWrites = false;
    bool failTodoReads = false;
    bool failTodoWrites = false;
    // Failing writes are refusals for good (ChangeRefused), as the file store's are.
    bool refuses = false;
    int todoUpserts = 0;

    std::vector<Reminder> allReminders() override { return store_.allReminders(); }
    void upsert(const Reminder& reminder) override {
        if (failReminderWrites) fail();
        store_.upsert(reminder);
    }
    void upsert(const std::vector<Reminder>& reminders) override {
        if (failReminderWrites) fail();
        store_.upsert(reminders);
    }
    void deleteReminder(const Uuid& id) override {
        if (failReminderWrites) fail();
        store_.deleteReminder(id);
    }

    std::vector<Todo> allTodos() override {
        if (failTodoReads) throw std::runtime_error("The data file couldn't be read.");
        return store_.allTodos();
    }
    void upsert(const std::vector<Todo>& todos) override {
        ++todoUpserts;
        if (failTodoWrites) fail();
        store_.upsert(todos);
    }
    void deleteTodo(const Uuid& id) override {
        if (failTodoWrites) fail();
        store_.deleteTodo(id);
    }

private:
    [[noreturn]] void fail() const {
        if (refuses) throw ChangeRefused("The data file is another's.");
        throw std::runtime_error("The disk is full.");
    }

    InMemoryStore store_{{}, {}};
};

} // namespace bramlo::testing
