#include "characters/BramloCharacter/StrokeOutline.h"

#include <algorithm>
#include <cmath>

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
    return polyline(points, width);
}

} // namespace bramlo::StrokeOutline
