#pragma once

// The live buddy of an animator, as the peek panel shows it: through the layer
// renderer in render mode `layers` when the character is built from shapes,
// otherwise (other modes, and sprite buddies, whose artwork the layer renderer
// does not draw) through a BuddyCanvas redrawn on every change of the
// animator. It takes no input of its own; callers lay hit areas over it.

#include "BuddyCore/BuddyAnimator.h"
#include "Support/ChangeObservers.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace bramlo {

class BuddyStageView : public QWidget {
public:
    // A null animator is a programming error and throws std::invalid_argument.
    BuddyStageView(std::shared_ptr<BuddyAnimator> animator, const BuddyStage& stage, bool showsEffects,
                   QWidget* parent = nullptr);
    ~BuddyStageView() override;

    const BuddyStage& stage() const { return stage_; }
    bool showsEffects() const { return showsEffects_; }
    // Each rebuilds the content, reading the render mode anew.
    void setStage(const BuddyStage& stage);
    void setShowsEffects(bool showsEffects);

    // What draws the buddy now: a BuddyLiveLayerCanvas or a BuddyCanvas.
    QWidget* content() const { return content_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void stopObserving();

    std::shared_ptr<BuddyAnimator> animator_;
    BuddyStage stage_;
    bool showsEffects_;
    QWidget* content_ = nullptr;
    // Only the canvas path follows the animator's changes; the layer path is
    // fed by the frame callback and never repaints this view.
    std::optional<ChangeObservers::Id> observer_;
};

} // namespace bramlo
