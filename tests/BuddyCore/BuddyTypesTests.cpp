/*
 * Checks the shared enums and value types. Each enum's raw string name converts back to the same
 * case, and variants in case or spelling are rejected. Visibility and resting are fixed per state,
 * stages compare and hash by kind and edge, and pose contexts compare on every field including the
 * seed.
 */
#include "BuddyCore/BuddyTypes.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace bramlo {
namespace {

TEST(BuddyTypes, RawValuesRoundTripAndAreCaseSensitive) {
    for (BuddyState s : allCases<BuddyState>) EXPECT_EQ(fromRawValue<BuddyState>(rawValue(s)), s);
    for (BuddyEvent e : allCases<BuddyEvent>) EXPECT_EQ(fromRawValue<BuddyEvent>(rawValue(e)), e);
    for (PeekEdge e : allCases<PeekEdge>) EXPECT_EQ(fromRawValue<PeekEdge>(rawValue(e)), e);
    for (Personality p : allCases<Personality>) EXPECT_EQ(fromRawValue<Personality>(rawValue(p)), p);

    EXPECT_EQ(rawValue(BuddyState::peekIn), "peekIn");
    EXPECT_EQ(rawValue(BuddyEvent::reactionFinished), "reactionFinished");
    EXPECT_EQ(rawValue(PeekEdge::bottom), "bottom");
    EXPECT_EQ(rawValue(Personality::playful), "playful");
    // Matching is exact: a capitalised, empty or snake_case spelling yields no value.
    EXPECT_FALSE(fromRawValue<PeekEdge>("Left"));
    EXPECT_FALSE(fromRawValue<Personality>(""));
    EXPECT_FALSE(fromRawValue<BuddyState>("peek_in"));
}

TEST(BuddyTypes, OnlyHiddenIsInvisibleAndOnlyCalmStatesRest) {
    struct Case {
        BuddyState state;
        bool visible;
        bool resting;
    };
    // Only hidden is invisible. The resting states are idle, lookAround, wave and sleepy, while
    // the entering, leaving and reaction states are not.
    const Case cases[] = {
        {BuddyState::hidden, false, false},   {BuddyState::peekIn, true, false}, {BuddyState::idle, true, true},
        {BuddyState::lookAround, true, true}, {BuddyState::wave, true, true},    {BuddyState::happy, true, false},
        {BuddyState::sad, true, false},       {BuddyState::sleepy, true, true},  {BuddyState::peekOut, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isVisible(c.state), c.visible) << rawValue(c.state);
        EXPECT_EQ(isResting(c.state), c.resting) << rawValue(c.state);
    }
}

TEST(BuddyTypes, StagesCompareByCaseAndEdgeAndListRightFirst) {
    EXPECT_EQ(allCases<BuddyStage>[0], BuddyStage::peek(PeekEdge::right));
    EXPECT_EQ(allCases<BuddyStage>[1], BuddyStage::peek(PeekEdge::left));
    EXPECT_EQ(allCases<BuddyStage>[3], BuddyStage::portrait());
    EXPECT_NE(BuddyStage::peek(PeekEdge::left), BuddyStage::peek(PeekEdge::right));
    EXPECT_NE(BuddyStage::portrait(), BuddyStage::peek(PeekEdge::right));
    // A portrait stage carries no edge, so edge() returns an empty optional.
    EXPECT_FALSE(BuddyStage::portrait().edge());

    // Building an unordered_set needs a hash for BuddyStage; four elements means all listed stages
    // are distinct.
    const std::unordered_set<BuddyStage> stages(allCases<BuddyStage>.begin(), allCases<BuddyStage>.end());
    EXPECT_EQ(stages.size(), 4u);
}

TEST(BuddyTypes, ContextsDifferingOnlyInSeedAreUnequal) {
    const PoseContext a{Personality::calm, BuddyStage::portrait(), false, 1};
    PoseContext b = a;
    EXPECT_EQ(a, b);
    // Only the seed differs here, so equality must take it into account.
    b.seed = 2;
    EXPECT_NE(a, b);
}

} // namespace
} // namespace bramlo
