#pragma once

// A layer that fills and strokes one outline. Filled opaque black and not
// stroked until told otherwise, so a bare shape layer serves as a mask.

#include "BuddyRender/Layer.h"

#include <QColor>
#include <QPainterPath>

#include <optional>

namespace bramlo {

class ShapeLayer : public Layer {
public:
    const QPainterPath& path() const { return path_; }
    void setPath(QPainterPath path) { path_ = std::move(path); }

    // None: no fill.
    const std::optional<QColor>& fillColor() const { return fillColor_; }
    void setFillColor(std::optional<QColor> color) { fillColor_ = color; }
    // None: no stroke.
    const std::optional<QColor>& strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<QColor> color) { strokeColor_ = color; }

    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }
    Qt::PenCapStyle lineCap() const { return lineCap_; }
    void setLineCap(Qt::PenCapStyle cap) { lineCap_ = cap; }
    Qt::PenJoinStyle lineJoin() const { return lineJoin_; }
    void setLineJoin(Qt::PenJoinStyle join) { lineJoin_ = join; }

    // A plain opaque fill without stroke, sublayers, mask or translucency: its
    // alpha is exactly the coverage of its path.
    bool isPlainOpaqueFill() const;

    bool hasContent() const override { return true; }
    QRectF contentBounds() const override;
    void drawContent(QPainter& painter) const override;

private:
    QPainterPath path_;
    std::optional<QColor> fillColor_ = QColor(Qt::black);
    std::optional<QColor> strokeColor_;
    double lineWidth_ = 1;
    Qt::PenCapStyle lineCap_ = Qt::FlatCap;
    Qt::PenJoinStyle lineJoin_ = Qt::MiterJoin;
};

} // namespace bramlo
