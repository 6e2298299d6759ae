#pragma once

// Building instants from wall-clock readings in named zones, so no test leans
// on the machine's own zone.

#include "Support/ZonedCalendar.h"

#include <stdexcept>
#include <string>

namespace bramlo::testing {

inline ZonedCalendar calendarIn(const std::string& zone) {
    auto tz = TimeZone::named(zone);
    if (!tz) throw std::invalid_argument("unknown zone " + zone);
    return ZonedCalendar(*tz);
}

// The instant of the reading; a skipped time moves forward, a repeated one is the first.
inline Date at(const std::string& zone, int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    auto date = calendarIn(zone).date(y, mo, d, h, mi, s);
    if (!date) throw std::invalid_argument("no such date");
    return *date;
}

inline Date utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return at("UTC", y, mo, d, h, mi, s); }

} // namespace bramlo::testing
