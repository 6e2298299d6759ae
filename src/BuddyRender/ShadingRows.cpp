/*
 * Turns a shading into ramp indices for runs of device pixels. The constructor precomputes each
 * kind's parameters and the step per pixel taken from the device-to-shading transform; positions
 * maps the run's first pixel centre into shading space relative to the origin and walks right by
 * that step, and row looks the indices up in the shared ramp. The index buffer is kept and grows
 * to the longest run asked for.
 */
#include "BuddyRender/ShadingRows.h"

#include <algorithm>
#include <cmath>

namespace bramlo {

ShadingRows::ShadingRows(const FillShading& shading, const QTransform& deviceToShading)
    : kind_(shading.kind), inverse_(deviceToShading), ramp_(ColorRamp::shared(shading.colors)),
      stepX_(float(deviceToShading.m11())), stepY_(float(deviceToShading.m12())) {
    if (kind_ == FillShading::Kind::linear) {
        const double vx = shading.to.x() - shading.from.x();
        const double vy = shading.to.y() - shading.from.y();
        const double lengthSquared = vx * vx + vy * vy;
        // With no length, the first colour everywhere.
        axisX_ = lengthSquared > 0 ? vx / lengthSquared : 0;
        axisY_ = lengthSquared > 0 ? vy / lengthSquared : 0;
        origin_ = shading.from;
    } else if (kind_ == FillShading::Kind::radial) {
        origin_ = shading.center;
        startRadius_ = float(shading.startRadius);
        const double span = shading.endRadius - shading.startRadius;
        // A zero or negative span stores 0, which sends radialPositions to its hard edge.
        inverseSpan_ = span > 0 ? float(1 / span) : 0;
        endRadius_ = float(shading.endRadius);
    }
}

void ShadingRows::row(double x, double y, int count, QRgb* colors) {
    const int* indices = positions(x, y, count);
    for (int i = 0; i < count; ++i) colors[i] = ramp_[indices[i]];
}

const int* ShadingRows::positions(double x, double y, int count) {
    // Only grows, so the buffer is reused across rows without allocating.
    if (indices_.size() < std::size_t(count)) indices_.resize(std::size_t(count));
    const QPointF start = inverse_.map(QPointF(x, y)) - origin_;
    switch (kind_) {
    // A solid shading is index 0 at every pixel.
    case FillShading::Kind::solid: std::fill(indices_.begin(), indices_.begin() + count, 0); break;
    case FillShading::Kind::linear: linearPositions(start, count); break;
    case FillShading::Kind::radial: radialPositions(start, count); break;
    }
    return indices_.data();
}

void ShadingRows::linearPositions(QPointF start, int count) {
    const float t0 = float(start.x() * axisX_ + start.y() * axisY_);
    // t is linear along the row, so one added step per pixel replaces a dot product per pixel.
    const float step = float(stepX_ * axisX_ + stepY_ * axisY_);
    int* indices = indices_.data();
    for (int i = 0; i < count; ++i) indices[i] = ColorRamp::index(t0 + float(i) * step);
}

void ShadingRows::radialPositions(QPointF start, int count) {
    const float x0 = float(start.x());
    const float y0 = float(start.y());
    int* indices = indices_.data();
    if (inverseSpan_ > 0) {
        for (int i = 0; i < count; ++i) {
            const float dx = x0 + float(i) * stepX_;
            const float dy = y0 + float(i) * stepY_;
            // Distance from the centre, less the start radius, over the span: distance 15 with
            // radii 10 and 30 gives 0.25.
            indices[i] = ColorRamp::index((std::sqrt(dx * dx + dy * dy) - startRadius_) * inverseSpan_);
        }
        return;
    }
    // No span: the first colour inside the end radius, the last from it on.
    const float limit = endRadius_ * endRadius_;
    for (int i = 0; i < count; ++i) {
        const float dx = x0 + float(i) * stepX_;
        const float dy = y0 + float(i) * stepY_;
        indices[i] = dx * dx + dy * dy >= limit ? ColorRamp::size - 1 : 0;
    }
}

} // namespace bramlo
