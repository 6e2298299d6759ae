#pragma once

#include "Reminders/Reminder.h"
#include "Support/Date.h"
#include "Support/ZonedCalendar.h"

#include <string>

#include <unicode/locid.h>

namespace bramlo {

// The short phrase for when a reminder is due, on the bubble's chip and the
// panel's rows: "in 5 min", "Today 5:00 PM", "Tomorrow 9:00 AM", "Fri 9:30 AM",
// "Mar 7, 5:00 PM"; for a reminder that is due, "Now", "12 min late", "3 h late"
// or "2 d late". The words are English; the time, weekday and month-and-day
// come from the user's locale.
namespace ReminderFormat {

// In the calendar of the system's current zone and the user's locale.
std::string when(Date date, Date now = Date::now());
std::string when(const Reminder& reminder, Date now);

std::string when(Date date, Date now, const ZonedCalendar& calendar, const icu::Locale& locale);
// From the snooze end when the reminder is snoozed, else from its due date.
std::string when(const Reminder& reminder, Date now, const ZonedCalendar& calendar, const icu::Locale& locale);

// The locale that formats times, as the C library would choose it: LC_ALL, else
// LC_TIME, else LANG ("de_DE.UTF-8" is German in Germany; "C", "POSIX" or
// nothing is plain American English).
icu::Locale userLocale();
icu::Locale localeFromPosix(const std::string& posixName);

// Whether the locale's short times have an AM/PM marker ("6:00 PM"), as the
// times in the lists do; other places that show a time follow it.
bool usesTwelveHourClock(const icu::Locale& locale);

} // namespace ReminderFormat
} // namespace bramlo
