#include "BuddyRender/GradientLayer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace bramlo {
namespace {

void setStops(QGradient& gradient, const std::vector<QColor>& colors) {
    if (colors.empty()) return; // no colours: nothing is drawn
    if (colors.size() == 1) {
        gradient.setColorAt(0, colors.front());
        gradient.setColorAt(1, colors.front());
        return;
    }
    const double last = double(colors.size() - 1);
    for (std::size_t i = 0; i < colors.size(); ++i) gradient.setColorAt(i / last, colors[i]);
}

} // namespace

QPointF GradientLayer::toBounds(const QPointF& unit) const {
    return {bounds().x() + unit.x() * bounds().width(), bounds().y() + unit.y() * bounds().height()};
}

QBrush GradientLayer::brush() const {
    if (colors_.empty()) return QBrush(Qt::transparent);
    const QPointF start = toBounds(startPoint_);
    const QPointF end = toBounds(endPoint_);
    if (type_ == Type::axial) {
        QLinearGradient gradient(start, end);
        setStops(gradient, colors_);
        return QBrush(gradient);
    }
    // An ellipse: a circle of the horizontal radius, squeezed to the vertical one.
    const double rx = std::max(std::abs(end.x() - start.x()), 1e-6);
    const double ry = std::max(std::abs(end.y() - start.y()), 1e-6);
    QRadialGradient gradient(start, rx);
    setStops(gradient, colors_);
    QBrush brush(gradient);
    brush.setTransform(QTransform::fromTranslate(-start.x(), -start.y()) * QTransform::fromScale(1, ry / rx) *
                       QTransform::fromTranslate(start.x(), start.y()));
    return brush;
}

void GradientLayer::drawContent(QPainter& painter) const { painter.fillRect(bounds(), brush()); }

} // namespace bramlo
