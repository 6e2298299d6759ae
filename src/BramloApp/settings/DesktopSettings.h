#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bramlo {

// A program that opens a page of the desktop's own settings.
struct DesktopCommand {
    std::string program;
    std::vector<std::string> arguments;
    bool operator==(const DesktopCommand&) const = default;
};

// Where the desktop's own settings are opened from, for the desktops we know
// (GNOME, KDE Plasma, Xfce). Nothing for any other desktop, or when its
// settings program isn't installed: then no settings button is offered.
namespace DesktopSettings {

// Whether a program of that name is on the PATH.
using ProgramFinder = std::function<bool(std::string_view program)>;

// The notification settings of the desktop named by `currentDesktop`
// ($XDG_CURRENT_DESKTOP, a colon-separated list such as "ubuntu:GNOME").
std::optional<DesktopCommand> notifications(std::string_view currentDesktop, const ProgramFinder& isInstalled);

// This session's: $XDG_CURRENT_DESKTOP and the PATH.
std::optional<DesktopCommand> notifications();

// Starts the program detached; false when it couldn't be started.
bool launch(const DesktopCommand& command);

} // namespace DesktopSettings
} // namespace bramlo
