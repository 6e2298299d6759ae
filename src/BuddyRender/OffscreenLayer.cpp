#include "BuddyRender/OffscreenLayer.h"

#include <QPaintDevice>
#include <QPaintEngine>

#include <cmath>

namespace bramlo {
namespace {

// An upper bound of the target's area in device pixels. The engine's device is
// the one really painted on (a widget rendered into an image paints on the
// image); a widget reports its size in logical units, an image in pixels, so
// scaling by the ratio can only overshoot, which merely allows a larger layer.
QRect deviceBounds(QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine && engine->paintDevice() ? engine->paintDevice() : painter.device();
    const double ratio = device->devicePixelRatioF();
    return QRect(0, 0, int(std::ceil(device->width() * ratio)), int(std::ceil(device->height() * ratio)));
}

QImage transparentImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

OffscreenLayer::OffscreenLayer(QPainter& target, const QRectF& bounds, double resolution)
    : target_(target), resolution_(resolution > 0 ? resolution : 1) {
    const QTransform device = target.deviceTransform();
    pixels_ = device.mapRect(bounds).toAlignedRect().intersected(deviceBounds(target));
    if (target.hasClipping()) {
        pixels_ = pixels_.intersected(device.mapRect(target.clipBoundingRect()).toAlignedRect());
    }
    if (pixels_.isEmpty()) return;

    toLayer_ = device * QTransform::fromTranslate(-pixels_.x(), -pixels_.y()) *
               QTransform::fromScale(resolution_, resolution_);
    const QSize size(int(std::ceil(pixels_.width() * resolution_)), int(std::ceil(pixels_.height() * resolution_)));
    image_ = transparentImage(size);
    painter_.emplace(&image_);
    painter_->setRenderHints(target.renderHints());
    painter_->setTransform(toLayer_);
}

void OffscreenLayer::maskWith(const QPainterPath& path) {
    maskWith([&path](QPainter& painter) { painter.fillPath(path, Qt::black); });
}

void OffscreenLayer::maskWith(const std::function<void(QPainter&)>& drawMask) {
    if (!painter_) return;
    QImage mask = transparentImage(image_.size());
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        maskPainter.setTransform(toLayer_);
        drawMask(maskPainter);
    }
    painter_->save();
    painter_->resetTransform();
    painter_->setOpacity(1);
    painter_->setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter_->drawImage(0, 0, mask);
    painter_->restore();
}

void OffscreenLayer::composite(double opacity) {
    if (!painter_) return;
    painter_.reset();
    target_.save();
    // Back to device pixels: a world transform that cancels whatever lies
    // between it and the device (the density scale of the target).
    target_.setWorldTransform(target_.deviceTransform().inverted() * target_.worldTransform());
    target_.setOpacity(target_.opacity() * opacity);
    target_.setRenderHint(QPainter::SmoothPixmapTransform, resolution_ != 1);
    target_.drawImage(QRectF(pixels_.x(), pixels_.y(), image_.width() / resolution_, image_.height() / resolution_),
                      image_);
    target_.restore();
}

} // namespace bramlo
