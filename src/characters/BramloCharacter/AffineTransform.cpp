/*
 * Builds rotations, composes affine maps and applies a map to every point of a path. Composition
 * through then multiplies the coefficient sets so that the result applies this transform before
 * the argument. Rotation about a point is built from a translation to the origin, a plain rotation
 * and a translation back, all chained with then. A path is rebuilt element by element, with every
 * end and control point mapped.
 */
#include "characters/BramloCharacter/AffineTransform.h"

#include <cmath>
#include <type_traits>
#include <variant>

namespace bramlo {

// With cos and sin placed this way, a quarter turn of pi/2 maps (1, 0) to (0, 1): a = 0 and b = 1,
// so the point ends up below the origin on screen.
AffineTransform AffineTransform::rotation(double radians) {
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

AffineTransform AffineTransform::rotation(double radians, Point around) {
    return translation(-around.x, -around.y).then(rotation(radians)).then(translation(around.x, around.y));
}

// Substitutes this map's output into n, so each offset also passes through n's matrix. For
// example, translation(5, 0).then(scale(2, 2)) gives tx 10, because the shift is scaled as well.
AffineTransform AffineTransform::then(const AffineTransform& n) const {
    return {a * n.a + b * n.c, a * n.b + b * n.d,          c * n.a + d * n.c,
            c * n.b + d * n.d, tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
}

// Control points are mapped just like end points, which keeps curves exact because Bézier segments
// are affine-invariant. Any element that is not one of the four drawing kinds becomes
// closeSubpath.
BuddyPath AffineTransform::apply(const BuddyPath& path) const {
    BuddyPath result;
    for (const BuddyPath::Element& element : path.elements()) {
        std::visit(
            [&](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, BuddyPath::MoveTo>) {
                    result.moveTo(apply(e.to));
                } else if constexpr (std::is_same_v<E, BuddyPath::LineTo>) {
                    result.lineTo(apply(e.to));
                } else if constexpr (std::is_same_v<E, BuddyPath::QuadTo>) {
                    result.quadTo(apply(e.control), apply(e.to));
                } else if constexpr (std::is_same_v<E, BuddyPath::CubicTo>) {
                    result.cubicTo(apply(e.control1), apply(e.control2), apply(e.to));
                } else {
                    result.closeSubpath();
                }
            },
            element);
    }
    return result;
}

} // namespace bramlo
