#include "BuddyCore/VoiceRow.h"

namespace bramlo {
namespace {

struct RowOf {
    VoiceRow operator()(const VoiceContext::LaunchSummary& s) const {
        // Only both counts at zero read as clear: overdue ones are reported even
        // when the waiting count says there are none.
        if (s.waiting == 0 && s.overdue == 0) return VoiceRow::summaryClear;
        return s.overdue < 1 ? VoiceRow::summaryWaiting : VoiceRow::summaryOverdue;
    }
    VoiceRow operator()(const VoiceContext::ReminderDue& d) const {
        return d.minutesLate < 60 ? VoiceRow::dueNow : VoiceRow::dueLate;
    }
    VoiceRow operator()(const VoiceContext::MissedWhileAway&) const { return VoiceRow::missed; }
    VoiceRow operator()(const VoiceContext::Snoozed& s) const {
        return s.minutes ? VoiceRow::snoozedSpan : VoiceRow::snoozedTomorrow;
    }
    VoiceRow operator()(const VoiceContext::Added&) const { return VoiceRow::added; }
    VoiceRow operator()(const VoiceContext::QuickAddPrompt&) const { return VoiceRow::quickAddPrompt; }
    VoiceRow operator()(const VoiceContext::Completed&) const { return VoiceRow::completed; }
    VoiceRow operator()(const VoiceContext::Welcome&) const { return VoiceRow::welcome; }
};

} // namespace

VoiceRow voiceRow(const VoiceContext& context) { return std::visit(RowOf{}, context.occasion()); }

} // namespace bramlo
