/*
 * Maps each enumerator of the engine's four enums to its name, spelled like the enumerator itself.
 * Every switch covers all enumerators; the return after each switch is reached only by a value
 * outside the enum, which then gets a fixed fallback name.
 */
#include "BuddyCore/BuddyTypes.h"

#include "Support/RawValue.h"

namespace bramlo {

std::string_view rawValue(BuddyState state) {
    switch (state) {
    case BuddyState::hidden: return "hidden";
    case BuddyState::peekIn: return "peekIn";
    case BuddyState::idle: return "idle";
    case BuddyState::lookAround: return "lookAround";
    case BuddyState::wave: return "wave";
    case BuddyState::happy: return "happy";
    case BuddyState::sad: return "sad";
    case BuddyState::sleepy: return "sleepy";
    case BuddyState::peekOut: return "peekOut";
    }
    // An out-of-range state is named as hidden.
    return "hidden";
}

std::string_view rawValue(BuddyEvent event) {
    switch (event) {
    case BuddyEvent::show: return "show";
    case BuddyEvent::peekInFinished: return "peekInFinished";
    case BuddyEvent::lookAround: return "lookAround";
    case BuddyEvent::lookAroundFinished: return "lookAroundFinished";
    case BuddyEvent::greet: return "greet";
    case BuddyEvent::waveFinished: return "waveFinished";
    case BuddyEvent::done: return "done";
    case BuddyEvent::snooze: return "snooze";
    case BuddyEvent::reactionFinished: return "reactionFinished";
    case BuddyEvent::dismiss: return "dismiss";
    case BuddyEvent::peekOutFinished: return "peekOutFinished";
    }
    // An out-of-range event is named as show.
    return "show";
}

std::string_view rawValue(PeekEdge edge) {
    switch (edge) {
    case PeekEdge::left: return "left";
    case PeekEdge::right: return "right";
    case PeekEdge::bottom: return "bottom";
    }
    // The fallback matches the edge PoseContext defaults to and the one portrait() is built with.
    return "right";
}

std::string_view rawValue(Personality p) {
    switch (p) {
    case Personality::calm: return "calm";
    case Personality::playful: return "playful";
    }
    // The fallback matches PoseContext's default personality.
    return "playful";
}

} // namespace bramlo
