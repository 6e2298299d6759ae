#pragma once

// A colour with a light and a dark value, resolved when it is painted against
// the desktop's current colour scheme, so that a switch between light and dark
// shows at the next repaint without rebuilding anything.

#include "DesignSystem/ColorScheme.h"

#include <QColor>

namespace bramlo {

class AppearanceColor {
public:
    // One colour for both schemes.
    AppearanceColor(const QColor& color) : light_(color), dark_(color) {} // NOLINT: implicit on purpose
    AppearanceColor(const QColor& light, const QColor& dark) : light_(light), dark_(dark) {}

    const QColor& light() const { return light_; }
    const QColor& dark() const { return dark_; }

    QColor resolved(ColorScheme scheme) const { return scheme == ColorScheme::dark ? dark_ : light_; }
    // Against Appearance::shared() as it is now.
    QColor resolved() const;
    // The resolved colour with its opacity multiplied by `opacity`.
    QColor resolved(double opacity) const;

    bool operator==(const AppearanceColor&) const = default;

private:
    QColor light_;
    QColor dark_;
};

} // namespace bramlo
