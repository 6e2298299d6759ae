#pragma once

#include "Reminders/Reminder.h"
#include "TestSupport/Dates.h"

namespace bramlo::testing {

// A reminder due at `due` in `zone`, created an hour earlier.
inline Reminder reminderAt(Date due, const std::string& zone = "UTC", RepeatRule rule = RepeatRule::none,
                           std::string title = "Stretch") {
    return Reminder(Uuid::random(), std::move(title), std::nullopt, due, *TimeZone::named(zone), rule, false,
                    due - 3600.0);
}

} // namespace bramlo::testing
