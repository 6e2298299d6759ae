// Where the panel opens and how it refits, in Qt's screen coordinates (y downward).
#include "BramloApp/menu/MenuPanelPlacement.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

using MenuPanelPlacement::place;
using MenuPanelPlacement::refit;

// A 1920 x 1080 screen with a 28 px bar at the top, and a second one to its right
// whose bar is at the bottom.
const ScreenArea topBarScreen{{0, 0, 1920, 1080}, {0, 28, 1920, 1052}};
const ScreenArea bottomBarScreen{{1920, 0, 1920, 1080}, {1920, 0, 1920, 1040}};
const std::vector<ScreenArea> screens{topBarScreen, bottomBarScreen};
const Size panel{352, 500};

struct PlacementCase {
    const char* name;
    std::vector<ScreenArea> screens;
    std::optional<PanelAnchor> anchor;
    std::optional<Point> pointer;
    PanelPlacement expected;
};

TEST(MenuPanelPlacementTest, PlacesThePanelAtItsAnchorOrTheTopRight) {
    const PlacementCase cases[] = {
        {"icon in a top bar: hangs 6 px below, centred under it",
         screens,
         PanelAnchor{{800, 2, 24, 24}, AnchorKind::trayIcon},
         std::nullopt,
         {{812 - 176, 32, 352, 500}, PanelEdge::top}},
        {"icon near the right end: kept 8 px inside the work area",
         screens,
         PanelAnchor{{1890, 2, 24, 24}, AnchorKind::trayIcon},
         std::nullopt,
         {{1920 - 352 - 8, 32, 352, 500}, PanelEdge::top}},
        {"icon near the left end",
         screens,
         PanelAnchor{{2, 2, 24, 24}, AnchorKind::trayIcon},
         std::nullopt,
         {{8, 32, 352, 500}, PanelEdge::top}},
        {"icon in a bottom bar: opens upwards, bottom edge 6 px above it",
         screens,
         PanelAnchor{{3000, 1048, 24, 24}, AnchorKind::trayIcon},
         std::nullopt,
         {{3012 - 176, 1048 - 6 - 500, 352, 500}, PanelEdge::bottom}},
        {"no anchor: 10 px in from the right, 6 px below the top of the pointer's screen",
         screens,
         std::nullopt,
         Point{2500, 500},
         {{3840 - 352 - 10, 6, 352, 500}, PanelEdge::top}},
        {"no anchor and the pointer nowhere: the primary screen",
         screens,
         std::nullopt,
         Point{-50, -50},
         {{1920 - 352 - 10, 34, 352, 500}, PanelEdge::top}},
        {"an anchor on no screen counts as none",
         screens,
         PanelAnchor{{9000, 9000, 24, 24}, AnchorKind::trayIcon},
         std::nullopt,
         {{1920 - 352 - 10, 34, 352, 500}, PanelEdge::top}},
        {"no screen at all: the 1440 x 900 work area",
         {},
         std::nullopt,
         std::nullopt,
         {{1440 - 352 - 10, 6, 352, 500}, PanelEdge::top}},
        {"a pointer in the top bar: below the bar, not over it",
         screens,
         PanelAnchor{{700, 10, 0, 0}, AnchorKind::pointer},
         std::nullopt,
         {{700 - 176, 34, 352, 500}, PanelEdge::top}},
        {"a pointer in the bottom bar: above the bar, not over it",
         screens,
         PanelAnchor{{2500, 1060, 0, 0}, AnchorKind::pointer},
         std::nullopt,
         {{2500 - 176, 1040 - 6 - 500, 352, 500}, PanelEdge::bottom}},
        {"a pointer already clear of the bar hangs 6 px below it",
         screens,
         PanelAnchor{{700, 100, 0, 0}, AnchorKind::pointer},
         std::nullopt,
         {{700 - 176, 106, 352, 500}, PanelEdge::top}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(place(panel, c.screens, 0, c.anchor, c.pointer), c.expected) << c.name;
    }
}

TEST(MenuPanelPlacementTest, APanelWiderThanTheWorkAreaKeepsItsRightEdgeInside) {
    const std::vector<ScreenArea> narrow{{{0, 0, 300, 800}, {0, 0, 300, 800}}};
    const auto placed = place({352, 400}, narrow, 0, PanelAnchor{{150, 0, 20, 20}, AnchorKind::trayIcon}, {});
    EXPECT_EQ(placed.frame.maxX(), 300 - 8);
}

TEST(MenuPanelPlacementTest, RefitKeepsTheFixedEdgeAndTheLeft) {
    const Rect hanging{100, 32, 352, 500};
    EXPECT_EQ(refit(hanging, PanelEdge::top, {352, 650}), (Rect{100, 32, 352, 650}));
    EXPECT_EQ(refit(hanging, PanelEdge::top, {352, 300}), (Rect{100, 32, 352, 300}));
    const Rect standing{100, 542, 352, 500}; // bottom edge at 1042
    EXPECT_EQ(refit(standing, PanelEdge::bottom, {352, 650}), (Rect{100, 392, 352, 650}));
    EXPECT_EQ(refit(standing, PanelEdge::bottom, {352, 300}), (Rect{100, 742, 352, 300}));
}

} // namespace
} // namespace bramlo
