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
// A second 1920 x 1080 screen starting at x 1920, so any x from 1920 to 3840 falls on it; its work
// area ends at y 1040, leaving a 40 px bar at the bottom.
const ScreenArea bottomBarScreen{{1920, 0, 1920, 1080}, {1920, 0, 1920, 1040}};
// topBarScreen comes first, so it is screen 0, the index every place() call in the first test
// passes; the "pointer nowhere" and "anchor on no screen" cases fall back to it.
const std::vector<ScreenArea> screens{topBarScreen, bottomBarScreen};
// Half of the 352 px width, 176, is what the expectations subtract from an anchor's middle to
// centre the panel under it.
const Size panel{352, 500};

// One row of the table: the screens, anchor and pointer handed to place(), and the frame and fixed
// edge it must return.
struct PlacementCase {
    const char* name;
    std::vector<ScreenArea> screens;
    std::optional<PanelAnchor> anchor;
    std::optional<Point> pointer;
    PanelPlacement expected;
};

TEST(MenuPanelPlacementTest, PlacesThePanelAtItsAnchorOrTheTopRight) {
    // Worked examples: an icon at x 800, 24 wide, has its middle at 812, so x is 812 - 176 = 636;
    // its bottom at 2 + 24 plus the 6 px gap gives y 32. At x 1890 the centred panel would end at
    // 2078, so it is clamped to 1920 - 8 - 352 = 1560. An icon at y 1048 would put the bottom edge
    // at 1042, past the work area's 1040, so the panel stands on 1040 instead.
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
         PanelAnchor{{3000, 1046, 24, 24}, AnchorKind::trayIcon},
         std::nullopt,
         {{3012 - 176, 1046 - 6 - 500, 352, 500}, PanelEdge::bottom}},
        {"icon low in a bottom bar: opens upwards, no lower than the work area",
         screens,
         PanelAnchor{{3000, 1048, 24, 24}, AnchorKind::trayIcon},
         std::nullopt,
         {{3012 - 176, 1040 - 500, 352, 500}, PanelEdge::bottom}},
        {"no anchor: by the bar of the pointer's screen, 10 px in from the right, 6 px above the bar",
         screens,
         std::nullopt,
         Point{2500, 500},
         {{3840 - 352 - 10, 1040 - 6 - 500, 352, 500}, PanelEdge::bottom}},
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
        // The case name is streamed so a failure says which row broke.
        EXPECT_EQ(place(panel, c.screens, 0, c.anchor, c.pointer), c.expected) << c.name;
    }
}

// Without an anchor the panel opens where the tray most likely is: in the
// corner by the edge a desktop panel takes from the screen.
TEST(MenuPanelPlacementTest, WithoutAnAnchorThePanelOpensByTheTakenEdge) {
    // Every case shares this screen frame and varies only the work area, so the taken edge must be
    // read from which side the work area gives up.
    const Rect frame{0, 0, 1920, 1080};
    struct EdgeCase {
        const char* name;
        Rect workArea;
        std::optional<ScreenEdge> taken;
        PanelPlacement expected;
    };
    // The dock case shows the wider strip does not win: the left dock takes 70 px and the top bar
    // only 32, yet the top edge is reported and the panel hangs at 32 + 6 = 38.
    const EdgeCase cases[] = {
        {"nothing taken: top right", frame, std::nullopt, {{1920 - 352 - 10, 6, 352, 500}, PanelEdge::top}},
        {"a bar at the top: top right, below it",
         {0, 28, 1920, 1052},
         ScreenEdge::top,
         {{1920 - 352 - 10, 34, 352, 500}, PanelEdge::top}},
        {"a bar at the bottom: bottom right, above it, growing upwards",
         {0, 0, 1920, 1040},
         ScreenEdge::bottom,
         {{1920 - 352 - 10, 1040 - 6 - 500, 352, 500}, PanelEdge::bottom}},
        {"bars at the top and the bottom: the top one",
         {0, 28, 1920, 1012},
         ScreenEdge::top,
         {{1920 - 352 - 10, 34, 352, 500}, PanelEdge::top}},
        {"a panel at the left: top left, beside it",
         {48, 0, 1872, 1080},
         ScreenEdge::left,
         {{48 + 10, 6, 352, 500}, PanelEdge::top}},
        {"a panel at the right: top right, beside it",
         {0, 0, 1872, 1080},
         ScreenEdge::right,
         {{1872 - 352 - 10, 6, 352, 500}, PanelEdge::top}},
        {"a dock at the left beside a top bar: the top bar",
         {70, 32, 1850, 1048},
         ScreenEdge::top,
         {{1920 - 352 - 10, 38, 352, 500}, PanelEdge::top}},
    };
    for (const EdgeCase& c : cases) {
        const ScreenArea screen{frame, c.workArea};
        // takenEdge and the anchorless placement are checked on the same screen, so the placement
        // follows from the edge reported.
        EXPECT_EQ(MenuPanelPlacement::takenEdge(screen), c.taken) << c.name;
        EXPECT_EQ(place(panel, {screen}, 0, std::nullopt, std::nullopt), c.expected) << c.name;
    }
}

// A 1280 x 800 screen without bars, and a 1024 x 600 one with a 24 px bar on top.
const ScreenArea laptop{{0, 0, 1280, 800}, {0, 0, 1280, 800}};
// The work area runs from y 24 to 600, 576 px tall.
const ScreenArea netbook{{0, 0, 1024, 600}, {0, 24, 1024, 576}};

// Unlike PlacementCase, each row carries its own panel size, so heights near or above the work
// area can be tried.
struct SizedCase {
    const char* name;
    ScreenArea screen;
    Size size;
    std::optional<PanelAnchor> anchor;
    PanelPlacement expected;
};

TEST(MenuPanelPlacementTest, ThePanelLiesInsideTheWorkAreaWhateverTheAnchor) {
    // Worked examples: a pointer at y 495 opens upwards, and with a 6 px gap its 552 px panel
    // would start at -63, so it is pushed down to 0. A side icon at y 380 would hang from 410 to
    // 962, past 800, so it moves up to 800 - 552 = 248. The 640 px panel exceeds the netbook's 576
    // px work area, so its top sits at the bar's edge, 24, and its bottom runs off.
    const SizedCase cases[] = {
        {"a pointer in the lower half (Open on a right-edge peek): the top stays on screen",
         laptop,
         {352, 552},
         PanelAnchor{{1150, 495, 0, 0}, AnchorKind::pointer},
         {{1280 - 352 - 8, 0, 352, 552}, PanelEdge::bottom}},
        {"a pointer in the upper half with a tall panel: the bottom stays on screen",
         laptop,
         {352, 576},
         PanelAnchor{{640, 382, 0, 0}, AnchorKind::pointer},
         {{640 - 176, 800 - 576, 352, 576}, PanelEdge::top}},
        {"an icon in a side panel, low down: the panel stands above the bottom",
         laptop,
         {352, 552},
         PanelAnchor{{1256, 700, 24, 24}, AnchorKind::trayIcon},
         {{1280 - 352 - 8, 700 - 6 - 552, 352, 552}, PanelEdge::bottom}},
        {"an icon in a side panel, high up: the panel hangs down but no further than the bottom",
         laptop,
         {352, 552},
         PanelAnchor{{1256, 380, 24, 24}, AnchorKind::trayIcon},
         {{1280 - 352 - 8, 800 - 552, 352, 552}, PanelEdge::top}},
        {"a panel taller than the work area: its top in view, below the bar",
         netbook,
         {352, 640},
         PanelAnchor{{1000, 0, 24, 24}, AnchorKind::trayIcon},
         {{1024 - 352 - 8, 24, 352, 640}, PanelEdge::top}},
        {"no anchor on a short screen: below the bar",
         netbook,
         {352, 552},
         std::nullopt,
         {{1024 - 352 - 10, 30, 352, 552}, PanelEdge::top}},
    };
    for (const auto& c : cases) {
        // A single screen, index 0, and no pointer: only the anchor and the size decide.
        const PanelPlacement placed = place(c.size, {c.screen}, 0, c.anchor, std::nullopt);
        EXPECT_EQ(placed, c.expected) << c.name;
    }
}

TEST(MenuPanelPlacementTest, APanelWiderThanTheWorkAreaKeepsItsRightEdgeInside) {
    // 300 px wide, narrower than the 352 px panel, so it cannot fit at all.
    const std::vector<ScreenArea> narrow{{{0, 0, 300, 800}, {0, 0, 300, 800}}};
    const auto placed = place({352, 400}, narrow, 0, PanelAnchor{{150, 0, 20, 20}, AnchorKind::trayIcon}, {});
    // Only the right edge is pinned, 300 - 8 = 292, which leaves the left edge at -60, off the
    // screen.
    EXPECT_EQ(placed.frame.maxX(), 300 - 8);
}

TEST(MenuPanelPlacementTest, RefitKeepsTheFixedEdgeAndTheLeft) {
    const Rect work = topBarScreen.workArea;
    const Rect hanging{100, 32, 352, 500};
    // With the top edge fixed, y stays 32 whether the height grows to 650 or shrinks to 300.
    EXPECT_EQ(refit(hanging, PanelEdge::top, {352, 650}, work), (Rect{100, 32, 352, 650}));
    EXPECT_EQ(refit(hanging, PanelEdge::top, {352, 300}, work), (Rect{100, 32, 352, 300}));
    // With the bottom fixed at 542 + 500 = 1042, a height of 650 puts the top at 392 and one of
    // 300 at 742.
    const Rect standing{100, 542, 352, 500}; // bottom edge at 1042
    EXPECT_EQ(refit(standing, PanelEdge::bottom, {352, 650}, work), (Rect{100, 392, 352, 650}));
    EXPECT_EQ(refit(standing, PanelEdge::bottom, {352, 300}, work), (Rect{100, 742, 352, 300}));
}

TEST(MenuPanelPlacementTest, ARefitThatWouldLeaveTheWorkAreaMovesThePanelBackIn) {
    const Rect work = laptop.workArea;
    struct RefitCase {
        const char* name;
        Rect current;
        PanelEdge fixed;
        Size size;
        Rect expected;
    };
    // Worked examples on the 800 px laptop: a hanging panel at 224 growing to 600 would end at
    // 824, so it moves up to 200. A standing one with its bottom at 540 growing to 600 would start
    // at -60, so it moves down to 0. At 900 px, taller than the whole work area, the top is kept
    // at 0. Shrinking a standing panel to 300 keeps its bottom at 540, so y is 240.
    const RefitCase cases[] = {
        {"hanging panel grows past the bottom: moves up",
         {464, 224, 352, 500},
         PanelEdge::top,
         {352, 600},
         {464, 200, 352, 600}},
        {"standing panel grows past the top: moves down",
         {920, 40, 352, 500},
         PanelEdge::bottom,
         {352, 600},
         {920, 0, 352, 600}},
        {"grows taller than the work area: its top in view",
         {920, 100, 352, 500},
         PanelEdge::top,
         {352, 900},
         {920, 0, 352, 900}},
        {"shrinks: the fixed edge stays", {920, 40, 352, 500}, PanelEdge::bottom, {352, 300}, {920, 240, 352, 300}},
    };
    for (const auto& c : cases) EXPECT_EQ(refit(c.current, c.fixed, c.size, work), c.expected) << c.name;
}

} // namespace
} // namespace bramlo
