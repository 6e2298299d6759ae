#pragma once

// The editable copy of a reminder that the panel's inline editor works on, and
// what saving it does. Nothing reaches the model until Save hands the whole
// draft back.

#include "Reminders/Reminder.h"

#include <optional>
#include <string>
#include <variant>

namespace bramlo {

struct ReminderEditorDraft {
    std::optional<Reminder> existing; // none for a new reminder
    std::string title;
    std::string note; // empty for no note
    Date date;
    RepeatRule repeatRule = RepeatRule::none;
    bool isHighPriority = false;

    // A new reminder at `date` rounded up to the next quarter hour (counted from
    // 1 January 2001 UTC, so on whole quarter hours of every zone whose offset is
    // a whole number of them), high priority on.
    static ReminderEditorDraft newReminder(Date date);
    // The reminder as it stands; a snoozed one shows when it will come back.
    static ReminderEditorDraft editing(const Reminder& reminder);

    bool operator==(const ReminderEditorDraft&) const = default;
};

namespace ReminderEditorRules {

inline constexpr double dateStep = 900;

// Save is offered unless the title is empty once spaces and tabs are trimmed.
bool canSave(const std::string& title);

struct Add {
    ReminderDraft draft;
};
struct Update {
    Reminder reminder;
};
// Nothing to store: the title holds only white space, line breaks included.
struct KeepEditing {};

using SaveAction = std::variant<KeepEditing, Add, Update>;

// What saving the draft stores: the title trimmed, the note as typed (none
// when empty). An edited reminder whose due date changes loses its snooze, so
// it comes back at the time the editor showed.
SaveAction saveAction(const ReminderEditorDraft& draft);

} // namespace ReminderEditorRules
} // namespace bramlo
