#pragma once

// A blurred silhouette of a shape, to draw under it as its shadow.

#include <QColor>
#include <QImage>
#include <QPainterPath>

namespace bramlo {

// The shape filled with `color` and blurred so that it fades out over about
// `radius` logical pixels, in an image padded by `padding(radius)` on every
// side (logical pixels), at the given density. Draw it at the shape's bounding
// rect grown by the padding.
QImage softShadow(const QPainterPath& shape, const QColor& color, double radius, double devicePixelRatio);
double softShadowPadding(double radius);

} // namespace bramlo
