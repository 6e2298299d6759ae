#include "DesignSystem/FocusRing.h"

#include <QPainter>
#include <QPen>

namespace bramlo {

void paintFocusRing(QPainter& painter, const QPainterPath& outline, QColor color, float opacity) {
    color.setAlphaF(opacity);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, focusRingWidth));
    painter.drawPath(outline);
    painter.restore();
}

} // namespace bramlo
