#include "BuddyCore/BuddyTypes.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace bramlo {
namespace {

TEST(BuddyTypes, RawValuesRoundTripAndAreCaseSensitive) {
    for (BuddyState s : buddy_state::allCases) EXPECT_EQ(buddy_state::fromRawValue(buddy_state::rawValue(s)), s);
    for (BuddyEvent e : buddy_event::allCases) EXPECT_EQ(buddy_event::fromRawValue(buddy_event::rawValue(e)), e);
    for (PeekEdge e : peek_edge::allCases) EXPECT_EQ(peek_edge::fromRawValue(peek_edge::rawValue(e)), e);
    for (Personality p : personality::allCases) EXPECT_EQ(personality::fromRawValue(personality::rawValue(p)), p);

    EXPECT_EQ(buddy_state::rawValue(BuddyState::peekIn), "peekIn");
    EXPECT_EQ(buddy_event::rawValue(BuddyEvent::reactionFinished), "reactionFinished");
    EXPECT_EQ(peek_edge::rawValue(PeekEdge::bottom), "bottom");
    EXPECT_EQ(personality::rawValue(Personality::playful), "playful");
    EXPECT_FALSE(peek_edge::fromRawValue("Left"));
    EXPECT_FALSE(personality::fromRawValue(""));
    EXPECT_FALSE(buddy_state::fromRawValue("peek_in"));
}

TEST(BuddyTypes, OnlyHiddenIsInvisibleAndOnlyCalmStatesRest) {
    struct Case { BuddyState state; bool visible; bool resting; };
    const Case cases[] = {
        {BuddyState::hidden, false, false}, {BuddyState::peekIn, true, false}, {BuddyState::idle, true, true},
        {BuddyState::lookAround, true, true}, {BuddyState::wave, true, true}, {BuddyState::happy, true, false},
        {BuddyState::sad, true, false}, {BuddyState::sleepy, true, true}, {BuddyState::peekOut, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(buddy_state::isVisible(c.state), c.visible) << buddy_state::rawValue(c.state);
        EXPECT_EQ(buddy_state::isResting(c.state), c.resting) << buddy_state::rawValue(c.state);
    }
}

TEST(BuddyTypes, StagesCompareByCaseAndEdgeAndListRightFirst) {
    EXPECT_EQ(buddy_stage::all[0], BuddyStage::peek(PeekEdge::right));
    EXPECT_EQ(buddy_stage::all[1], BuddyStage::peek(PeekEdge::left));
    EXPECT_EQ(buddy_stage::all[3], BuddyStage::portrait());
    EXPECT_NE(BuddyStage::peek(PeekEdge::left), BuddyStage::peek(PeekEdge::right));
    EXPECT_NE(BuddyStage::portrait(), BuddyStage::peek(PeekEdge::right));
    EXPECT_FALSE(BuddyStage::portrait().edge());

    const std::unordered_set<BuddyStage> stages(buddy_stage::all.begin(), buddy_stage::all.end());
    EXPECT_EQ(stages.size(), 4u);
}

TEST(BuddyTypes, ContextsDifferingOnlyInSeedAreUnequal) {
    const PoseContext a{Personality::calm, BuddyStage::portrait(), false, 1};
    PoseContext b = a;
    EXPECT_EQ(a, b);
    b.seed = 2;
    EXPECT_NE(a, b);
}

} // namespace
} // namespace bramlo
