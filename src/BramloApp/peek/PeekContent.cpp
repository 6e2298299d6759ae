/*
 * Maps each case of the content's variant to its log name and its spoken text by visiting it with
 * one lambda per case. A case that has no lambda here makes `std::visit` fail to compile, so a new
 * case must be handled in both functions.
 */
#include "BramloApp/peek/PeekContent.h"

namespace bramlo {
namespace {

// Combines the lambdas into one callable whose `operator()` overloads choose by argument type; the
// braces build it as an aggregate.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

} // namespace

std::string_view PeekContent::caseName() const {
    return std::visit(Overloaded{
                          [](const ReminderDue&) { return std::string_view("reminder"); },
                          [](const Summary&) { return std::string_view("summary"); },
                          [](const Missed&) { return std::string_view("missed"); },
                          [](const Welcome&) { return std::string_view("welcome"); },
                          [](const QuickAdd&) { return std::string_view("quickAdd"); },
                          [](const Message&) { return std::string_view("message"); },
                      },
                      value_);
}

std::string PeekContent::spokenText() const {
    // The ". " is added even when there is no note. A line "Pay rent" with no note gives "Pay
    // rent. ", and with the note "Before noon" it gives "Pay rent. Before noon".
    return std::visit(Overloaded{
                          [](const ReminderDue& due) { return due.line + ". " + due.reminder.note.value_or(""); },
                          [](const Summary& summary) { return summary.line; },
                          [](const Missed& missed) { return missed.line; },
                          [](const Welcome& welcome) { return welcome.line; },
                          [](const QuickAdd& quickAdd) { return quickAdd.prompt; },
                          [](const Message& message) { return message.text; },
                      },
                      value_);
}

} // namespace bramlo
