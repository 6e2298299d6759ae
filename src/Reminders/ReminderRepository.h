#pragma once

#include "Reminders/Reminder.h"

#include <vector>

namespace bramlo {

// Where reminders are kept. The engine is its only user. A store throws, with
// a message a person can act on, when it refuses a change: then nothing
// changed. A store that took a change but couldn't write it to disk yet
// doesn't throw; it keeps the change and says so (UnsavedChanges).
class ReminderRepository {
public:
    virtual ~ReminderRepository() = default;

    // Every stored reminder, in the store's own order; no two share an id.
    virtual std::vector<Reminder> allReminders() = 0;
    // Stores the reminder, replacing one with the same id, else adding it.
    virtual void upsert(const Reminder& reminder) = 0;
    // Stores each reminder of the list in list order, as the single upsert
    // does, in one write. Reminders not in the list stay stored unchanged.
    // When it throws, the caller counts none of the list as stored.
    virtual void upsert(const std::vector<Reminder>& reminders) = 0;
    // Removes the reminder with that id; an unknown id is no error.
    virtual void deleteReminder(const Uuid& id) = 0;
};

} // namespace bramlo
