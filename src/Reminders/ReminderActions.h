#pragma once

#include "Reminders/Reminder.h"
#include "Reminders/SnoozeOption.h"
#include "Support/ZonedCalendar.h"

namespace bramlo {

// The transitions of one reminder. Each takes a reminder and returns a changed
// copy; the engine stores it and reschedules.
namespace ReminderActions {

// One-off: done for good. Repeating: moves on to the first occurrence after
// both `at` and the current due date (done for good when none is found).
Reminder complete(const Reminder& reminder, Date at, const ZonedCalendar& calendar);

// Sets the snooze end; the due date stays.
Reminder snooze(const Reminder& reminder, SnoozeOption option, Date at, const ZonedCalendar& calendar);

// Stamps the presentation at the later of the fire date and `at`, so a reminder
// shown a little early still counts as presented.
Reminder markPresented(const Reminder& reminder, Date at);

// Moves the reminder to another zone keeping its wall-clock times.
Reminder relocate(const Reminder& reminder, const TimeZone& zone);

// The instant with the same wall-clock reading in another zone.
Date shift(Date instant, const TimeZone& from, const TimeZone& to);

// Of many missed repeats, only the latest at or before `at` stays due.
Reminder collapseMissedOccurrences(const Reminder& reminder, Date at);

// The calendar set to the reminder's own zone (the current zone when its name is unknown).
ZonedCalendar zonedCalendar(const ZonedCalendar& calendar, const Reminder& reminder);

} // namespace ReminderActions
} // namespace bramlo
