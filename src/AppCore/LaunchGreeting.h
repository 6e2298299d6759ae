#pragma once

#include "BuddyCore/VoiceContext.h"
#include "Reminders/ReminderSchedule.h"

#include <optional>

namespace bramlo {

namespace LaunchGreeting {

// What the buddy says right after launch: the welcome until the user has
// answered it once; nothing with the Focus-mode setting on and no high-priority
// reminder overdue (the waiting reminders then go quietly to delivery);
// otherwise the summary of what is waiting.
std::optional<VoiceContext> context(bool isFirstRun, const WaitingSummary& summary, bool focusModeEnabled);

} // namespace LaunchGreeting
} // namespace bramlo
