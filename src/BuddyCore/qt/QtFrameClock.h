#pragma once

// The animator's frame clock on the Qt event loop: one timer for the clock's
// whole life, re-timed only when the animator changes its rate.

#include "BuddyCore/FrameClock.h"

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
    // The whole milliseconds between ticks; 0 while the first tick is pending.
    int intervalMilliseconds() const;

private:
    void fire();

    QTimer* timer_;
    TickHandler handler_;
    int periodMilliseconds_ = 0;
    bool firstTickPending_ = false;
    bool inHandler_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace bramlo
