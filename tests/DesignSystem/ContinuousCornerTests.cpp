/*
 * Tests the continuous-corner shapes two ways: `ContinuousCornerMask`, a mask image made per
 * radius and density and drawn by stretching its nine slices, and
 * `continuousRoundedRect`/`continuousRoundedRegion`, the outline itself. The mask tests call
 * `ensureRenderTestApp` before making images, then check size, caching, opacity and agreement with
 * a filled outline. The path tests check containment at chosen points, symmetry, the capsule
 * limit, degenerate rects and the whole-pixel region.
 */
#include "DesignSystem/ContinuousCornerMask.h"
#include "DesignSystem/ContinuousCorners.h"

#include "TestSupport/RenderTestApp.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

namespace bramlo {
namespace {

// The checked insets equal 1.6 × radius rounded up (22 → 35.2 → 36, 8 → 12.8 → 13), and the side
// is two insets plus one middle pixel: 2 × 36 + 1 = 73.
TEST(ContinuousCornerMask, RadiusTwentyTwoGivesSeventyThreeSquareWithInsetsOfThirtySix) {
    testing::ensureRenderTestApp();
    EXPECT_EQ(ContinuousCornerMask::capInset(22), 36);
    const QImage& mask = ContinuousCornerMask::image(22);
    EXPECT_EQ(mask.size(), QSize(73, 73));
    // Density 2 doubles the pixels to 146 but keeps the logical size at 73.
    const QImage& dense = ContinuousCornerMask::image(22, 2);
    EXPECT_EQ(dense.size(), QSize(146, 146));
    EXPECT_EQ(dense.deviceIndependentSize(), QSizeF(73, 73));
    // Made once per radius and density.
    EXPECT_EQ(&mask, &ContinuousCornerMask::image(22));
    EXPECT_EQ(ContinuousCornerMask::capInset(8), 13);
}

TEST(ContinuousCornerMask, OpaqueInsideClearAtTheCorners) {
    testing::ensureRenderTestApp();
    const QImage& mask = ContinuousCornerMask::image(22);
    // (36, 36) is the centre and (36, 0) the middle of the top edge, on its straight part, so both
    // are opaque; the two far corners are clear.
    EXPECT_EQ(qAlpha(mask.pixel(36, 36)), 255);
    EXPECT_EQ(qAlpha(mask.pixel(36, 0)), 255);
    EXPECT_EQ(qAlpha(mask.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(mask.pixel(72, 72)), 0);
}

// Stretching the nine slices gives what filling the outline at full size gives.
TEST(ContinuousCornerMask, StretchedMaskMatchesTheFilledOutline) {
    testing::ensureRenderTestApp();
    for (double dpr : {1.0, 2.0}) {
        const QSizeF size(300, 140);
        QImage stretched(size.toSize() * dpr, QImage::Format_ARGB32_Premultiplied);
        stretched.setDevicePixelRatio(dpr);
        stretched.fill(Qt::transparent);
        // Both images start with the same size, density and transparent fill; painting one
        // afterwards leaves the other untouched.
        QImage filled = stretched;
        {
            QPainter painter(&stretched);
            // No antialiasing hint is set here: any soft edge comes from the mask's own pixels.
            ContinuousCornerMask::draw(painter, QRectF(QPointF(), size), 22);
        }
        {
            QPainter painter(&filled);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(continuousRoundedRect(QRectF(QPointF(), size), 22), Qt::black);
        }
        int differing = 0;
        for (int y = 0; y < filled.height(); ++y) {
            for (int x = 0; x < filled.width(); ++x) {
                // An alpha difference over 8 counts as a miss, and none is allowed at either
                // density.
                if (std::abs(qAlpha(stretched.pixel(x, y)) - qAlpha(filled.pixel(x, y))) > 8) ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << "at " << dpr << "x";
    }
}

TEST(ContinuousCorners, OutlineStaysInsideItsRectAndLeavesTheEdgesAtTheReach) {
    const QRectF rect(10, 20, 200, 100);
    const QPainterPath path = continuousRoundedRect(rect, 20);
    // The 1e-6 slack lets the bounding rect reach the edges despite floating-point rounding.
    EXPECT_TRUE(rect.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(path.boundingRect()));
    // The straight top edge ends 1.6 × radius from each corner...
    EXPECT_TRUE(path.contains(QPointF(rect.left() + 33, rect.top() + 0.01)));
    // ...and the corner is cut further than a circular one of the same radius
    // would near the edge, but comes close to it on the diagonal.
    EXPECT_FALSE(path.contains(QPointF(rect.left() + 20, rect.top() + 0.08)));
    // A circular corner of radius 20 meets the diagonal about 5.86 in from each side; the outline
    // must include the point 1.5 further in and exclude the one 1.5 further out.
    const double circular = 20 * (1 - std::sqrt(0.5));
    EXPECT_TRUE(path.contains(QPointF(rect.left() + circular + 1.5, rect.top() + circular + 1.5)));
    EXPECT_FALSE(path.contains(QPointF(rect.left() + circular - 1.5, rect.top() + circular - 1.5)));
}

TEST(ContinuousCorners, OutlineIsSymmetric) {
    const QRectF rect(0, 0, 120, 80);
    const QPainterPath path = continuousRoundedRect(rect, 18);
    // Samples a 30 × 30 grid at half-pixel centres in the top-left corner and compares each with
    // its mirror across the vertical middle, the horizontal middle and the corner's diagonal.
    for (double x = 0.5; x < 30; x += 1.0) {
        for (double y = 0.5; y < 30; y += 1.0) {
            const bool topLeft = path.contains(QPointF(x, y));
            EXPECT_EQ(topLeft, path.contains(QPointF(120 - x, y))) << x << "," << y;
            EXPECT_EQ(topLeft, path.contains(QPointF(x, 80 - y))) << x << "," << y;
            EXPECT_EQ(topLeft, path.contains(QPointF(y, x))) << x << "," << y;
        }
    }
}

TEST(ContinuousCorners, HalfTheHeightMakesACapsule) {
    const QRectF rect(0, 0, 100, 26);
    // Radius 13 is exactly half of the height 26.
    const QPainterPath capsule = continuousRoundedRect(rect, 13);
    // A capsule's ends are half circles.
    for (double angle = 100; angle < 260; angle += 10) {
        // Angles 100° to 250° sweep the left end; points 12.5 and 13.5 from the centre (13, 13)
        // lie just inside and just outside a half circle of radius 13.
        const double radians = angle * 3.14159265358979 / 180;
        const QPointF inside(13 + 12.5 * std::cos(radians), 13 - 12.5 * std::sin(radians));
        const QPointF outside(13 + 13.5 * std::cos(radians), 13 - 13.5 * std::sin(radians));
        EXPECT_TRUE(capsule.contains(inside)) << angle;
        EXPECT_FALSE(capsule.contains(outside)) << angle;
    }
    // A radius larger than the rect allows is the same capsule.
    EXPECT_EQ(continuousRoundedRect(rect, 500).boundingRect(), capsule.boundingRect());
    // An empty rect gives an empty path, and radius 0 leaves the full rect as the bounds.
    EXPECT_TRUE(continuousRoundedRect(QRectF(), 10).isEmpty());
    EXPECT_EQ(continuousRoundedRect(rect, 0).boundingRect(), rect);
}

TEST(ContinuousCorners, RegionCoversTheOutlineInWholePixels) {
    const QRegion region = continuousRoundedRegion(QRect(0, 0, 100, 60), 16);
    // The whole pixels at the middle of the top edge and at the centre are in; both outer corner
    // pixels are out.
    EXPECT_TRUE(region.contains(QPoint(50, 0)));
    EXPECT_TRUE(region.contains(QPoint(50, 30)));
    EXPECT_FALSE(region.contains(QPoint(0, 0)));
    EXPECT_FALSE(region.contains(QPoint(99, 59)));
}

} // namespace
} // namespace bramlo
