#pragma once

#include "Support/RawValue.h"

#include <array>
#include <string_view>

namespace bramlo {

// Which application icon to show: following the desktop's light or dark
// preference, or pinned to one of the two. Stored by its raw string.
enum class AppIconStyle { system, light, dark };

template <>
inline constexpr std::array<AppIconStyle, 3> allCases<AppIconStyle>{AppIconStyle::system, AppIconStyle::light,
                                                                    AppIconStyle::dark};

constexpr std::string_view rawValue(AppIconStyle style) {
    switch (style) {
    case AppIconStyle::light: return "light";
    case AppIconStyle::dark: return "dark";
    case AppIconStyle::system: break;
    }
    return "system";
}

} // namespace bramlo
