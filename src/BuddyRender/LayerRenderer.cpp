#include "BuddyRender/LayerRenderer.h"

#include "BuddyRender/GradientLayer.h"
#include "BuddyRender/OffscreenLayer.h"
#include "BuddyRender/ShapeLayer.h"
#include "BuddyRender/SoftwareFill.h"

#include <QPainter>

#include <cmath>

namespace bramlo::LayerRenderer {
namespace {

bool isVisible(const Layer& layer) { return !layer.isHidden() && layer.opacity() > 0; }

// How many visible layers of the tree draw something, counting no further than two.
int drawingLayers(const Layer& layer) {
    int count = layer.hasContent() ? 1 : 0;
    for (const auto& sublayer : layer.sublayers()) {
        if (count >= 2) break;
        if (isVisible(*sublayer)) count += drawingLayers(*sublayer);
    }
    return count;
}

// A gradient cut by a plain filled outline is the outline filled with the
// gradient: no offscreen image needed.
const ShapeLayer* plainGradientMask(const Layer& layer) {
    if (!dynamic_cast<const GradientLayer*>(&layer) || !layer.sublayers().empty() || layer.opacity() < 1) {
        return nullptr;
    }
    const auto* mask = dynamic_cast<const ShapeLayer*>(layer.mask().get());
    return mask && mask->isPlainOpaqueFill() ? mask : nullptr;
}

void renderTree(const Layer& layer, QPainter& painter) {
    layer.drawContent(painter);
    if (!layer.sublayerTransform().isIdentity()) painter.setTransform(layer.sublayerTransform(), true);
    for (const auto& sublayer : layer.sublayers()) render(*sublayer, painter);
}

// Layer pixels per device pixel: the contents scale over the scale the painter
// draws at. Equal scales (the usual case) give exactly 1, so nothing is resampled.
double resolution(const Layer& layer, const QPainter& painter) {
    const double deviceScale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    if (!(deviceScale > 0) || !(layer.contentsScale() > 0)) return 1;
    const double ratio = layer.contentsScale() / deviceScale;
    return std::abs(ratio - 1) < 1e-3 ? 1 : ratio;
}

void renderOffscreen(const Layer& layer, QPainter& painter) {
    // Only as large as what is drawn, and what the mask lets through.
    QRectF area = layer.paintedBounds();
    if (const auto& mask = layer.mask()) {
        const QPointF maskOffset = mask->frame().topLeft() - mask->bounds().topLeft();
        area = area.intersected(mask->paintedBounds().translated(maskOffset));
    }
    OffscreenLayer offscreen(painter, area, resolution(layer, painter));
    if (offscreen.isEmpty()) return;
    renderTree(layer, offscreen.painter());
    if (const auto& mask = layer.mask()) {
        const auto* shape = dynamic_cast<const ShapeLayer*>(mask.get());
        if (shape && shape->isPlainOpaqueFill()) {
            // An outline as the mask: its coverage, worked out directly.
            offscreen.maskWith(shape->path().translated(shape->frame().topLeft() - shape->bounds().topLeft()));
        } else {
            offscreen.maskWith([&mask](QPainter& maskPainter) { render(*mask, maskPainter); });
        }
    }
    offscreen.composite(layer.opacity());
}

} // namespace

void render(const Layer& layer, QPainter& painter) {
    if (!isVisible(layer)) return;
    painter.save();
    painter.translate(layer.frame().topLeft() - layer.bounds().topLeft());
    if (const ShapeLayer* mask = plainGradientMask(layer)) {
        SoftwareFill::paint(painter, mask->path(), static_cast<const GradientLayer&>(layer).shading(), std::nullopt,
                            nullptr, 1, SoftwareFill::Opacity::whole);
    } else if (layer.mask() || (layer.opacity() < 1 && drawingLayers(layer) > 1)) {
        renderOffscreen(layer, painter);
    } else {
        // Translucency of a single drawing needs no layer of its own.
        painter.setOpacity(painter.opacity() * layer.opacity());
        renderTree(layer, painter);
    }
    painter.restore();
}

} // namespace bramlo::LayerRenderer
