/*
 * Checks two pieces of PeekPlacement: panelFrame, which sets a panel of a given size against one
 * edge of a screen's visible rect, and screenIndex, which picks the screen under a point. Panel
 * sizes come from stageCanvasSize for the peek stages, and the expected rects are literals, so the
 * two must agree. The tests cover screens with negative and fractional origins, side frames that
 * differ only in x, panels larger than the screen, and sizes that make no sense.
 */
#include "BuddyCore/PeekPlacement.h"

#include "BuddyCore/BuddyCharacter.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace bramlo {

// Lets gtest print a Rect in failure messages. It sits in the bramlo namespace so
// argument-dependent lookup finds it for the streamed c.visible and frame.
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

namespace {

// The side and bottom peek sizes that every case below passes in. The literal widths and heights
// in the expected rects (220 x 270 and 260 x 200) only hold while stageCanvasSize returns these.
const Size side = stageCanvasSize(BuddyStage::peek(PeekEdge::right));
const Size bottom = stageCanvasSize(BuddyStage::peek(PeekEdge::bottom));

TEST(PeekPlacement, PanelOnEachEdgeOfSeveralScreens) {
    struct Case {
        Rect visible;
        PeekEdge edge;
        Size panel;
        Rect expected;
    };
    const Rect laptop{0, 0, 1440, 875};     // the primary screen without its menu bar
    const Rect tall{1440, 100, 1920, 1050}; // a second screen to its right, raised
    const Rect leftOfPrimary{-1280, -200.5, 1280, 1000};
    // Left frames start at the screen's minX and right frames end at its maxX (1440 - 220 = 1220,
    // 1440 + 1920 - 220 = 3140, 0 - 220 = -220). Bottom frames start at the screen's minY.
    const Case cases[] = {
        {laptop, PeekEdge::left, side, {0, 181, 220, 270}},
        {laptop, PeekEdge::right, side, {1220, 181, 220, 270}},
        {laptop, PeekEdge::bottom, bottom, {849, 0, 260, 200}},
        {tall, PeekEdge::left, side, {1440, 334, 220, 270}},
        {tall, PeekEdge::right, side, {3140, 334, 220, 270}},
        {tall, PeekEdge::bottom, bottom, {2635, 100, 260, 200}},
        {leftOfPrimary, PeekEdge::left, side, {-1280, 18, 220, 270}},
        {leftOfPrimary, PeekEdge::right, side, {-220, 18, 220, 270}},
        {leftOfPrimary, PeekEdge::bottom, bottom, {-1280 + 734, -200.5, 260, 199.5}},
    };
    // The streamed edge and screen name the failing case, because the loop gives every case the
    // same source line.
    for (const Case& c : cases) {
        EXPECT_EQ(PeekPlacement::panelFrame(c.edge, c.visible, c.panel), c.expected)
            << rawValue(c.edge) << " on " << c.visible;
    }
}

// A 23-point origin offset checks that the shared y is measured from the visible rect and not from
// zero.
TEST(PeekPlacement, SidePanelsShareTheirHeightAndDifferOnlyInX) {
    const Rect visible{0, 23, 1728, 1080};
    const Rect left = PeekPlacement::panelFrame(PeekEdge::left, visible, side);
    const Rect right = PeekPlacement::panelFrame(PeekEdge::right, visible, side);
    EXPECT_EQ(left.y, right.y);
    EXPECT_EQ(left.height, right.height);
    EXPECT_EQ(left.x, visible.minX());
    EXPECT_EQ(right.x + right.width, visible.maxX());
}

// A 200 x 150 screen is smaller than the 220 x 270 panel in both directions, so on every edge the
// frame is clipped to the whole visible rect.
TEST(PeekPlacement, ALargerPanelShrinksToTheScreen) {
    const Rect visible{0, 0, 200, 150};
    for (PeekEdge edge : allCases<PeekEdge>) {
        EXPECT_EQ(PeekPlacement::panelFrame(edge, visible, side), visible) << rawValue(edge);
    }
}

// Flooring 0.5 would give 0, outside the screen. The left frame therefore keeps x at 0.5 and loses
// half a point of width (220 - 0.5 = 219.5), while y 159.5 floors to 159 with no loss.
TEST(PeekPlacement, FractionalScreensFloorTheOriginButStayInside) {
    const Rect visible{0.5, 0.5, 1000, 800};
    for (PeekEdge edge : allCases<PeekEdge>) {
        const Rect frame = PeekPlacement::panelFrame(edge, visible, side);
        EXPECT_GE(frame.minX(), visible.minX()) << rawValue(edge);
        EXPECT_GE(frame.minY(), visible.minY()) << rawValue(edge);
        EXPECT_LE(frame.maxX(), visible.maxX()) << rawValue(edge);
        EXPECT_LE(frame.maxY(), visible.maxY()) << rawValue(edge);
    }
    EXPECT_EQ(PeekPlacement::panelFrame(PeekEdge::left, visible, side), (Rect{0.5, 159, 219.5, 270}));
}

// Negative, NaN and zero sizes all yield an empty frame. Its origin is still checked with closed
// containment, so a frame at the screen's edge counts as on it.
TEST(PeekPlacement, NonsensicalPanelSizesGiveAnEmptyFrameOnTheScreen) {
    const Rect visible{100, 50, 800, 600};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Size& panel : {Size{-220, 270}, Size{220, -1}, Size{nan, 270}, Size{0, 0}}) {
        const Rect frame = PeekPlacement::panelFrame(PeekEdge::right, visible, panel);
        EXPECT_TRUE(frame.isEmpty()) << frame;
        EXPECT_TRUE(visible.containsClosed({frame.x, frame.y})) << frame;
    }
}

// Screens are listed in the given order, and a point on a shared border or on a screen's max edge
// (y 1080 of the second screen) still counts as on that screen.
TEST(PeekPlacement, ScreenUnderThePoint) {
    const std::vector<Rect> screens = {{0, 0, 1440, 900}, {1440, 0, 1920, 1080}, {-1280, -300, 1280, 1024}};
    struct Case {
        Point point;
        int index;
    };
    const Case cases[] = {
        {{10, 10}, 0},      {{1440, 500}, 0} /* the shared border belongs to the first */,
        {{1441, 1080}, 1},  {{-1, 0}, 2},
        {{-1280, -300}, 2}, {{5000, 5000}, 0} /* off every screen */,
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PeekPlacement::screenIndex(c.point, screens), c.index) << c.point.x << ", " << c.point.y;
    }
    // With the order swapped, the border point goes to index 0, which is now the 1920-wide screen:
    // the first listed screen containing the point wins.
    EXPECT_EQ(PeekPlacement::screenIndex({1440, 500}, {screens[1], screens[0]}), 0);
    // An empty list still yields 0, so callers must not index into the list without checking it.
    EXPECT_EQ(PeekPlacement::screenIndex({10, 10}, {}), 0);
}

} // namespace
} // namespace bramlo
