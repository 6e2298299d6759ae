#include "BuddyRender/RenderMode.h"

namespace bramlo::render_mode {

std::string_view rawValue(RenderMode mode) {
    switch (mode) {
    case RenderMode::standard:
        return "standard";
    case RenderMode::async:
        return "async";
    case RenderMode::group:
        return "group";
    case RenderMode::layers:
        break;
    }
    return "layers";
}

std::optional<RenderMode> fromRawValue(std::string_view raw) {
    for (RenderMode mode : allCases) {
        if (rawValue(mode) == raw) return mode;
    }
    return std::nullopt;
}

} // namespace bramlo::render_mode
