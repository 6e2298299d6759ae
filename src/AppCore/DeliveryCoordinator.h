#pragma once

#include "AppCore/PeekPresenting.h"
#include "AppCore/SystemNotifying.h"
#include "Reminders/DeliveryPolicy.h"
#include "Reminders/Reminder.h"

#include <functional>
#include <memory>
#include <vector>

namespace bramlo {

// The one place where due reminders wait for the user. For each reminder the
// engine hands over it applies the delivery rule with the facts of that very
// moment: a desktop notification goes out at once, anything else joins the
// queue, which is shown one peek at a time while the presenter is free and the
// user is at the machine.
//
// Presentation is recorded before the reminder is shown or notified, and only
// after it has left the queue: recording withdraws the reminder's pending and
// delivered notifications, so an immediate notification must come after it.
// Reminders decided for notification one after another are recorded together
// and then notified in order; the facts are still asked for each one.
//
// Main thread only. Reports nothing and throws nothing of its own.
class DeliveryCoordinator {
public:
    using ContextProvider = std::function<DeliveryContext()>;
    using PresentationRecorder = std::function<void(const std::vector<Uuid>&)>;

    DeliveryCoordinator(std::shared_ptr<PeekPresenting> presenter, std::shared_ptr<SystemNotifying> notifier,
                        ContextProvider context, PresentationRecorder markPresented);
    DeliveryCoordinator(const DeliveryCoordinator&) = delete;
    DeliveryCoordinator& operator=(const DeliveryCoordinator&) = delete;

    // Waiting reminders, oldest first, as they were when handed over; never two with one id.
    const std::vector<Reminder>& queue() const { return queue_; }

    // Due reminders from the engine, from wake-up or from the launch greeting,
    // in order. One already waiting is skipped. A notification goes out at
    // once, even while a peek is on screen; then the queue is drained once.
    void deliver(const std::vector<Reminder>& reminders);
    // The user is back (wake, unlock, fresh input): drains the queue.
    void userIsBack();
    // A peek has ended: drains the queue, like userIsBack().
    void presenterDidFinish();
    // Drops every waiting reminder with the id (answered, edited or deleted
    // elsewhere), keeping the others' order. Nothing else happens.
    void forget(const Uuid& id);
    // A reminder already presented whose peek another took over before the
    // user answered it: it waits at the head of the queue, ahead of those
    // never shown, and comes out again at the next drain, decided afresh but
    // not recorded a second time. One already waiting stays as it is.
    // Nothing else happens: the presenter is busy with what took its place.
    void putBack(const Reminder& reminder);

private:
    // Shows at most one peek (the presenter is busy afterwards); notifications
    // may empty the whole queue. Stops at a head that must wait, and everything
    // behind it waits too.
    void drain();
    DeliveryDecision decide(const Reminder& reminder) const;
    struct Notification {
        Reminder reminder;
        bool passive;
    };
    using Notifications = std::vector<Notification>;
    // Records the run as presented in one go, then notifies each in order; empties it.
    void notifyAll(Notifications& run);
    bool isQueued(const Uuid& id) const;
    // Whether the reminder was put back and is recorded already; forgets that it was.
    bool takeRecorded(const Uuid& id);

    std::vector<Reminder> queue_;
    // The waiting reminders that were put back: recorded when first shown.
    std::vector<Uuid> recorded_;
    std::shared_ptr<PeekPresenting> presenter_;
    std::shared_ptr<SystemNotifying> notifier_;
    ContextProvider context_;
    PresentationRecorder markPresented_;
};

} // namespace bramlo
