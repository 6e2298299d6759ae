/*
 * Shows one fixed pose through a hosted BuddyLayerView that always fills this widget. Each setter,
 * palette change and resize calls refresh, which rebuilds the layer parts from the current
 * character, pose, stage, appearance palette and effects flag, then hands them to the view with
 * the stage's whole canvas as the area to fit.
 */
#include "BuddyRender/BuddyLayerCanvas.h"

#include "BuddyRender/LayerParts.h"
#include "BuddyRender/QtConversions.h"

#include <QEvent>

namespace bramlo {

BuddyLayerCanvas::BuddyLayerCanvas(SharedBuddyCharacter character, const BuddyPose& pose, const BuddyStage& stage,
                                   bool showsEffects, QWidget* parent)
    : QWidget(parent), character_(std::move(character)), pose_(pose), stage_(stage), showsEffects_(showsEffects),
      view_(new BuddyLayerView(this)) {
    refresh();
}

void BuddyLayerCanvas::setCharacter(SharedBuddyCharacter character) {
    character_ = std::move(character);
    refresh();
}

void BuddyLayerCanvas::setPose(const BuddyPose& pose) {
    pose_ = pose;
    refresh();
}

void BuddyLayerCanvas::setStage(const BuddyStage& stage) {
    stage_ = stage;
    refresh();
}

void BuddyLayerCanvas::setShowsEffects(bool showsEffects) {
    showsEffects_ = showsEffects;
    refresh();
}

void BuddyLayerCanvas::changeEvent(QEvent* event) {
    // A new palette may mean the other appearance, so the parts are rebuilt with its colours.
    if (event->type() == QEvent::PaletteChange) refresh();
    QWidget::changeEvent(event);
}

void BuddyLayerCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    view_->setGeometry(rect()); // the view always fills its host
    refresh();                  // a still picture has no next frame to refit it
}

void BuddyLayerCanvas::refresh() {
    if (!character_) {
        // No parts hides every slot; the slots stay for reuse.
        view_->update({}, {});
        return;
    }
    // The fitted area starts at the canvas origin and spans the stage's canvas size.
    const Size size = character_->canvasSize(stage_);
    view_->update(layerParts(*character_, pose_, stage_, character_->palette(colorScheme(*this)), showsEffects_),
                  {0, 0, size.width, size.height});
}

} // namespace bramlo
