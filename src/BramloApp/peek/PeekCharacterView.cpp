/*
 * Builds the buddy's view from two children: a stage view that draws the animated buddy but lets
 * the mouse through, and a hit area sized to the body that takes the clicks. The hit area is
 * created after the stage view, so it sits above it. Both belong to this widget.
 */
#include "BramloApp/peek/PeekCharacterView.h"

#include "BuddyRender/BuddyStageView.h"

#include <cmath>

namespace bramlo {
namespace {

// Clickable and accessible, and draws nothing: the buddy shows through.
class CharacterHitArea final : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

PeekCharacterView::PeekCharacterView(std::shared_ptr<BuddyAnimator> animator, const BuddyStage& stage,
                                     const QRectF& hitRect, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    stageView_ = new BuddyStageView(std::move(animator), stage, true, this);
    // Presses pass through the stage view, so only the hit area above it can react to them.
    stageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    hitArea_ = new CharacterHitArea(this);
    hitArea_->setObjectName(QStringLiteral("BramloCharacter"));
    hitArea_->setAccessibleName(QStringLiteral("Bramlo"));
    hitArea_->setAccessibleDescription(QStringLiteral("Your reminder buddy"));
    hitArea_->setFocusPolicy(Qt::NoFocus);
    // Flooring the origin and ceiling the size keeps the whole body inside the area: x 10.4 and
    // width 50.3 give 10 and 51, reaching 61, past the body's 60.7.
    hitArea_->setGeometry(QRectF(std::floor(hitRect.x()), std::floor(hitRect.y()), std::ceil(hitRect.width()),
                                 std::ceil(hitRect.height()))
                              .toRect());
    QObject::connect(hitArea_, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        // An empty `onTap` makes a click do nothing.
        if (onTap) onTap();
    });
}

// Only the stage view follows the new size; the hit area keeps the geometry the constructor gave
// it.
void PeekCharacterView::resizeEvent(QResizeEvent*) { stageView_->setGeometry(rect()); }

} // namespace bramlo
