#pragma once

// Which drawing path the buddy views use, chosen once at launch from the
// developer setting "BramloRenderMode".

#include "Support/RawValue.h"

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

template <>
inline constexpr std::array<RenderMode, 4> allCases<RenderMode>{RenderMode::standard, RenderMode::async,
                                                                RenderMode::group, RenderMode::layers};
std::string_view rawValue(RenderMode mode);

} // namespace bramlo
