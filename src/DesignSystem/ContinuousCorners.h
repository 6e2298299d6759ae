#pragma once

// Rounded rectangles with continuous corners: each corner eases out of its
// straight edges with curvature rising from zero, through a short circular arc,
// instead of meeting a quarter circle with a visible kink. A corner of radius r
// takes 1.6 r of each edge. One outline serves fills, masks and input shapes.

#include <QPainterPath>
#include <QRectF>
#include <QRegion>

namespace bramlo {

// How far along each edge a corner of `radius` reaches.
inline constexpr double continuousCornerReach = 1.6;

// The outline of `rect` with continuous corners of `radius`. A radius larger
// than the rect allows is reduced, and the easing gives way to a plain arc as
// the corners meet, so a radius of half the height makes a capsule.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius);

// The same outline as a region of whole pixels, for window masks and input shapes.
QRegion continuousRoundedRegion(const QRect& rect, double radius);

// The outline inset by half of `lineWidth`, so that stroking it with that width
// draws the border inside the shape.
QPainterPath continuousRoundedBorder(const QRectF& rect, double radius, double lineWidth);

} // namespace bramlo
