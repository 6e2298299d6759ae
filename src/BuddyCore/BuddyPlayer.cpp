/*
 * Drives one buddy: the state machine holds the state, the character gives the target pose for it,
 * the springs ease the pose there, and an overlay adds blinking, breathing and sprout sway on top.
 * advance is the per-frame entry; it clamps time, finishes timed states, starts look-arounds, then
 * moves the pose. The context's seed makes look-around delays and blinks repeatable. The
 * frame-rate queries tell the caller when frames are needed and when a low rate will do.
 */
#include "BuddyCore/BuddyPlayer.h"

#include "BuddyCore/BlinkSchedule.h"
#include "BuddyCore/DeterministicMath.h"
#include "BuddyCore/DeterministicRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace bramlo {
namespace {

constexpr double twoPi = 2 * std::numbers::pi;
// Settled means every channel within 0.002 of its target and moving slower than 0.01 per second.
constexpr double settleTolerance = 0.002;
// Below this the sliding pose counts as gone from the screen.
constexpr double offScreen = 0.02;
// Resting states drop to the low frame rate once they have settled in.
constexpr double restSettleTime = 0.6;
// Every look-around draws from its own stream: the seed moved on by a prime per look.
constexpr std::uint64_t lookAroundStride = 7919;

bool isRestState(BuddyState s) { return s == BuddyState::idle || s == BuddyState::sleepy; }

} // namespace

BuddyPlayer::BuddyPlayer(SharedBuddyCharacter character, const PoseContext& context, bool isLateNight)
    : character_(std::move(character)), context_(context), pose_(BuddyPose::hidden()) {
    // Every later call dereferences the character, so null is rejected up front.
    if (!character_) throw std::invalid_argument("BuddyPlayer needs a character");
    machine_ = BuddyStateMachine{BuddyState::hidden, isLateNight, context.reduceMotion};
    motion_ = BuddyMotion(BuddyPose::hidden(), character_->spring(context.personality));
    // Delays are compared with timeInState_, so they count from entering the state.
    nextLookAround_ = lookAroundDelay();
}

double BuddyPlayer::lookAroundDelay() const {
    // The k-th look uses seed + k * 7919, so one seed always gives the same delays; a calm buddy
    // waits 10 + 6u seconds (13 s for u = 0.5), others 6 + 4u (8 s).
    DeterministicRandom random(context_.seed + static_cast<std::uint64_t>(lookArounds_) * lookAroundStride);
    const double u = random.nextFraction();
    return context_.personality == Personality::calm ? 10 + 6 * u : 6 + 4 * u;
}

std::optional<BuddyTransition> BuddyPlayer::send(BuddyEvent event) {
    const BuddyState from = machine_.state;
    const BuddyState to = machine_.send(event);
    // An event the machine ignores resets no clock and reports nothing.
    if (to == from) return std::nullopt;
    timeInState_ = 0;
    // The fresh delay uses lookArounds_, which startLookAroundWhenDue raises before sending, so
    // each look-around gets a new stream.
    if (to == BuddyState::idle) nextLookAround_ = lookAroundDelay();
    return BuddyTransition{from, to, event};
}

std::optional<BuddyTransition> BuddyPlayer::finishTimedState() {
    const BuddyState state = machine_.state;
    const auto duration = BuddyStateMachine::duration(state, context_.reduceMotion);
    // States without a duration never finish by time; they wait for an outside event.
    if (!duration || timeInState_ < *duration) return std::nullopt;
    // The peek-out lasts as long as the spring needs to take the buddy off screen.
    if (state == BuddyState::peekOut && !(motion_.pose.slide < offScreen && motion_.pose.gripReveal < offScreen)) {
        return std::nullopt;
    }
    return send(*BuddyStateMachine::finishingEvent(state));
}

std::optional<BuddyTransition> BuddyPlayer::startLookAroundWhenDue() {
    // Reduced motion never looks around.
    if (machine_.state != BuddyState::idle || context_.reduceMotion || nextLookAround_ > timeInState_) {
        return std::nullopt;
    }
    ++lookArounds_;
    return send(BuddyEvent::lookAround);
}

std::vector<BuddyTransition> BuddyPlayer::advance(double dt) {
    // Clamping to maxStep keeps a long stall from pushing timers and springs far ahead in one
    // frame.
    if (!(dt > 0) || !std::isfinite(dt)) return {};
    dt = std::min(dt, maxStep);
    timeInState_ += dt;
    time_ += dt;

    std::vector<BuddyTransition> transitions;
    // The timed state finishes before the look-around check, so one advance yields at most two
    // transitions and the target pose below already reflects them.
    if (auto finished = finishTimedState()) transitions.push_back(*finished);
    if (auto look = startLookAroundWhenDue()) transitions.push_back(*look);

    const BuddyPose target = targetPose();
    if (context_.reduceMotion) {
        // With reduced motion the pose jumps straight to the target instead of easing.
        motion_.snap(target);
    } else {
        motion_.step(target, dt);
    }
    overlay();
    return transitions;
}

double BuddyPlayer::blinkClock() const {
    // A sleepy buddy blinks more slowly.
    return machine_.state == BuddyState::sleepy ? time_ * 0.6 : time_;
}

void BuddyPlayer::overlay() {
    // The overlay writes to a copy, so blinks and breathing never feed back into the springs.
    pose_ = motion_.pose;
    const BuddyState state = machine_.state;
    if (state == BuddyState::hidden) return;

    // A happy buddy's eyes are smiling shut already.
    if (state != BuddyState::happy) {
        // Scales the spring's eye opening by what the blink leaves open; e.g. a closedAmount of
        // 0.5 halves it.
        pose_.eyeOpen = motion_.pose.eyeOpen * (1 - BlinkSchedule::closedAmount(blinkClock(), context_.seed));
    }
    if (context_.reduceMotion) return;

    const double breathPeriod = state == BuddyState::sleepy ? 4.6 : 3.4;
    // Runs from 0 to 1, one cycle every 3.4 s awake or 4.6 s sleepy.
    pose_.breathe = 0.5 + 0.5 * DeterministicMath::sin(twoPi * time_ / breathPeriod);
    // The sprout trails the body's movement and sways on its own.
    pose_.sproutSway = motion_.pose.sproutSway - 0.05 * motion_.velocity.lean - 0.06 * motion_.velocity.headTilt +
                       3 * DeterministicMath::sin(twoPi * time_ / 2.7);
}

void BuddyPlayer::setLateNight(bool isLateNight) { machine_.isLateNight = isLateNight; }

void BuddyPlayer::setContext(const PoseContext& context) {
    context_ = context;
    machine_.reduceMotion = context.reduceMotion;
    motion_.spring = character_->spring(context.personality);
}

BuddyPose BuddyPlayer::targetPose() const { return character_->targetPose(machine_.state, timeInState_, context_); }

bool BuddyPlayer::needsFrames() const {
    if (machine_.state != BuddyState::hidden) return true;
    // A hidden buddy still needs frames until its slide off the screen has settled.
    return !motion_.isSettled(character_->targetPose(BuddyState::hidden, timeInState_, context_), settleTolerance);
}

bool BuddyPlayer::wantsHighFrameRate() const {
    // A resting state settled for 0.6 s needs the high rate only around blinks.
    if (isRestState(machine_.state) && timeInState_ >= restSettleTime) return isBlinking();
    return true;
}

bool BuddyPlayer::isBlinking() const {
    // Looking ahead lets the clock speed up just before a blink starts.
    const double t = blinkClock();
    for (double ahead : {0.0, 0.05, 0.1}) {
        if (BlinkSchedule::closedAmount(t + ahead, context_.seed) > 0) return true;
    }
    return false;
}

} // namespace bramlo
