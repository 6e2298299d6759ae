/*
 * Builds the editor's draft, either for a new reminder at a given date or from an existing
 * reminder, and turns a finished draft into what the model should store. The draft is filled once
 * by newReminder or editing, changed field by field in the editor, and then passed whole to
 * saveAction, which returns nothing to store, an Add carrying a ReminderDraft, or an Update
 * carrying the edited reminder.
 */
#include "BramloApp/menu/ReminderEditorDraft.h"

#include <cmath>

namespace bramlo {

ReminderEditorDraft ReminderEditorDraft::newReminder(Date date) {
    const double step = ReminderEditorRules::dateStep;
    ReminderEditorDraft draft;
    // Rounds up to a multiple of dateStep in reference seconds: 1000 s gives ceil(1.11) = 2 steps,
    // so 1800 s; a date already on a step, such as 1800 s, stays where it is.
    draft.date = Date::fromReferenceSeconds(std::ceil(date.referenceSeconds() / step) * step);
    draft.isHighPriority = true;
    return draft;
}

ReminderEditorDraft ReminderEditorDraft::editing(const Reminder& reminder) {
    ReminderEditorDraft draft;
    draft.existing = reminder;
    draft.title = reminder.title;
    draft.note = reminder.note.value_or("");
    // A snoozed reminder opens with its snooze time, so saving it with the date untouched still
    // differs from dueDate: saveAction then clears the snooze and moves dueDate to that time.
    draft.date = reminder.snoozedUntil.value_or(reminder.dueDate);
    draft.repeatRule = reminder.repeatRule;
    draft.isHighPriority = reminder.isHighPriority;
    return draft;
}

namespace ReminderEditorRules {
namespace {

std::string trimmed(const std::string& text, const char* whiteSpace) {
    const auto first = text.find_first_not_of(whiteSpace);
    if (first == std::string::npos) return {};
    // Keeps the first through the last character not in `whiteSpace`: with " \t", "  a b\t" has
    // first 2 and last 4, which gives "a b".
    return text.substr(first, text.find_last_not_of(whiteSpace) - first + 1);
}

} // namespace

// Trims only spaces and tabs, so a title holding just a line break enables Save, and saveAction
// then answers KeepEditing.
bool canSave(const std::string& title) { return !trimmed(title, " \t").empty(); }

SaveAction saveAction(const ReminderEditorDraft& draft) {
    const std::string title = trimmed(draft.title, " \t\n\r\v\f");
    if (title.empty()) return KeepEditing{};
    const std::optional<std::string> note = draft.note.empty() ? std::nullopt : std::optional<std::string>(draft.note);
    if (!draft.existing) return Add{ReminderDraft{title, note, draft.date, draft.repeatRule, draft.isHighPriority}};
    Reminder reminder = *draft.existing;
    reminder.title = title;
    reminder.note = note;
    reminder.repeatRule = draft.repeatRule;
    reminder.isHighPriority = draft.isHighPriority;
    if (reminder.dueDate != draft.date) reminder.snoozedUntil.reset();
    reminder.dueDate = draft.date;
    return Update{std::move(reminder)};
}

} // namespace ReminderEditorRules
} // namespace bramlo
