#pragma once

// An outline in canvas coordinates (origin top left, y downward), recorded as
// the drawing commands that built it. Renderers replay the commands; filling
// uses the non-zero winding rule unless a renderer is told otherwise.

#include "BuddyCore/BuddyGeometry.h"

#include <variant>
#include <vector>

namespace bramlo {

class BuddyPath {
public:
    struct MoveTo {
        Point to;
        bool operator==(const MoveTo&) const = default;
    };
    struct LineTo {
        Point to;
        bool operator==(const LineTo&) const = default;
    };
    struct QuadTo {
        Point control;
        Point to;
        bool operator==(const QuadTo&) const = default;
    };
    struct CubicTo {
        Point control1;
        Point control2;
        Point to;
        bool operator==(const CubicTo&) const = default;
    };
    struct Close {
        bool operator==(const Close&) const = default;
    };
    using Element = std::variant<MoveTo, LineTo, QuadTo, CubicTo, Close>;

    // One closed outline of straight edges, as flattening gives it.
    using Polygon = std::vector<Point>;

    BuddyPath() = default;
    static BuddyPath rect(const Rect& r);

    void moveTo(Point p);
    // A segment on an empty path starts from (0, 0); one after a close starts a
    // new subpath where the closed one began, as the renderers' paths do.
    void lineTo(Point p);
    void quadTo(Point control, Point p);
    void cubicTo(Point control1, Point control2, Point p);
    void closeSubpath();
    void addRect(const Rect& r);
    void addPath(const BuddyPath& other);

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }

    // The smallest rectangle holding every point of the outline (curve
    // extremes included, control points not); a zero rectangle when empty.
    Rect boundingRect() const;

    // Each subpath as a closed polygon whose edges stay within `tolerance` of
    // the curves; subpaths with fewer than three distinct points are left out,
    // since they enclose nothing.
    std::vector<Polygon> flattened(double tolerance) const;

    bool operator==(const BuddyPath&) const = default;

private:
    Point currentPoint() const;
    void ensureSubpath();

    std::vector<Element> elements_;
};

} // namespace bramlo
