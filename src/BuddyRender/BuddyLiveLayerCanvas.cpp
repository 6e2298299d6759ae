#include "BuddyRender/BuddyLiveLayerCanvas.h"

#include "BuddyRender/LayerParts.h"
#include "BuddyRender/QtConversions.h"

#include <QEvent>
#include <QPointer>

#include <stdexcept>

namespace bramlo {

BuddyLiveLayerCanvas::BuddyLiveLayerCanvas(std::shared_ptr<BuddyAnimator> animator, const BuddyStage& stage,
                                           bool showsEffects, QWidget* parent)
    : QWidget(parent), animator_(std::move(animator)), stage_(stage), showsEffects_(showsEffects),
      view_(new BuddyLayerView(this)) {
    if (!animator_) throw std::invalid_argument("BuddyLiveLayerCanvas needs an animator");
    refresh();
}

void BuddyLiveLayerCanvas::setStage(const BuddyStage& stage) {
    stage_ = stage;
    refresh();
}

void BuddyLiveLayerCanvas::setShowsEffects(bool showsEffects) {
    showsEffects_ = showsEffects;
    refresh();
}

void BuddyLiveLayerCanvas::changeEvent(QEvent* event) {
    // The other appearance reaches the running buddy through a new palette.
    if (event->type() == QEvent::PaletteChange) refresh();
    QWidget::changeEvent(event);
}

void BuddyLiveLayerCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    view_->setGeometry(rect()); // the view always fills its host
    // Qt sizes the view only after it was made and first drawn: fit it anew
    // rather than wait for a frame that a resting buddy may never send.
    refresh();
}

void BuddyLiveLayerCanvas::refresh() {
    const SharedBuddyCharacter character = animator_->sharedCharacter();
    const BuddyPalette palette = character->palette(colorScheme(*this));
    const Size size = character->canvasSize(stage_);
    const Rect area{0, 0, size.width, size.height};
    // The callback holds the view weakly: frames after the view is gone reach nothing.
    animator_->onFrame = [character, stage = stage_, palette, showsEffects = showsEffects_, area,
                          view = QPointer<BuddyLayerView>(view_)](const BuddyPose& pose) {
        if (view) view->update(layerParts(*character, pose, stage, palette, showsEffects), area);
    };
    view_->update(layerParts(*character, animator_->pose(), stage_, palette, showsEffects_), area);
}

} // namespace bramlo
