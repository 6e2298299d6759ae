#pragma once

#include "AppCore/AppIconStyle.h"
#include "AppCore/SettingsStore.h"
#include "BuddyCore/BuddyTypes.h"
#include "Support/ObservedValue.h"

#include <memory>
#include <string>
#include <string_view>

namespace bramlo {

// The user's six preferences, read from the settings store once and written
// through to it on every change. Views read and observe each preference; a
// change tells the observers only when the value differs, but the key is
// written every time. A stored text that names no known value reads as the
// default and stays in the file until the setting is next changed.
// Main thread only.
class AppSettings {
public:
    using AppIconStyle = bramlo::AppIconStyle;

    // The settings file's keys.
    struct Key {
        static constexpr std::string_view personality = "personality";
        static constexpr std::string_view focusMode = "focusModeEnabled";
        static constexpr std::string_view peekEdge = "peekEdge";
        static constexpr std::string_view buddyID = "selectedBuddyID";
        static constexpr std::string_view hasCompletedWelcome = "hasCompletedWelcome";
        static constexpr std::string_view appIcon = "appIcon";
    };

    static constexpr std::string_view defaultBuddyID = "dav";

    explicit AppSettings(std::shared_ptr<SettingsStore> defaults);
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    const SettingsStore& defaults() const { return *defaults_; }

    const ObservedValue<Personality>& personality() const { return personality_; }
    const ObservedValue<bool>& focusModeEnabled() const { return focusModeEnabled_; }
    const ObservedValue<PeekEdge>& peekEdge() const { return peekEdge_; }
    // Kept as given, whether a buddy has that identifier or not; the registry falls back.
    const ObservedValue<std::string>& selectedBuddyID() const { return selectedBuddyID_; }
    const ObservedValue<AppIconStyle>& appIcon() const { return appIcon_; }
    const ObservedValue<bool>& hasCompletedWelcome() const { return hasCompletedWelcome_; }

    void setPersonality(Personality personality);
    void setFocusModeEnabled(bool enabled);
    void setPeekEdge(PeekEdge edge);
    void setSelectedBuddyID(std::string id);
    void setAppIcon(AppIconStyle style);
    void setHasCompletedWelcome(bool completed);

private:
    std::shared_ptr<SettingsStore> defaults_;
    ObservedValue<Personality> personality_;
    ObservedValue<bool> focusModeEnabled_;
    ObservedValue<PeekEdge> peekEdge_;
    ObservedValue<std::string> selectedBuddyID_;
    ObservedValue<AppIconStyle> appIcon_;
    ObservedValue<bool> hasCompletedWelcome_;
};

} // namespace bramlo
