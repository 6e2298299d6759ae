/*
 * Gives the base layer empty content and works out the union of where a layer and its visible
 * sublayers can paint.
 */
#include "BuddyRender/Layer.h"

namespace bramlo {

Layer::~Layer() = default;

void Layer::drawContent(QPainter&) const {}

QRectF Layer::paintedBounds() const {
    QRectF painted = contentBounds();
    for (const auto& sublayer : sublayers_) {
        // Hidden or fully transparent sublayers add nothing; a NaN opacity also fails the test.
        if (sublayer->isHidden() || !(sublayer->opacity() > 0)) continue;
        const QPointF offset = sublayer->frame().topLeft() - sublayer->bounds().topLeft();
        QRectF inSublayer = sublayer->paintedBounds();
        // A mask clips its sublayer's area, placed by the mask's own frame within the sublayer's
        // coordinates.
        if (const auto& mask = sublayer->mask()) {
            const QPointF maskOffset = mask->frame().topLeft() - mask->bounds().topLeft();
            inSublayer = inSublayer.intersected(mask->paintedBounds().translated(maskOffset));
        }
        if (!inSublayer.isEmpty()) painted |= sublayerTransform_.mapRect(inSublayer.translated(offset));
    }
    return painted;
}

} // namespace bramlo
