/*
 * Backs a transparency layer with a premultiplied image covering only the target device pixels
 * that the bounds reach. The constructor fixes toLayer_, which maps the target painter's
 * coordinates through device pixels into the image, and opens painter_ on the image with it.
 * Callers draw, mask any number of times, then composite. Each mask ends painter_ before writing
 * pixels directly and reopens it afterwards with the same transform, so drawing can go on. An
 * empty area leaves painter_ unset, and maskWith and composite then do nothing.
 */
#include "BuddyRender/OffscreenLayer.h"

#include "BuddyRender/CoverageRasterizer.h"
#include "BuddyRender/DevicePixels.h"

#include <cmath>

namespace bramlo {
namespace {

QImage transparentImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A premultiplied pixel scaled by a / 255.
QRgb scaled(QRgb p, unsigned a) {
    // Full alpha keeps the pixel; otherwise each channel is rounded to nearest, e.g. 200 at a =
    // 128 gives (25600 + 127) / 255 = 100.
    if (a == 255) return p;
    return qRgba((qRed(p) * a + 127) / 255, (qGreen(p) * a + 127) / 255, (qBlue(p) * a + 127) / 255,
                 (qAlpha(p) * a + 127) / 255);
}

// Every pixel of the image scaled by the mask's alpha there. Done here rather
// than with a composition mode, which the raster engine would spread over its
// helper threads.
void multiplyByAlpha(QImage& image, const QImage& mask) {
    for (int y = 0; y < image.height(); ++y) {
        // The mask has the image's size and the same 32-bit format, so row y of one pairs pixel
        // for pixel with row y of the other.
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* alphas = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) pixels[x] = scaled(pixels[x], qAlpha(alphas[x]));
    }
}

} // namespace

OffscreenLayer::OffscreenLayer(QPainter& target, const QRectF& bounds, double resolution)
    : target_(target), resolution_(resolution > 0 ? resolution : 1) {
    pixels_ = DevicePixels::reachable(target, bounds);
    if (pixels_.isEmpty()) return;

    // Device transform first, then the shift to the area's top-left pixel, then the resolution: a
    // point at device pixel (110, 40), with pixels_ at (100, 30) and resolution 2, lands at layer
    // pixel (20, 20).
    toLayer_ = target.deviceTransform() * QTransform::fromTranslate(-pixels_.x(), -pixels_.y()) *
               QTransform::fromScale(resolution_, resolution_);
    // Rounded up so a fractional edge still gets its pixel: 15 device pixels at resolution 1.5
    // give 22.5, hence 23.
    const QSize size(int(std::ceil(pixels_.width() * resolution_)), int(std::ceil(pixels_.height() * resolution_)));
    image_ = transparentImage(size);
    restartPainter();
}

void OffscreenLayer::maskWith(const QPainterPath& path) {
    if (!painter_) return;
    CoverageRasterizer coverage;
    coverage.reset(image_.size());
    coverage.addPath(path, toLayer_);
    coverage.resolve(path.fillRule());
    // The painter is ended so the image is not written behind an active painter's back.
    painter_->end();
    for (int y = 0; y < image_.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(image_.scanLine(y));
        const std::uint8_t* alphas = coverage.row(y);
        for (int x = 0; x < image_.width(); ++x) pixels[x] = scaled(pixels[x], alphas[x]);
    }
    restartPainter();
}

void OffscreenLayer::maskWith(const std::function<void(QPainter&)>& drawMask) {
    if (!painter_) return;
    QImage mask = transparentImage(image_.size());
    {
        // Scoped so the mask painter ends before the mask's pixels are read.
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        maskPainter.setTransform(toLayer_);
        drawMask(maskPainter);
    }
    painter_->end();
    multiplyByAlpha(image_, mask);
    restartPainter();
}

void OffscreenLayer::restartPainter() {
    painter_.emplace(&image_);
    painter_->setRenderHints(target_.renderHints());
    painter_->setTransform(toLayer_);
}

void OffscreenLayer::composite(double opacity) {
    if (!painter_) return;
    // Ending the layer's painter finishes the image before it is drawn onto the target.
    painter_.reset();
    target_.save();
    target_.setOpacity(target_.opacity() * opacity);
    // At resolution 1 layer pixels match device pixels one for one and are copied straight to
    // pixels_.
    if (resolution_ == 1) {
        DevicePixels::drawImage(target_, pixels_.topLeft(), image_);
    } else {
        // Rasterised coarser or finer than the target: scaled into place.
        target_.setWorldTransform(target_.deviceTransform().inverted() * target_.worldTransform());
        target_.setRenderHint(QPainter::SmoothPixmapTransform);
        target_.drawImage(QRectF(pixels_.x(), pixels_.y(), image_.width() / resolution_, image_.height() / resolution_),
                          image_);
    }
    target_.restore();
}

} // namespace bramlo
