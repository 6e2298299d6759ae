#include "DesignSystem/ContinuousCorners.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bramlo {
namespace {

constexpr double degrees = std::numbers::pi / 180;

// The measures of one corner. The corner leaves the edge `reach` before the
// rect's corner point, runs a cubic (a, b, c, d below) to a circular arc of
// `arcDegrees` about the diagonal, and a mirrored cubic back to the next edge.
struct CornerShape {
    double radius = 0;
    double reach = 0;
    double arcDegrees = 90;
    double a = 0, b = 0, c = 0, d = 0;
};

CornerShape cornerShape(double radius, double shortestSide) {
    CornerShape shape;
    const double budget = std::max(0.0, shortestSide / 2);
    shape.radius = std::clamp(radius, 0.0, budget);
    if (shape.radius <= 0) return shape;
    // Less smoothing where the corners would otherwise overlap.
    const double smoothing = std::clamp(budget / shape.radius - 1, 0.0, continuousCornerReach - 1);
    const double r = shape.radius;
    shape.reach = (1 + smoothing) * r;
    shape.arcDegrees = 90 * (1 - smoothing);
    const double arcChord = std::sin(shape.arcDegrees / 2 * degrees) * r * std::sqrt(2.0);
    const double alpha = (90 - shape.arcDegrees) / 2;
    const double tangent = r * std::tan(alpha / 2 * degrees);
    const double beta = 45 * smoothing;
    shape.c = tangent * std::cos(beta * degrees);
    shape.d = shape.c * std::tan(beta * degrees);
    shape.b = (shape.reach - arcChord - shape.c - shape.d) / 3;
    shape.a = 2 * shape.b;
    return shape;
}

// Coordinates of one corner: `origin` is the rect's corner point, `along` the
// unit direction of the edge arriving at it, `inward` the unit direction of the
// edge leaving it. p(u, v) is u back along the arriving edge and v along the
// leaving edge, both measured from the corner point.
struct CornerFrame {
    QPointF origin;
    QPointF along;
    QPointF inward;
    QPointF p(double back, double side) const { return origin - along * back + inward * side; }
};

void addCorner(QPainterPath& path, const CornerFrame& f, const CornerShape& s, double startAngle) {
    const double r = s.radius;
    const double p = s.reach;
    // Into the arc: from the edge at `reach` before the corner.
    path.cubicTo(f.p(p - s.a, 0), f.p(p - s.a - s.b, 0), f.p(p - s.a - s.b - s.c, s.d));
    const QPointF centre = f.p(r, r);
    path.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), startAngle - (90 - s.arcDegrees) / 2,
               -s.arcDegrees);
    // Out of the arc onto the next edge, mirrored about the corner's diagonal.
    path.cubicTo(f.p(0, p - s.a - s.b), f.p(0, p - s.a), f.p(0, p));
}

} // namespace

QPainterPath continuousRoundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    const QRectF r = rect.normalized();
    if (r.isEmpty()) return path;
    const CornerShape s = cornerShape(radius, std::min(r.width(), r.height()));
    if (s.radius <= 0) {
        path.addRect(r);
        return path;
    }
    // Clockwise on screen from the top edge. Start angles are Qt's: degrees
    // counter-clockwise from three o'clock, of the arc's first end, which lies
    // (90 - arc)/2 past the quarter the corner starts on.
    path.moveTo(r.left() + s.reach, r.top());
    path.lineTo(r.right() - s.reach, r.top());
    addCorner(path, {r.topRight(), {1, 0}, {0, 1}}, s, 90);
    path.lineTo(r.right(), r.bottom() - s.reach);
    addCorner(path, {r.bottomRight(), {0, 1}, {-1, 0}}, s, 0);
    path.lineTo(r.left() + s.reach, r.bottom());
    addCorner(path, {r.bottomLeft(), {-1, 0}, {0, -1}}, s, 270);
    path.lineTo(r.left(), r.top() + s.reach);
    addCorner(path, {r.topLeft(), {0, -1}, {1, 0}}, s, 180);
    path.closeSubpath();
    return path;
}

QRegion continuousRoundedRegion(const QRect& rect, double radius) {
    const QPolygonF outline = continuousRoundedRect(QRectF(rect), radius).toFillPolygon();
    return QRegion(outline.toPolygon(), Qt::WindingFill);
}

QPainterPath continuousRoundedBorder(const QRectF& rect, double radius, double lineWidth) {
    const double inset = lineWidth / 2;
    return continuousRoundedRect(rect.adjusted(inset, inset, -inset, -inset), std::max(0.0, radius - inset));
}

} // namespace bramlo
