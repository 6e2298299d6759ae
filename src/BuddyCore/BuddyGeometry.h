#pragma once

// Plain geometry for canvas and screen coordinates, free of any toolkit.
// Canvas coordinates have their origin at the top left with y downward;
// screen coordinates (the peek panel's placement) have y upward.

#include <algorithm>

namespace bramlo {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return std::min(x, x + width); }
    double maxX() const { return std::max(x, x + width); }
    double minY() const { return std::min(y, y + height); }
    double maxY() const { return std::max(y, y + height); }
    double midX() const { return (minX() + maxX()) / 2; }
    double midY() const { return (minY() + maxY()) / 2; }
    bool isEmpty() const { return !(maxX() - minX() > 0) || !(maxY() - minY() > 0); }

    // Edges included: a point on a shared border belongs to both rectangles.
    bool containsClosed(Point p) const { return minX() <= p.x && p.x <= maxX() && minY() <= p.y && p.y <= maxY(); }

    bool operator==(const Rect&) const = default;
};

} // namespace bramlo
