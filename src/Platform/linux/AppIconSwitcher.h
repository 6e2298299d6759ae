#pragma once

// Sets the running program's window icon from the PNG images "AppIcon-Light"
// and "AppIcon-Dark" in the program's "Icons" resource folder.

#include "Support/ChangeObservers.h"
#include "Platform/linux/AppIconSwitching.h"
#include "Platform/linux/DarkPreference.h"

#include <filesystem>
#include <optional>

namespace bramlo {

class AppIconSwitcher final : public AppIconSwitching {
public:
    // `iconsFolder` none: no icons to show; apply() then changes nothing.
    AppIconSwitcher(DarkPreference& preference, std::optional<std::filesystem::path> iconsFolder);
    // The icons of this program (share/bramlo/Icons, see BuddyArtworkResources).
    explicit AppIconSwitcher(DarkPreference& preference);
    ~AppIconSwitcher() override;
    AppIconSwitcher(const AppIconSwitcher&) = delete;
    AppIconSwitcher& operator=(const AppIconSwitcher&) = delete;

    void apply(AppIconStyle style) override;

private:
    void show(AppIconStyle style);
    void stopFollowing();

    DarkPreference& preference_;
    std::optional<std::filesystem::path> iconsFolder_;
    // Present only while the system style follows the desktop.
    std::optional<ChangeObservers::Id> observation_;
};

} // namespace bramlo
