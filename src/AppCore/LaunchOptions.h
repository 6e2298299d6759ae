#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bramlo {

// What the command line asks of this launch: demo and test screens, a test
// reminder, a forced appearance. Read once from the program's arguments.
//
// A flag ("-BramloDemoSummary YES") is set only when the argument right after
// its first occurrence is exactly "YES", "1" or "true". A value option takes
// the argument right after its first occurrence, whatever it looks like.
struct LaunchOptions {
    bool uiTestMode = false;      // -BramloUITestMode
    bool peekImmediately = false; // -BramloUITestPeek
    bool openPanel = false;       // -BramloUITestOpenPanel
    bool quickAdd = false;        // -BramloDemoQuickAdd
    bool summary = false;         // -BramloDemoSummary
    bool gallery = false;         // -BramloDemoGallery
    // -BramloDemoReminderInSeconds: a plain decimal number, the whole argument
    // ("60", "-5", "2.5e1"); no "nan", "inf" or hexadecimal form, and nothing
    // beyond maxReminderDelaySeconds either way, which would be no date.
    std::optional<double> reminderInSeconds;
    std::optional<std::string> appearance;  // -BramloAppearance
    std::optional<std::string> settingsTab; // -BramloDemoSettings

    // Every option above, as written on the command line; each takes the
    // argument after it.
    static constexpr std::array<std::string_view, 9> names{
        "-BramloUITestMode",  "-BramloUITestPeek",  "-BramloUITestOpenPanel",       "-BramloDemoQuickAdd",
        "-BramloDemoSummary", "-BramloDemoGallery", "-BramloDemoReminderInSeconds", "-BramloAppearance",
        "-BramloDemoSettings"};

    // Ten thousand years: now plus or minus this is still a calendar date.
    static constexpr double maxReminderDelaySeconds = 10'000 * 365.25 * 86'400;

    LaunchOptions() = default;
    // The program's arguments, its path first.
    explicit LaunchOptions(const std::vector<std::string>& arguments);

    // A demo launch keeps sample data in memory and leaves notifications, start
    // at login, the Focus request and update checks alone. The test reminder
    // and the appearance alone don't make one.
    bool isDemo() const {
        return uiTestMode || peekImmediately || openPanel || quickAdd || summary || gallery || settingsTab;
    }

    bool operator==(const LaunchOptions&) const = default;

    static bool flag(const std::vector<std::string>& arguments, std::string_view name);
    static std::optional<std::string> value(const std::vector<std::string>& arguments, std::string_view name);
};

} // namespace bramlo
