#include "QuickAddJson.h"

#include "Reminders/ReminderActions.h"

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace bramlo::tools {

std::string isoWithOffset(Date instant, const ZonedCalendar& calendar) {
    const DateComponents c = calendar.components(instant);
    const long offset = calendar.timeZone().secondsFromUTC(instant);
    // The sign is printed on its own and the magnitude is split into hours and minutes. For
    // example, -18000 s gives 300 minutes and "-05:00", and 19800 s gives 330 minutes and
    // "+05:30". Leftover seconds are dropped.
    const long minutes = (offset < 0 ? -offset : offset) / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", c.year, c.month, c.day, c.hour,
                  c.minute, c.second, offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}

std::optional<Date> localReading(std::string_view text, const ZonedCalendar& calendar) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    const std::string copy(text);
    // The %n appears twice, so used ends after the minutes or after the seconds. The return value
    // counts only the %d fields it filled: 5 without seconds, 6 with them. For "2026-03-05T10:00",
    // fields is 5 and used is 16.
    const int fields = std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d%n:%2d%n", &y, &mo, &d, &h, &mi, &used, &s, &used);
    // Requiring used to equal the length rejects any trailing text after the reading.
    if (fields < 5 || used != static_cast<int>(copy.size())) return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return calendar.date(y, mo, d, h, mi, s);
}

namespace {

// How many of a repeating reminder's later occurrences the line shows.
constexpr int followingShown = 3;

// The occurrences after the first, as the reminder made from the draft comes
// back each time it is ticked off.
nlohmann::ordered_json following(const ReminderDraft& draft, const ZonedCalendar& calendar) {
    Reminder reminder(Uuid(), draft.title, draft.note, draft.dueDate, calendar.timeZone(), draft.repeatRule,
                      draft.isHighPriority, draft.dueDate);
    reminder.anchorDate = draft.anchor();
    auto dates = nlohmann::ordered_json::array();
    for (int i = 0; i < followingShown; ++i) {
        // The current due date is passed as the moment it was ticked off. A completed result means
        // there is no next occurrence, so the list can be shorter than followingShown.
        reminder = ReminderActions::complete(reminder, reminder.dueDate, calendar);
        if (reminder.isCompleted()) break;
        dates.push_back(isoWithOffset(reminder.dueDate, calendar));
    }
    return dates;
}

} // namespace

std::string resultJson(const std::optional<QuickAddResult>& result, const ZonedCalendar& calendar) {
    nlohmann::ordered_json json;
    if (!result) {
        json["kind"] = "none";
    } else if (const std::string* title = result->todoTitle()) {
        json["kind"] = "todo";
        json["title"] = *title;
    } else {
        const ReminderDraft& draft = *result->reminderDraft();
        json["kind"] = "reminder";
        json["title"] = draft.title;
        json["due"] = isoWithOffset(draft.dueDate, calendar);
        json["repeat"] = std::string(rawValue(draft.repeatRule));
        if (draft.repeatRule != RepeatRule::none) json["then"] = following(draft, calendar);
        json["highPriority"] = draft.isHighPriority;
    }
    // An indent of -1 keeps the output on one line. With the replace handler, invalid UTF-8 in a
    // title is replaced with U+FFFD instead of throwing.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace bramlo::tools
