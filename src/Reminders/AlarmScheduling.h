#pragma once

#include "Support/Date.h"

#include <functional>
#include <optional>

namespace bramlo {

// The engine's one alarm. Each call replaces the alarm set before; no date
// cancels it. The handler runs once on the main thread, at or soon after the
// date; a date in the past fires at once.
class AlarmScheduling {
public:
    virtual ~AlarmScheduling() = default;
    virtual void setAlarm(std::optional<Date> date, std::function<void()> handler) = 0;
};

} // namespace bramlo
