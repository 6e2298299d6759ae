/*
 * Wraps a peek presenter so that it counts as busy while a hold is on, and as free while a busy
 * peek gives way; onGiveWay runs before a reminder replaces that peek.
 */
#include "AppCore/HoldablePresenter.h"

#include <utility>

namespace bramlo {

HoldablePresenter::HoldablePresenter(std::shared_ptr<PeekPresenting> peek, Hold isHeld, GivesWay givesWay)
    : peek_(std::move(peek)), isHeld_(std::move(isHeld)), givesWay_(std::move(givesWay)) {}

// An empty givesWay_ is checked first, so such a peek never gives way.
bool HoldablePresenter::peekGivesWay() const { return givesWay_ && peek_->isBusy() && givesWay_(); }

bool HoldablePresenter::isBusy() const {
    return (peek_->isBusy() && !peekGivesWay()) || (isHeld_ && isHeld_());
}

void HoldablePresenter::showReminder(const Reminder& reminder, int moreWaiting) {
    if (peekGivesWay() && onGiveWay) onGiveWay();
    peek_->showReminder(reminder, moreWaiting);
}

} // namespace bramlo
