#include "AppCore/DeliveryCoordinator.h"

#include <algorithm>
#include <utility>

namespace bramlo {

DeliveryCoordinator::DeliveryCoordinator(std::shared_ptr<PeekPresenting> presenter,
                                         std::shared_ptr<SystemNotifying> notifier, ContextProvider context,
                                         PresentationRecorder markPresented)
    : presenter_(std::move(presenter)), notifier_(std::move(notifier)), context_(std::move(context)),
      markPresented_(std::move(markPresented)) {}

void DeliveryCoordinator::deliver(const std::vector<Reminder>& reminders) {
    // A copy: the callbacks below may change whatever list the caller passed.
    const std::vector<Reminder> handedOver = reminders;
    Notifications run;
    for (const Reminder& reminder : handedOver) {
        if (isQueued(reminder.id)) continue;
        const DeliveryDecision decision = decide(reminder);
        if (decision.kind() == DeliveryDecision::Kind::notify) {
            run.push_back({reminder, decision.passive()});
            continue;
        }
        notifyAll(run);
        queue_.push_back(reminder);
    }
    notifyAll(run);
    drain();
}

void DeliveryCoordinator::userIsBack() { drain(); }

void DeliveryCoordinator::presenterDidFinish() { drain(); }

void DeliveryCoordinator::forget(const Uuid& id) {
    std::erase_if(queue_, [&](const Reminder& r) { return r.id == id; });
    std::erase(recorded_, id);
}

void DeliveryCoordinator::putBack(const Reminder& reminder) {
    if (isQueued(reminder.id)) return;
    queue_.insert(queue_.begin(), reminder);
    recorded_.push_back(reminder.id);
}

void DeliveryCoordinator::drain() {
    Notifications run;
    while (!presenter_->isBusy() && !queue_.empty()) {
        const DeliveryDecision decision = decide(queue_.front());
        if (decision.kind() == DeliveryDecision::Kind::queue) break;
        if (decision.kind() == DeliveryDecision::Kind::peek && !run.empty()) {
            // The notifications ahead of it go out first; then the head is decided afresh.
            notifyAll(run);
            continue;
        }
        const Reminder head = queue_.front();
        queue_.erase(queue_.begin());
        if (decision.kind() == DeliveryDecision::Kind::notify) {
            run.push_back({head, decision.passive()});
            continue;
        }
        if (!takeRecorded(head.id)) markPresented_({head.id});
        presenter_->showReminder(head, static_cast<int>(queue_.size()));
    }
    notifyAll(run);
}

DeliveryDecision DeliveryCoordinator::decide(const Reminder& reminder) const {
    return DeliveryPolicy::decide(reminder.isHighPriority, context_());
}

// Reminders that go out together are recorded together, in one write and one
// new plan of pending notifications instead of one per reminder; a storm of
// fifty would otherwise keep the program busy for most of a minute. Each
// notification is still posted after its reminder was recorded, since
// recording withdraws the notifications of the same identifier.
void DeliveryCoordinator::notifyAll(Notifications& run) {
    if (run.empty()) return;
    const Notifications taken = std::exchange(run, {});
    std::vector<Uuid> ids;
    ids.reserve(taken.size());
    for (const Notification& n : taken) {
        if (!takeRecorded(n.reminder.id)) ids.push_back(n.reminder.id);
    }
    if (!ids.empty()) markPresented_(ids);
    for (const Notification& n : taken) notifier_->notify(n.reminder, n.passive);
}

bool DeliveryCoordinator::takeRecorded(const Uuid& id) {
    return std::erase(recorded_, id) > 0;
}

bool DeliveryCoordinator::isQueued(const Uuid& id) const {
    return std::any_of(queue_.begin(), queue_.end(), [&](const Reminder& r) { return r.id == id; });
}

} // namespace bramlo
