/*
 * Gives each render mode its string name; a value outside the listed cases also yields "layers".
 */
#include "BuddyRender/RenderMode.h"

namespace bramlo {

std::string_view rawValue(RenderMode mode) {
    switch (mode) {
    case RenderMode::standard: return "standard";
    case RenderMode::async: return "async";
    case RenderMode::group: return "group";
    case RenderMode::layers: break;
    }
    return "layers";
}

} // namespace bramlo
