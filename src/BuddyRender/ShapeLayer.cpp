#include "BuddyRender/ShapeLayer.h"

#include "BuddyRender/SoftwareFill.h"

#include <QPainter>

namespace bramlo {

bool ShapeLayer::isPlainOpaqueFill() const {
    return fillColor_ && fillColor_->alpha() == 255 && !strokeColor_ && !isHidden() && opacity() >= 1 && !mask() &&
           sublayers().empty() && frame().topLeft() == bounds().topLeft() && sublayerTransform().isIdentity();
}

QRectF ShapeLayer::contentBounds() const {
    if (!fillColor_ && !strokeColor_) return {};
    QRectF bounds = path_.boundingRect();
    // Antialiasing reaches a pixel further; a stroke half its width more.
    const double reach = (strokeColor_ ? lineWidth_ / 2 : 0) + 1;
    return bounds.adjusted(-reach, -reach, reach, reach);
}

void ShapeLayer::drawContent(QPainter& painter) const {
    // Fill and stroke composed together, then put down at the painter's opacity.
    std::optional<SoftwareFill::Stroke> stroke;
    if (strokeColor_)
        stroke = SoftwareFill::Stroke{path_, FillShading::solid(*strokeColor_), lineWidth_, lineCap_, lineJoin_};
    SoftwareFill::paint(painter, fillColor_ ? path_ : QPainterPath(),
                        FillShading::solid(fillColor_.value_or(Qt::transparent)), stroke, nullptr, 1,
                        SoftwareFill::Opacity::whole);
}

} // namespace bramlo
