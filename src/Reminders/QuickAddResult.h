#pragma once

#include "Reminders/Reminder.h"

#include <string>
#include <variant>

namespace bramlo {

// What a quick-add line becomes: a reminder draft when it says when, else a to-do title.
class QuickAddResult {
public:
    static QuickAddResult reminder(ReminderDraft draft) { return QuickAddResult(std::move(draft)); }
    static QuickAddResult todo(std::string title) { return QuickAddResult(TodoTitle{std::move(title)}); }

    bool isReminder() const { return std::holds_alternative<ReminderDraft>(value_); }
    bool isTodo() const { return !isReminder(); }
    // The draft of a reminder result; null for a to-do.
    const ReminderDraft* reminderDraft() const { return std::get_if<ReminderDraft>(&value_); }
    // The title of a to-do result; null for a reminder.
    const std::string* todoTitle() const {
        const auto* todo = std::get_if<TodoTitle>(&value_);
        return todo ? &todo->title : nullptr;
    }

    // Same case with equal payloads (drafts field by field).
    bool operator==(const QuickAddResult&) const = default;

private:
    struct TodoTitle {
        std::string title;
        bool operator==(const TodoTitle&) const = default;
    };

    explicit QuickAddResult(ReminderDraft draft) : value_(std::move(draft)) {}
    explicit QuickAddResult(TodoTitle todo) : value_(std::move(todo)) {}

    std::variant<ReminderDraft, TodoTitle> value_;
};

// gtest and other printers.
void PrintTo(const QuickAddResult& result, std::ostream* os);

} // namespace bramlo
