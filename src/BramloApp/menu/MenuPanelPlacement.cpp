#include "BramloApp/menu/MenuPanelPlacement.h"

#include <algorithm>

namespace bramlo::MenuPanelPlacement {
namespace {

// Closed intersection, so that a pointer's zero-sized rectangle on a screen's
// border still counts as touching it.
bool touches(const Rect& a, const Rect& b) {
    return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() && b.minY() <= a.maxY();
}

// The top edge for a panel of `height` that keeps it inside the work area.
// The upper bound comes last: a panel taller than the work area keeps its top
// (greeting, quick add) in view.
double keptInside(double y, double height, const Rect& work) {
    return std::max(std::min(y, work.maxY() - height), work.minY());
}

// The panel's top left and fixed edge in the corner by the screen's taken edge.
PanelPlacement unanchored(Size size, const ScreenArea& screen) {
    const Rect& work = screen.workArea;
    const std::optional<ScreenEdge> taken = takenEdge(screen);
    if (taken == ScreenEdge::bottom) {
        return {Rect{work.maxX() - size.width - unanchoredSideInset, work.maxY() - anchorGap - size.height, size.width,
                     size.height},
                PanelEdge::bottom};
    }
    const double x = taken == ScreenEdge::left ? work.minX() + unanchoredSideInset
                                               : work.maxX() - size.width - unanchoredSideInset;
    return {Rect{x, work.minY() + anchorGap, size.width, size.height}, PanelEdge::top};
}

} // namespace

std::optional<ScreenEdge> takenEdge(const ScreenArea& screen) {
    const Rect& frame = screen.frame;
    const Rect& work = screen.workArea;
    if (work.minY() > frame.minY()) return ScreenEdge::top;
    if (work.maxY() < frame.maxY()) return ScreenEdge::bottom;
    if (work.minX() > frame.minX()) return ScreenEdge::left;
    if (work.maxX() < frame.maxX()) return ScreenEdge::right;
    return std::nullopt;
}

std::optional<std::size_t> chooseScreen(const std::vector<ScreenArea>& screens, std::size_t primary,
                                        const std::optional<PanelAnchor>& anchor, const std::optional<Point>& pointer) {
    if (screens.empty()) return std::nullopt;
    if (anchor) {
        for (std::size_t i = 0; i < screens.size(); ++i)
            if (touches(screens[i].frame, anchor->rect)) return i;
    }
    if (pointer) {
        for (std::size_t i = 0; i < screens.size(); ++i)
            if (screens[i].frame.containsClosed(*pointer)) return i;
    }
    return primary < screens.size() ? primary : 0;
}

Rect chosenWorkArea(const std::vector<ScreenArea>& screens, std::size_t primary,
                    const std::optional<PanelAnchor>& anchor, const std::optional<Point>& pointer) {
    const auto index = chooseScreen(screens, primary, anchor, pointer);
    return index ? screens[*index].workArea : fallbackWorkArea;
}

PanelPlacement place(Size size, const std::vector<ScreenArea>& screens, std::size_t primary,
                     const std::optional<PanelAnchor>& anchor, const std::optional<Point>& pointer) {
    const auto index = chooseScreen(screens, primary, anchor, pointer);
    const ScreenArea area = index ? screens[*index] : ScreenArea{fallbackWorkArea, fallbackWorkArea};
    const Rect& work = area.workArea;
    const Rect& screen = area.frame;
    // An anchor on no screen is no help: the panel goes by the chosen one's taken edge.
    const bool anchored = anchor && index && touches(screen, anchor->rect);

    double x = 0;
    double y = 0;
    PanelEdge fixed = PanelEdge::top;
    if (anchored) {
        const Rect& a = anchor->rect;
        x = a.midX() - size.width / 2;
        if (a.midY() > screen.midY()) {
            fixed = PanelEdge::bottom;
            double bottom = a.minY() - anchorGap;
            // A pointer in a bottom panel lies below the work area; stand above the panel, not over it.
            if (anchor->kind == AnchorKind::pointer) bottom = std::min(bottom, work.maxY() - anchorGap);
            y = bottom - size.height;
        } else {
            double top = a.maxY() + anchorGap;
            if (anchor->kind == AnchorKind::pointer) top = std::max(top, work.minY() + anchorGap);
            y = top;
        }
    } else {
        const PanelPlacement corner = unanchored(size, area);
        x = corner.frame.x;
        y = corner.frame.y;
        fixed = corner.fixedEdge;
    }
    // The right-hand bound comes last: it wins for a panel wider than the work area.
    x = std::min(std::max(x, work.minX() + sideInset), work.maxX() - size.width - sideInset);
    return {Rect{x, keptInside(y, size.height, work), size.width, size.height}, fixed};
}

Rect refit(const Rect& current, PanelEdge fixedEdge, Size size, const Rect& workArea) {
    const double y = fixedEdge == PanelEdge::top ? current.minY() : current.maxY() - size.height;
    return Rect{current.minX(), keptInside(y, size.height, workArea), size.width, size.height};
}

} // namespace bramlo::MenuPanelPlacement
