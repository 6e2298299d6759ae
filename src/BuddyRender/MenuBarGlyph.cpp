/*
 * Rasterises the glyph's outline into transparent premultiplied images for the tray. image sizes
 * the bitmap from points times the pixel ratio and fills the outline that outline gets from the
 * shape for the inset rectangle; icon gathers every tray size at 1x and 2x into one icon marked as
 * a mask.
 */
#include "BuddyRender/MenuBarGlyph.h"

#include "BuddyRender/QtConversions.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace bramlo {

QImage MenuBarGlyph::image(const QSizeF& size, double devicePixelRatio, const QColor& color) const {
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    // Rounded to the nearest pixel: 22 points at ratio 2 give 44 by 44 pixels.
    const QSize pixels(int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    const QRectF inner = QRectF(QPointF(0, 0), size).adjusted(inset, inset, -inset, -inset);
    // A size no larger than twice the inset, or a missing shape, returns the image still clear.
    if (inner.isEmpty() || !shape_) return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline(inner), color);
    return image;
}

QPainterPath MenuBarGlyph::outline(const QRectF& rect) const {
    if (!shape_ || rect.isEmpty()) return {};
    return toQPainterPath(shape_(toRect(rect)), Qt::OddEvenFill);
}

QIcon MenuBarGlyph::icon(const QColor& color) const {
    QIcon icon;
    for (int side : traySizes) {
        for (double ratio : {1.0, 2.0}) {
            icon.addPixmap(QPixmap::fromImage(image(QSizeF(side, side), ratio, color)));
        }
    }
    icon.setIsMask(true);
    return icon;
}

} // namespace bramlo
