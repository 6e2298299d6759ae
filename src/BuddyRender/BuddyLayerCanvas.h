#pragma once

// One fixed pose through the layer renderer: the layer counterpart of
// BuddyCanvas, built like the live layer canvas.

#include "BuddyCore/BuddyCharacter.h"
#include "BuddyRender/BuddyLayerView.h"

#include <QWidget>

namespace bramlo {

class BuddyLayerCanvas : public QWidget {
public:
    // A null character draws nothing.
    BuddyLayerCanvas(SharedBuddyCharacter character, const BuddyPose& pose, const BuddyStage& stage, bool showsEffects,
                     QWidget* parent = nullptr);

    void setCharacter(SharedBuddyCharacter character);
    void setPose(const BuddyPose& pose);
    void setStage(const BuddyStage& stage);
    void setShowsEffects(bool showsEffects);

    BuddyLayerView* layerView() const { return view_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    SharedBuddyCharacter character_;
    BuddyPose pose_;
    BuddyStage stage_;
    bool showsEffects_;
    BuddyLayerView* view_;
};

} // namespace bramlo
