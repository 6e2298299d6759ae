/*
 * Turns an exception into display text. For a std::system_error, it puts the OS reason in front of
 * the caller's message; any other exception's what() is returned unchanged.
 */
#include "Support/ReasonFirst.h"

#include <system_error>

namespace bramlo {

std::string reasonFirst(const std::exception& error) {
    const auto* system = dynamic_cast<const std::system_error*>(&error);
    if (system == nullptr) return error.what();
    const std::string reason = system->code().message();
    std::string what = system->what();
    // std::system_error puts ": " and the reason after what it was given.
    const std::string suffix = ": " + reason;
    if (what.size() >= suffix.size() && what.compare(what.size() - suffix.size(), suffix.size(), suffix) == 0)
        what.resize(what.size() - suffix.size());
    // When stripping leaves nothing, or the message was only the reason, the reason is shown once
    // rather than as "reason. reason.".
    if (what.empty() || what == reason) return reason;
    std::string text = reason;
    text += ". ";
    text += what;
    // A period is added only when missing, so "Couldn't save." never ends in two.
    if (what.back() != '.') text += '.';
    return text;
}

} // namespace bramlo
