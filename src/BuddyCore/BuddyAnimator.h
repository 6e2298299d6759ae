#pragma once

// The live owner of one buddy on screen. It runs a player from a frame clock,
// reports every change of state and every new pose, and adapts its rate: 60
// frames a second while anything moves, 12 while the buddy merely rests between
// blinks, none while it is hidden and at rest. Main thread only.

#include "BuddyCore/BuddyPlayer.h"
#include "BuddyCore/FrameClock.h"
#include "Support/ChangeObservers.h"

#include <functional>
#include <memory>
#include <optional>

namespace bramlo {

class BuddyAnimator {
public:
    // Hidden, with no clock running until the first event. A null character or
    // clock is a programming error and throws std::invalid_argument.
    BuddyAnimator(SharedBuddyCharacter character, const PoseContext& context, bool isLateNight,
                  std::unique_ptr<FrameClock> clock);
    ~BuddyAnimator();
    BuddyAnimator(const BuddyAnimator&) = delete;
    BuddyAnimator& operator=(const BuddyAnimator&) = delete;

    // Called for every change of state, whether sent or timed out. A handler may
    // send further events, or replace either callback, while it runs.
    std::function<void(const BuddyTransition&)> onTransition;
    // Called after every tick with the new pose.
    std::function<void(const BuddyPose&)> onFrame;

    // Views that redraw when the buddy changes (state, pose, context).
    ChangeObservers::Id observe(std::function<void()> observer) { return observers_.add(std::move(observer)); }
    void unobserve(ChangeObservers::Id id) { observers_.remove(id); }

    const BuddyPose& pose() const { return player_.pose(); }
    BuddyState state() const { return player_.state(); }
    bool needsFrames() const { return player_.needsFrames(); }
    bool wantsHighFrameRate() const { return player_.wantsHighFrameRate(); }
    const BuddyCharacter& character() const { return player_.character(); }
    const SharedBuddyCharacter& sharedCharacter() const { return player_.sharedCharacter(); }
    const BuddyPlayer& player() const { return player_; }

    const PoseContext& context() const { return player_.context(); }
    // Keeps the state, times and pose; applies reduce-motion and the spring of
    // the personality. The clock is not touched.
    void setContext(const PoseContext& context);

    // Feeds an event to the player; reports the transition, if any, then
    // re-evaluates the clock (also when the event changed nothing).
    void send(BuddyEvent event);
    // Takes effect at the next return to rest; the clock is not touched.
    void setLateNight(bool isLateNight);

    // One frame. The first tick after a start only sets the reference time. A
    // step is at most 0.05 s, or a frame and a half of the slowest rate the
    // clock ran at since the last tick when that is longer: a stalled thread or
    // a sleep does not make the buddy jump, yet a resting buddy at 12 frames a
    // second still moves in real time. A clock going backwards advances nothing.
    void tick(FrameInstant now);

    // The rate of the running clock; 0 when stopped.
    double frameRate() const { return frameRate_; }
    std::optional<FrameInstant> lastTick() const { return lastTick_; }

    // The cap on every rate, shared by all animators (the developer setting
    // "BramloDebugFPS"). A value that is not finite is ignored and a positive one
    // under 1 counts as 1, so a bad setting can never freeze the animation or
    // make the clock spin; 0 or below keeps every clock stopped.
    static double maxFramesPerSecond();
    static void setMaxFramesPerSecond(double framesPerSecond);
    // The rate while resting between blinks, sanitised the same way.
    static double idleFramesPerSecond();
    static void setIdleFramesPerSecond(double framesPerSecond);

    static constexpr double movingFramesPerSecond = 60;
    static constexpr double maxFrameStep = 0.05;
    // How many frame intervals of the running rate one tick may cover: a tick
    // may come half a frame late without the buddy losing time.
    static constexpr double frameStepAllowance = 1.5;

private:
    void updateClock();
    double maxStep() const;
    // Calls a callback through a copy, so it may replace itself; false when the
    // callback destroyed this animator.
    template <typename Callback, typename... Args>
    bool invoke(const Callback& callback, Args&&... args);

    BuddyPlayer player_;
    std::unique_ptr<FrameClock> clock_;
    std::optional<FrameInstant> lastTick_;
    double frameRate_ = 0;
    // The slowest rate the clock ran at since the last tick; it bounds the next step.
    double intervalRate_ = 0;
    ChangeObservers observers_;
    // Cleared on destruction: callbacks that destroy the animator end its work.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace bramlo
