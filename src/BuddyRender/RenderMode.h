#pragma once

// Which drawing path the buddy views use, chosen once at launch from the
// developer setting "BramloRenderMode".

#include <array>
#include <optional>
#include <string_view>

namespace bramlo {

enum class RenderMode {
    standard, // painted straight into the widget
    async,    // painted into an image on a worker thread, shown when ready
    group,    // painted into an offscreen image on the spot, then shown flattened
    layers,   // the live buddy through the retained layer tree; still pictures as standard
};

namespace render_mode {
inline constexpr std::array<RenderMode, 4> allCases{RenderMode::standard, RenderMode::async, RenderMode::group,
                                                    RenderMode::layers};
std::string_view rawValue(RenderMode mode);
// Exactly one of the four names, case-sensitive and untrimmed; anything else
// gives nothing.
std::optional<RenderMode> fromRawValue(std::string_view raw);
} // namespace render_mode

} // namespace bramlo
