/*
 * Records path commands and replays them to find exact bounds and to flatten curves into polygons.
 * Elements hold only endpoints, so each replay tracks the current point and subpath start itself,
 * and a Close sends the current point back to the subpath start. Curve extremes come from roots of
 * the derivative. Flattening splits each curve into as many pieces as CurveFlattening asks for.
 */
#include "BuddyCore/BuddyPath.h"

#include "BuddyCore/CurveFlattening.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bramlo {
namespace {

using CurveFlattening::cubicAt;
using CurveFlattening::quadAt;

// Parameters in (0, 1) where a + b t + c t^2 has a root: the candidate
// extremes of one coordinate of a curve, from its derivative's coefficients.
void derivativeRoots(double a, double b, double c, std::vector<double>& out) {
    // Only interior roots matter; the curve's endpoints are added to the bounds by the caller.
    const auto keep = [&out](double t) {
        if (t > 0 && t < 1) out.push_back(t);
    };
    // With no square term the derivative is linear, a + b t = 0, with root -a/b; if b is also
    // about zero the coordinate has no isolated extreme.
    if (std::abs(c) < 1e-12) {
        if (std::abs(b) > 1e-12) keep(-a / b);
        return;
    }
    // E.g. a = -1, b = 0, c = 1 gives disc 4 and roots 1 and -1, both dropped since the bounds are
    // strict.
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return;
    const double root = std::sqrt(disc);
    keep((-b + root) / (2 * c));
    keep((-b - root) / (2 * c));
}

// Starts inverted at plus and minus infinity, so the first point added sets all four sides and an
// untouched box keeps minX > maxX.
struct Bounds {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    void add(Point p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
};

void addQuadExtremes(Point p0, Point c, Point p1, Bounds& bounds) {
    std::vector<double> ts;
    // d/dt of the quadratic: 2(c - p0) + 2(p0 - 2c + p1) t.
    derivativeRoots(c.x - p0.x, p0.x - 2 * c.x + p1.x, 0, ts);
    derivativeRoots(c.y - p0.y, p0.y - 2 * c.y + p1.y, 0, ts);
    for (double t : ts) bounds.add(quadAt(p0, c, p1, t));
}

void addCubicExtremes(Point p0, Point c1, Point c2, Point p1, Bounds& bounds) {
    std::vector<double> ts;
    // d/dt of the cubic, divided by 3: a + 2 b t + c t^2.
    const auto coefficients = [&ts](double q0, double q1, double q2, double q3) {
        const double a = q1 - q0;
        const double b = q2 - 2 * q1 + q0;
        const double c = q3 - 3 * q2 + 3 * q1 - q0;
        // The middle coefficient is passed doubled to fit derivativeRoots' a + b t + c t^2 form.
        derivativeRoots(a, 2 * b, c, ts);
    };
    coefficients(p0.x, c1.x, c2.x, p1.x);
    coefficients(p0.y, c1.y, c2.y, p1.y);
    // Roots from both axes are merged; a t that is an extreme in only one axis still yields a
    // point on the curve, which can't widen the box beyond the curve.
    for (double t : ts) bounds.add(cubicAt(p0, c1, c2, p1, t));
}

void closePolygon(BuddyPath::Polygon& polygon, std::vector<BuddyPath::Polygon>& out) {
    // A closing point equal to the first adds nothing to a closed outline.
    while (polygon.size() > 1 && polygon.back() == polygon.front()) polygon.pop_back();
    if (polygon.size() >= 3) out.push_back(std::move(polygon));
    // Clearing the moved-from vector leaves it empty and ready for the next subpath.
    polygon.clear();
}

void appendPoint(BuddyPath::Polygon& polygon, Point p) {
    // Consecutive duplicates are skipped, so a curve piece landing on the previous point adds no
    // zero-length edge.
    if (polygon.empty() || !(polygon.back() == p)) polygon.push_back(p);
}

} // namespace

BuddyPath BuddyPath::rect(const Rect& r) {
    BuddyPath path;
    path.addRect(r);
    return path;
}

// Replays every element, since the path keeps no running position; the cost grows with the path's
// length.
Point BuddyPath::currentPoint() const {
    Point subpathStart;
    Point current;
    for (const Element& e : elements_) {
        if (const auto* m = std::get_if<MoveTo>(&e)) {
            subpathStart = current = m->to;
        } else if (const auto* l = std::get_if<LineTo>(&e)) {
            current = l->to;
        } else if (const auto* q = std::get_if<QuadTo>(&e)) {
            current = q->to;
        } else if (const auto* c = std::get_if<CubicTo>(&e)) {
            current = c->to;
        } else {
            // A Close moves the current point back to where its subpath began.
            current = subpathStart;
        }
    }
    return current;
}

void BuddyPath::ensureSubpath() {
    if (elements_.empty() || std::holds_alternative<Close>(elements_.back())) {
        elements_.push_back(MoveTo{currentPoint()});
    }
}

void BuddyPath::moveTo(Point p) { elements_.push_back(MoveTo{p}); }

void BuddyPath::lineTo(Point p) {
    ensureSubpath();
    elements_.push_back(LineTo{p});
}

void BuddyPath::quadTo(Point control, Point p) {
    ensureSubpath();
    elements_.push_back(QuadTo{control, p});
}

void BuddyPath::cubicTo(Point control1, Point control2, Point p) {
    ensureSubpath();
    elements_.push_back(CubicTo{control1, control2, p});
}

void BuddyPath::closeSubpath() {
    // Closing twice or closing an empty path adds nothing, so a Close is never first and never
    // doubled.
    if (!elements_.empty() && !std::holds_alternative<Close>(elements_.back())) elements_.push_back(Close{});
}

void BuddyPath::addRect(const Rect& r) {
    // Corners run right and then down from (x, y); a negative width or height reverses the
    // winding, which matters when non-zero filling combines subpaths.
    moveTo({r.x, r.y});
    lineTo({r.x + r.width, r.y});
    lineTo({r.x + r.width, r.y + r.height});
    lineTo({r.x, r.y + r.height});
    closeSubpath();
}

void BuddyPath::addPath(const BuddyPath& other) {
    // Every non-empty path begins with a MoveTo, because each segment and the rectangle start one,
    // so the appended elements always form their own subpaths.
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
}

Rect BuddyPath::boundingRect() const {
    Bounds bounds;
    Point current;
    Point subpathStart;
    for (const Element& e : elements_) {
        if (const auto* m = std::get_if<MoveTo>(&e)) {
            subpathStart = current = m->to;
            // Each subpath start counts, so even a lone MoveTo widens the bounds.
            bounds.add(current);
        } else if (const auto* l = std::get_if<LineTo>(&e)) {
            current = l->to;
            bounds.add(current);
        } else if (const auto* q = std::get_if<QuadTo>(&e)) {
            addQuadExtremes(current, q->control, q->to, bounds);
            current = q->to;
            bounds.add(current);
        } else if (const auto* c = std::get_if<CubicTo>(&e)) {
            addCubicExtremes(current, c->control1, c->control2, c->to, bounds);
            current = c->to;
            bounds.add(current);
        } else {
            // A Close adds no point: its segment ends at the subpath start, which is already in
            // the bounds.
            current = subpathStart;
        }
    }
    // Nothing was added, so the box is still inverted.
    if (!(bounds.minX <= bounds.maxX)) return Rect{};
    return Rect{bounds.minX, bounds.minY, bounds.maxX - bounds.minX, bounds.maxY - bounds.minY};
}

std::vector<BuddyPath::Polygon> BuddyPath::flattened(double tolerance) const {
    std::vector<Polygon> result;
    Polygon polygon;
    Point current;
    for (const Element& e : elements_) {
        if (const auto* m = std::get_if<MoveTo>(&e)) {
            // A MoveTo ends the polygon being built, so a subpath without a Close still becomes a
            // closed polygon.
            closePolygon(polygon, result);
            current = m->to;
            appendPoint(polygon, current);
        } else if (const auto* l = std::get_if<LineTo>(&e)) {
            current = l->to;
            appendPoint(polygon, current);
        } else if (const auto* q = std::get_if<QuadTo>(&e)) {
            const int n = CurveFlattening::quadPieces(current, q->control, q->to, tolerance);
            // Only interior samples i/n are taken; e.g. n = 4 adds t = 0.25, 0.5 and 0.75 before
            // the endpoint.
            for (int i = 1; i < n; ++i) appendPoint(polygon, quadAt(current, q->control, q->to, double(i) / n));
            appendPoint(polygon, q->to); // exactly, so curves meet their neighbours
            current = q->to;
        } else if (const auto* c = std::get_if<CubicTo>(&e)) {
            const int n = CurveFlattening::cubicPieces(current, c->control1, c->control2, c->to, tolerance);
            for (int i = 1; i < n; ++i) {
                appendPoint(polygon, cubicAt(current, c->control1, c->control2, c->to, double(i) / n));
            }
            appendPoint(polygon, c->to);
            current = c->to;
        } else {
            // The first polygon point is the subpath's MoveTo, so this puts current back where the
            // subpath began, as boundingRect does.
            if (!polygon.empty()) current = polygon.front();
            closePolygon(polygon, result);
        }
    }
    // The last subpath may end without a Close; it is closed here all the same.
    closePolygon(polygon, result);
    return result;
}

} // namespace bramlo
