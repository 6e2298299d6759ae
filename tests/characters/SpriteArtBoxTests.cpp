// Where a sprite buddy's artwork lies on each stage, how the pose squashes,
// lifts and slides it, and where its face is.

#include "characters/DavCharacter/DavCharacter.h"
#include "characters/DezoCharacter/DezoCharacter.h"
#include "characters/VedaCharacter/VedaCharacter.h"
#include "characters/ZoveCharacter/ZoveCharacter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bramlo {
namespace {

constexpr double tolerance = 1e-9;

const BuddyStage left = BuddyStage::peek(PeekEdge::left);
const BuddyStage right = BuddyStage::peek(PeekEdge::right);
const BuddyStage bottom = BuddyStage::peek(PeekEdge::bottom);
const BuddyStage portrait = BuddyStage::portrait();

void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

TEST(SpriteArtBox, AtRestEachBuddySitsOnEachStageWhereItsProportionsPutIt) {
    struct Case {
        std::shared_ptr<const SpriteBuddy> buddy;
        BuddyStage stage;
        Rect expected;
    };
    const auto dav = DavCharacter::make(), veda = VedaCharacter::make(), zove = ZoveCharacter::make(),
               dezo = DezoCharacter::make();
    const std::vector<Case> cases = {
        // At the sides 32 % of the artwork's width lies beyond the edge.
        {dav, right, {76.3520931780366, 16.2, 211.24692179700497, 275.4}},
        {dav, left, {-67.59901497504157, 16.2, 211.24692179700497, 275.4}},
        // Centred at the bottom, its lower part below the canvas.
        {dav, bottom, {34.118136439267886, 16, 191.76372712146423, 250}},
        // The portrait is as large as fits 220 x 272, bottom-aligned.
        {dav, portrait, {5.680532445923461, 0, 208.63893510815308, 272}},
        {veda, right, {70.12007986688852, 16.2, 220.41164725457568, 275.4}},
        {veda, portrait, {1.154742096505828, 0, 217.69051580698834, 272}},
        // Dado is wide enough that his portrait fills the width instead.
        {zove, left, {-74.74730890052354, 16.2, 233.58534031413612, 275.4}},
        {zove, portrait, {0, 12.617283950617264, 220, 259.38271604938274}},
        {dezo, bottom, {37.30088495575221, 16, 185.39823008849558, 250}},
        {dezo, right, {81.12041061946903, 16.2, 204.2346902654867, 275.4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buddy->id() + (c.stage.isPortrait() ? " portrait" : " peek"));
        expectRect(c.buddy->artBox(BuddyPose::neutral(), c.stage), c.expected);
    }
}

TEST(SpriteArtBox, SquashKeepsTheFeetAndTheCentreWhileTheHeadChannelLifts) {
    const auto dav = DavCharacter::make();
    BuddyPose pose = BuddyPose::neutral();
    pose.squish = 1.1;
    pose.breathe = 1;
    pose.headY = 4;
    // Narrower by the squish, taller by squish and breath, bottom edge fixed
    // but for half the head channel.
    const Rect box = dav->artBox(pose, right);
    expectRect(box, {85.95422598699137, -13.88409999999999, 192.04265617909542, 307.48409999999996});
    const Rect rest = dav->artBox(BuddyPose::neutral(), right);
    EXPECT_NEAR(box.midX(), rest.midX(), tolerance);
    EXPECT_NEAR(box.maxY(), rest.maxY() + 2, tolerance);
}

TEST(SpriteArtBox, AHiddenBuddyIsOutOfTheCanvasExceptOnThePortrait) {
    const auto dav = DavCharacter::make();
    BuddyPose hidden = BuddyPose::neutral();
    hidden.slide = 0;

    EXPECT_LT(dav->artBox(hidden, left).maxX(), 0);
    EXPECT_GT(dav->artBox(hidden, right).minX(), 220);
    EXPECT_GT(dav->artBox(hidden, bottom).minY(), 200);
    EXPECT_EQ(dav->artBox(hidden, portrait), dav->artBox(BuddyPose::neutral(), portrait));

    // Fully hidden means 225.4 points outward at a side and 336 down at the bottom.
    EXPECT_NEAR(dav->artBox(hidden, left).x - dav->artBox(BuddyPose::neutral(), left).x, -225.4, tolerance);
    EXPECT_NEAR(dav->artBox(hidden, right).x - dav->artBox(BuddyPose::neutral(), right).x, 225.4, tolerance);
    EXPECT_NEAR(dav->artBox(hidden, bottom).y - dav->artBox(BuddyPose::neutral(), bottom).y, 336, tolerance);
}

} // namespace
} // namespace bramlo
