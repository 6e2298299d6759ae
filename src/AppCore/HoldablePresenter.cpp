#include "AppCore/HoldablePresenter.h"

#include <utility>

namespace bramlo {

HoldablePresenter::HoldablePresenter(std::shared_ptr<PeekPresenting> peek, Hold isHeld)
    : peek_(std::move(peek)), isHeld_(std::move(isHeld)) {}

bool HoldablePresenter::isBusy() const { return peek_->isBusy() || (isHeld_ && isHeld_()); }

void HoldablePresenter::showReminder(const Reminder& reminder, int moreWaiting) {
    peek_->showReminder(reminder, moreWaiting);
}

} // namespace bramlo
