#pragma once

// The small value types the buddy engine speaks in: states and events, the
// screen edge, the personality, the stage a buddy is drawn on, and the context
// of a target-pose computation.

#include "Support/RawValue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace bramlo {

enum class BuddyState { hidden, peekIn, idle, lookAround, wave, happy, sad, sleepy, peekOut };

enum class BuddyEvent {
    show,
    peekInFinished,
    lookAround,
    lookAroundFinished,
    greet,
    waveFinished,
    done,
    snooze,
    reactionFinished,
    dismiss,
    peekOutFinished
};

struct BuddyTransition {
    BuddyState from;
    BuddyState to;
    BuddyEvent event;
    bool operator==(const BuddyTransition&) const = default;
};

enum class PeekEdge { left, right, bottom };

enum class Personality { calm, playful };

template <>
inline constexpr std::array<BuddyState, 9> allCases<BuddyState>{BuddyState::hidden, BuddyState::peekIn,
                                                                BuddyState::idle,   BuddyState::lookAround,
                                                                BuddyState::wave,   BuddyState::happy,
                                                                BuddyState::sad,    BuddyState::sleepy,
                                                                BuddyState::peekOut};
std::string_view rawValue(BuddyState state);
inline bool isVisible(BuddyState s) { return s != BuddyState::hidden; }
inline bool isResting(BuddyState s) {
    return s == BuddyState::idle || s == BuddyState::lookAround || s == BuddyState::wave || s == BuddyState::sleepy;
}

template <>
inline constexpr std::array<BuddyEvent, 11> allCases<BuddyEvent>{BuddyEvent::show,
                                                                 BuddyEvent::peekInFinished,
                                                                 BuddyEvent::lookAround,
                                                                 BuddyEvent::lookAroundFinished,
                                                                 BuddyEvent::greet,
                                                                 BuddyEvent::waveFinished,
                                                                 BuddyEvent::done,
                                                                 BuddyEvent::snooze,
                                                                 BuddyEvent::reactionFinished,
                                                                 BuddyEvent::dismiss,
                                                                 BuddyEvent::peekOutFinished};
std::string_view rawValue(BuddyEvent event);

template <>
inline constexpr std::array<PeekEdge, 3> allCases<PeekEdge>{PeekEdge::left, PeekEdge::right, PeekEdge::bottom};
std::string_view rawValue(PeekEdge edge);

template <>
inline constexpr std::array<Personality, 2> allCases<Personality>{Personality::calm, Personality::playful};
std::string_view rawValue(Personality p);

// Where a buddy is drawn: peeking from a screen edge, or upright and whole.
class BuddyStage {
public:
    static constexpr BuddyStage peek(PeekEdge edge) { return BuddyStage(false, edge); }
    static constexpr BuddyStage portrait() { return BuddyStage(true, PeekEdge::right); }

    constexpr bool isPortrait() const { return portrait_; }
    // The edge of a peek stage; nothing for the portrait.
    constexpr std::optional<PeekEdge> edge() const { return portrait_ ? std::nullopt : std::optional(edge_); }

    constexpr bool operator==(const BuddyStage& o) const {
        return portrait_ == o.portrait_ && (portrait_ || edge_ == o.edge_);
    }

private:
    constexpr BuddyStage(bool portrait, PeekEdge edge) : portrait_(portrait), edge_(edge) {}
    bool portrait_;
    PeekEdge edge_;
};

// Right before left.
template <>
inline constexpr std::array<BuddyStage, 4> allCases<BuddyStage>{BuddyStage::peek(PeekEdge::right),
                                                                BuddyStage::peek(PeekEdge::left),
                                                                BuddyStage::peek(PeekEdge::bottom),
                                                                BuddyStage::portrait()};

// The context every target pose is computed in. The seed is per appearance and
// drives every random-looking choice (blinks, look-around delays and sides).
struct PoseContext {
    Personality personality = Personality::playful;
    BuddyStage stage = BuddyStage::peek(PeekEdge::right);
    bool reduceMotion = false;
    std::uint64_t seed = 0;
    bool operator==(const PoseContext&) const = default;
};

} // namespace bramlo

// Stages key caches (parts per stage, layouts); a portrait hashes alike whatever edge it was built with.
template <>
struct std::hash<bramlo::BuddyStage> {
    std::size_t operator()(const bramlo::BuddyStage& stage) const noexcept {
        const auto edge = stage.edge();
        return edge ? static_cast<std::size_t>(*edge) : 3u;
    }
};
