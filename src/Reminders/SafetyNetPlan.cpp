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
    // Only the earliest `limit` of possibly a hundred thousand are kept: they
    // are chosen by date and position first, and only they become requests
    // with their texts. The position breaks ties as a stable sort would.
    struct Candidate {
        Date date;
        std::size_t index;
    };
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < reminders.size(); ++i) {
        if (const auto announcement = nextAnnouncement(reminders[i], now))
            candidates.push_back({*announcement + delay, i});
    }
    const std::size_t kept = std::min(candidates.size(), static_cast<std::size_t>(std::max(limit, 0)));
    const auto keptEnd = candidates.begin() + static_cast<std::ptrdiff_t>(kept);
    std::partial_sort(candidates.begin(), keptEnd, candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.date < b.date || (a.date == b.date && a.index < b.index);
    });
    std::vector<SafetyNetRequest> plan;
    plan.reserve(kept);
    for (auto it = candidates.begin(); it != keptEnd; ++it) {
        const Reminder& r = reminders[it->index];
        plan.push_back({identifier(r.id), r.id, it->date, r.title, bodyFor(r), focusModeEnabled && !r.isHighPriority});
    }
    return plan;
}

} // namespace bramlo::SafetyNetPlan
