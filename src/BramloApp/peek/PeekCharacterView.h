#pragma once

#include "BuddyCore/BuddyAnimator.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <memory>

namespace bramlo {

class BuddyStageView;

// The buddy on the panel: its animator's stage view, with one clickable area
// over its body. A click there calls `onTap`; a click anywhere else on the
// stage does nothing. The area is what assistive technology sees of the buddy.
class PeekCharacterView : public QWidget {
public:
    PeekCharacterView(std::shared_ptr<BuddyAnimator> animator, const BuddyStage& stage, const QRectF& hitRect,
                      std::function<void()> onTap, QWidget* parent = nullptr);

    BuddyStageView* stageView() const { return stageView_; }
    QAbstractButton* hitArea() const { return hitArea_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BuddyStageView* stageView_;
    QAbstractButton* hitArea_;
};

} // namespace bramlo
