/*
 * Reads launch options from the argument list. Each name is looked up at its first occurrence, and
 * the argument after it is its value. A flag compares that value against three spellings. The test
 * delay must parse as a number within the limit.
 */
#include "AppCore/LaunchOptions.h"

#include "AppCore/DecimalNumber.h"

#include <algorithm>
#include <cmath>

namespace bramlo {
namespace {

std::optional<double> reminderDelay(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const auto seconds = parseDecimalNumber(*text);
    // Only the magnitude is checked, so "-5" passes; 1e12 exceeds the limit of about 3.16e11
    // seconds and reads as absent.
    if (!seconds || std::fabs(*seconds) > LaunchOptions::maxReminderDelaySeconds) return std::nullopt;
    return seconds;
}

} // namespace

LaunchOptions::LaunchOptions(const std::vector<std::string>& arguments)
    : uiTestMode(flag(arguments, "-BramloUITestMode")), peekImmediately(flag(arguments, "-BramloUITestPeek")),
      openPanel(flag(arguments, "-BramloUITestOpenPanel")), quickAdd(flag(arguments, "-BramloDemoQuickAdd")),
      summary(flag(arguments, "-BramloDemoSummary")), gallery(flag(arguments, "-BramloDemoGallery")),
      reminderInSeconds(reminderDelay(value(arguments, "-BramloDemoReminderInSeconds"))),
      appearance(value(arguments, "-BramloAppearance")), settingsTab(value(arguments, "-BramloDemoSettings")) {}

std::optional<std::string> LaunchOptions::value(const std::vector<std::string>& arguments, std::string_view name) {
    const auto match = std::find(arguments.begin(), arguments.end(), name);
    // A name that is the last argument has no value and reads as absent, so a trailing flag stays
    // off.
    if (match == arguments.end() || std::next(match) == arguments.end()) return std::nullopt;
    return *std::next(match);
}

bool LaunchOptions::flag(const std::vector<std::string>& arguments, std::string_view name) {
    const auto next = value(arguments, name);
    // An absent value compares unequal to every literal, so a missing flag is false.
    return next == "YES" || next == "1" || next == "true";
}

} // namespace bramlo
