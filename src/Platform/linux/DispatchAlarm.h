#pragma once

// The engine's alarm on the wall clock: a CLOCK_REALTIME timerfd armed with an
// absolute deadline, watched on the main thread's event loop. A wall-clock
// deadline follows steps of the system clock and counts across suspend, where
// a QTimer (monotonic, paused while asleep) would come late.

#include "Reminders/AlarmScheduling.h"

#include <ctime>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace bramlo {

class DispatchAlarm final : public AlarmScheduling {
public:
    // Needs the thread's event loop (a QCoreApplication); throws std::system_error
    // when the system gives no timer.
    DispatchAlarm();
    // Cancels an armed alarm: its handler is never called.
    ~DispatchAlarm() override;
    DispatchAlarm(const DispatchAlarm&) = delete;
    DispatchAlarm& operator=(const DispatchAlarm&) = delete;

    void setAlarm(std::optional<Date> date, std::function<void()> handler) override;

    bool isArmed() const { return static_cast<bool>(handler_); }

    // What the timer reports after the system clock was set (ECANCELED): the
    // deadline is armed again against the new time, so a deadline the step
    // passed fires on the next turn of the event loop and a later one keeps
    // waiting. Public because a test cannot step this machine's clock.
    void clockWasSet();

private:
    void arm(const timespec& deadline);
    void disarm();
    void timerReadable();

    int descriptor_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    timespec deadline_{};
    std::function<void()> handler_;
};

} // namespace bramlo
