/*
 * Builds a BuddyArt from a buddy's shared sprite numbers and renders any of its expressions. The
 * image size is the aspect ratio times pixelScale, and the painter is scaled by image height over
 * kDesignHeight, so each painting works in design units.
 */
#include "BuddyArt.h"

#include "Ink.h"

#include <QPainter>

#include <utility>

namespace artgen {

// Integer multiplication keeps the ratio exact. For example, 3:4 at scale 256 gives 768 × 1024 px.
QSize BuddyArt::pixelSize() const { return QSize(aspectWidth * pixelScale, aspectHeight * pixelScale); }

double BuddyArt::designWidth() const { return kDesignHeight * aspectWidth / aspectHeight; }

BuddyArt artFor(const bramlo::SpriteArtwork& numbers, std::function<void(QPainter&, Expression)> paint) {
    const bramlo::Rect& face = numbers.faceBox;
    return {std::string(numbers.prefix),
            numbers.aspectWidth,
            numbers.aspectHeight,
            numbers.pixelScale,
            QRectF(face.x, face.y, face.width, face.height),
            std::move(paint)};
}

std::vector<BuddyArt> allBuddies() { return {davArt(), vedaArt(), zoveArt(), dezoArt()}; }

QImage renderBuddy(const BuddyArt& buddy, Expression expression) {
    QImage image(buddy.pixelSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A single height-based scale is enough because the pixel width already follows the same
    // ratio, so the figure is not stretched.
    const double scale = image.height() / kDesignHeight;
    p.scale(scale, scale);
    buddy.paint(p, expression);
    p.end();
    return image;
}

} // namespace artgen
