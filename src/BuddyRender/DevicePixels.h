#pragma once

// Working in a painter's device pixels: how much of the device can be painted,
// and putting an image down pixel for pixel, whatever the painter's transform.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>

namespace bramlo::DevicePixels {

// The device pixels an area (in the painter's coordinates) touches that the
// painter may paint: inside the device and inside the painter's clip.
QRect reachable(QPainter& painter, const QRectF& area);

// Draws the image with its top left corner at a device pixel, unscaled, at
// the painter's opacity.
void drawImage(QPainter& painter, const QPoint& devicePixel, const QImage& image);

} // namespace bramlo::DevicePixels
