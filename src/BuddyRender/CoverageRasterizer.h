#pragma once

// How much of each pixel of an area some outlines cover, with exact-area
// antialiasing, under the non-zero rule (pieces wound alike add up, pieces
// wound against each other cancel) or the even-odd rule (every second
// crossing leaves the inside, so a ring keeps its hole).
//
// Each edge adds its signed area to an accumulation buffer; a running sum
// along every row then gives the winding there, clamped to one pixel's worth.
// This costs little per edge and per pixel, unlike the raster engine, whose
// antialiased fills cost a fixed amount per scanline of every shape.
//
// Curves are cut into straight pieces within `flatteningTolerance` of the
// true curve, in pixels. Coarser pieces always lie inside a convex curve, so
// the error would not average out: small round shapes (pupils, highlights)
// would lose a visible part of their area.

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QSize>
#include <QTransform>

#include <cstdint>
#include <utility>
#include <vector>

namespace bramlo {

class CoverageRasterizer {
public:
    static constexpr double flatteningTolerance = 0.01;

    // Starts an empty area of that many pixels.
    void reset(QSize size);
    // Adds a path's outline, mapped onto the area's pixels by the transform;
    // what lies outside the area counts only for the winding inside it.
    void addPath(const QPainterPath& path, const QTransform& toPixels);
    // Works the coverage out under the rule (the filled path's own, usually);
    // after it, `row` reads it.
    void resolve(Qt::FillRule rule = Qt::WindingFill);
    // Coverage of row y from 0 (none) to 255 (whole pixels).
    const std::uint8_t* row(int y) const { return coverage_.data() + std::size_t(y) * std::size_t(size_.width()); }
    // The pixels [first, last) of row y that edges reach; none covered outside.
    std::pair<int, int> span(int y) const { return {first_[std::size_t(y)], last_[std::size_t(y)]}; }

private:
    void addPolygon(const QPolygonF& polygon);
    void addLine(QPointF from, QPointF to);

    QSize size_;
    std::vector<int> first_; // per row, the stretch edges touched
    std::vector<int> last_;
    std::vector<float> accumulation_; // one spare column, for edges at the right border
    std::vector<std::uint8_t> coverage_;
};

} // namespace bramlo
