/*
 * Builds the outline primitives as fresh BuddyPaths on every call. Ellipses and rounded rectangles
 * are made of quarter-arc cubics whose handles are kappa times the radius. Strokes are handed to
 * StrokeOutline, and sampled shapes are joined by a closed Catmull-Rom spline. A tapered limb
 * combines a quad with two end circles; the quad is turned to match the circles' winding, so the
 * union fills solidly.
 */
#include "characters/BramloCharacter/BuddyShapes.h"

#include "characters/BramloCharacter/StrokeOutline.h"

#include <cmath>
#include <numbers>

namespace bramlo::BuddyShapes {
namespace {

Point plus(Point p, double dx, double dy) { return {p.x + dx, p.y + dy}; }

// Raises the magnitude and keeps the sign, so each point stays in its quadrant: signedPower(-0.5,
// 2) is -0.25.
double signedPower(double v, double e) {
    if (v == 0) return 0;
    return std::copysign(std::pow(std::abs(v), e), v);
}

// Twice the signed area; positive for a clockwise outline on screen.
double orientation(const std::vector<Point>& polygon) {
    // This is the shoelace sum, wrapping from the last point back to the first; an empty polygon
    // gives 0. For (0,0), (1,0), (1,1), (0,1) it gives 2: right, down, left, up, with y downward.
    double sum = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % polygon.size()];
        sum += p.x * q.y - q.x * p.y;
    }
    return sum;
}

} // namespace

BuddyPath superellipse(Point center, double rx, double ry, double n, double bottomBulge, int points) {
    std::vector<Point> samples;
    // A count of zero or less reserves nothing and skips the loop, and smoothClosed then returns
    // an empty path. So do one or two points.
    samples.reserve(points > 0 ? points : 0);
    // Raising cos and sin to the power 2/n traces |x|^n + |y|^n = 1: n = 2 gives an ellipse, and a
    // larger n gives flatter, squarer sides.
    const double e = 2 / n;
    for (int i = 0; i < points; ++i) {
        const double t = 2 * std::numbers::pi * i / points;
        const double s = std::sin(t);
        const double c = std::cos(t);
        double dy = ry * signedPower(s, e);
        // Only points below the centre (positive dy) are stretched, and most at the very bottom,
        // where |sin| is 1. A bulge of 0.1 lengthens the lowest radius by 10%.
        if (dy > 0) dy *= 1 + bottomBulge * std::abs(s);
        samples.push_back({center.x + rx * signedPower(c, e), center.y + dy});
    }
    return smoothClosed(samples);
}

// Each handle is kappa times its radius long and runs along the bounding box. sx flips every x
// offset, so clockwise false visits the left side second and winds the other way.
BuddyPath ellipse(Point center, double rx, double ry, bool clockwise) {
    const double kx = kappa * rx;
    const double ky = kappa * ry;
    const double sx = clockwise ? 1 : -1; // the side visited second
    const Point top = plus(center, 0, -ry);
    const Point side = plus(center, sx * rx, 0);
    const Point bottom = plus(center, 0, ry);
    const Point other = plus(center, -sx * rx, 0);
    BuddyPath path;
    path.moveTo(top);
    path.cubicTo(plus(top, sx * kx, 0), plus(side, 0, -ky), side);
    path.cubicTo(plus(side, 0, ky), plus(bottom, sx * kx, 0), bottom);
    path.cubicTo(plus(bottom, -sx * kx, 0), plus(other, 0, ky), other);
    path.cubicTo(plus(other, 0, -ky), plus(top, -sx * kx, 0), top);
    path.closeSubpath();
    return path;
}

BuddyPath circle(Point center, double radius) { return ellipse(center, radius, radius, true); }

BuddyPath roundedRect(const Rect& rect, double radius) {
    // The radius is capped at half the shorter side. A 20 by 10 rect with radius 8 gets r = 5: the
    // top and bottom edges are then 10 long and the side edges shrink to zero length.
    const double r = std::min({radius, rect.width / 2, rect.height / 2});
    const double k = kappa * r;
    const double x0 = rect.minX(), x1 = rect.maxX(), y0 = rect.minY(), y1 = rect.maxY();
    BuddyPath path;
    // Starts just after the top-left corner and runs right, down, left and up, so it is clockwise
    // like the other shapes.
    path.moveTo({x0 + r, y0});
    path.lineTo({x1 - r, y0});
    path.cubicTo({x1 - r + k, y0}, {x1, y0 + r - k}, {x1, y0 + r});
    path.lineTo({x1, y1 - r});
    path.cubicTo({x1, y1 - r + k}, {x1 - r + k, y1}, {x1 - r, y1});
    path.lineTo({x0 + r, y1});
    path.cubicTo({x0 + r - k, y1}, {x0, y1 - r + k}, {x0, y1 - r});
    path.lineTo({x0, y0 + r});
    path.cubicTo({x0, y0 + r - k}, {x0 + r - k, y0}, {x0 + r, y0});
    path.closeSubpath();
    return path;
}

BuddyPath capsule(Point from, Point to, double width) { return StrokeOutline::line(from, to, width); }

BuddyPath limb(Point from, Point to, double startWidth, double endWidth) {
    // The length has a floor of 0.01 so that the division below is never by zero. When both ends
    // coincide, the normal is zero, the quad collapses, and only the two circles remain.
    const double length = std::max(std::hypot(to.x - from.x, to.y - from.y), 0.01);
    // (nx, ny) is the unit normal, a quarter turn from the direction. Each end's quad corners sit
    // half that end's width out on either side.
    const double nx = -(to.y - from.y) / length;
    const double ny = (to.x - from.x) / length;
    std::vector<Point> quad{plus(from, nx * startWidth / 2, ny * startWidth / 2),
                            plus(to, nx * endWidth / 2, ny * endWidth / 2),
                            plus(to, -nx * endWidth / 2, -ny * endWidth / 2),
                            plus(from, -nx * startWidth / 2, -ny * startWidth / 2)};
    // Wound like the end circles, so the three fill as one under the non-zero rule.
    if (orientation(quad) < 0) std::swap(quad[1], quad[3]);
    BuddyPath path;
    path.moveTo(quad[0]);
    for (std::size_t i = 1; i < quad.size(); ++i) path.lineTo(quad[i]);
    path.closeSubpath();
    path.addPath(circle(from, startWidth / 2));
    path.addPath(circle(to, endWidth / 2));
    return path;
}

BuddyPath arc(Point from, Point to, double bend, double width) {
    // A quadratic at t = 0.5 lies halfway between the chord midpoint and the control. Raising the
    // control by 2 bend therefore lifts the curve's middle by exactly bend.
    const Point control{(from.x + to.x) / 2, (from.y + to.y) / 2 - 2 * bend};
    return StrokeOutline::quadCurve(from, control, to, width);
}

BuddyPath zee(Point origin, double size, double weight) {
    // Top bar left to right, a diagonal to the bottom left, then the bottom bar to the right, with
    // the height 1.1 times the width.
    return StrokeOutline::polyline({origin, plus(origin, size, 0), plus(origin, 0, 1.1 * size),
                                    plus(origin, size, 1.1 * size)},
                                   weight);
}

BuddyPath sparkle(Point center, double radius, double rotation) {
    const auto at = [&](double angle, double distance) {
        return plus(center, std::cos(angle) * distance, std::sin(angle) * distance);
    };
    // Vertex k sits k eighths of a turn from straight up; pi/2 is subtracted because y grows
    // downward. Even vertices are tips at the full radius; odd ones are inner corners at 0.28 of
    // it.
    const auto angle = [&](int k) { return rotation + k * std::numbers::pi / 4 - std::numbers::pi / 2; };
    const auto vertex = [&](int k) { return at(angle(k), k % 2 == 0 ? radius : 0.28 * radius); };
    BuddyPath path;
    path.moveTo(vertex(0));
    for (int k = 1; k <= 8; ++k) {
        // Each control point sits midway between two vertices in angle, at 0.6 of the inner
        // radius, so every edge bows inward. k % 8 makes the eighth segment end back on vertex 0.
        path.quadTo(at(angle(k) - std::numbers::pi / 8, 0.6 * 0.28 * radius), vertex(k % 8));
    }
    path.closeSubpath();
    return path;
}

BuddyPath smoothClosed(const std::vector<Point>& p) {
    BuddyPath path;
    const std::size_t n = p.size();
    // Fewer than three points form no loop, so the path is left empty.
    if (n < 3) return path;
    path.moveTo(p[0]);
    for (std::size_t i = 0; i < n; ++i) {
        const Point& prev = p[(i + n - 1) % n];
        const Point& next = p[(i + 1) % n];
        const Point& after = p[(i + 2) % n];
        // Converts Catmull-Rom to Bézier form: each handle is one sixth of the chord between the
        // neighbouring points. Adjacent segments therefore share tangents, and the curve passes
        // through every sample.
        path.cubicTo({p[i].x + (next.x - prev.x) / 6, p[i].y + (next.y - prev.y) / 6},
                     {next.x - (after.x - p[i].x) / 6, next.y - (after.y - p[i].y) / 6}, next);
    }
    path.closeSubpath();
    return path;
}

// t = 0 gives a and t = 1 gives b; a t outside [0, 1] extrapolates beyond them.
Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
double lerp(double a, double b, double t) { return a + (b - a) * t; }

} // namespace bramlo::BuddyShapes
