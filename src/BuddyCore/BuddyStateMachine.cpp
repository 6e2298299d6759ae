/*
 * A switch maps a state and an event, plus the late-night and reduce-motion flags, to the next
 * state; send applies that to the stored state. duration and finishingEvent describe the timed
 * states. peekIn, lookAround, wave, happy, sad and peekOut each have a length and the event that
 * ends them; hidden, idle and sleepy have neither. An event that does not apply yields nothing
 * rather than an error.
 */
#include "BuddyCore/BuddyStateMachine.h"

namespace bramlo {
namespace {

using S = BuddyState;
using E = BuddyEvent;

// The states in which the buddy is present and can still react.
bool isAttentive(S s) { return s == S::peekIn || s == S::idle || s == S::lookAround || s == S::wave || s == S::sleepy; }

// Both the end of a peek-in and the end of a wave land here, so the late-night flag at that moment
// picks sleepy or idle.
S restState(bool isLateNight) { return isLateNight ? S::sleepy : S::idle; }

} // namespace

std::optional<BuddyState> BuddyStateMachine::transition(BuddyState from, BuddyEvent event, bool isLateNight,
                                                        bool reduceMotion) {
    switch (event) {
    case E::show:
        // Showing during peekOut restarts the peek-in, so the buddy can come back mid-exit; show
        // while already in is ignored.
        if (from == S::hidden || from == S::peekOut) return S::peekIn;
        break;
    case E::peekInFinished:
        if (from == S::peekIn) return restState(isLateNight);
        break;
    case E::lookAround:
        // With reduced motion the event is dropped and the buddy stays idle.
        if (from == S::idle && !reduceMotion) return S::lookAround;
        break;
    case E::lookAroundFinished:
        // A look-around only starts from idle, so it returns there even late at night.
        if (from == S::lookAround) return S::idle;
        break;
    case E::greet:
        // A greeting is ignored during peekIn, happy, sad and peekOut.
        if (from == S::idle || from == S::lookAround || from == S::sleepy) return S::wave;
        break;
    case E::waveFinished:
        if (from == S::wave) return restState(isLateNight);
        break;
    case E::done:
        if (isAttentive(from)) return S::happy;
        break;
    case E::snooze:
        if (isAttentive(from)) return S::sad;
        break;
    case E::reactionFinished:
        if (from == S::happy || from == S::sad) return S::peekOut;
        break;
    case E::dismiss:
        // Every visible state except peekOut itself, so a second dismiss while leaving does
        // nothing.
        if (isAttentive(from) || from == S::happy || from == S::sad) return S::peekOut;
        break;
    case E::peekOutFinished:
        if (from == S::peekOut) return S::hidden;
        break;
    }
    // Reached when the event's condition fails for this state.
    return std::nullopt;
}

BuddyState BuddyStateMachine::send(BuddyEvent event) {
    // The stored flags are read at the moment of sending, not when the state was entered.
    if (const auto next = transition(state, event, isLateNight, reduceMotion)) state = *next;
    return state;
}

std::optional<double> BuddyStateMachine::duration(BuddyState state, bool reduceMotion) {
    switch (state) {
    case S::peekIn: return reduceMotion ? 0.35 : 1.1;
    // lookAround and wave ignore reduceMotion; lookAround cannot even start with it set.
    case S::lookAround: return 1.8;
    case S::wave: return 1.3;
    case S::happy: return reduceMotion ? 0.8 : 1.1;
    case S::sad: return reduceMotion ? 0.8 : 1.0;
    case S::peekOut: return reduceMotion ? 0.3 : 0.6;
    case S::hidden:
    case S::idle:
    case S::sleepy: return std::nullopt;
    }
    // Only a value outside the enum gets here.
    return std::nullopt;
}

std::optional<BuddyEvent> BuddyStateMachine::finishingEvent(BuddyState state) {
    switch (state) {
    case S::peekIn: return E::peekInFinished;
    case S::lookAround: return E::lookAroundFinished;
    case S::wave: return E::waveFinished;
    case S::happy:
    case S::sad: return E::reactionFinished;
    case S::peekOut: return E::peekOutFinished;
    case S::hidden:
    case S::idle:
    case S::sleepy: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace bramlo
