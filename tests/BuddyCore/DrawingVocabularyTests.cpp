#include "BuddyCore/BuddyCharacter.h"
#include "BuddyCore/BuddyPart.h"
#include "BuddyCore/PathClipping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bramlo {
namespace {

// The filled area of a path under the non-zero rule, for paths whose subpaths
// do not overlap: the sum of the signed areas, each loop's sign telling solid
// from hole.
double area(const BuddyPath& path, double tolerance = 0.01) {
    double total = 0;
    for (const BuddyPath::Polygon& polygon : path.flattened(tolerance)) {
        double twice = 0;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            twice += a.x * b.y - b.x * a.y;
        }
        total += twice / 2;
    }
    return std::abs(total);
}

BuddyPath circle(Point c, double r) {
    // Four cubic quarter arcs.
    const double k = 0.55228475 * r;
    BuddyPath path;
    path.moveTo({c.x, c.y - r});
    path.cubicTo({c.x + k, c.y - r}, {c.x + r, c.y - k}, {c.x + r, c.y});
    path.cubicTo({c.x + r, c.y + k}, {c.x + k, c.y + r}, {c.x, c.y + r});
    path.cubicTo({c.x - k, c.y + r}, {c.x - r, c.y + k}, {c.x - r, c.y});
    path.cubicTo({c.x - r, c.y - k}, {c.x - k, c.y - r}, {c.x, c.y - r});
    path.closeSubpath();
    return path;
}

BuddyPart partWith(BuddyPath path, std::optional<BuddyPath> clip = std::nullopt) {
    return BuddyPart{BuddyPartID::body, std::move(path), BuddyPaint::solid({}), std::move(clip)};
}

TEST(RGBA, FromHexReadsRedGreenBlueFromTheTopByte) {
    EXPECT_EQ(RGBA::fromHex(0x000000, 1), (RGBA{0, 0, 0, 1}));
    EXPECT_EQ(RGBA::fromHex(0xFFFFFF, 0), (RGBA{1, 1, 1, 0}));
    EXPECT_EQ(RGBA::fromHex(0xFFD166), (RGBA{1, 209 / 255.0, 102 / 255.0, 1}));
    EXPECT_EQ(RGBA::fromHex(0xAB2EC4B6), RGBA::fromHex(0x2EC4B6)) << "bits above 24 are ignored";
}

TEST(RGBA, OpacityScalesOnlyAlpha) {
    const RGBA c = RGBA::fromHex(0x2EC4B6, 0.8).opacity(0.5);
    EXPECT_DOUBLE_EQ(c.alpha, 0.4);
    EXPECT_EQ(c.red, 46 / 255.0);
    EXPECT_EQ(c.blue, 182 / 255.0);
}

TEST(BuddyPaint, EqualOnlyForTheSameKindAndPayload) {
    const RGBA teal = RGBA::fromHex(0x2EC4B6);
    EXPECT_NE(BuddyPaint::solid(teal), BuddyPaint::linear({teal}, {0, 0}, {1, 1}));
    EXPECT_EQ(BuddyPaint::linear({teal, teal}, {0, 0}, {1, 1}), BuddyPaint::linear({teal, teal}, {0, 0}, {1, 1}));
    EXPECT_NE(BuddyPaint::linear({teal, teal}, {0, 0}, {1, 1}), BuddyPaint::linear({teal}, {0, 0}, {1, 1}));
    EXPECT_NE(BuddyPaint::radial({teal}, {5, 5}, 0, 10), BuddyPaint::radial({teal}, {5, 5}, 0, 11));
    EXPECT_EQ(BuddyPaint::image("dav-idle", true), BuddyPaint::image("dav-idle", true));
    EXPECT_NE(BuddyPaint::image("dav-idle", true), BuddyPaint::image("dav-idle", false));
    ASSERT_TRUE(BuddyPaint::image("dav-sad", false).as<BuddyPaint::Image>());
    EXPECT_EQ(BuddyPaint::image("dav-sad", false).as<BuddyPaint::Image>()->name, "dav-sad");
    EXPECT_FALSE(BuddyPaint::solid(teal).as<BuddyPaint::Image>());
}

TEST(BuddyPartID, ThirtyFourNamesInOrderWithArtworkLast) {
    ASSERT_EQ(allCases<BuddyPartID>.size(), 34u);
    EXPECT_EQ(allCases<BuddyPartID>.back(), BuddyPartID::artwork);
    for (std::size_t i = 0; i < allCases<BuddyPartID>.size(); ++i) {
        const BuddyPartID id = allCases<BuddyPartID>[i];
        EXPECT_EQ(static_cast<std::size_t>(id), i);
        EXPECT_EQ(fromRawValue<BuddyPartID>(rawValue(id)), id);
    }
    EXPECT_EQ(rawValue(BuddyPartID::waveArm), "waveArm");
    EXPECT_FALSE(fromRawValue<BuddyPartID>("Artwork"));
}

TEST(BuddyPath, BoundsHoldTheCurvesButNotTheirControlPoints) {
    EXPECT_EQ(BuddyPath().boundingRect(), Rect{});
    EXPECT_EQ(BuddyPath::rect({10, 20, 30, 40}).boundingRect(), (Rect{10, 20, 30, 40}));

    const Rect round = circle({50, 50}, 10).boundingRect();
    EXPECT_NEAR(round.x, 40, 1e-9);
    EXPECT_NEAR(round.width, 20, 1e-9);

    BuddyPath arch;
    arch.moveTo({0, 10});
    arch.quadTo({5, -10}, {10, 10}); // peaks at y = 0, its control point at -10
    EXPECT_NEAR(arch.boundingRect().minY(), 0, 1e-12);
    EXPECT_EQ(arch.boundingRect().maxY(), 10);
}

TEST(BuddyPath, SegmentsWithoutAMoveStartWhereThePathStands) {
    BuddyPath path;
    path.lineTo({10, 0});
    ASSERT_EQ(path.elements().size(), 2u);
    EXPECT_EQ(path.elements()[0], BuddyPath::Element(BuddyPath::MoveTo{{0, 0}}));

    path.lineTo({10, 10});
    path.closeSubpath();
    path.lineTo({0, 10}); // after a close: a new subpath from the closed one's start
    EXPECT_EQ(path.elements()[4], BuddyPath::Element(BuddyPath::MoveTo{{0, 0}}));
}

TEST(BuddyPart, VisiblePathIsThePathCutToTheClip) {
    const BuddyPath square = BuddyPath::rect({0, 0, 10, 10});
    EXPECT_EQ(partWith(square).visiblePath(), square);

    // No overlap: nothing to fill.
    EXPECT_TRUE(partWith(square, BuddyPath::rect({20, 20, 5, 5})).visiblePath().isEmpty());
    // Touching along an edge only: still nothing.
    EXPECT_TRUE(partWith(square, BuddyPath::rect({10, 0, 5, 10})).visiblePath().isEmpty());

    const BuddyPath overlap = partWith(square, BuddyPath::rect({5, 5, 10, 10})).visiblePath();
    EXPECT_DOUBLE_EQ(area(overlap), 25);
    EXPECT_EQ(overlap.boundingRect(), (Rect{5, 5, 5, 5}));

    // A clip covering the whole path gives the path's area back.
    EXPECT_DOUBLE_EQ(area(partWith(square, BuddyPath::rect({-5, -5, 30, 30})).visiblePath()), 100);
    EXPECT_DOUBLE_EQ(area(partWith(square, square).visiblePath()), 100);

    // An iris clipped by its eye: a circle cut to a half plane.
    const BuddyPath iris = partWith(circle({0, 0}, 10), BuddyPath::rect({0, -20, 20, 40})).visiblePath();
    EXPECT_NEAR(area(iris), area(circle({0, 0}, 10), 0.05) / 2, 1e-9);
}

TEST(BuddyPart, VisiblePathFollowsTheNonZeroRule) {
    // Two overlapping squares in one path count once (non-zero, not even-odd).
    BuddyPath twice = BuddyPath::rect({0, 0, 10, 10});
    twice.addRect({5, 0, 10, 10});
    const BuddyPath cut = partWith(twice, BuddyPath::rect({0, 0, 15, 5})).visiblePath();
    EXPECT_DOUBLE_EQ(area(cut), 75);

    // A ring (outer clockwise, inner counter-clockwise) keeps its hole.
    BuddyPath ring = BuddyPath::rect({0, 0, 30, 30});
    ring.moveTo({10, 10});
    ring.lineTo({10, 20});
    ring.lineTo({20, 20});
    ring.lineTo({20, 10});
    ring.closeSubpath();
    EXPECT_DOUBLE_EQ(area(PathClipping::intersection(ring, ring)), 900 - 100);
    // The top half of the ring: 30 x 15 minus the 10 x 5 of the hole above the cut.
    EXPECT_DOUBLE_EQ(area(partWith(ring, BuddyPath::rect({0, 0, 30, 15})).visiblePath()), 450 - 50);
}

TEST(StageCanvasSize, EveryStageHasItsCanvas) {
    EXPECT_EQ(stageCanvasSize(BuddyStage::peek(PeekEdge::left)), (Size{220, 270}));
    EXPECT_EQ(stageCanvasSize(BuddyStage::peek(PeekEdge::right)), (Size{220, 270}));
    EXPECT_EQ(stageCanvasSize(BuddyStage::peek(PeekEdge::bottom)), (Size{260, 200}));
    EXPECT_EQ(stageCanvasSize(BuddyStage::portrait()), (Size{220, 272}));
}

} // namespace
} // namespace bramlo
