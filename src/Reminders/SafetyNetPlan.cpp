#include "Reminders/SafetyNetPlan.h"

#include "Reminders/Recurrence.h"
#include "Support/Text.h"

#include <algorithm>
#include <optional>

namespace bramlo::SafetyNetPlan {
namespace {

std::optional<Date> nextAnnouncement(const Reminder& r, Date now) {
    if (r.isCompleted()) return std::nullopt;
    const Date fire = r.fireDate();
    if (fire > now) return fire;
    // Due already: a reminder still waiting to be shown is the program's job, not
    // the safety net's; a shown repeating one is next announced at its next repeat.
    if (!r.isPresented() || r.repeatRule == RepeatRule::none) return std::nullopt;
    const ZonedCalendar calendar(r.timeZone());
    const auto next = Recurrence::next(r.dueDate, r.repeatRule, r.anchorDate, calendar);
    if (!next || *next <= now) return std::nullopt;
    return next;
}

std::string bodyFor(const Reminder& r) {
    if (r.note) {
        std::string body = Text::trimmed(*r.note);
        if (!body.empty()) return body;
    }
    return std::string(defaultBody);
}

} // namespace

std::string identifier(const Uuid& reminderID) { return std::string(identifierPrefix) + reminderID.string(); }

std::vector<SafetyNetRequest> requests(const std::vector<Reminder>& reminders, Date now, bool focusModeEnabled,
                                       double delay, int limit) {
    std::vector<SafetyNetRequest> plan;
    for (const Reminder& r : reminders) {
        const auto announcement = nextAnnouncement(r, now);
        if (!announcement) continue;
        plan.push_back({identifier(r.id), r.id, *announcement + delay, r.title, bodyFor(r),
                        focusModeEnabled && !r.isHighPriority});
    }
    std::stable_sort(plan.begin(), plan.end(),
                     [](const SafetyNetRequest& a, const SafetyNetRequest& b) { return a.date < b.date; });
    plan.resize(std::min(plan.size(), static_cast<std::size_t>(std::max(limit, 0))));
    return plan;
}

} // namespace bramlo::SafetyNetPlan
