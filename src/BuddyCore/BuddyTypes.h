#pragma once

// The small value types the buddy engine speaks in: states and events, the
// screen edge, the personality, the stage a buddy is drawn on, and the context
// of a target-pose computation.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace bramlo {

enum class BuddyState { hidden, peekIn, idle, lookAround, wave, happy, sad, sleepy, peekOut };

enum class BuddyEvent {
    show, peekInFinished, lookAround, lookAroundFinished, greet, waveFinished,
    done, snooze, reactionFinished, dismiss, peekOutFinished
};

struct BuddyTransition {
    BuddyState from;
    BuddyState to;
    BuddyEvent event;
    bool operator==(const BuddyTransition&) const = default;
};

enum class PeekEdge { left, right, bottom };

enum class Personality { calm, playful };

namespace buddy_state {
inline constexpr std::array<BuddyState, 9> allCases{
    BuddyState::hidden, BuddyState::peekIn, BuddyState::idle, BuddyState::lookAround, BuddyState::wave,
    BuddyState::happy, BuddyState::sad, BuddyState::sleepy, BuddyState::peekOut};
std::string_view rawValue(BuddyState state);
std::optional<BuddyState> fromRawValue(std::string_view raw);
inline bool isVisible(BuddyState s) { return s != BuddyState::hidden; }
inline bool isResting(BuddyState s) {
    return s == BuddyState::idle || s == BuddyState::lookAround || s == BuddyState::wave || s == BuddyState::sleepy;
}
} // namespace buddy_state

namespace buddy_event {
inline constexpr std::array<BuddyEvent, 11> allCases{
    BuddyEvent::show, BuddyEvent::peekInFinished, BuddyEvent::lookAround, BuddyEvent::lookAroundFinished,
    BuddyEvent::greet, BuddyEvent::waveFinished, BuddyEvent::done, BuddyEvent::snooze, BuddyEvent::reactionFinished,
    BuddyEvent::dismiss, BuddyEvent::peekOutFinished};
std::string_view rawValue(BuddyEvent event);
std::optional<BuddyEvent> fromRawValue(std::string_view raw);
} // namespace buddy_event

namespace peek_edge {
inline constexpr std::array<PeekEdge, 3> allCases{PeekEdge::left, PeekEdge::right, PeekEdge::bottom};
std::string_view rawValue(PeekEdge edge);
std::optional<PeekEdge> fromRawValue(std::string_view raw);
} // namespace peek_edge

namespace personality {
inline constexpr std::array<Personality, 2> allCases{Personality::calm, Personality::playful};
std::string_view rawValue(Personality p);
std::optional<Personality> fromRawValue(std::string_view raw);
} // namespace personality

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

namespace buddy_stage {
// Right before left.
inline constexpr std::array<BuddyStage, 4> all{
    BuddyStage::peek(PeekEdge::right), BuddyStage::peek(PeekEdge::left), BuddyStage::peek(PeekEdge::bottom),
    BuddyStage::portrait()};
} // namespace buddy_stage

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
