/*
 * Pure steps on a single reminder. Each reminder step copies its input, changes the copy and
 * returns it, so the caller decides whether to store the result. complete, relocate and
 * collapseMissedOccurrences move the due date through Recurrence in the reminder's own zone.
 * snooze and markPresented only stamp a date. relocate uses shift to keep wall-clock readings when
 * the zone changes.
 */
#include "Reminders/ReminderActions.h"

#include "Reminders/Recurrence.h"

#include <algorithm>

namespace bramlo::ReminderActions {

Reminder complete(const Reminder& reminder, Date at, const ZonedCalendar& calendar) {
    Reminder out = reminder;
    // A snooze ends with completion, whether the reminder ends for good or moves on to another
    // occurrence.
    out.snoozedUntil.reset();
    if (out.repeatRule == RepeatRule::none) {
        out.completedAt = at;
        return out;
    }
    const ZonedCalendar cal = zonedCalendar(calendar, reminder);
    // Searching from the later of the two dates means a late completion skips every occurrence
    // before at, and an early one still moves past the current due date.
    const auto next = Recurrence::firstOccurrence(std::max(at, reminder.dueDate), reminder.dueDate, reminder.repeatRule,
                                                  reminder.anchorDate, cal);
    if (next) {
        out.dueDate = *next;
    } else {
        // No further occurrence exists, so the repeating reminder ends the way a one-off does.
        out.completedAt = at;
    }
    return out;
}

Reminder snooze(const Reminder& reminder, SnoozeOption option, Date at, const ZonedCalendar& calendar) {
    Reminder out = reminder;
    out.snoozedUntil = wakeDate(option, at, calendar);
    return out;
}

Reminder markPresented(const Reminder& reminder, Date at) {
    Reminder out = reminder;
    out.lastPresentedAt = std::max(reminder.fireDate(), at);
    return out;
}

ZonedCalendar zonedCalendar(const ZonedCalendar& calendar, const Reminder& reminder) {
    ZonedCalendar out = calendar;
    out.setTimeZone(reminder.timeZone());
    return out;
}

Date shift(Date instant, const TimeZone& from, const TimeZone& to) {
    const DateComponents c = ZonedCalendar(from).components(instant);
    const ZonedCalendar target(to);
    const auto midnight = target.date(c.year, c.month, c.day);
    // When the day's start can't be built in the target zone, the instant stays as it was. The
    // same happens when the wall-clock time can't be built there.
    if (!midnight) return instant;
    return Recurrence::wallClock({c.hour, c.minute, c.second}, *midnight, target).value_or(instant);
}

Reminder relocate(const Reminder& reminder, const TimeZone& zone) {
    const TimeZone old = reminder.timeZone();
    // With the same zone identifier the reminder comes back unchanged, so a caller comparing old
    // and new sees nothing to save.
    if (old.identifier() == zone.identifier()) return reminder;
    // Read from the unchanged reminder, before any of its dates shift.
    const bool wasPresented = reminder.isPresented();
    Reminder out = reminder;
    out.timeZoneID = zone.identifier();
    out.dueDate = shift(reminder.dueDate, old, zone);
    out.anchorDate = shift(reminder.anchorDate, old, zone);
    // A reminder already seen must not come back just because its instant moved later.
    if (wasPresented) out.lastPresentedAt = std::max(out.fireDate(), *reminder.lastPresentedAt);
    return out;
}

Reminder collapseMissedOccurrences(const Reminder& reminder, Date at) {
    if (reminder.repeatRule == RepeatRule::none || reminder.isCompleted()) return reminder;
    const ZonedCalendar calendar(reminder.timeZone());
    const Date latest = Recurrence::latestOccurrence(at, reminder.dueDate, reminder.repeatRule, reminder.anchorDate,
                                                     calendar);
    // The latest occurrence is not after the due date, so nothing was missed and the reminder is
    // returned as it is.
    if (latest <= reminder.dueDate) return reminder;
    Reminder out = reminder;
    out.dueDate = latest;
    // The snooze belonged to a skipped occurrence, so it goes with it.
    out.snoozedUntil.reset();
    return out;
}

} // namespace bramlo::ReminderActions
