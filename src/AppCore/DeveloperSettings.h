#pragma once

#include "AppCore/SettingsStore.h"

#include <optional>
#include <string>
#include <string_view>

namespace bramlo {

// The two developer keys of the settings, read once at launch.
namespace DeveloperSettings {

inline constexpr std::string_view debugFPSKey = "BramloDebugFPS";
inline constexpr std::string_view renderModeKey = "BramloRenderMode";

// The buddy's most frames a second: a stored number, or a text that is wholly
// a plain decimal number ("30", not " 30"). No range is enforced.
std::optional<double> maxFramesPerSecond(const SettingsStore& store);
// The canvas render mode: exactly "standard", "async", "group" or "layers".
std::optional<std::string> renderMode(const SettingsStore& store);

} // namespace DeveloperSettings
} // namespace bramlo
