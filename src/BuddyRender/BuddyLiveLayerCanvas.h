#pragma once

// The live buddy through the layer renderer: hosts a BuddyLayerView and feeds
// it every frame of an animator directly from the animator's frame callback,
// without repainting anything else. It takes over the animator's `onFrame`.

#include "BuddyCore/BuddyAnimator.h"
#include "BuddyRender/BuddyLayerView.h"

#include <QWidget>

#include <memory>

namespace bramlo {

class BuddyLiveLayerCanvas : public QWidget {
public:
    // A null animator is a programming error and throws std::invalid_argument.
    BuddyLiveLayerCanvas(std::shared_ptr<BuddyAnimator> animator, const BuddyStage& stage, bool showsEffects,
                         QWidget* parent = nullptr);

    const BuddyStage& stage() const { return stage_; }
    bool showsEffects() const { return showsEffects_; }
    void setStage(const BuddyStage& stage);
    void setShowsEffects(bool showsEffects);

    BuddyLayerView* layerView() const { return view_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Installs a fresh frame callback built from the current inputs (it keeps
    // drawing that character, palette and area until the next refresh), then
    // draws the animator's current pose at once.
    void refresh();

    std::shared_ptr<BuddyAnimator> animator_;
    BuddyStage stage_;
    bool showsEffects_;
    BuddyLayerView* view_;
};

} // namespace bramlo
