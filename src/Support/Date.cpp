#include "Support/Date.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>

#include <date/date.h>

namespace bramlo {

Date Date::now() {
    using namespace std::chrono;
    const auto since = system_clock::now().time_since_epoch();
    return fromUnixSeconds(duration<double>(since).count());
}

std::string Date::isoString() const {
    using namespace std::chrono;
    const double unix = unixSeconds();
    // Far outside any calendar a person uses: print the raw number instead of overflowing.
    if (!std::isfinite(unix) || std::fabs(unix) > 1e13) return std::to_string(seconds_);
    const auto ms = sys_time<milliseconds>(milliseconds(static_cast<long long>(std::floor(unix * 1000.0))));
    return date::format("%FT%TZ", ms);
}

void PrintTo(const Date& date, std::ostream* os) { *os << date.isoString() << " (" << date.referenceSeconds() << ")"; }

} // namespace bramlo
