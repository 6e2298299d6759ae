#pragma once

// The animator's frame clock on the Qt event loop: one single-shot timer for
// the clock's whole life, set after every tick to wait for the next point of
// its schedule.

#include "BuddyCore/FrameClock.h"
#include "BuddyCore/FrameSchedule.h"

#include <chrono>
#include <memory>

class QTimer;

namespace bramlo {

class QtFrameClock final : public FrameClock {
public:
    QtFrameClock();
    // Safe from inside a tick: the timer is then released by the event loop
    // after its handler has returned, never inside it.
    ~QtFrameClock() override;

    void setTickHandler(TickHandler handler) override;
    void start(double framesPerSecond) override;
    void stop() override;

    bool isRunning() const;
    // The time between ticks of the running schedule.
    std::chrono::nanoseconds period() const;
    // When the next tick falls due on the schedule: right after a start, the
    // start itself, from which every later tick is counted.
    FrameInstant nextTick() const;

private:
    void fire();

    QTimer* timer_;
    TickHandler handler_;
    FrameSchedule schedule_;
    bool inHandler_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace bramlo
