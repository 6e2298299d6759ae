#pragma once

// The values a script line's placeholders take for one occasion:
//   {title}      the shortened title (reminderDue, added)
//   {w} {things} the waiting count and "thing"/"things" by it (launchSummary)
//   {o}          the overdue count (launchSummary)
//   {n} {reminders} the missed count and "reminder"/"reminders" by it (missedWhileAway)
//   {span}       the snooze span, "15 minutes" or "1 hour" (snoozed with minutes)

#include "BuddyCore/VoiceContext.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bramlo {

class VoicePlaceholders {
public:
    static VoicePlaceholders forContext(const VoiceContext& context, int maxTitleLength);

    // The value of a placeholder name (without braces), or none for the occasion.
    std::optional<std::string_view> value(std::string_view name) const;

    // The line with each known placeholder replaced in one pass, so braces
    // inside a title are printed as typed and never expanded. Unknown
    // placeholders stay as written.
    std::string fill(std::string_view line) const;

private:
    void set(std::string_view name, std::string value);

    std::vector<std::pair<std::string_view, std::string>> values_;
};

} // namespace bramlo
