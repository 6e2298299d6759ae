#include "BuddyRender/BuddyPainter.h"

#include "BuddyRender/OffscreenLayer.h"
#include "BuddyRender/QtArtworkImage.h"
#include "BuddyRender/QtConversions.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace bramlo {
namespace {

// Stops spaced evenly from the first colour to the last.
void setStops(QGradient& gradient, const std::vector<RGBA>& colors) {
    gradient.setStops({});
    if (colors.empty()) {
        gradient.setColorAt(0, Qt::transparent);
        return;
    }
    if (colors.size() == 1) {
        gradient.setColorAt(0, toQColor(colors.front()));
        gradient.setColorAt(1, toQColor(colors.front()));
        return;
    }
    const double last = double(colors.size() - 1);
    for (std::size_t i = 0; i < colors.size(); ++i) gradient.setColorAt(i / last, toQColor(colors[i]));
}

QPen strokePen(const BuddyStroke& stroke) {
    QPen pen(BuddyPainter::shading(stroke.paint), stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    return pen;
}

// What a part can paint onto: its outline, and its stroke's half width beyond it.
QRectF paintedBounds(const BuddyPart& part) {
    QRectF bounds = toQRectF(part.path.boundingRect());
    if (part.stroke) {
        const double half = part.stroke->width / 2 + 1;
        bounds.adjust(-half, -half, half, half);
    }
    if (part.clip) bounds = bounds.intersected(toQRectF(part.clip->boundingRect()));
    return bounds;
}

} // namespace

void BuddyPainter::draw(const std::vector<BuddyPart>& parts, QPainter& painter, const Rect& area, const QSizeF& size,
                        bool showsEffects) {
    if (!(area.width > 0) || !(area.height > 0)) return;
    const double s = std::min(size.width() / area.width, size.height() / area.height);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate((size.width() - area.width * s) / 2, (size.height() - area.height * s) / 2);
    painter.scale(s, s);
    painter.translate(-area.minX(), -area.minY());
    for (const BuddyPart& part : parts) {
        if (!(part.opacity > 0.001) || (part.isEffect && !showsEffects)) continue;
        if (!part.clip && part.opacity >= 0.999) {
            paint(part, painter);
        } else {
            paintInLayer(part, painter);
        }
    }
    painter.restore();
}

void BuddyPainter::paintInLayer(const BuddyPart& part, QPainter& painter) {
    OffscreenLayer layer(painter, paintedBounds(part));
    if (layer.isEmpty()) return;
    // The opacity applies to each drawing operation inside the layer; the clip
    // then cuts the layer as a whole.
    layer.painter().setOpacity(part.opacity);
    paint(part, layer.painter());
    if (part.clip) layer.maskWith(toQPainterPath(*part.clip));
    layer.composite();
}

void BuddyPainter::paint(const BuddyPart& part, QPainter& painter) {
    if (const auto* image = part.paint.as<BuddyPaint::Image>()) {
        paintImage(part, *image, painter); // images never carry a stroke
        return;
    }
    const QPainterPath path = toQPainterPath(part.path);
    painter.fillPath(path, shading(part.paint));
    if (part.stroke) painter.strokePath(path, strokePen(*part.stroke));
}

void BuddyPainter::paintImage(const BuddyPart& part, const BuddyPaint::Image& image, QPainter& painter) {
    const QImage pixels = artworkQImage(image.name);
    if (pixels.isNull()) return; // a missing image draws nothing, and the parts after it still draw
    const QRectF r = toQRectF(part.path.boundingRect());
    painter.save();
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

QBrush BuddyPainter::shading(const BuddyPaint& paint) {
    if (const auto* solid = paint.as<BuddyPaint::Solid>()) return QBrush(toQColor(solid->color));
    if (const auto* linear = paint.as<BuddyPaint::Linear>()) {
        QLinearGradient gradient(toQPointF(linear->from), toQPointF(linear->to));
        setStops(gradient, linear->colors);
        return QBrush(gradient);
    }
    if (const auto* radial = paint.as<BuddyPaint::Radial>()) {
        // Between two circles about one centre: the stops run from the start
        // radius out to the end radius.
        QRadialGradient gradient(toQPointF(radial->center), radial->endRadius, toQPointF(radial->center),
                                 radial->startRadius);
        setStops(gradient, radial->colors);
        return QBrush(gradient);
    }
    return QBrush(Qt::transparent);
}

} // namespace bramlo
