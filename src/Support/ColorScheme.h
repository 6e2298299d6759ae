#pragma once

namespace bramlo {

// The light or dark appearance that colours are chosen for: by the buddies'
// palettes and by the design system alike.
enum class ColorScheme { light, dark };

} // namespace bramlo
