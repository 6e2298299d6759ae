#include "BuddyRender/ShapeLayer.h"

#include <QPainter>

namespace bramlo {

bool ShapeLayer::isPlainOpaqueFill() const {
    return fillColor_ && fillColor_->alpha() == 255 && !strokeColor_ && !isHidden() && opacity() >= 1 &&
           !mask() && sublayers().empty() && frame().topLeft() == bounds().topLeft() &&
           sublayerTransform().isIdentity();
}

QRectF ShapeLayer::contentBounds() const {
    if (!fillColor_ && !strokeColor_) return {};
    QRectF bounds = path_.boundingRect();
    // Antialiasing reaches a pixel further; a stroke half its width more.
    const double reach = (strokeColor_ ? lineWidth_ / 2 : 0) + 1;
    return bounds.adjusted(-reach, -reach, reach, reach);
}

void ShapeLayer::drawContent(QPainter& painter) const {
    if (fillColor_) painter.fillPath(path_, *fillColor_);
    if (strokeColor_) {
        QPen pen(*strokeColor_, lineWidth_, Qt::SolidLine, lineCap_, lineJoin_);
        pen.setMiterLimit(10);
        painter.strokePath(path_, pen);
    }
}

} // namespace bramlo
