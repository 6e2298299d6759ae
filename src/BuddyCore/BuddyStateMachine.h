#pragma once

// The buddy's behaviour as a pure transition table, with how long each timed
// state lasts and the event that ends it.

#include "BuddyCore/BuddyTypes.h"

#include <optional>

namespace bramlo {

struct BuddyStateMachine {
    BuddyState state = BuddyState::hidden;
    bool isLateNight = false;  // the buddy rests sleepy instead of idle
    bool reduceMotion = false; // no looking around

    // The state an event leads to, or nothing when the event does not apply.
    static std::optional<BuddyState> transition(BuddyState from, BuddyEvent event, bool isLateNight, bool reduceMotion);
    // Applies an event; an event that does not apply keeps the state. Returns the state.
    BuddyState send(BuddyEvent event);

    // Seconds a timed state lasts (shorter ones with reduced motion); nothing for
    // states that last until an event comes.
    static std::optional<double> duration(BuddyState state, bool reduceMotion);
    static std::optional<BuddyEvent> finishingEvent(BuddyState state);

    bool operator==(const BuddyStateMachine&) const = default;
};

} // namespace bramlo
