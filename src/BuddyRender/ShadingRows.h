#pragma once

// The colours of a shading at device pixel centres, a row at a time: where a
// gradient stands at each pixel, worked out in single precision (plenty for a
// 1024-step ramp) in loops the compiler vectorises, then looked up.

#include "BuddyRender/ColorRamp.h"
#include "BuddyRender/FillShading.h"

#include <QTransform>

#include <vector>

namespace bramlo {

class ShadingRows {
public:
    // `deviceToShading` maps device pixels to the shading's coordinates.
    ShadingRows(const FillShading& shading, const QTransform& deviceToShading);

    // Premultiplied colours of `count` pixels from the device pixel centre (x, y) rightward.
    void row(double x, double y, int count, QRgb* colors);
    // The same pixels as ramp entries, for a caller that looks them up itself.
    const int* positions(double x, double y, int count);
    const ColorRamp& ramp() const { return ramp_; }

private:
    void linearPositions(QPointF start, int count);
    void radialPositions(QPointF start, int count);

    FillShading::Kind kind_;
    QTransform inverse_;
    const ColorRamp& ramp_;
    float stepX_;
    float stepY_;
    double axisX_ = 0; // linear: t = (p - from) . axis
    double axisY_ = 0;
    QPointF origin_;
    float startRadius_ = 0;
    float inverseSpan_ = 0; // radial: 1 / (end - start), 0 without a span
    float endRadius_ = 0;
    std::vector<int> indices_;
};

} // namespace bramlo
