#include "characters/BramloCharacter/StrokeOutline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bramlo::StrokeOutline {
namespace {

// The cubic circle constant: a quarter circle of radius r has its control
// points k r along the tangents.
constexpr double kappa = 0.55228475;

Point plus(Point p, double dx, double dy) { return {p.x + dx, p.y + dy}; }

// Half a circle around c from c + n r over c + t r to c - n r, as two quarter arcs.
void addHalfTurn(BuddyPath& path, Point c, double nx, double ny, double tx, double ty, double r) {
    const double k = kappa * r;
    path.cubicTo(plus(c, nx * r + tx * k, ny * r + ty * k), plus(c, tx * r + nx * k, ty * r + ny * k),
                 plus(c, tx * r, ty * r));
    path.cubicTo(plus(c, tx * r - nx * k, ty * r - ny * k), plus(c, -nx * r + tx * k, -ny * r + ty * k),
                 plus(c, -nx * r, -ny * r));
}

void addStadium(BuddyPath& path, Point from, Point to, double width) {
    double dx = to.x - from.x;
    double dy = to.y - from.y;
    double length = std::hypot(dx, dy);
    if (!(length > 0)) {
        dx = 0.01;
        dy = 0;
        length = 0.01;
        to = plus(from, dx, dy);
    }
    const double tx = dx / length;
    const double ty = dy / length;
    // (ty, -tx) is the left-hand side when walking along the line on screen:
    // going out along it and back along the other side winds clockwise.
    const double nx = ty;
    const double ny = -tx;
    const double r = width / 2;
    path.moveTo(plus(from, nx * r, ny * r));
    path.lineTo(plus(to, nx * r, ny * r));
    addHalfTurn(path, to, nx, ny, tx, ty, r);
    path.lineTo(plus(from, -nx * r, -ny * r));
    addHalfTurn(path, from, -nx, -ny, -tx, -ty, r);
    path.closeSubpath();
}

Point quadAt(Point p0, Point c, Point p1, double t) {
    const double u = 1 - t;
    return {u * u * p0.x + 2 * u * t * c.x + t * t * p1.x, u * u * p0.y + 2 * u * t * c.y + t * t * p1.y};
}

// The unit tangent of the curve at t; along the chord where the curve stalls.
Point quadTangent(Point p0, Point c, Point p1, double t) {
    double dx = 2 * ((1 - t) * (c.x - p0.x) + t * (p1.x - c.x));
    double dy = 2 * ((1 - t) * (c.y - p0.y) + t * (p1.y - c.y));
    double length = std::hypot(dx, dy);
    if (!(length > 1e-12)) {
        dx = p1.x - p0.x;
        dy = p1.y - p0.y;
        length = std::hypot(dx, dy);
        if (!(length > 1e-12)) return {1, 0};
    }
    return {dx / length, dy / length};
}

// The smallest radius of curvature along a quadratic curve: its speed is
// least where it bends most, since speed times curvature is constant there.
double tightestRadius(Point p0, Point c, Point p1) {
    const double ax = 2 * (c.x - p0.x), ay = 2 * (c.y - p0.y);                       // B'(0)
    const double bx = 2 * (p0.x - 2 * c.x + p1.x), by = 2 * (p0.y - 2 * c.y + p1.y); // B''
    const double cross = std::abs(ax * by - ay * bx);
    if (!(cross > 1e-12)) return std::numeric_limits<double>::infinity();
    const double bb = bx * bx + by * by;
    const double t = std::clamp(-(ax * bx + ay * by) / bb, 0.0, 1.0);
    const double speed = std::hypot(ax + t * bx, ay + t * by);
    return speed * speed * speed / cross;
}

} // namespace

BuddyPath line(Point from, Point to, double width) {
    BuddyPath path;
    addStadium(path, from, to, width);
    return path;
}

BuddyPath polyline(const std::vector<Point>& points, double width) {
    BuddyPath path;
    if (points.size() == 1) addStadium(path, points[0], points[0], width);
    for (std::size_t i = 1; i < points.size(); ++i) addStadium(path, points[i - 1], points[i], width);
    return path;
}

BuddyPath quadCurve(Point from, Point control, Point to, double width) {
    // A chord of a curve with second derivative m, over a parameter step h,
    // strays at most m h^2 / 8 from it.
    const double m = 2 * std::hypot(from.x - 2 * control.x + to.x, from.y - 2 * control.y + to.y);
    const int pieces = static_cast<int>(std::clamp(std::ceil(std::sqrt(m / (8 * 0.01))), 1.0, 64.0));
    std::vector<Point> points;
    points.reserve(pieces + 1);
    for (int i = 0; i <= pieces; ++i) points.push_back(quadAt(from, control, to, double(i) / pieces));
    if (!(tightestRadius(from, control, to) > width / 2)) return polyline(points, width);
    // Gentle enough for its two sides never to cross: one outline, far cheaper
    // to fill than a stadium per piece.
    BuddyPath path;
    const double r = width / 2;
    std::vector<Point> tangents;
    tangents.reserve(points.size());
    for (int i = 0; i <= pieces; ++i) tangents.push_back(quadTangent(from, control, to, double(i) / pieces));
    const auto side = [&](std::size_t i, double sign) {
        return plus(points[i], sign * tangents[i].y * r, -sign * tangents[i].x * r);
    };
    path.moveTo(side(0, 1));
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(side(i, 1));
    const Point& te = tangents.back();
    addHalfTurn(path, points.back(), te.y, -te.x, te.x, te.y, r);
    for (std::size_t i = points.size() - 1; i-- > 0;) path.lineTo(side(i, -1));
    const Point& ts = tangents.front();
    addHalfTurn(path, points.front(), -ts.y, ts.x, -ts.x, -ts.y, r);
    path.closeSubpath();
    return path;
}

} // namespace bramlo::StrokeOutline
