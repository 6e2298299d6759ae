#pragma once

#include "Support/TimeZone.h"

#include <functional>

namespace bramlo {

// The machine's and the user's state as the app core sees it: events as
// callbacks, and the facts of the delivery decision read on demand. All on the
// main thread; an unset callback makes its event a no-op, and a callback set
// later takes effect from the next event.
class SystemMonitoring {
public:
    virtual ~SystemMonitoring() = default;

    std::function<void()> onWillSleep; // returns before the machine may sleep
    std::function<void()> onDidWake;
    std::function<void()> onUserBack;
    std::function<void(const TimeZone&)> onTimeZoneChange; // with the new current zone
    std::function<void()> onClockChange;                   // the clock was set, or the calendar day changed
    std::function<void()> onScreensChange;
    std::function<void(bool)> onReduceMotionChange;
    std::function<void()> onFocusStatusChange; // do-not-disturb came on or off, or its state became (un)readable

    virtual bool isScreenLocked() const = 0;
    virtual double idleSeconds() const = 0;
    // Do-not-disturb is on; false whenever its state can't be read.
    virtual bool systemFocusActive() const = 0;
    virtual bool focusStatusKnown() const = 0;
    virtual bool reduceMotion() const = 0;
    virtual void requestFocusAccess() = 0;
    // While waiting, a slow poll reports the user back once they are at the screen again.
    virtual void setWaitingForUser(bool waiting) = 0;
    virtual void stop() = 0;
};

} // namespace bramlo
