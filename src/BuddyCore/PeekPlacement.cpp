#include "BuddyCore/PeekPlacement.h"

#include <algorithm>
#include <cmath>

namespace bramlo::PeekPlacement {
namespace {

// A side panel leaves 30 % of the free height below it; a bottom panel 72 % of
// the free width to its left, away from the usual corner widgets.
constexpr double sideVerticalShare = 0.3;
constexpr double bottomHorizontalShare = 0.72;

// A size that is not a number or negative asks for no panel at all.
double usable(double length) { return std::isnan(length) ? 0 : std::max(length, 0.0); }

// The overlap of two rectangles. Disjoint rectangles give a zero-size frame at
// the visible frame's origin, so a caller always gets a place on the screen.
Rect intersect(const Rect& a, const Rect& visible) {
    const double x0 = std::max(a.minX(), visible.minX());
    const double y0 = std::max(a.minY(), visible.minY());
    const double x1 = std::min(a.maxX(), visible.maxX());
    const double y1 = std::min(a.maxY(), visible.maxY());
    if (!(x1 >= x0) || !(y1 >= y0)) return Rect{visible.minX(), visible.minY(), 0, 0};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

} // namespace

Rect panelFrame(PeekEdge edge, const Rect& visibleFrame, const Size& panelSize) {
    const double visibleWidth = visibleFrame.maxX() - visibleFrame.minX();
    const double visibleHeight = visibleFrame.maxY() - visibleFrame.minY();
    const double w = std::min(visibleWidth, usable(panelSize.width));
    const double h = std::min(visibleHeight, usable(panelSize.height));

    double x = visibleFrame.minX();
    double y = visibleFrame.minY();
    switch (edge) {
    case PeekEdge::left: y += sideVerticalShare * (visibleHeight - h); break;
    case PeekEdge::right:
        x = visibleFrame.maxX() - w;
        y += sideVerticalShare * (visibleHeight - h);
        break;
    case PeekEdge::bottom: x += bottomHorizontalShare * (visibleWidth - w); break;
    }
    const Rect rounded{std::floor(x), std::floor(y), std::floor(w), std::floor(h)};
    return intersect(rounded, visibleFrame);
}

int screenIndex(Point point, const std::vector<Rect>& screenFrames) {
    for (std::size_t i = 0; i < screenFrames.size(); ++i) {
        if (screenFrames[i].containsClosed(point)) return static_cast<int>(i);
    }
    return 0;
}

} // namespace bramlo::PeekPlacement
