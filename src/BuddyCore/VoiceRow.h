#pragma once

// The rows of a voice's script: one per occasion, and for the occasions whose
// wording depends on their numbers, one per case of those numbers.

#include "BuddyCore/VoiceContext.h"

namespace bramlo {

enum class VoiceRow {
    summaryClear,    // launchSummary, nothing waiting and nothing overdue
    summaryWaiting,  // launchSummary, nothing overdue
    summaryOverdue,  // launchSummary, something overdue
    dueNow,          // reminderDue, less than an hour late
    dueLate,         // reminderDue, an hour late or more
    missed,          // missedWhileAway
    snoozedTomorrow, // snoozed until tomorrow morning
    snoozedSpan,     // snoozed for some minutes
    added,
    quickAddPrompt,
    completed,
    welcome,
};

// The row whose lines speak for the occasion.
VoiceRow voiceRow(const VoiceContext& context);

} // namespace bramlo
