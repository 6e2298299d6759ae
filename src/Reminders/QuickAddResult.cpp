#include "Reminders/QuickAddResult.h"

#include <ostream>

namespace bramlo {

void PrintTo(const QuickAddResult& result, std::ostream* os) {
    if (const std::string* title = result.todoTitle()) {
        *os << "todo(\"" << *title << "\")";
        return;
    }
    // A result that is not a to-do is a reminder, so the draft pointer is never null here.
    const ReminderDraft& draft = *result.reminderDraft();
    *os << "reminder(\"" << draft.title << "\", " << draft.dueDate.isoString() << ", " << rawValue(draft.repeatRule);
    if (draft.anchorDate) *os << ", anchored " << draft.anchorDate->isoString();
    *os << (draft.isHighPriority ? ", high priority" : "") << ")";
}

} // namespace bramlo
