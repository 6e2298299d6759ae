// The vector rig: its part list, stage layouts and mirroring, the clamps, the
// lids (overlapping lids stay closed), its shapes, and the tray glyph's
// outline under the even-odd rule.

#include "characters/BramloCharacter/BramloCharacter.h"
#include "characters/BramloCharacter/BramloPalette.h"
#include "characters/BramloCharacter/BuddyShapes.h"
#include "characters/BramloCharacter/ChibiRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bramlo {
namespace {

constexpr ChibiStyle bramloStyle = BramloCharacter::style;

// The winding number of a point: the sum over the outline's closed polygons of
// how often each goes round it (positive clockwise on screen).
int winding(const BuddyPath& path, Point p) {
    int total = 0;
    for (const BuddyPath::Polygon& polygon : path.flattened(0.01)) {
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point& a = polygon[i];
            const Point& b = polygon[(i + 1) % polygon.size()];
            const double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            if (a.y <= p.y && b.y > p.y && cross > 0) ++total;
            if (a.y > p.y && b.y <= p.y && cross < 0) --total;
        }
    }
    return total;
}

// How many of the outline's polygons hold the point: its parity decides the
// even-odd fill.
int enclosures(const BuddyPath& path, Point p) {
    int count = 0;
    for (const BuddyPath::Polygon& polygon : path.flattened(0.01)) {
        BuddyPath single;
        single.moveTo(polygon[0]);
        for (std::size_t i = 1; i < polygon.size(); ++i) single.lineTo(polygon[i]);
        single.closeSubpath();
        if (winding(single, p) != 0) ++count;
    }
    return count;
}

std::vector<BuddyPartID> ids(const std::vector<BuddyPart>& parts) {
    std::vector<BuddyPartID> result;
    for (const BuddyPart& part : parts) result.push_back(part.id);
    return result;
}

const BuddyPart& part(const std::vector<BuddyPart>& parts, BuddyPartID id) {
    const auto found = std::ranges::find(parts, id, &BuddyPart::id);
    EXPECT_NE(found, parts.end()) << rawValue(id);
    return *found;
}

TEST(ChibiRig, BramloWearsTwentyNinePartsInPaintingOrder) {
    using enum BuddyPartID;
    const std::vector<BuddyPartID> expected{
        body,       tummy,           waveArm,        waveHand, sprout,         hoodBack,      hoodGloss, face,
        cheekLeft,  cheekRight,      eyeLeft,        irisLeft, reflectionLeft, highlightLeft, lidLeft,   eyeRight,
        irisRight,  reflectionRight, highlightRight, lidRight, browLeft,       browRight,     mouth,     hoodRim,
        drawstring, gripArm,         gripHand,       sparkles, sleepyZ};
    for (const BuddyStage& stage : allCases<BuddyStage>) {
        EXPECT_EQ(ids(ChibiRig::parts(BuddyPose{}, stage, BramloPalette::light(), bramloStyle)), expected);
    }
}

TEST(ChibiRig, OptionalFeaturesComeAndGoWithTheStyle) {
    using enum BuddyPartID;
    const ChibiStyle dressed{ChibiStyle::Crown::catEars, true, true, false, false, 0};
    const auto parts = ids(ChibiRig::parts(BuddyPose{}, BuddyStage::portrait(), BramloPalette::light(), dressed));
    EXPECT_EQ(parts.front(), cape) << "the cape hangs behind everything";
    for (BuddyPartID absent : {sprout, tummy, drawstring}) EXPECT_EQ(std::ranges::count(parts, absent), 0);
    // Ears in place of the sprout, just before the hood; the mask between cheeks and eyes.
    EXPECT_EQ(std::ranges::find(parts, earLeft) + 1, std::ranges::find(parts, earRight));
    EXPECT_EQ(std::ranges::find(parts, earRight) + 1, std::ranges::find(parts, hoodBack));
    EXPECT_EQ(std::ranges::find(parts, cheekRight) + 1, std::ranges::find(parts, mask));
    EXPECT_EQ(std::ranges::find(parts, mask) + 1, std::ranges::find(parts, eyeLeft));
}

TEST(ChibiRig, LayoutsPlaceTheFigurePerStage) {
    struct Row {
        BuddyStage stage;
        ChibiRig::Layout layout;
    };
    for (const Row& row : {
             Row{BuddyStage::peek(PeekEdge::left), {{220, 270}, {238, 266}, {196, 0}, true}},
             Row{BuddyStage::peek(PeekEdge::right), {{220, 270}, {238, 266}, {196, 0}, false}},
             Row{BuddyStage::peek(PeekEdge::bottom), {{260, 200}, {142, 286}, {0, 210}, false}},
             Row{BuddyStage::portrait(), {{220, 272}, {110, 262}, {0, 280}, false}},
         }) {
        EXPECT_EQ(ChibiRig::layout(row.stage), row.layout);
    }
}

TEST(ChibiRig, SlideMovesTheFigureByTheHiddenOffset) {
    const auto layout = ChibiRig::layout(BuddyStage::peek(PeekEdge::right));
    BuddyPose pose;
    pose.slide = 1;
    EXPECT_EQ(ChibiRig::bodyTransform(pose, layout).apply(ChibiRig::base), (Point{238, 266}));
    pose.slide = 0;
    EXPECT_EQ(ChibiRig::bodyTransform(pose, layout).apply(ChibiRig::base), (Point{434, 266}));

    // Out of sight, the whole body lies beyond the 220-wide canvas.
    const auto parts = ChibiRig::parts(pose, BuddyStage::peek(PeekEdge::right), BramloPalette::light(), bramloStyle);
    EXPECT_GT(part(parts, BuddyPartID::body).path.boundingRect().minX(), 220);
}

TEST(ChibiRig, TheLeftEdgeIsTheRightEdgeMirrored) {
    BuddyPose pose;
    pose.lookX = 0.7;
    pose.waveReveal = 0.6;
    pose.waveAngle = 20;
    pose.sparkle = 0.5;
    const auto right = ChibiRig::parts(pose, BuddyStage::peek(PeekEdge::right), BramloPalette::dark(), bramloStyle);
    const auto left = ChibiRig::parts(pose, BuddyStage::peek(PeekEdge::left), BramloPalette::dark(), bramloStyle);
    ASSERT_EQ(ids(left), ids(right));
    const AffineTransform flip = AffineTransform::scale(-1, 1).then(AffineTransform::translation(220, 0));
    for (std::size_t i = 0; i < right.size(); ++i) {
        SCOPED_TRACE(rawValue(right[i].id));
        EXPECT_EQ(left[i].path, flip.apply(right[i].path));
        EXPECT_EQ(left[i].paint, ChibiRig::transformed(right[i].paint, flip));
        EXPECT_EQ(left[i].clip.has_value(), right[i].clip.has_value());
        if (right[i].clip) {
            EXPECT_EQ(*left[i].clip, flip.apply(*right[i].clip));
        }
        EXPECT_EQ(left[i].opacity, right[i].opacity);
    }
    // A gradient's end points really moved to the other side.
    const auto* body = part(left, BuddyPartID::tummy).paint.as<BuddyPaint::Radial>();
    const auto* bodyRight = part(right, BuddyPartID::tummy).paint.as<BuddyPaint::Radial>();
    ASSERT_TRUE(body && bodyRight);
    EXPECT_DOUBLE_EQ(body->center.x, 220 - bodyRight->center.x);
}

TEST(ChibiRig, HeadOffsetsAreClampedToEightPoints) {
    const auto facePosition = [](const BuddyPose& pose) {
        const auto parts = ChibiRig::parts(pose, BuddyStage::portrait(), BramloPalette::light(), bramloStyle);
        return part(parts, BuddyPartID::face).path.boundingRect();
    };
    const Rect rest = facePosition(BuddyPose{});
    BuddyPose pose;
    pose.headX = 20; // beyond the pose's own limit too
    EXPECT_NEAR(facePosition(pose).x - rest.x, 8, 1e-9);
    pose = BuddyPose{};
    pose.headY = 6;
    pose.droop = 1; // 6 + 5 = 11, clamped to 8
    const Rect drooped = facePosition(pose);
    EXPECT_NEAR(drooped.y - rest.y, 8, 1e-9);
}

TEST(ChibiRig, EffectsAreAlwaysThereWithTheirChannelsAsOpacity) {
    BuddyPose pose;
    pose.sparkle = 0.3;
    pose.sleepyZ = 0;
    const auto parts = ChibiRig::parts(pose, BuddyStage::portrait(), BramloPalette::light(), bramloStyle);
    EXPECT_TRUE(part(parts, BuddyPartID::sparkles).isEffect);
    EXPECT_DOUBLE_EQ(part(parts, BuddyPartID::sparkles).opacity, 0.3);
    EXPECT_TRUE(part(parts, BuddyPartID::sleepyZ).isEffect);
    EXPECT_DOUBLE_EQ(part(parts, BuddyPartID::sleepyZ).opacity, 0);
    EXPECT_EQ(std::ranges::count_if(parts, &BuddyPart::isEffect), 2);
}

TEST(ChibiRig, OnlyAVisibleRimOutlinesHoodAndSprout) {
    const auto light = ChibiRig::parts(BuddyPose{}, BuddyStage::portrait(), BramloPalette::light(), bramloStyle);
    EXPECT_FALSE(part(light, BuddyPartID::hoodBack).stroke);
    EXPECT_FALSE(part(light, BuddyPartID::sprout).stroke);

    const auto dark = ChibiRig::parts(BuddyPose{}, BuddyStage::portrait(), BramloPalette::dark(), bramloStyle);
    const RGBA rim = BramloPalette::dark().rim;
    ASSERT_TRUE(part(dark, BuddyPartID::hoodBack).stroke);
    EXPECT_EQ(*part(dark, BuddyPartID::hoodBack).stroke, (BuddyStroke{BuddyPaint::solid(rim), 1.6}));
    ASSERT_TRUE(part(dark, BuddyPartID::sprout).stroke);
    EXPECT_EQ(*part(dark, BuddyPartID::sprout).stroke, (BuddyStroke{BuddyPaint::solid(rim.opacity(0.7)), 1.2}));
}

// Upper and lower lid are separate shapes of one path. Where both cover a
// point (the eye closing while it smiles) the point must stay covered: lids
// wound against each other would cancel there under the non-zero rule and
// show the eye through a closed lid.
TEST(ChibiRig, OverlappingLidsNeverOpenAHole) {
    const Point c{73, 113};
    struct Case {
        double open;
        double smile;
    };
    for (const Case& k : {Case{0, 1}, Case{0, 0.6}, Case{0.2, 1}, Case{0.5, 1}, Case{0, 0}, Case{1, 0}}) {
        SCOPED_TRACE(::testing::Message() << "open " << k.open << ", smile " << k.smile);
        const BuddyPath lids = ChibiRig::lids(c, k.open, k.smile);
        const auto polygons = lids.flattened(0.01);
        ASSERT_EQ(polygons.size(), 2u);
        int overlapping = 0;
        for (double y = c.y - 18; y <= c.y + 18; y += 0.5) {
            for (double x = c.x - 15; x <= c.x + 15; x += 0.5) {
                int covering = 0;
                for (const auto& polygon : polygons) {
                    BuddyPath one;
                    one.moveTo(polygon[0]);
                    for (std::size_t i = 1; i < polygon.size(); ++i) one.lineTo(polygon[i]);
                    one.closeSubpath();
                    if (winding(one, {x, y}) != 0) ++covering;
                }
                if (covering == 2) ++overlapping;
                EXPECT_EQ(winding(lids, {x, y}) != 0, covering > 0) << "at " << x << ", " << y;
            }
        }
        if (k.open == 0 && k.smile > 0) {
            EXPECT_GT(overlapping, 0) << "the case should make the lids overlap";
        }
    }
}

TEST(ChibiRig, ClosedLidsCoverTheWholeEye) {
    const Point c{127, 113};
    const BuddyPath closed = ChibiRig::lids(c, 0, 0);
    const BuddyPath open = ChibiRig::lids(c, 1, 0);
    for (double angle = 0; angle < 6.3; angle += 0.1) {
        for (double r : {0.0, 0.5, 0.99}) {
            const Point p{c.x + 15 * r * std::cos(angle), c.y + 18 * r * std::sin(angle)};
            EXPECT_NE(winding(closed, p), 0) << p.x << ", " << p.y;
            if (r < 0.99) {
                EXPECT_EQ(winding(open, p), 0) << "open lids stay off the eye: " << p.x << ", " << p.y;
            }
        }
    }
}

TEST(BuddyShapes, ClosedShapesWindClockwiseSoTheyFillAsOne) {
    // Every shape the rig adds to another fills their union under the non-zero rule.
    BuddyPath drawstring = ChibiRig::drawstrings();
    EXPECT_EQ(winding(drawstring, {83, 184.5}), 2) << "the string's end inside its bead";
    EXPECT_EQ(winding(ChibiRig::body(), {90, 238}), 2) << "a foot overlapping the body";
    EXPECT_EQ(winding(BuddyShapes::limb({0, 0}, {-30, 10}, 8, 4), {-1.5, 0.5}), 2);
    EXPECT_EQ(winding(BuddyShapes::zee({0, 0}, 9, 2.6), {9, 0}), 2) << "a Z's sharp turn";
    EXPECT_EQ(winding(ChibiRig::hand({50, 50}, 0, 1, 0), {50 + 0.95 * 10.5, 50}), 2);
    // The rim is a ring: its middle is a hole.
    EXPECT_EQ(winding(ChibiRig::rim(), ChibiRig::faceCenter), 0);
    EXPECT_EQ(winding(ChibiRig::rim(), {100, 110 - 56}), 1);
}

TEST(BuddyShapes, DegenerateInputsGiveEmptyOrTinyShapes) {
    EXPECT_TRUE(BuddyShapes::smoothClosed({{0, 0}, {1, 1}}).isEmpty());
    EXPECT_TRUE(BuddyShapes::superellipse({0, 0}, 10, 10, 2, 0, 0).isEmpty());
    // An arm of no length is still a round blob of the sleeve's width.
    const Rect blob = BuddyShapes::capsule({40, 40}, {40, 40}, 17).boundingRect();
    EXPECT_NEAR(blob.width, 17.01, 1e-9);
    EXPECT_NEAR(blob.height, 17, 1e-9);
}

TEST(BuddyShapes, SparklesPointUpAndTurnWithTheirRotation) {
    const Rect upright = BuddyShapes::sparkle({0, 0}, 10, 0).boundingRect();
    EXPECT_NEAR(upright.minY(), -10, 1e-9);
    EXPECT_NEAR(upright.maxX(), 10, 1e-9);
    EXPECT_NE(winding(BuddyShapes::sparkle({0, 0}, 10, 0), {0, -9}), 0);
    EXPECT_EQ(winding(BuddyShapes::sparkle({0, 0}, 10, 0.5), {0, -9}), 0) << "turned away from straight up";
}

TEST(BramloGlyph, FitsItsDesignBoxIntoTheRectangleCentred) {
    // Fitted into its own design box the glyph is the rig's outline itself,
    // which lies within that box, but for the hood's sagging bottom: it hangs
    // 1.12 units below, a tenth of a point in the tray's icon, well inside the
    // icon's half-point margin.
    const Rect design{14, -4, 172, 182};
    const Rect raw = BramloCharacter::glyph(design).boundingRect();
    EXPECT_GE(raw.minX(), design.minX());
    EXPECT_LE(raw.maxX(), design.maxX());
    EXPECT_GE(raw.minY(), design.minY());
    EXPECT_NEAR(raw.maxY(), design.maxY() + 1.12, 0.01);

    struct Case {
        Rect rect;
        double scale;
        Point center;
    };
    for (const Case& c : {
             // The tray's 18-point icon inset by half a point: the box becomes 16.07 x 17, centred across.
             Case{{0.5, 0.5, 17, 17}, 17.0 / 182, {9, 9}},
             // A wide rectangle: limited by its height, centred across.
             Case{{0, 0, 100, 18}, 18.0 / 182, {50, 9}},
             // A tall one: limited by its width, centred from top to bottom.
             Case{{0, 0, 32, 64}, 32.0 / 172, {16, 32}},
         }) {
        const Rect fitted = BramloCharacter::glyph(c.rect).boundingRect();
        EXPECT_NEAR(fitted.minX(), c.center.x + (raw.minX() - 100) * c.scale, 1e-6);
        EXPECT_NEAR(fitted.maxX(), c.center.x + (raw.maxX() - 100) * c.scale, 1e-6);
        EXPECT_NEAR(fitted.minY(), c.center.y + (raw.minY() - 87) * c.scale, 1e-6);
        EXPECT_NEAR(fitted.maxY(), c.center.y + (raw.maxY() - 87) * c.scale, 1e-6);
    }
}

TEST(BramloGlyph, EvenOddFillLeavesTheFaceOpenAndTheEyesSolid) {
    const Rect box{0, 0, 172, 182}; // scale 1: rig space shifted by (-14, 4)
    const BuddyPath glyph = BramloCharacter::glyph(box);
    const auto at = [](double x, double y) { return Point{x - 14, y + 4}; };
    const auto filled = [&](Point p) { return enclosures(glyph, p) % 2 == 1; };
    EXPECT_TRUE(filled(at(100, 40))) << "hood above the face";
    EXPECT_TRUE(filled(at(22, 100))) << "hood beside the face";
    EXPECT_FALSE(filled(at(100, 110))) << "face opening";
    EXPECT_FALSE(filled(at(100, 150))) << "chin inside the face opening";
    EXPECT_TRUE(filled(at(73, 113))) << "left eye";
    EXPECT_TRUE(filled(at(127, 113))) << "right eye";
    EXPECT_TRUE(filled(at(113, 2))) << "sprout's leaf above the hood";
    EXPECT_FALSE(filled(at(100, 34))) << "the stem overlapping the hood is cut out";
    EXPECT_FALSE(filled(at(0, 170))) << "outside";
}

} // namespace
} // namespace bramlo
