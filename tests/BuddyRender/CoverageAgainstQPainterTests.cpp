// The coverage rasteriser against an independent reference: Qt's own
// antialiased fillPath of the same path, drawn sixteen times finer and
// averaged down to the pixels, on circles and ellipses from pupil size to the
// whole canvas, curves, thin strokes and both fill rules; and the covered area
// of circles against pi r^2.
//
// At the pixels themselves Qt's antialiasing is no reference: it flattens
// curves coarsely too and thins a circle of radius 80 by a twelfth of a pixel.

#include "BuddyRender/CoverageRasterizer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace bramlo {
namespace {

struct Shape {
    std::string name;
    QPainterPath path;
    QTransform toPixels; // the canvas at one or two pixels per point
    // Pixels where two edges of the outline cross: the winding summed over a
    // pixel cannot tell how the pieces overlap inside it, so those few may
    // be off by more. None for simple outlines.
    int crossingPixels = 0;
};

void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

QPainterPath ellipse(double cx, double cy, double rx, double ry, Qt::FillRule rule = Qt::WindingFill) {
    QPainterPath path;
    path.setFillRule(rule);
    path.addEllipse(QPointF(cx, cy), rx, ry);
    return path;
}

QPainterPath strokeOf(const QPainterPath& centreLine, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(centreLine);
}

QPainterPath wave() {
    QPainterPath line;
    line.moveTo(6, 30);
    line.cubicTo(30, -10, 50, 70, 90, 20);
    line.quadTo(100, 8, 110, 40);
    return line;
}

// A closed blob of curves: a cheek, a bent ear, quadratic and cubic pieces.
QPainterPath blob() {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(10, 40);
    path.cubicTo(10, 5, 70, 0, 90, 30);
    path.quadTo(115, 60, 70, 75);
    path.cubicTo(40, 85, 12, 70, 10, 40);
    path.closeSubpath();
    return path;
}

std::vector<Shape> shapes() {
    const QTransform one;
    const QTransform two = QTransform::fromScale(2, 2);
    QPainterPath ring = ellipse(60.3, 60.7, 40, 40, Qt::OddEvenFill);
    ring.addEllipse(QPointF(60.3, 60.7), 25, 25);
    QPainterPath twoCircles = ellipse(40.2, 40.6, 25, 25);
    twoCircles.addEllipse(QPointF(60.2, 40.6), 25, 25);
    QPainterPath overlapEvenOdd = twoCircles;
    overlapEvenOdd.setFillRule(Qt::OddEvenFill);
    return {
        {"circle r1.5", ellipse(5.3, 5.6, 1.5, 1.5), one},
        {"circle r3", ellipse(8.25, 7.7, 3, 3), one},
        {"circle r3 at 2x", ellipse(8.25, 7.7, 3, 3), two},
        {"circle r7.5", ellipse(12.1, 12.9, 7.5, 7.5), one},
        {"circle r30", ellipse(40.4, 40.3, 30, 30), one},
        {"circle r30 at 2x", ellipse(40.4, 40.3, 30, 30), two},
        {"circle r80", ellipse(90.5, 85.2, 80, 80), one},
        {"circle r200", ellipse(205.3, 204.6, 200, 200), one},
        {"ellipse 1.5 x 4", ellipse(6.6, 8.2, 1.5, 4), one},
        {"ellipse 12 x 5 at 2x", ellipse(20.1, 10.4, 12, 5), two},
        {"ellipse 200 x 60", ellipse(205.2, 70.7, 200, 60), one},
        {"curved blob", blob(), one},
        {"curved blob at 2x", blob(), two},
        {"stroke 0.5 wide", strokeOf(wave(), 0.5), one},
        {"stroke 1 wide at 2x", strokeOf(wave(), 1), two},
        {"stroke 2 wide", strokeOf(wave(), 2), one},
        {"even-odd ring", ring, one},
        {"two circles non-zero", twoCircles, one, 6},
        {"two circles even-odd", overlapEvenOdd, one, 6},
    };
}

QSize areaFor(const Shape& shape) {
    const QRect bounds = shape.toPixels.mapRect(shape.path.controlPointRect()).toAlignedRect();
    return QSize(bounds.right() + 3, bounds.bottom() + 3);
}

// Coverage out of 255 per pixel: Qt's fill at `finer` times the resolution,
// each pixel the mean of its finer pixels.
std::vector<int> qtCoverage(const Shape& shape) {
    constexpr int finer = 16;
    const QSize size = areaFor(shape);
    QImage image(size * finer, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(shape.toPixels * QTransform::fromScale(finer, finer));
        painter.fillPath(shape.path, Qt::black);
    }
    std::vector<int> coverage(std::size_t(size.width() * size.height()));
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            int sum = 0;
            for (int fy = 0; fy < finer; ++fy) {
                const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y * finer + fy)) + x * finer;
                for (int fx = 0; fx < finer; ++fx) sum += qAlpha(row[fx]);
            }
            coverage[std::size_t(y * size.width() + x)] = (sum + finer * finer / 2) / (finer * finer);
        }
    }
    return coverage;
}

CoverageRasterizer ourCoverage(const Shape& shape) {
    CoverageRasterizer raster;
    raster.reset(areaFor(shape));
    raster.addPath(shape.path, shape.toPixels);
    raster.resolve(shape.path.fillRule());
    return raster;
}

constexpr int pixelTolerance = 12; // out of 255

struct Agreement {
    int largest = 0;     // the largest difference of one pixel, out of 255
    int beyond = 0;      // pixels that differ by more than pixelTolerance
    double meanEdge = 0; // the mean difference over pixels either fill only partly covers
    double ourArea = 0;  // in pixels
    double qtArea = 0;
};

Agreement compare(const Shape& shape) {
    const std::vector<int> qt = qtCoverage(shape);
    const CoverageRasterizer ours = ourCoverage(shape);
    const QSize size = areaFor(shape);
    Agreement a;
    long edgePixels = 0;
    long edgeDifference = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int theirs = qt[std::size_t(y * size.width() + x)];
            const int mine = ours.row(y)[x];
            const int difference = std::abs(theirs - mine);
            a.largest = std::max(a.largest, difference);
            if (difference > pixelTolerance) ++a.beyond;
            a.ourArea += mine / 255.0;
            a.qtArea += theirs / 255.0;
            const bool partly = (theirs != 0 && theirs != 255) || (mine != 0 && mine != 255);
            if (partly) {
                ++edgePixels;
                edgeDifference += difference;
            }
        }
    }
    a.meanEdge = edgePixels ? double(edgeDifference) / double(edgePixels) : 0;
    return a;
}

class CoverageAgainstQPainter : public ::testing::TestWithParam<Shape> {};

TEST_P(CoverageAgainstQPainter, AgreesPixelByPixel) {
    const Agreement a = compare(GetParam());
    // Coarse flattening thins every curve: it shows as a mean difference along
    // the edges of many levels, all one way, and a smaller area.
    EXPECT_LE(a.beyond, GetParam().crossingPixels)
        << "largest " << a.largest << ", mean along the edges " << a.meanEdge;
    EXPECT_LE(a.meanEdge, 2.5) << "largest " << a.largest;
    EXPECT_NEAR(a.ourArea, a.qtArea, std::max(0.15, a.qtArea * 0.004));
}

INSTANTIATE_TEST_SUITE_P(Shapes, CoverageAgainstQPainter, ::testing::ValuesIn(shapes()),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             std::string name;
                             for (char c : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(CoverageRasterizerArea, CirclesCoverPiRSquared) {
    // Exact antialiasing of a finely flattened circle leaves the area whole,
    // however small the circle: a pupil no longer shrinks.
    for (double r : {1.5, 3.0, 7.5, 30.0, 200.0}) {
        SCOPED_TRACE(r);
        const Shape circle{"circle", ellipse(r + 2.3, r + 2.6, r, r), {}};
        const CoverageRasterizer raster = ourCoverage(circle);
        const QSize size = areaFor(circle);
        double area = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) area += raster.row(y)[x] / 255.0;
        }
        const double exact = std::numbers::pi * r * r;
        EXPECT_NEAR(area, exact, exact * 0.01);
    }
}

} // namespace
} // namespace bramlo
