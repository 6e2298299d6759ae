#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

namespace bramlo {

// Device pixels per logical pixel of what the painter really paints on: a
// widget rendered into an image paints on the image, whose density may differ
// from the widget's screen.
inline double paintDensity(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine && engine->paintDevice() ? engine->paintDevice() : painter.device();
    return device ? device->devicePixelRatioF() : 1.0;
}

} // namespace bramlo
