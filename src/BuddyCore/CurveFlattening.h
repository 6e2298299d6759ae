#pragma once

// How finely a curve is cut into straight pieces. Uniform subdivision into n
// pieces stays within `tolerance` of a curve whose second derivative is
// bounded by m when m / (8 n^2) <= tolerance; the bounds below are those of
// quadratic and cubic Béziers, from their control points.

#include "BuddyCore/BuddyGeometry.h"

#include <algorithm>
#include <cmath>

namespace bramlo::CurveFlattening {

// At most this many pieces per curve, so a huge or broken curve stays cheap.
inline constexpr int maxPieces = 256;

inline int piecesFor(double secondDerivativeBound, double tolerance) {
    if (!(secondDerivativeBound > 0) || !(tolerance > 0)) return 1;
    const double n = std::ceil(std::sqrt(secondDerivativeBound / (8 * tolerance)));
    return static_cast<int>(std::clamp(n, 1.0, double(maxPieces)));
}

inline double length(double x, double y) { return std::sqrt(x * x + y * y); }

inline int quadPieces(Point p0, Point c, Point p1, double tolerance) {
    return piecesFor(2 * length(p0.x - 2 * c.x + p1.x, p0.y - 2 * c.y + p1.y), tolerance);
}

inline int cubicPieces(Point p0, Point c1, Point c2, Point p1, double tolerance) {
    const double bound = 6 * std::max(length(p0.x - 2 * c1.x + c2.x, p0.y - 2 * c1.y + c2.y),
                                      length(c1.x - 2 * c2.x + p1.x, c1.y - 2 * c2.y + p1.y));
    return piecesFor(bound, tolerance);
}

inline Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

inline Point quadAt(Point p0, Point c, Point p1, double t) { return lerp(lerp(p0, c, t), lerp(c, p1, t), t); }

inline Point cubicAt(Point p0, Point c1, Point c2, Point p1, double t) {
    return quadAt(lerp(p0, c1, t), lerp(c1, c2, t), lerp(c2, p1, t), t);
}

} // namespace bramlo::CurveFlattening
