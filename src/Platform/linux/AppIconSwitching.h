#pragma once

// The application icon the user chose: light, dark, or following the desktop.

#include "AppCore/AppIconStyle.h"

#include <string>

namespace bramlo {

class AppIconSwitching {
public:
    virtual ~AppIconSwitching() = default;

    // Shows the icon of the style; the system style keeps following the desktop.
    virtual void apply(AppIconStyle style) = 0;

    // "AppIcon-Light" or "AppIcon-Dark": the style's own, or for the system
    // style the one that matches the desktop.
    static std::string iconName(AppIconStyle style, bool systemIsDark) {
        const bool dark = style == AppIconStyle::dark || (style == AppIconStyle::system && systemIsDark);
        return dark ? "AppIcon-Dark" : "AppIcon-Light";
    }
};

} // namespace bramlo
