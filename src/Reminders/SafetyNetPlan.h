#pragma once

#include "Reminders/Reminder.h"

#include <string>
#include <string_view>
#include <vector>

namespace bramlo {

// One pending desktop notification that announces a reminder even when the
// program isn't running.
struct SafetyNetRequest {
    std::string identifier;
    Uuid reminderID;
    Date date;
    std::string title;
    std::string body;
    bool isPassive = false; // quiet, without sound

    bool operator==(const SafetyNetRequest&) const = default;
};

// The plan of pending notifications: at most one per reminder, for the next
// moment it needs announcing, the earliest `limit` of them.
namespace SafetyNetPlan {

inline constexpr std::string_view identifierPrefix = "bramlo.reminder.";
inline constexpr double defaultDelay = 30.0;
inline constexpr int limit = 60;
inline constexpr std::string_view defaultBody = "Bramlo's reminder for you";

// "bramlo.reminder." followed by the id's upper-case text: 52 characters.
std::string identifier(const Uuid& reminderID);

// Requests dated `delay` seconds after each reminder's next announcement, in
// date order (ties keep input order), cut to `limit` (a negative limit counts as 0).
std::vector<SafetyNetRequest> requests(const std::vector<Reminder>& reminders, Date now, bool focusModeEnabled,
                                       double delay, int limit);

} // namespace SafetyNetPlan
} // namespace bramlo
