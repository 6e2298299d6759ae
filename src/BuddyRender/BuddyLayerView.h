#pragma once

// The layer renderer: a buddy's parts drawn through a retained layer tree.
// Each part index owns one reusable group of layers (a slot); an update only
// changes the properties of those layers (paths, colours, opacity, visibility,
// the fit), so a running buddy allocates no layers in steady state. The parts
// live in canvas space; the area of canvas space given to an update is fitted
// into the view at the largest uniform scale and centred.
//
// Image paints are not drawn here (sprite buddies go through the canvas
// renderer), nor are strokes other than solid ones.

#include "BuddyCore/BuddyPart.h"
#include "BuddyRender/GradientLayer.h"
#include "BuddyRender/Layer.h"
#include "BuddyRender/ShapeLayer.h"

#include <QColor>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace bramlo {

class BuddyLayerView : public QWidget {
public:
    explicit BuddyLayerView(QWidget* parent = nullptr);
    ~BuddyLayerView() override;

    using QWidget::update;
    // Shows the parts (back to front, already filtered by the caller) with
    // `area` of canvas space fitted into the view as it is sized now. Slot i
    // shows part i; slots beyond the parts are hidden and kept for reuse.
    // Resizing the view alone does not refit: the next update does.
    void update(const std::vector<BuddyPart>& parts, const Rect& area);

    // The parent of every slot's container; containers are its sublayers in slot order.
    const Layer& root() const { return *root_; }

    static QColor color(const RGBA& rgba);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Slot;

    Slot makeSlot();
    void updateSlot(Slot& slot, const BuddyPart& part, const QRectF& area, double contentsScale);
    void updateFill(Slot& slot, const BuddyPart& part, const QRectF& area);
    void updateStroke(Slot& slot, const BuddyPart& part, const QRectF& area);
    void configureGradient(Slot& slot, const BuddyPart& part, const std::vector<RGBA>& colors, const QRectF& area);
    // Pixels per point of the view's window; 2 while the view has no window.
    double backingScale() const;

    std::shared_ptr<Layer> root_;
    std::vector<Slot> slots_;
    // What the last update covered, in the view as it was sized then.
    std::optional<QRect> drawnBounds_;
    QSize drawnIn_;
};

} // namespace bramlo
