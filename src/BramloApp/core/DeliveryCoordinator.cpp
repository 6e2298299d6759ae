/*
 * Routes reminders to system notifications or, one at a time, to a peek presenter, and holds the
 * rest in a first-in, first-out queue. DeliveryPolicy picks the route from the reminder's priority
 * and the current context, and is asked again when a reminder reaches the head of the queue. Every
 * path that hands a reminder on records it as presented first.
 */
#include "BramloApp/core/DeliveryCoordinator.h"

#include <algorithm>

namespace bramlo {

DeliveryCoordinator::DeliveryCoordinator(std::shared_ptr<PeekPresenting> presenter,
                                         std::shared_ptr<SystemNotifying> notifier, ContextProvider context,
                                         PresentationRecorder markPresented)
    : presenter_(std::move(presenter)), notifier_(std::move(notifier)), context_(std::move(context)),
      markPresented_(std::move(markPresented)) {}

void DeliveryCoordinator::deliver(const std::vector<Reminder>& reminders) {
    // A copy: the callbacks below may change whatever list the caller passed.
    const std::vector<Reminder> handedOver = reminders;
    for (const Reminder& reminder : handedOver) {
        // An id that is already waiting is skipped, so delivering the same reminder twice never
        // queues it twice.
        if (isQueued(reminder.id)) continue;
        const DeliveryDecision decision = decide(reminder);
        if (decision.kind() == DeliveryDecision::Kind::notify) notify(reminder, decision);
        else queue_.push_back(reminder);
    }
    drain();
}

void DeliveryCoordinator::userIsBack() { drain(); }

void DeliveryCoordinator::presenterDidFinish() { drain(); }

void DeliveryCoordinator::forget(const Uuid& id) {
    std::erase_if(queue_, [&](const Reminder& r) { return r.id == id; });
}

void DeliveryCoordinator::drain() {
    while (!presenter_->isBusy() && !queue_.empty()) {
        const DeliveryDecision decision = decide(queue_.front());
        // A head that must still wait holds back everything behind it, which keeps the order.
        if (decision.kind() == DeliveryDecision::Kind::queue) return;
        const Reminder head = queue_.front();
        queue_.erase(queue_.begin());
        if (decision.kind() == DeliveryDecision::Kind::notify) {
            notify(head, decision);
        } else {
            markPresented_({head.id});
            // The count is how many reminders still wait: with three queued, the first one shows
            // with 2.
            presenter_->showReminder(head, static_cast<int>(queue_.size()));
        }
    }
}

DeliveryDecision DeliveryCoordinator::decide(const Reminder& reminder) const {
    return DeliveryPolicy::decide(reminder.isHighPriority, context_());
}

void DeliveryCoordinator::notify(const Reminder& reminder, DeliveryDecision decision) {
    markPresented_({reminder.id});
    notifier_->notify(reminder, decision.passive());
}

bool DeliveryCoordinator::isQueued(const Uuid& id) const {
    return std::any_of(queue_.begin(), queue_.end(), [&](const Reminder& r) { return r.id == id; });
}

} // namespace bramlo
