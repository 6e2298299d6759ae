#include "BuddyRender/DevicePixels.h"

#include <QPaintDevice>
#include <QPaintEngine>

#include <cmath>

namespace bramlo::DevicePixels {
namespace {

// The device in pixels. The engine's device is the one really painted on (a
// widget rendered into an image paints on the image). Images and pixmaps
// report their size in pixels, widgets and windows in logical units.
QRect deviceBounds(QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine && engine->paintDevice() ? engine->paintDevice() : painter.device();
    const bool inPixels = device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap;
    const double ratio = inPixels ? 1 : device->devicePixelRatioF();
    return QRect(0, 0, int(std::ceil(device->width() * ratio)), int(std::ceil(device->height() * ratio)));
}

} // namespace

QRect reachable(QPainter& painter, const QRectF& area) {
    const QTransform device = painter.deviceTransform();
    QRect pixels = device.mapRect(area).toAlignedRect().intersected(deviceBounds(painter));
    if (painter.hasClipping()) pixels = pixels.intersected(device.mapRect(painter.clipBoundingRect()).toAlignedRect());
    return pixels;
}

void drawImage(QPainter& painter, const QPoint& devicePixel, const QImage& image) {
    painter.save();
    // A world transform that cancels whatever lies between it and the device
    // (the density scale of the target).
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
    painter.drawImage(devicePixel, image);
    painter.restore();
}

} // namespace bramlo::DevicePixels
