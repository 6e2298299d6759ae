/*
 * Maps a gradient layer's unit-space points into its bounds and fills the whole bounds with the
 * resulting shading through the software fill.
 */
#include "BuddyRender/GradientLayer.h"

#include "BuddyRender/SoftwareFill.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace bramlo {

QPointF GradientLayer::toBounds(const QPointF& unit) const {
    return {bounds().x() + unit.x() * bounds().width(), bounds().y() + unit.y() * bounds().height()};
}

FillShading GradientLayer::shading() const {
    const QPointF start = toBounds(startPoint_);
    const QPointF end = toBounds(endPoint_);
    if (type_ == Type::axial) return FillShading::linear(colors_, start, end);
    // The radius is only the horizontal distance: with bounds 100 wide and points at x 0.5 and 1,
    // it is 50.
    return FillShading::radial(colors_, start, 0, std::abs(end.x() - start.x()));
}

void GradientLayer::drawContent(QPainter& painter) const {
    QPainterPath area;
    area.addRect(bounds());
    SoftwareFill::paint(painter, area, shading(), std::nullopt, nullptr, 1, SoftwareFill::Opacity::whole);
}

} // namespace bramlo
