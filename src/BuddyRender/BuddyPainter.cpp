#include "BuddyRender/BuddyPainter.h"

#include "BuddyRender/OffscreenLayer.h"
#include "BuddyCore/qt/QtArtworkImage.h"
#include "BuddyRender/QtConversions.h"
#include "BuddyRender/ScaledArtworkCache.h"
#include "BuddyRender/SoftwareFill.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <optional>

namespace bramlo {
namespace {

std::vector<QColor> qtColors(const std::vector<RGBA>& colors) {
    std::vector<QColor> result;
    result.reserve(colors.size());
    for (const RGBA& c : colors) result.push_back(toQColor(c));
    return result;
}

// What a part can paint onto: its outline, and its stroke's half width beyond it.
QRectF partBounds(const BuddyPart& part) {
    QRectF bounds = toQRectF(part.path.boundingRect());
    if (part.stroke) {
        const double half = part.stroke->width / 2 + 1;
        bounds.adjust(-half, -half, half, half);
    }
    if (part.clip) bounds = bounds.intersected(toQRectF(part.clip->boundingRect()));
    return bounds;
}

bool isDrawn(const BuddyPart& part, bool showsEffects) {
    return part.opacity > 0.001 && (!part.isEffect || showsEffects);
}

// Canvas coordinates to the target's: `area` at the largest uniform scale
// that fits `size`, centred.
QTransform fit(const Rect& area, const QSizeF& size) {
    const double s = std::min(size.width() / area.width, size.height() / area.height);
    QTransform t;
    t.translate((size.width() - area.width * s) / 2, (size.height() - area.height * s) / 2);
    t.scale(s, s);
    t.translate(-area.minX(), -area.minY());
    return t;
}

// The device pixels an image's box covers under `device` when it only
// scales and moves it: its edges rounded to whole pixels.
std::optional<QRect> pixelBox(const QRectF& box, const QTransform& device) {
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0) return std::nullopt;
    const QRectF target = device.mapRect(box);
    const QPoint topLeft(qRound(target.left()), qRound(target.top()));
    const QPoint bottomRight(qRound(target.right()), qRound(target.bottom()));
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

// An image part drawn straight onto the target, not through a layer.
const BuddyPaint::Image* directImage(const BuddyPart& part) {
    return !part.clip && part.opacity >= 0.999 ? part.paint.as<BuddyPaint::Image>() : nullptr;
}

// Two parts that paint the same pixels under `device`: the same part, or
// the same artwork in boxes that round to the same pixels.
bool paintsAlike(const BuddyPart& a, const BuddyPart& b, const QTransform& device) {
    if (a == b) return true;
    const BuddyPaint::Image* imageA = directImage(a);
    const BuddyPaint::Image* imageB = directImage(b);
    if (!imageA || !imageB || *imageA != *imageB) return false;
    const auto boxA = pixelBox(toQRectF(a.path.boundingRect()), device);
    return boxA && boxA == pixelBox(toQRectF(b.path.boundingRect()), device);
}

std::vector<const BuddyPart*> drawnParts(const std::vector<BuddyPart>& parts, bool showsEffects) {
    std::vector<const BuddyPart*> drawn;
    for (const BuddyPart& part : parts) {
        if (isDrawn(part, showsEffects)) drawn.push_back(&part);
    }
    return drawn;
}

// One shape part, its opacity applied to the fill and to the stroke.
void paintShape(const BuddyPart& part, QPainter& painter);
// One image part with no fitting, opacity or clip of its own.
void paintImage(const BuddyPart& part, const BuddyPaint::Image& image, QPainter& painter, ScaledArtworkCache* cache);
// A translucent or clipped image part, drawn as a whole in a layer of its own.
void paintImageInLayer(const BuddyPart& part, const BuddyPaint::Image& image, QPainter& painter,
                       ScaledArtworkCache* cache);

} // namespace

QRectF BuddyPainter::paintedBounds(const std::vector<BuddyPart>& parts, const Rect& area, const QSizeF& size,
                                   bool showsEffects) {
    if (!(area.width > 0) || !(area.height > 0)) return {};
    QRectF canvasBounds;
    for (const BuddyPart& part : parts) {
        if (isDrawn(part, showsEffects)) canvasBounds |= partBounds(part);
    }
    if (canvasBounds.isEmpty()) return {};
    // The same fit as draw's, and a pixel of antialiasing or filtering around it.
    return fit(area, size).mapRect(canvasBounds).adjusted(-2, -2, 2, 2);
}

bool BuddyPainter::drawsAlike(const std::vector<BuddyPart>& before, const std::vector<BuddyPart>& after,
                              const Rect& area, const QSizeF& size, bool showsEffects, const QTransform& device) {
    if (!(area.width > 0) || !(area.height > 0)) return true;
    const std::vector<const BuddyPart*> a = drawnParts(before, showsEffects);
    const std::vector<const BuddyPart*> b = drawnParts(after, showsEffects);
    if (a.size() != b.size()) return false;
    // The same product as draw's: the fit, then what the painter adds.
    const QTransform toDevice = fit(area, size) * device;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!paintsAlike(*a[i], *b[i], toDevice)) return false;
    }
    return true;
}

void BuddyPainter::draw(const std::vector<BuddyPart>& parts, QPainter& painter, const Rect& area, const QSizeF& size,
                        bool showsEffects, ScaledArtworkCache* artwork) {
    if (!(area.width > 0) || !(area.height > 0)) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setWorldTransform(fit(area, size), true);
    for (const BuddyPart& part : parts) {
        if (!isDrawn(part, showsEffects)) continue;
        const auto* image = part.paint.as<BuddyPaint::Image>();
        if (!image) {
            paintShape(part, painter);
        } else if (directImage(part)) {
            paintImage(part, *image, painter, artwork);
        } else {
            paintImageInLayer(part, *image, painter, artwork);
        }
    }
    painter.restore();
}

namespace {

void paintShape(const BuddyPart& part, QPainter& painter) {
    const QPainterPath path = toQPainterPath(part.path);
    std::optional<SoftwareFill::Stroke> stroke;
    if (part.stroke) stroke = SoftwareFill::Stroke{path, BuddyPainter::shading(part.stroke->paint), part.stroke->width};
    const std::optional<QPainterPath> clip = part.clip ? std::optional(toQPainterPath(*part.clip)) : std::nullopt;
    // Opacity from 0.999 up is full strength: the part is painted straight.
    const double opacity = part.opacity >= 0.999 ? 1 : part.opacity;
    SoftwareFill::paint(painter, path, BuddyPainter::shading(part.paint), stroke, clip ? &*clip : nullptr, opacity,
                        SoftwareFill::Opacity::eachOperation);
}

void paintImageInLayer(const BuddyPart& part, const BuddyPaint::Image& image, QPainter& painter,
                       ScaledArtworkCache* cache) {
    OffscreenLayer layer(painter, partBounds(part));
    if (layer.isEmpty()) return;
    // The opacity applies to the image; the clip then cuts the layer as a whole.
    layer.painter().setOpacity(part.opacity);
    paintImage(part, image, layer.painter(), cache);
    if (part.clip) layer.maskWith(toQPainterPath(*part.clip));
    layer.composite();
}

void paintImage(const BuddyPart& part, const BuddyPaint::Image& image, QPainter& painter, ScaledArtworkCache* cache) {
    // An image part's stroke is never drawn.
    const QImage pixels = artworkQImage(image.name);
    if (pixels.isNull()) return; // a missing image draws nothing, and the parts after it still draw
    const QRectF r = toQRectF(part.path.boundingRect());
    painter.save();
    if (const std::optional<QRect> box = pixelBox(r, painter.deviceTransform())) {
        // Averaged down to the whole pixels it covers and copied there one
        // to one: sharper than sampling the large artwork, and a buddy that
        // only moves or breathes draws from copies it has already made.
        if (!box->isEmpty()) {
            const QImage shown = cache ? cache->image(pixels, box->size(), image.mirrored)
                                       : ScaledArtworkCache::scaled(pixels, box->size(), image.mirrored);
            // Undoing what stays without a world transform (the widget's
            // offset in its window, the pixel density) leaves device pixels.
            painter.resetTransform();
            painter.setWorldTransform(painter.deviceTransform().inverted());
            painter.drawImage(box->topLeft(), shown);
        }
        painter.restore();
        return;
    }
    // Turned or sheared: sampled through the transform.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (image.mirrored) {
        // Flipped about the middle of the part's own box, not the canvas.
        painter.translate(r.center().x(), 0);
        painter.scale(-1, 1);
        painter.translate(-r.center().x(), 0);
    }
    painter.drawImage(r, pixels);
    painter.restore();
}

} // namespace

FillShading BuddyPainter::shading(const BuddyPaint& paint) {
    if (const auto* solid = paint.as<BuddyPaint::Solid>()) return FillShading::solid(toQColor(solid->color));
    if (const auto* linear = paint.as<BuddyPaint::Linear>()) {
        return FillShading::linear(qtColors(linear->colors), toQPointF(linear->from), toQPointF(linear->to));
    }
    if (const auto* radial = paint.as<BuddyPaint::Radial>()) {
        // Between two circles about one centre: the colours run from the
        // start radius out to the end radius.
        return FillShading::radial(qtColors(radial->colors), toQPointF(radial->center), radial->startRadius,
                                   radial->endRadius);
    }
    return FillShading::solid(Qt::transparent);
}

} // namespace bramlo
