#pragma once

// A transparency layer: drawing goes into a private bitmap over just the area
// it needs, which is then masked and composited onto the target as one image.
// This is what makes a part's opacity and clip apply to it as a whole, and
// what gives the clip an antialiased edge (a QPainter clip path is not
// antialiased on raster devices).

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <functional>
#include <optional>

namespace bramlo {

class OffscreenLayer {
public:
    // A layer over `bounds`, given in the target painter's current coordinates.
    // `resolution` is the layer's pixels per target pixel: 1 matches the
    // target; a layer rasterised coarser or finer is scaled when composited.
    OffscreenLayer(QPainter& target, const QRectF& bounds, double resolution = 1);
    OffscreenLayer(const OffscreenLayer&) = delete;
    OffscreenLayer& operator=(const OffscreenLayer&) = delete;

    // True when the area covers no pixel of the target: draw nothing then.
    bool isEmpty() const { return !painter_; }
    // Draws in the same coordinates as the target painter had.
    QPainter& painter() { return *painter_; }

    // Keeps only what lies inside the path, with an antialiased edge.
    void maskWith(const QPainterPath& path);
    // Keeps the layer where the mask drawing is opaque, in proportion to its
    // alpha; the drawing uses the same coordinates as the target painter had.
    void maskWith(const std::function<void(QPainter&)>& drawMask);
    // Ends drawing and puts the layer onto the target at this opacity.
    void composite(double opacity = 1);

private:
    void restartPainter();

    QPainter& target_;
    QRect pixels_; // the layer's area in target device pixels
    double resolution_;
    QTransform toLayer_; // the target's coordinates to layer pixels
    QImage image_;
    std::optional<QPainter> painter_;
};

} // namespace bramlo
