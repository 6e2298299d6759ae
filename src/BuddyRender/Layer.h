#pragma once

// Our retained layer tree, the home of the layer renderer: plain layers that
// group and place their sublayers, shape layers and gradient layers. A tree is
// built once and then only its properties change from frame to frame; drawing
// it (LayerRenderer) reads the properties as they stand. Changing a property
// draws nothing by itself: the owning view repaints once after a whole update,
// so every change of one update shows together, and nothing ever animates on
// its own. y grows downward, as in canvas space. Main thread only.

#include <QRectF>
#include <QTransform>

#include <memory>
#include <vector>

class QPainter;

namespace bramlo {

class Layer {
public:
    Layer() = default;
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Where the layer sits in its parent's coordinates.
    const QRectF& frame() const { return frame_; }
    void setFrame(const QRectF& frame) { frame_ = frame; }
    // The layer's own coordinate space: the point bounds.topLeft() lies at frame.topLeft().
    const QRectF& bounds() const { return bounds_; }
    void setBounds(const QRectF& bounds) { bounds_ = bounds; }

    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    // Applies to the layer and its sublayers composed together.
    float opacity() const { return opacity_; }
    void setOpacity(float opacity) { opacity_ = opacity; }

    // The layer shows only where its mask is opaque; the mask's frame is in
    // this layer's own coordinates.
    const std::shared_ptr<Layer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<Layer> mask) { mask_ = std::move(mask); }

    // Applied to the sublayers, from this layer's origin.
    const QTransform& sublayerTransform() const { return sublayerTransform_; }
    void setSublayerTransform(const QTransform& transform) { sublayerTransform_ = transform; }

    // Pixels per point at which the layer is rasterised when it has to be
    // composed offscreen (for its opacity or its mask).
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double scale) { contentsScale_ = scale; }

    // Back to front.
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    // Added on top of the existing sublayers.
    void addSublayer(std::shared_ptr<Layer> layer) { sublayers_.push_back(std::move(layer)); }

    // Whether the layer draws anything of its own (shapes and gradients do).
    virtual bool hasContent() const { return false; }
    // Where its own content can paint, in its own coordinates; empty for none.
    virtual QRectF contentBounds() const { return {}; }
    // Where the layer and its visible sublayers can paint, in its own
    // coordinates: offscreen composition needs no larger image than this.
    QRectF paintedBounds() const;
    // Draws the layer's own content, below its sublayers, in its own coordinates.
    virtual void drawContent(QPainter& painter) const;

private:
    QRectF frame_;
    QRectF bounds_;
    bool hidden_ = false;
    float opacity_ = 1;
    std::shared_ptr<Layer> mask_;
    QTransform sublayerTransform_;
    double contentsScale_ = 1;
    std::vector<std::shared_ptr<Layer>> sublayers_;
};

} // namespace bramlo
