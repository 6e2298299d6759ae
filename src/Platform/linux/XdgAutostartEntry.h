#pragma once

// Start at login on a freedesktop desktop: a desktop entry in the user's
// autostart folder ($XDG_CONFIG_HOME/autostart) that runs this program. Every
// desktop that follows the XDG autostart rules starts it at login; no approval
// is ever asked for.

#include "Platform/linux/LoginItemRegistry.h"
#include "Support/FileSystem.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace bramlo {

class XdgAutostartEntry final : public LoginItemRegistry {
public:
    // `entryFile` none: no configuration folder could be found, so start at
    // login is unavailable. `program` is the absolute path of the executable.
    XdgAutostartEntry(std::shared_ptr<FileSystem> fileSystem, std::optional<std::filesystem::path> entryFile,
                      std::filesystem::path program);

    // bramlo.desktop in $XDG_CONFIG_HOME/autostart, or ~/.config/autostart when
    // that is unset, empty or relative; none without either.
    static std::optional<std::filesystem::path> userEntryFile(const char* xdgConfigHome, const char* home);
    // For this process: the environment's entry file and this executable.
    static std::shared_ptr<XdgAutostartEntry> forThisProgram();

    // The whole desktop entry that runs `program`.
    static std::string contents(const std::filesystem::path& program);

    // Present and not switched off by the desktop (Hidden, or GNOME's
    // X-GNOME-Autostart-enabled=false): enabled; absent: not registered; a
    // file that cannot be read: not found.
    LoginItemState state() override;
    void registerItem() override;
    void unregisterItem() override;
    // No desktop-independent list of startup programs exists; nothing is opened.
    void openSettings() override {}

private:
    std::shared_ptr<FileSystem> fileSystem_;
    std::optional<std::filesystem::path> entryFile_;
    std::filesystem::path program_;
};

} // namespace bramlo
