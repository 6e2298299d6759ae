/*
 * Resolves the colour against the shared Appearance's current scheme, optionally scaling its
 * alpha.
 */
#include "DesignSystem/AppearanceColor.h"

#include "DesignSystem/Appearance.h"

namespace bramlo {

QColor AppearanceColor::resolved() const { return resolved(Appearance::shared().colorScheme()); }

QColor AppearanceColor::resolved(double opacity) const {
    QColor color = resolved();
    // For example, an alpha of 0.8 with an opacity of 0.5 gives 0.4.
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

} // namespace bramlo
