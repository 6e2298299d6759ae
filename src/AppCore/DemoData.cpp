/*
 * Builds the demo reminders and to-dos from now and the calendar. Every calendar step that can
 * fail has a fallback, either now or the last good date, so each list always has all its records.
 * reminders uses nextWeekday for the standup's first date, and only the bank reminder is marked as
 * already shown.
 */
#include "AppCore/DemoData.h"

namespace bramlo::DemoData {
namespace {

// After 16:00 the report moves to tomorrow, so it is never due within the hour.
constexpr double reportCutoffSeconds = 57'600;
// One day in seconds, added to now before timeOn picks 17:00 on that date.
constexpr double day = 86'400;

// A wall-clock time on the day of `on` (a skipped time moves to the end of the
// gap, a repeated one is the first); `now` where the calendar has no such time.
Date timeOn(Date on, int hour, int minute, Date now, const ZonedCalendar& calendar) {
    return calendar.settingHour(on, hour, minute, 0).value_or(now);
}

bool isWeekend(Date date, const ZonedCalendar& calendar) {
    const int weekday = calendar.weekday(date);
    // 1 and 7 are taken as Sunday and Saturday, the two days nextWeekday skips.
    return weekday == 1 || weekday == 7;
}

Reminder demoReminder(std::string title, std::optional<std::string> note, Date due, RepeatRule rule,
                      bool isHighPriority, Date now, const ZonedCalendar& calendar) {
    return Reminder(Uuid::random(), std::move(title), std::move(note), due, calendar.timeZone(), rule, isHighPriority,
                    now);
}

Todo demoTodo(std::string title, bool isDone, std::optional<Date> doneAt, std::optional<Date> due, int sortIndex,
              Date now) {
    return Todo(Uuid::random(), std::move(title), isDone, doneAt, due, sortIndex, now);
}

} // namespace

std::vector<Reminder> reminders(Date now, const ZonedCalendar& calendar) {
    // 2'400 seconds makes it 40 minutes late.
    Reminder bank = demoReminder("Call the bank", "Ask about the home loan papers", now - 2'400, RepeatRule::none, true,
                                 now, calendar);
    // A presentation time equal to the due date marks it as already shown.
    bank.lastPresentedAt = bank.dueDate;

    const auto startOfToday = calendar.startOfDay(now);
    // Without a start of day the report stays on today. At 16:30, now minus the start is 59,400
    // seconds, which is over the 57,600 cutoff, so 17:00 tomorrow is used.
    const bool isLate = startOfToday && now - *startOfToday > reportCutoffSeconds;
    const Date report = timeOn(isLate ? now + day : now, 17, 0, now, calendar);

    // If the calendar can't add the days, Pay rent falls due at now.
    const auto rentDay = calendar.addingDays(timeOn(now, 10, 0, now, calendar), 4);

    return {
        bank,
        demoReminder("Send the quarterly report", std::nullopt, report, RepeatRule::none, false, now, calendar),
        demoReminder("Team standup", std::nullopt, nextWeekday(9, 30, now, calendar), RepeatRule::weekdays, false, now,
                     calendar),
        demoReminder("Pay rent", std::nullopt, rentDay.value_or(now), RepeatRule::monthly, false, now, calendar),
    };
}

std::vector<Todo> todos(Date now, const ZonedCalendar& calendar) {
    const auto startOfToday = calendar.startOfDay(now);
    const auto inDays = [&](int days) -> std::optional<Date> {
        // Without a start of day the to-do gets no due date.
        return startOfToday ? calendar.addingDays(*startOfToday, days) : std::nullopt;
    };
    return {
        demoTodo("Buy oat milk", false, std::nullopt, std::nullopt, 0, now),
        demoTodo("Book the dentist", false, std::nullopt, inDays(-1), 1, now),
        demoTodo("Renew passport", false, std::nullopt, inDays(3), 2, now),
        demoTodo("Water the plants", true, now, std::nullopt, 3, now),
    };
}

Reminder peekReminder(Date now, const ZonedCalendar& calendar) {
    // 5'700 seconds makes it 95 minutes late.
    return demoReminder("Send that email", "The one to Quenna about Friday's launch", now - 5'700, RepeatRule::none,
                        false, now, calendar);
}

Date nextWeekday(int hour, int minute, Date now, const ZonedCalendar& calendar) {
    const auto startOfToday = calendar.startOfDay(now);
    const auto tomorrow = startOfToday ? calendar.addingDays(*startOfToday, 1) : std::nullopt;
    Date candidate = tomorrow.value_or(now);
    // From a Friday, tomorrow is Saturday (7), then Sunday (1), then Monday, where the loop stops;
    // a failed step keeps the weekend day.
    while (isWeekend(candidate, calendar)) {
        const auto next = calendar.addingDays(candidate, 1);
        if (!next) break;
        candidate = *next;
    }
    // If the hour can't be set, the candidate keeps its own time of day.
    return calendar.settingHour(candidate, hour, minute, 0).value_or(candidate);
}

} // namespace bramlo::DemoData
