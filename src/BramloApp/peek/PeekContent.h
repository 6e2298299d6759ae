#pragma once

#include "Reminders/Reminder.h"

#include <string>
#include <string_view>
#include <variant>

namespace bramlo {

// What the peek's bubble shows: a due reminder, a launch summary, the reminders
// missed while away, the welcome, the quick-add field, or a plain message. Two
// contents are equal when they are the same case with equal payloads.
class PeekContent {
public:
    struct ReminderDue {
        Reminder reminder;
        std::string line;
        int more = 0; // reminders still waiting after this one
        bool operator==(const ReminderDue&) const = default;
    };
    struct Summary {
        std::string line;
        bool operator==(const Summary&) const = default;
    };
    struct Missed {
        std::string line;
        bool operator==(const Missed&) const = default;
    };
    struct Welcome {
        std::string line;
        bool operator==(const Welcome&) const = default;
    };
    struct QuickAdd {
        std::string prompt;
        bool operator==(const QuickAdd&) const = default;
    };
    struct Message {
        std::string text;
        bool operator==(const Message&) const = default;
    };
    using Value = std::variant<ReminderDue, Summary, Missed, Welcome, QuickAdd, Message>;

    static PeekContent reminder(Reminder reminder, std::string line, int more) {
        return PeekContent(ReminderDue{std::move(reminder), std::move(line), more});
    }
    static PeekContent summary(std::string line) { return PeekContent(Summary{std::move(line)}); }
    static PeekContent missed(std::string line) { return PeekContent(Missed{std::move(line)}); }
    static PeekContent welcome(std::string line) { return PeekContent(Welcome{std::move(line)}); }
    static PeekContent quickAdd(std::string prompt) { return PeekContent(QuickAdd{std::move(prompt)}); }
    static PeekContent message(std::string text) { return PeekContent(Message{std::move(text)}); }

    PeekContent() : value_(Message{}) {}

    const Value& value() const { return value_; }
    template <typename Case>
    const Case* as() const {
        return std::get_if<Case>(&value_);
    }

    // "reminder", "summary", "missed", "welcome", "quickAdd" or "message": the
    // name the log shows.
    std::string_view caseName() const;

    // What a screen reader says for it: a reminder's line, ". " and its note
    // (nothing when it has none); any other content's one text.
    std::string spokenText() const;

    bool operator==(const PeekContent&) const = default;

private:
    explicit PeekContent(Value value) : value_(std::move(value)) {}

    Value value_;
};

} // namespace bramlo
