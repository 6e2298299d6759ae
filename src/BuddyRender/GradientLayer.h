#pragma once

// A layer filled with a gradient over its whole bounds, usually masked by a
// shape. Points are in the layer's unit space: (0, 0) its bounds' top left,
// (1, 1) their bottom right.

#include "BuddyRender/Layer.h"

#include "BuddyRender/FillShading.h"

#include <QColor>
#include <QPointF>

#include <vector>

namespace bramlo {

class GradientLayer : public Layer {
public:
    enum class Type {
        axial,  // from the start point to the end point
        radial, // a circle about the start point reaching the end point's x
    };

    Type type() const { return type_; }
    void setType(Type type) { type_ = type; }
    // Spaced evenly from start to end.
    const std::vector<QColor>& colors() const { return colors_; }
    void setColors(std::vector<QColor> colors) { colors_ = std::move(colors); }
    const QPointF& startPoint() const { return startPoint_; }
    void setStartPoint(const QPointF& point) { startPoint_ = point; }
    const QPointF& endPoint() const { return endPoint_; }
    void setEndPoint(const QPointF& point) { endPoint_ = point; }

    // The gradient in the layer's own coordinates.
    FillShading shading() const;

    bool hasContent() const override { return true; }
    QRectF contentBounds() const override { return bounds(); }
    void drawContent(QPainter& painter) const override;

private:
    QPointF toBounds(const QPointF& unit) const;

    Type type_ = Type::axial;
    std::vector<QColor> colors_;
    QPointF startPoint_{0.5, 0};
    QPointF endPoint_{0.5, 1};
};

} // namespace bramlo
