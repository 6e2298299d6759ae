#pragma once

// A frame clock on simulated time, for tests and benchmarks: time moves only
// when `run` is called, and every frame that falls due ticks in order.

#include "BuddyCore/FrameClock.h"

#include <memory>

namespace bramlo::testing {

class FakeFrameClock final : public FrameClock {
public:
    explicit FakeFrameClock(FrameInstant start = FrameInstant{});
    ~FakeFrameClock() override;

    void setTickHandler(TickHandler handler) override;
    void start(double framesPerSecond) override;
    void stop() override;

    // Moves time on by `seconds`, ticking every frame due meanwhile; returns the
    // number of ticks. At most a million ticks per call, so a handler that keeps
    // restarting the clock at one instant cannot hang a test.
    int run(double seconds);

    FrameInstant now() const { return now_; }
    bool isRunning() const { return running_; }
    double framesPerSecond() const { return running_ ? framesPerSecond_ : 0; }
    // How often the schedule was (re)started: once per change of rate.
    int starts() const { return starts_; }

private:
    TickHandler handler_;
    FrameInstant now_;
    FrameInstant next_;
    std::chrono::nanoseconds period_{0};
    double framesPerSecond_ = 0;
    bool running_ = false;
    int starts_ = 0;
    // Lets `run` notice that a tick destroyed the clock.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace bramlo::testing
