/*
 * Turns a snooze choice into its stored text, its menu title, its length in minutes and the
 * instant it wakes. wakeDate adds the minutes for the three timed choices and otherwise takes
 * 09:00 in the calendar's zone from tomorrowMorning.
 */
#include "Reminders/SnoozeOption.h"

#include "Support/RawValue.h"

namespace bramlo {
namespace {

Date tomorrowMorning(Date from, const ZonedCalendar& calendar) {
    const Date dayStart = calendar.startOfDay(from).value_or(from);
    // Before 05:00 the base stays at today's start, so a snooze at 01:00 wakes at 09:00 that same
    // day; from 05:00 onward the base moves to the next day's start.
    const Date base = calendar.hour(from) < snoozeNightOwlCutoffHour
                          ? dayStart
                          : calendar.addingDays(dayStart, 1).value_or(dayStart + 86400.0);
    // If the calendar can't set the hour, the fallback is 32400 seconds (nine hours) past the
    // base.
    return calendar.settingHour(base, snoozeTomorrowHour).value_or(base + 32400.0);
}

} // namespace

std::string_view rawValue(SnoozeOption option) {
    switch (option) {
    case SnoozeOption::fiveMinutes: return "fiveMinutes";
    case SnoozeOption::fifteenMinutes: return "fifteenMinutes";
    case SnoozeOption::oneHour: return "oneHour";
    case SnoozeOption::tomorrow: return "tomorrow";
    }
    return "fiveMinutes";
}

std::string_view title(SnoozeOption option) {
    switch (option) {
    case SnoozeOption::fiveMinutes: return "5 minutes";
    case SnoozeOption::fifteenMinutes: return "15 minutes";
    case SnoozeOption::oneHour: return "1 hour";
    case SnoozeOption::tomorrow: return "Tomorrow";
    }
    return "";
}

std::optional<int> minutes(SnoozeOption option) {
    switch (option) {
    case SnoozeOption::fiveMinutes: return 5;
    case SnoozeOption::fifteenMinutes: return 15;
    case SnoozeOption::oneHour: return 60;
    case SnoozeOption::tomorrow: return std::nullopt;
    }
    return std::nullopt;
}

Date wakeDate(SnoozeOption option, Date from, const ZonedCalendar& calendar) {
    if (const auto m = minutes(option)) return from + *m * 60.0;
    return tomorrowMorning(from, calendar);
}

} // namespace bramlo
