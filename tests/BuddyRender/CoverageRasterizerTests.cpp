// The coverage rasteriser: exact areas at the edges, both fill rules, and
// outlines that reach beyond the area; and SoftwareFill keeping to the rule of
// the path it is given.

#include "BuddyRender/CoverageRasterizer.h"
#include "BuddyRender/SoftwareFill.h"

#include <QImage>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace bramlo {
namespace {

QPainterPath rect(double x, double y, double w, double h, bool clockwise = true) {
    QPainterPath path;
    path.moveTo(x, y);
    if (clockwise) {
        path.lineTo(x + w, y);
        path.lineTo(x + w, y + h);
        path.lineTo(x, y + h);
    } else {
        path.lineTo(x, y + h);
        path.lineTo(x + w, y + h);
        path.lineTo(x + w, y);
    }
    path.closeSubpath();
    return path;
}

CoverageRasterizer raster(QSize size, const std::vector<QPainterPath>& paths, const QTransform& t = {},
                          Qt::FillRule rule = Qt::WindingFill) {
    CoverageRasterizer r;
    r.reset(size);
    for (const QPainterPath& p : paths) r.addPath(p, t);
    r.resolve(rule);
    return r;
}

int at(const CoverageRasterizer& r, int x, int y) { return r.row(y)[x]; }

TEST(CoverageRasterizer, CoversPixelsByTheirExactArea) {
    // 2.5 x 1.25 pixels from (1, 1): whole pixels, halves and quarters.
    const auto r = raster({6, 4}, {rect(1, 1, 2.5, 1.25)});
    EXPECT_EQ(at(r, 0, 1), 0);
    EXPECT_EQ(at(r, 1, 1), 255);
    EXPECT_EQ(at(r, 2, 1), 255);
    EXPECT_NEAR(at(r, 3, 1), 128, 1);
    EXPECT_EQ(at(r, 4, 1), 0);
    EXPECT_NEAR(at(r, 1, 2), 64, 1);
    EXPECT_NEAR(at(r, 3, 2), 32, 1);
    EXPECT_EQ(at(r, 1, 3), 0);

    // A diagonal halves the pixels it cuts through their corners.
    QPainterPath triangle;
    triangle.moveTo(0, 0);
    triangle.lineTo(4, 0);
    triangle.lineTo(0, 4);
    triangle.closeSubpath();
    const auto t = raster({4, 4}, {triangle});
    EXPECT_EQ(at(t, 0, 0), 255);
    EXPECT_NEAR(at(t, 3, 0), 128, 1);
    EXPECT_NEAR(at(t, 2, 1), 128, 1);
    EXPECT_EQ(at(t, 3, 3), 0);
}

TEST(CoverageRasterizer, PiecesWoundAlikeUniteAndPiecesWoundAgainstCancel) {
    const auto alike = raster({10, 4}, {rect(0, 0, 6, 4), rect(4, 0, 6, 4)});
    EXPECT_EQ(at(alike, 5, 2), 255) << "overlap of two clockwise pieces";
    const auto against = raster({10, 4}, {rect(0, 0, 6, 4), rect(4, 0, 6, 4, false)});
    EXPECT_EQ(at(against, 5, 2), 0) << "a piece wound the other way cuts a hole";
    EXPECT_EQ(at(against, 8, 2), 255);
}

TEST(CoverageRasterizer, UnderTheEvenOddRuleEverySecondCrossingLeavesTheInside) {
    // Three pieces wound alike: covered once, twice (a hole), three times.
    const std::vector<QPainterPath> stack{rect(0, 0, 9, 4), rect(3, 0, 6, 4), rect(6, 0, 3, 4)};
    const auto evenOdd = raster({9, 4}, stack, {}, Qt::OddEvenFill);
    EXPECT_EQ(at(evenOdd, 1, 2), 255);
    EXPECT_EQ(at(evenOdd, 4, 2), 0);
    EXPECT_EQ(at(evenOdd, 7, 2), 255);
    const auto nonZero = raster({9, 4}, stack);
    EXPECT_EQ(at(nonZero, 4, 2), 255);

    // An edge half across a pixel under two layers already there: the fold
    // gives the half the pixel that is covered an odd number of times.
    const auto half = raster({4, 4}, {rect(0, 0, 4, 4), rect(0, 0, 4, 4), rect(0, 0, 1.5, 4)}, {}, Qt::OddEvenFill);
    EXPECT_EQ(at(half, 0, 1), 255);
    EXPECT_NEAR(at(half, 1, 1), 128, 1);
    EXPECT_EQ(at(half, 2, 1), 0);
}

TEST(SoftwareFill, FillsByThePathsOwnRule) {
    // A ring: an outer and an inner circle wound alike. Even-odd keeps its
    // hole, non-zero fills it; the clip follows its own rule the same way.
    const auto ring = [](Qt::FillRule rule) {
        QPainterPath path;
        path.setFillRule(rule);
        path.addEllipse(QPointF(20, 20), 16, 16);
        path.addEllipse(QPointF(20, 20), 8, 8);
        return path;
    };
    const auto paint = [](const QPainterPath& fill, const QPainterPath* clip) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        SoftwareFill::paint(painter, fill, FillShading::solid(Qt::red), std::nullopt, clip, 1,
                            SoftwareFill::Opacity::whole);
        painter.end();
        return image;
    };
    const QImage evenOdd = paint(ring(Qt::OddEvenFill), nullptr);
    EXPECT_EQ(qAlpha(evenOdd.pixel(20, 20)), 0) << "the hole";
    EXPECT_EQ(qAlpha(evenOdd.pixel(20, 8)), 255) << "the ring";
    const QImage nonZero = paint(ring(Qt::WindingFill), nullptr);
    EXPECT_EQ(qAlpha(nonZero.pixel(20, 20)), 255);

    QPainterPath square;
    square.addRect(0, 0, 40, 40);
    const QPainterPath clip = ring(Qt::OddEvenFill);
    const QImage clipped = paint(square, &clip);
    EXPECT_EQ(qAlpha(clipped.pixel(20, 20)), 0) << "cut out by the clip's hole";
    EXPECT_EQ(qAlpha(clipped.pixel(20, 8)), 255);
    EXPECT_EQ(qAlpha(clipped.pixel(1, 1)), 0);
}

TEST(CoverageRasterizer, OutlinesBeyondTheAreaStillCountInsideIt) {
    // A rectangle larger than the area on every side covers all of it.
    const auto r = raster({5, 5}, {rect(-10, -10, 30, 30)});
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(at(r, x, y), 255) << x << ", " << y;
    }
    // Through a transform, and only partly inside.
    const auto moved = raster({5, 5}, {rect(0, 0, 2, 2)},
                              QTransform::fromScale(2, 2) * QTransform::fromTranslate(3, -1));
    EXPECT_EQ(at(moved, 3, 0), 255);
    EXPECT_EQ(at(moved, 4, 2), 255);
    EXPECT_EQ(at(moved, 2, 0), 0);
    EXPECT_EQ(at(moved, 3, 3), 0);
    EXPECT_EQ(moved.span(4), std::make_pair(5, 0)) << "no edge reaches row 4";
}

TEST(CoverageRasterizer, IgnoresEdgesThatAreNotFinite) {
    QPainterPath broken;
    broken.moveTo(1, 1);
    broken.lineTo(std::numeric_limits<double>::quiet_NaN(), 3);
    broken.lineTo(1e300, 1e300);
    broken.lineTo(3, std::numeric_limits<double>::infinity());
    broken.closeSubpath();
    const auto r = raster({4, 4}, {broken, rect(0, 0, 1, 1)});
    EXPECT_EQ(at(r, 0, 0), 255) << "the sound outline beside it still draws";
}

TEST(CoverageRasterizer, StartsEmptyEveryTime) {
    CoverageRasterizer r;
    r.reset({4, 4});
    r.addPath(rect(0, 0, 4, 4), {});
    r.resolve();
    r.reset({4, 4});
    r.resolve();
    for (int y = 0; y < 4; ++y) EXPECT_EQ(at(r, 2, y), 0);
}

} // namespace
} // namespace bramlo
