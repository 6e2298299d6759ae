/*
 * Picks the desktop's notification settings program and starts it. The two-argument notifications
 * walks a fixed table in order and returns the first entry whose desktop is one of the
 * colon-separated names and whose program the finder reports as installed. The no-argument form
 * feeds it $XDG_CURRENT_DESKTOP and a PATH lookup, and launch starts the chosen command detached.
 */
#include "BramloApp/settings/DesktopSettings.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cstdlib>

namespace bramlo::DesktopSettings {
namespace {

// True when `desktop` equals one whole colon-separated entry: "ubuntu:GNOME" is split into
// "ubuntu" and "GNOME", so "GNOME" matches but "GNOM" does not. The loop stops once start passes
// the end.
bool names(std::string_view currentDesktop, std::string_view desktop) {
    std::size_t start = 0;
    while (start <= currentDesktop.size()) {
        std::size_t end = currentDesktop.find(':', start);
        if (end == std::string_view::npos) end = currentDesktop.size();
        if (currentDesktop.substr(start, end - start) == desktop) return true;
        start = end + 1;
    }
    return false;
}

} // namespace

std::optional<DesktopCommand> notifications(std::string_view currentDesktop, const ProgramFinder& isInstalled) {
    // Each desktop's settings program, with the page that holds notifications.
    const std::vector<std::pair<std::string_view, DesktopCommand>> known{
        {"GNOME", {"gnome-control-center", {"notifications"}}},
        {"KDE", {"systemsettings", {"kcm_notifications"}}},
        // Plasma 5 named its settings program after the version.
        {"KDE", {"systemsettings5", {"kcm_notifications"}}},
        {"XFCE", {"xfce4-notifyd-config", {}}},
    };
    // Table order decides ties: on KDE, systemsettings is tried before systemsettings5.
    for (const auto& [desktop, command] : known) {
        if (names(currentDesktop, desktop) && isInstalled(command.program)) return command;
    }
    return std::nullopt;
}

std::optional<DesktopCommand> notifications() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    // An unset variable reads as empty, which names no known desktop, so the result is nullopt.
    return notifications(desktop == nullptr ? "" : desktop, [](std::string_view program) {
        return !QStandardPaths::findExecutable(
                    QString::fromUtf8(program.data(), static_cast<qsizetype>(program.size())))
                    .isEmpty();
    });
}

bool launch(const DesktopCommand& command) {
    QStringList arguments;
    for (const std::string& argument : command.arguments) arguments << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromStdString(command.program), arguments);
}

} // namespace bramlo::DesktopSettings
