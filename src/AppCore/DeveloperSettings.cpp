/*
 * Reads the two developer keys and gives nothing when a key is missing, holds some other type, or
 * holds a text outside the accepted forms.
 */
#include "AppCore/DeveloperSettings.h"

#include "AppCore/DecimalNumber.h"

#include <array>

namespace bramlo::DeveloperSettings {

std::optional<double> maxFramesPerSecond(const SettingsStore& store) {
    const auto value = store.value(debugFPSKey);
    if (!value) return std::nullopt;
    // A stored number is returned as it is, with no check; only text goes through
    // parseDecimalNumber.
    if (const auto* number = std::get_if<double>(&*value)) return *number;
    if (const auto* text = std::get_if<std::string>(&*value)) return parseDecimalNumber(*text);
    return std::nullopt;
}

std::optional<std::string> renderMode(const SettingsStore& store) {
    static constexpr std::array<std::string_view, 4> modes{"standard", "async", "group", "layers"};
    const auto text = store.string(renderModeKey);
    if (!text) return std::nullopt;
    for (std::string_view mode : modes) {
        if (*text == mode) return text;
    }
    return std::nullopt;
}

} // namespace bramlo::DeveloperSettings
