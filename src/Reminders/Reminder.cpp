/*
 * Builds a new reminder: anchor and due date both the given due date, the zone stored by
 * identifier, snooze, completion and presentation unset.
 */
#include "Reminders/Reminder.h"

namespace bramlo {

Reminder::Reminder(Uuid id, std::string title, std::optional<std::string> note, Date dueDate, const TimeZone& timeZone,
                   RepeatRule repeatRule, bool isHighPriority, Date createdAt)
    : id(id), title(std::move(title)), note(std::move(note)), anchorDate(dueDate), dueDate(dueDate),
      timeZoneID(timeZone.identifier()), repeatRule(repeatRule), isHighPriority(isHighPriority), createdAt(createdAt) {}

} // namespace bramlo
