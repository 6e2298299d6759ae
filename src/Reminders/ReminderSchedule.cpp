/*
 * Answers questions about a reminder list at one instant: which reminders are overdue, upcoming or
 * waiting to be shown, and when the next alarm is due. The three selections share one helper that
 * filters, orders by fireOrder and copies. Alarm dates turn to Recurrence only for a repeating
 * reminder that was already shown and whose fire date has passed. WaitingSummary adds overdue
 * reminders to the to-do counts the caller passes in.
 */
#include "Reminders/ReminderSchedule.h"

#include "Reminders/Recurrence.h"

#include <algorithm>

namespace bramlo {
namespace {

template <typename Keep>
std::vector<Reminder> sortedSelection(const std::vector<Reminder>& reminders, Keep keep) {
    // Sorted through pointers, then copied once in order: moving whole
    // reminders about in the sort cost more than the rest of it on a large list.
    std::vector<const Reminder*> kept;
    // The pointers stay valid because the input vector isn't changed while kept is in use.
    for (const Reminder& r : reminders) {
        if (keep(r)) kept.push_back(&r);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Reminder* a, const Reminder* b) { return ReminderSchedule::fireOrder(*a, *b); });
    std::vector<Reminder> out;
    out.reserve(kept.size());
    for (const Reminder* r : kept) out.push_back(*r);
    return out;
}

// A fire date exactly at now counts as overdue. upcoming takes the strict other side, so each open
// reminder is in exactly one of the two lists.
bool isOverdue(const Reminder& r, Date now) { return !r.isCompleted() && r.fireDate() <= now; }

} // namespace

bool ReminderSchedule::fireOrder(const Reminder& a, const Reminder& b) {
    const Date fa = a.fireDate();
    const Date fb = b.fireDate();
    // Two reminders with equal fire and creation dates compare equal, so the stable sort leaves
    // them in input order.
    if (fa == fb) return a.createdAt < b.createdAt;
    return fa < fb;
}

std::vector<Reminder> ReminderSchedule::overdue(const std::vector<Reminder>& reminders, Date now) {
    return sortedSelection(reminders, [now](const Reminder& r) { return isOverdue(r, now); });
}

std::vector<Reminder> ReminderSchedule::upcoming(const std::vector<Reminder>& reminders, Date now) {
    return sortedSelection(reminders, [now](const Reminder& r) { return !r.isCompleted() && r.fireDate() > now; });
}

std::vector<Reminder> ReminderSchedule::needingPresentation(const std::vector<Reminder>& reminders, Date now) {
    return sortedSelection(reminders, [now](const Reminder& r) { return isOverdue(r, now) && !r.isPresented(); });
}

std::optional<Date> ReminderSchedule::nextAlarmDate(const Reminder& reminder, Date now) {
    // A completed reminder never needs an alarm.
    if (reminder.isCompleted()) return std::nullopt;
    const Date fire = reminder.fireDate();
    // An unshown reminder keeps its past fire date. For example, with fire 9:00, now 9:05 and not
    // yet shown, it returns 9:00, meaning at once.
    if (fire > now || !reminder.isPresented()) return fire;
    // Already shown, past and not repeating, so there is nothing left to wake for.
    if (reminder.repeatRule == RepeatRule::none) return std::nullopt;
    const ZonedCalendar calendar(reminder.timeZone());
    // The next repeat is counted from the due date, not from the fire date.
    return Recurrence::next(reminder.dueDate, reminder.repeatRule, reminder.anchorDate, calendar);
}

std::optional<Date> ReminderSchedule::nextAlarmDate(const std::vector<Reminder>& reminders, Date now) {
    std::optional<Date> earliest;
    for (const Reminder& r : reminders) {
        const auto date = nextAlarmDate(r, now);
        // Reminders without a date are skipped. An empty list, or one with no dates at all, gives
        // nullopt.
        if (date && (!earliest || *date < *earliest)) earliest = date;
    }
    return earliest;
}

WaitingSummary WaitingSummary::make(const std::vector<Reminder>& reminders, int openTodos, int overdueTodos, Date now) {
    int overdueReminders = 0;
    int highPriority = 0;
    for (const Reminder& r : reminders) {
        if (!isOverdue(r, now)) continue;
        ++overdueReminders;
        if (r.isHighPriority) ++highPriority;
    }
    // Each overdue reminder counts toward both waiting and overdue. For example, 3 open to-dos, 1
    // overdue to-do and 2 overdue reminders give 5 waiting and 3 overdue.
    return {openTodos + overdueReminders, overdueTodos + overdueReminders, highPriority};
}

} // namespace bramlo
