/*
 * Runs one buddy's player from a frame clock and picks the clock's rate. send() and tick() update
 * the player, notify observers, report transitions, then call updateClock(), which chooses 60, the
 * idle rate or stopped from what the player needs, capped by the shared maximum. Any observer or
 * callback may destroy the animator, so a shared alive flag is checked after each.
 */
#include "BuddyCore/BuddyAnimator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace bramlo {
namespace {

// Shared by every animator; the cap starts at the moving rate, so it limits nothing until set.
double maxRate = BuddyAnimator::movingFramesPerSecond;
double idleRate = 12;

// Not finite: keep the current value. Positive but under one frame a second:
// one, the slowest clock that still shows life.
void applyRateSetting(double& setting, double framesPerSecond) {
    if (!std::isfinite(framesPerSecond)) return;
    // Example: 0.3 becomes 1; 0 or -5 are stored as given.
    setting = (framesPerSecond > 0 && framesPerSecond < 1) ? 1 : framesPerSecond;
}

} // namespace

double BuddyAnimator::maxFramesPerSecond() { return maxRate; }
void BuddyAnimator::setMaxFramesPerSecond(double framesPerSecond) { applyRateSetting(maxRate, framesPerSecond); }
double BuddyAnimator::idleFramesPerSecond() { return idleRate; }
void BuddyAnimator::setIdleFramesPerSecond(double framesPerSecond) { applyRateSetting(idleRate, framesPerSecond); }

BuddyAnimator::BuddyAnimator(SharedBuddyCharacter character, const PoseContext& context, bool isLateNight,
                             std::unique_ptr<FrameClock> clock)
    : player_(std::move(character), context, isLateNight), clock_(std::move(clock)) {
    if (!clock_) throw std::invalid_argument("BuddyAnimator needs a frame clock");
    clock_->setTickHandler([this](FrameInstant now) { tick(now); });
}

// Clearing the flag first lets an invoke() running lower on the stack see the destruction and
// return.
BuddyAnimator::~BuddyAnimator() {
    *alive_ = false;
    clock_->stop();
}

template <typename Callback, typename... Args>
bool BuddyAnimator::invoke(const Callback& callback, Args&&... args) {
    if (!callback) return true;
    const auto alive = alive_;
    const Callback copy = callback;
    copy(std::forward<Args>(args)...);
    return *alive;
}

void BuddyAnimator::setContext(const PoseContext& context) {
    player_.setContext(context);
    observers_.notify();
}

void BuddyAnimator::setLateNight(bool isLateNight) {
    player_.setLateNight(isLateNight);
    observers_.notify();
}

void BuddyAnimator::send(BuddyEvent event) {
    const auto alive = alive_;
    const auto transition = player_.send(event);
    observers_.notify();
    // Observers may have destroyed the animator; no member is touched after that.
    if (!*alive) return;
    if (transition && !invoke(onTransition, *transition)) return;
    updateClock();
}

void BuddyAnimator::tick(FrameInstant now) {
    if (!lastTick_) {
        lastTick_ = now;
        return;
    }
    const double elapsed = std::chrono::duration<double>(now - *lastTick_).count();
    // Example at 12 frames a second: a 0.3 s stall advances 0.125 s; a backwards clock gives 0.
    const double dt = std::clamp(elapsed, 0.0, maxStep());
    // Set before anything can stop the clock, so a stop always leaves no
    // reference time and the next start begins with a fresh first tick.
    lastTick_ = now;

    const auto alive = alive_;
    const std::vector<BuddyTransition> transitions = player_.advance(dt);
    observers_.notify();
    if (!*alive) return;
    for (const BuddyTransition& transition : transitions) {
        if (!invoke(onTransition, transition)) return;
    }
    // A copy: the handler may send events or even destroy the animator.
    const BuddyPose pose = player_.pose();
    if (!invoke(onFrame, pose)) return;
    updateClock();
    // The next interval starts at the rate now running.
    intervalRate_ = frameRate_;
}

double BuddyAnimator::maxStep() const {
    if (!(intervalRate_ > 0)) return maxFrameStep;
    // At 60 frames a second 1.5/60 is 0.025, so 0.05 holds; at 12 it is 0.125.
    return std::max(maxFrameStep, frameStepAllowance / intervalRate_);
}

void BuddyAnimator::updateClock() {
    double rate = 0;
    if (player_.needsFrames()) {
        rate = player_.wantsHighFrameRate() ? movingFramesPerSecond : idleRate;
    }
    rate = std::min(rate, maxRate);
    if (!(rate > 0)) rate = 0;
    // An unchanged rate leaves the running clock and its reference time alone.
    if (rate == frameRate_) return;

    frameRate_ = rate;
    if (rate == 0) {
        lastTick_.reset();
        intervalRate_ = 0;
        clock_->stop();
    } else {
        // Going from 12 to 60 keeps 12 until the next tick ends, so that tick may still cover
        // 0.125 s.
        intervalRate_ = intervalRate_ > 0 ? std::min(intervalRate_, rate) : rate;
        clock_->start(rate);
    }
}

} // namespace bramlo
