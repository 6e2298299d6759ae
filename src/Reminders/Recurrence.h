#pragma once

#include "Reminders/RepeatRule.h"
#include "Support/ZonedCalendar.h"

#include <optional>

namespace bramlo {

// A wall-clock time of day; absent fields count as 0.
struct TimeOfDay {
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;
};

// What of an anchor governs the repeats: its wall-clock time and its day of the
// month. Usually read off the anchor instant; the quick-add parser builds one
// from the time typed, which an instant moved out of a clock change's gap no
// longer shows.
struct AnchorReading {
    TimeOfDay time;
    int dayOfMonth = 1;
};

// Date arithmetic of repeating reminders. Every occurrence is rebuilt from
// calendar fields in the calendar's zone (a day, then the anchor's wall-clock
// time on it), never by adding a fixed number of seconds.
namespace Recurrence {

// Bound on the advance loops, so a reminder unattended for years can't hold a caller.
inline constexpr int maxSteps = 10000;

bool isWeekend(Date date, const ZonedCalendar& calendar);

// The time on the given day; a time that occurs twice resolves to the earlier instant.
std::optional<Date> wallClock(const TimeOfDay& time, Date day, const ZonedCalendar& calendar);

// Midnight of day min(anchorDay, length) of the month after `after`'s month.
std::optional<Date> monthlyDay(Date after, int anchorDay, const ZonedCalendar& calendar);

AnchorReading readingOf(Date anchor, const ZonedCalendar& calendar);

// The occurrence on the day (week, month) following `after`'s day, at the anchor's time.
std::optional<Date> next(Date after, RepeatRule rule, Date anchor, const ZonedCalendar& calendar);
std::optional<Date> next(Date after, RepeatRule rule, const AnchorReading& anchor, const ZonedCalendar& calendar);

// The first occurrence strictly after `after`, counting `from` as one.
std::optional<Date> firstOccurrence(Date after, Date from, RepeatRule rule, Date anchor, const ZonedCalendar& calendar);
std::optional<Date> firstOccurrence(Date after, Date from, RepeatRule rule, const AnchorReading& anchor,
                                    const ZonedCalendar& calendar);

// The last occurrence at or before `limit`, starting from `from` (returned when
// its next occurrence already lies beyond the limit).
Date latestOccurrence(Date limit, Date from, RepeatRule rule, Date anchor, const ZonedCalendar& calendar);

} // namespace Recurrence
} // namespace bramlo
