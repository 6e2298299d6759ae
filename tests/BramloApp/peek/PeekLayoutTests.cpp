// The peek panel's inside and its place on the screen, for the real buddies.
#include "BramloApp/peek/PeekLayout.h"

#include "characters/BuddyRoster/BuddyRoster.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bramlo {
namespace {

TEST(PeekLayoutTest, StageBubbleColumnAndBandHoldForEveryBuddyAndEdge) {
    const BuddyRegistry registry = BuddyRoster::registry();
    for (const SharedBuddyCharacter& character : registry.characters()) {
        for (const PeekEdge edge : allCases<PeekEdge>) {
            SCOPED_TRACE(character->id() + " " + std::string(rawValue(edge)));
            const PeekLayout layout = PeekLayout::make(*character, edge, Personality::playful);
            const double width = edge == PeekEdge::bottom ? 240 : 200;
            const Size canvas = character->canvasSize(BuddyStage::peek(edge));
            EXPECT_EQ(layout.stage.width, width);
            EXPECT_EQ(layout.stage.height, std::round(canvas.height * width / canvas.width));
            EXPECT_EQ(layout.panel.width, width + 290);
            EXPECT_EQ(layout.panel.height, layout.stage.height + 24);
            EXPECT_EQ(layout.characterFrame.x, edge == PeekEdge::left ? 0 : 290);
            EXPECT_EQ(layout.characterFrame.y, 24);

            // The bubble's area reaches to 6 points from the body, never over it.
            const Rect body = layout.characterHitRect;
            EXPECT_GT(body.width, 20);
            if (edge == PeekEdge::left) {
                EXPECT_EQ(layout.bubbleFrame.x + layout.bubbleFrame.width, layout.panel.width);
                EXPECT_NEAR(layout.bubbleFrame.x, std::min(body.maxX() + 6, 200.0), 1e-9);
            } else {
                EXPECT_EQ(layout.bubbleFrame.x, 0);
                EXPECT_NEAR(layout.bubbleFrame.width, 290 + std::max(body.minX() - 296, 0.0), 1e-9);
            }
            // The face is where the bubble's middle goes, somewhere on the buddy.
            EXPECT_GT(layout.faceY, 24);
            EXPECT_LT(layout.faceY, layout.panel.height);
        }
    }
}

TEST(PeekLayoutTest, TheBubbleSitsByTheFaceAndStaysEightFromTheEdges) {
    struct Case {
        PeekEdge edge;
        double area, bubble, faceY, top;
    };
    const std::vector<Case> cases{
        {PeekEdge::right, 270, 100, 120, 70},  // centred on the face
        {PeekEdge::left, 270, 100, 20, 8},     // face near the top
        {PeekEdge::right, 270, 100, 260, 162}, // face near the bottom: 8 above it
        {PeekEdge::right, 270, 280, 120, 8},   // taller than the area: pinned to the top
        {PeekEdge::bottom, 209, 100, 20, 97},  // bottom edge: 12 above the bottom, face ignored
        {PeekEdge::bottom, 209, 200, 20, 8},   // and pinned at the top when it does not fit
    };
    for (const Case& c : cases)
        EXPECT_EQ(PeekGeometry::bubbleTop(c.edge, c.area, c.bubble, c.faceY), c.top)
            << rawValue(c.edge) << " " << c.bubble << " at " << c.faceY;
}

TEST(PeekLayoutTest, PanelFramesOnAKnownScreenForEachEdge) {
    // A 1920 x 1080 screen with a 30-pixel panel along the bottom.
    const PeekGeometry::ScreenSnapshot screen{{{0, 0, 1920, 1080}}, {{0, 0, 1920, 1050}}, Point{500, 500}, 0};
    // Sides: flush with the edge, 30 % of the free height between the panel and the bottom.
    EXPECT_EQ(PeekGeometry::panelFrame(PeekEdge::right, screen, {490, 269}), (Rect{1430, 547, 490, 269}));
    EXPECT_EQ(PeekGeometry::panelFrame(PeekEdge::left, screen, {490, 269}), (Rect{0, 547, 490, 269}));
    // Bottom: on the bottom of the free area, 72 % of the free width to its left.
    EXPECT_EQ(PeekGeometry::panelFrame(PeekEdge::bottom, screen, {530, 209}), (Rect{1000, 841, 530, 209}));
}

TEST(PeekLayoutTest, ThePanelGoesToTheScreenUnderThePointer) {
    PeekGeometry::ScreenSnapshot screens{{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}},
                                         {{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}},
                                         Point{2000, 500},
                                         0};
    EXPECT_EQ(PeekGeometry::panelFrame(PeekEdge::right, screens, {490, 269}), (Rect{2710, 529, 490, 269}));
    screens.pointer = Point{-50, 5000};
    EXPECT_EQ(PeekGeometry::panelFrame(PeekEdge::right, screens, {490, 269}).x, 1430) << "off every screen: the first";
    screens = {};
    EXPECT_EQ(PeekGeometry::panelFrame(PeekEdge::left, screens, {490, 269}), (Rect{0, 442, 490, 269}))
        << "no screens: a 1440 x 900 one";
}

TEST(PeekLayoutTest, TheFlipIsItsOwnInverseAndHitTestsAreHalfOpen) {
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(PeekGeometry::flipVertically(r, 1080), (Rect{10, 1020, 30, 40}));
    EXPECT_EQ(PeekGeometry::flipVertically(PeekGeometry::flipVertically(r, 1080), 1080), r);
    EXPECT_TRUE(PeekGeometry::containsHalfOpen(r, {10, 20}));
    EXPECT_FALSE(PeekGeometry::containsHalfOpen(r, {40, 30}));
    EXPECT_FALSE(PeekGeometry::containsHalfOpen(r, {20, 60}));
}

} // namespace
} // namespace bramlo
