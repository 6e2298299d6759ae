#pragma once

#include "Reminders/Reminder.h"

#include <optional>
#include <vector>

namespace bramlo {

// Questions asked of a list of reminders at an instant. Lists come back in
// fire order; reminders the order doesn't separate keep their input order.
namespace ReminderSchedule {

// Earlier fire date first; equal fire dates by earlier creation.
bool fireOrder(const Reminder& a, const Reminder& b);

// Open reminders whose fire date is at or before now.
std::vector<Reminder> overdue(const std::vector<Reminder>& reminders, Date now);
// Open reminders whose fire date is after now.
std::vector<Reminder> upcoming(const std::vector<Reminder>& reminders, Date now);
// Overdue reminders not yet shown since they last became due.
std::vector<Reminder> needingPresentation(const std::vector<Reminder>& reminders, Date now);

// When this reminder next needs attention: its fire date while it is ahead or
// unshown (possibly in the past, which means at once), else its next repeat.
std::optional<Date> nextAlarmDate(const Reminder& reminder, Date now);
// The earliest of those over the list.
std::optional<Date> nextAlarmDate(const std::vector<Reminder>& reminders, Date now);

} // namespace ReminderSchedule

// The three numbers shown at launch, in the tray and in the panel header.
struct WaitingSummary {
    int waiting = 0;             // open to-dos plus overdue reminders
    int overdue = 0;             // overdue to-dos plus overdue reminders
    int highPriorityOverdue = 0; // overdue reminders marked high priority

    static WaitingSummary make(const std::vector<Reminder>& reminders, int openTodos, int overdueTodos, Date now);

    bool operator==(const WaitingSummary&) const = default;
};

} // namespace bramlo
