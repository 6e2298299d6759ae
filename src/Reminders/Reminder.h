#pragma once

#include "Reminders/RepeatRule.h"
#include "Support/Date.h"
#include "Support/TimeZone.h"
#include "Support/Uuid.h"

#include <optional>
#include <string>

namespace bramlo {

// One reminder. A plain value: every change is made on a copy that the engine
// stores back.
struct Reminder {
    Uuid id;
    std::string title;
    std::optional<std::string> note;
    Date anchorDate; // first occurrence: its wall-clock time and day of month govern repeats
    Date dueDate;    // the current occurrence
    std::string timeZoneID;
    RepeatRule repeatRule = RepeatRule::none;
    std::optional<Date> snoozedUntil;
    bool isHighPriority = false;
    std::optional<Date> completedAt;
    std::optional<Date> lastPresentedAt;
    Date createdAt;

    Reminder() = default;
    // A new reminder: anchor and due date both `dueDate`, no snooze, completion or presentation.
    Reminder(Uuid id, std::string title, std::optional<std::string> note, Date dueDate, const TimeZone& timeZone,
             RepeatRule repeatRule, bool isHighPriority, Date createdAt);

    // The instant it fires: the snooze end when snoozed (even one before the due date).
    Date fireDate() const { return snoozedUntil.value_or(dueDate); }
    bool isCompleted() const { return completedAt.has_value(); }
    // Shown at or after its fire date; a later snooze or due date makes it unpresented again.
    bool isPresented() const { return lastPresentedAt && *lastPresentedAt >= fireDate(); }
    bool isDue(Date at) const { return !isCompleted() && fireDate() <= at; }
    // The zone named by timeZoneID, or the current system zone when that name is unknown.
    TimeZone timeZone() const { return zoneOrCurrent(timeZoneID); }

    bool operator==(const Reminder&) const = default;
};

// What a new reminder is made from (quick add, the editor).
struct ReminderDraft {
    std::string title;
    std::optional<std::string> note;
    Date dueDate;
    RepeatRule repeatRule = RepeatRule::none;
    bool isHighPriority = false;
    // For a repeating draft whose first occurrence is not at the time meant
    // (that hour doesn't exist on its day, so it comes at the end of the clock
    // change's gap): an occurrence at the time meant, which becomes the
    // reminder's anchor so the repeats keep that time. Otherwise the due date
    // is the anchor.
    std::optional<Date> anchorDate = std::nullopt;

    // The anchor of the reminder made from the draft.
    Date anchor() const { return repeatRule != RepeatRule::none && anchorDate ? *anchorDate : dueDate; }

    bool operator==(const ReminderDraft&) const = default;
};

} // namespace bramlo
