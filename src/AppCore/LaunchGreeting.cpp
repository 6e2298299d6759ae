/*
 * Picks the launch greeting in a fixed order: the first run always gets the welcome, and
 * unreadable data or a quiet Focus mode say nothing.
 */
#include "AppCore/LaunchGreeting.h"

namespace bramlo::LaunchGreeting {

std::optional<VoiceContext> context(bool isFirstRun, const WaitingSummary& summary, bool focusModeEnabled,
                                    bool remindersKnown) {
    if (isFirstRun) return VoiceContext::welcome();
    if (!remindersKnown) return std::nullopt;
    if (focusModeEnabled && summary.highPriorityOverdue == 0) return std::nullopt;
    return VoiceContext::launchSummary(summary.waiting, summary.overdue);
}

} // namespace bramlo::LaunchGreeting
