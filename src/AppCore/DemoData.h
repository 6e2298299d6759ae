#pragma once

#include "Reminders/Reminder.h"
#include "Support/ZonedCalendar.h"
#include "Todos/Todo.h"

#include <vector>

namespace bramlo {

// Sample reminders and to-dos for demo launches, kept in memory only and built
// relative to `now` in the calendar of the user's zone. Every record gets a
// fresh identifier and is created `now`.
namespace DemoData {

// "Call the bank" (40 minutes late, high priority, already shown), "Send the
// quarterly report" (17:00 today, or tomorrow once it is past 16:00), "Team
// standup" (weekdays from the next weekday at 9:30) and "Pay rent" (monthly,
// 10:00 four days from now).
std::vector<Reminder> reminders(Date now, const ZonedCalendar& calendar = ZonedCalendar::current());
// "Buy oat milk", "Book the dentist" (due yesterday), "Renew passport" (due in
// three days) and "Water the plants" (done).
std::vector<Todo> todos(Date now, const ZonedCalendar& calendar = ZonedCalendar::current());
// The reminder the demo peek shows: "Send that email", 95 minutes late.
Reminder peekReminder(Date now, const ZonedCalendar& calendar = ZonedCalendar::current());

// hour:minute on the first day after today that isn't a Saturday or Sunday.
Date nextWeekday(int hour, int minute, Date now, const ZonedCalendar& calendar = ZonedCalendar::current());

} // namespace DemoData
} // namespace bramlo
