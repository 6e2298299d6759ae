#pragma once

#include "Reminders/Reminder.h"

#include <vector>

namespace bramlo {

// Where reminders are kept. The engine is its only user; stores report
// failures by throwing, with a message a person can act on.
class ReminderRepository {
public:
    virtual ~ReminderRepository() = default;

    // Every stored reminder, in the store's own order.
    virtual std::vector<Reminder> allReminders() = 0;
    // Stores the reminder, replacing one with the same id, else adding it.
    virtual void upsert(const Reminder& reminder) = 0;
    // Removes the reminder with that id; an unknown id is no error.
    virtual void deleteReminder(const Uuid& id) = 0;
};

} // namespace bramlo
