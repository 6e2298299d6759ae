#include "BuddyRender/ShapeLayer.h"

#include <QPainter>

namespace bramlo {

bool ShapeLayer::isPlainOpaqueFill() const {
    return fillColor_ && fillColor_->alpha() == 255 && !strokeColor_ && !isHidden() && opacity() >= 1 &&
           !mask() && sublayers().empty() && frame().topLeft() == bounds().topLeft() &&
           sublayerTransform().isIdentity();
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
