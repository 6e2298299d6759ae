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
//
// `remindersKnown` is false while the data file can't be read: the summary
// would count an empty stand-in and tell the user all is clear while their
// reminders sit in that file, so nothing but the welcome is said then.
std::optional<VoiceContext> context(bool isFirstRun, const WaitingSummary& summary, bool focusModeEnabled,
                                    bool remindersKnown);

} // namespace LaunchGreeting
} // namespace bramlo
