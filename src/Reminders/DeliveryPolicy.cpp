/*
 * Picks how a due reminder reaches the user, from its priority and the machine's DeliveryContext:
 * a notification, a peek or a queue.
 */
#include "Reminders/DeliveryPolicy.h"

namespace bramlo::DeliveryPolicy {

DeliveryDecision decide(bool isHighPriority, const DeliveryContext& context) {
    const bool held = context.focusModeEnabled && context.focusStatusKnown && !context.systemFocusActive;
    const bool open = isHighPriority || !held;
    // Only ordinary reminders reach this, and only with the Focus-mode setting on, do-not-disturb
    // readable and off; they go out with sound.
    if (!open) return DeliveryDecision::notify(false);
    // Idle for exactly 120 seconds already queues.
    if (context.screenLocked || context.idleSeconds >= idleThreshold) return DeliveryDecision::queue();
    return DeliveryDecision::peek();
}

} // namespace bramlo::DeliveryPolicy
