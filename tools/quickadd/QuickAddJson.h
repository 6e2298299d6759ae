#pragma once

#include "Reminders/QuickAddResult.h"
#include "Support/ZonedCalendar.h"

#include <optional>
#include <string>
#include <string_view>

namespace bramlo::tools {

// "2026-03-06T17:00:00-05:00": the wall-clock reading in the calendar's zone and that zone's offset then.
std::string isoWithOffset(Date instant, const ZonedCalendar& calendar);

// A local reading "2026-03-05T10:00" or "2026-03-05T10:00:00" in the calendar's zone.
std::optional<Date> localReading(std::string_view text, const ZonedCalendar& calendar);

// One line of JSON: {"kind":"none"}, {"kind":"todo",...} or {"kind":"reminder",...}; a
// repeating reminder's "then" lists the next few occurrences after "due".
std::string resultJson(const std::optional<QuickAddResult>& result, const ZonedCalendar& calendar);

} // namespace bramlo::tools
