/*
 * Picks the widget that draws the animator's buddy and rebuilds it whenever the stage or effects
 * change. Each rebuild unregisters the previous observer and deletes the old content first, so one
 * observer and one content child exist at a time, sized to the whole view.
 */
#include "BuddyRender/BuddyStageView.h"

#include "BuddyCore/SpriteBuddy.h"
#include "BuddyRender/BuddyCanvas.h"
#include "BuddyRender/BuddyLiveLayerCanvas.h"

#include <QPointer>

#include <stdexcept>

namespace bramlo {

BuddyStageView::BuddyStageView(std::shared_ptr<BuddyAnimator> animator, const BuddyStage& stage, bool showsEffects,
                               QWidget* parent)
    : QWidget(parent), animator_(std::move(animator)), stage_(stage), showsEffects_(showsEffects) {
    if (!animator_) throw std::invalid_argument("BuddyStageView needs an animator");
    setAttribute(Qt::WA_TranslucentBackground);
    rebuild();
}

// Unregisters first, so the animator never calls back into a destroyed view.
BuddyStageView::~BuddyStageView() { stopObserving(); }

void BuddyStageView::setStage(const BuddyStage& stage) {
    stage_ = stage;
    rebuild();
}

void BuddyStageView::setShowsEffects(bool showsEffects) {
    showsEffects_ = showsEffects;
    rebuild();
}

void BuddyStageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_) content_->setGeometry(rect());
}

void BuddyStageView::stopObserving() {
    if (observer_) animator_->unobserve(*observer_);
    observer_.reset();
}

void BuddyStageView::rebuild() {
    stopObserving();
    // On the first build content_ is still null, which delete accepts.
    delete content_;
    const bool isSprite = dynamic_cast<const SpriteBuddy*>(&animator_->character()) != nullptr;
    if (BuddyCanvas::renderMode() == RenderMode::layers && !isSprite) {
        content_ = new BuddyLiveLayerCanvas(animator_, stage_, showsEffects_, this);
    } else {
        auto* canvas = new BuddyCanvas(animator_->sharedCharacter(), animator_->pose(), stage_, showsEffects_,
                                       std::nullopt, this);
        // The guarded pointer makes the callback do nothing if the canvas is deleted before the
        // observer is removed.
        observer_ = animator_->observe([this, canvas = QPointer<BuddyCanvas>(canvas)] {
            if (!canvas) return;
            canvas->setCharacter(animator_->sharedCharacter());
            canvas->setPose(animator_->pose());
        });
        content_ = canvas;
    }
    // Sized at once here; later sizes come from resizeEvent.
    content_->setGeometry(rect());
    content_->show();
}

} // namespace bramlo
