/*
 * Converts engine paths into Qt paths element by element, and reads a widget's colour scheme from
 * its palette.
 */
#include "BuddyRender/QtConversions.h"

#include <QPalette>
#include <QWidget>

#include <type_traits>
#include <variant>

namespace bramlo {

QPainterPath toQPainterPath(const BuddyPath& path, Qt::FillRule rule) {
    QPainterPath result;
    result.setFillRule(rule);
    for (const BuddyPath::Element& element : path.elements()) {
        // Each element kind maps to the QPainterPath call of the same shape; any kind not matched
        // by the earlier branches closes the subpath.
        std::visit(
            [&result](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, BuddyPath::MoveTo>) {
                    result.moveTo(e.to.x, e.to.y);
                } else if constexpr (std::is_same_v<E, BuddyPath::LineTo>) {
                    result.lineTo(e.to.x, e.to.y);
                } else if constexpr (std::is_same_v<E, BuddyPath::QuadTo>) {
                    result.quadTo(e.control.x, e.control.y, e.to.x, e.to.y);
                } else if constexpr (std::is_same_v<E, BuddyPath::CubicTo>) {
                    result.cubicTo(e.control1.x, e.control1.y, e.control2.x, e.control2.y, e.to.x, e.to.y);
                } else {
                    result.closeSubpath();
                }
            },
            element);
    }
    return result;
}

ColorScheme colorScheme(const QWidget& widget) {
    // Lightness below one half counts as dark: a window colour of lightness 0.3 gives dark, one of
    // 0.5 gives light.
    return widget.palette().color(QPalette::Window).lightnessF() < 0.5 ? ColorScheme::dark : ColorScheme::light;
}

} // namespace bramlo
