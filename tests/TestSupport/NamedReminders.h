#pragma once

// Reminders known to a test by their titles, for scenarios written as steps on
// named reminders and logs that read as titles.

#include "TestSupport/Reminders.h"

#include <map>
#include <string>
#include <vector>

namespace bramlo::testing {

// Reminders all due at the same moment, each under its own title.
struct NamedReminders {
    void add(const std::string& title, bool isHighPriority) {
        Reminder reminder = reminderAt(utc(2026, 6, 10, 9), "UTC", RepeatRule::none, title);
        reminder.isHighPriority = isHighPriority;
        reminders[title] = reminder;
        names[reminder.id] = title;
    }

    std::vector<Reminder> named(const std::vector<std::string>& titles) const {
        std::vector<Reminder> out;
        for (const auto& title : titles) out.push_back(reminders.at(title));
        return out;
    }

    // "presented A B [C]": the titles of `ids`, then those of `queue` in brackets.
    std::string presentedLine(const std::vector<Uuid>& ids, const std::vector<Reminder>& queue) const {
        std::string line = "presented";
        for (const Uuid& id : ids) line += " " + names.at(id);
        line += " [";
        for (const auto& title : titles(queue)) line += title;
        return line + "]";
    }

    std::map<std::string, Reminder> reminders;
    std::map<Uuid, std::string> names;
};

} // namespace bramlo::testing
