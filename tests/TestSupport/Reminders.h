#pragma once

#include "Reminders/Reminder.h"
#include "TestSupport/Dates.h"

#include <string>
#include <vector>

namespace bramlo::testing {

// A reminder due at `due` in `zone`, created an hour earlier.
inline Reminder reminderAt(Date due, const std::string& zone = "UTC", RepeatRule rule = RepeatRule::none,
                           std::string title = "Stretch") {
    return Reminder(Uuid::random(), std::move(title), std::nullopt, due, *TimeZone::named(zone), rule, false,
                    due - 3600.0);
}

// The titles of a list of reminders or to-dos, in order, for readable expectations.
template <typename Records>
std::vector<std::string> titles(const Records& records) {
    std::vector<std::string> out;
    for (const auto& record : records) out.push_back(record.title);
    return out;
}

} // namespace bramlo::testing
