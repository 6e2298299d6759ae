// Bramlo as a character: identity, canvases, palettes, springs, and that it
// poses and draws through the shared choreography and the rig in its style.

#include "characters/BramloCharacter/BramloCharacter.h"
#include "characters/BramloCharacter/BramloPalette.h"
#include "characters/BramloCharacter/ChibiRig.h"

#include "BuddyCore/BuddyRegistry.h"
#include "BuddyCore/ChibiChoreography.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

TEST(BramloCharacter, IsACompleteCharacterOfItsOwn) {
    const BramloCharacter bramlo;
    EXPECT_EQ(bramlo.id(), "bramlo");
    EXPECT_EQ(bramlo.displayName(), "Bramlo");
    // Left and right peeks share one canvas size, the bottom peek is wider than it is tall, and
    // the portrait is two points taller than a side peek.
    EXPECT_EQ(bramlo.canvasSize(BuddyStage::peek(PeekEdge::left)), (Size{220, 270}));
    EXPECT_EQ(bramlo.canvasSize(BuddyStage::peek(PeekEdge::right)), (Size{220, 270}));
    EXPECT_EQ(bramlo.canvasSize(BuddyStage::peek(PeekEdge::bottom)), (Size{260, 200}));
    EXPECT_EQ(bramlo.canvasSize(BuddyStage::portrait()), (Size{220, 272}));
    EXPECT_EQ(bramlo.spring(Personality::calm), SpringParameters::calm());
    EXPECT_EQ(bramlo.spring(Personality::playful), SpringParameters::playful());
    // Only checks that a calm welcome line exists at seed 0, not what it says.
    EXPECT_FALSE(bramlo.voice().line(VoiceContext::welcome(), Personality::calm, 0).empty());
}

TEST(BramloCharacter, PosesAndDrawsInItsOwnStyle) {
    const BramloCharacter bramlo;
    // The character must pass this exact style to both the shared choreography and the rig, so
    // every comparison below uses this one value.
    const ChibiStyle expected{ChibiStyle::Crown::sprout, false, false, true, true, 0};
    EXPECT_EQ(BramloCharacter::style, expected);
    const PoseContext context{Personality::playful, BuddyStage::peek(PeekEdge::bottom), false, 7};
    for (BuddyState state : allCases<BuddyState>) {
        // For every state, the character's pose must equal the shared choreography's pose for the
        // same arguments and its style, so the character adds no posing of its own.
        EXPECT_EQ(bramlo.targetPose(state, 0.4, context), ChibiChoreography::pose(state, 0.4, context, expected));
    }
    BuddyPose pose;
    // A negative smile puts the pose away from the default, so the drawing comparison covers more
    // than a resting face.
    pose.mouthSmile = -0.5;
    for (const BuddyStage& stage : allCases<BuddyStage>) {
        EXPECT_EQ(bramlo.parts(pose, stage, BramloPalette::dark()),
                  ChibiRig::parts(pose, stage, BramloPalette::dark(), expected));
    }
}

TEST(BramloPalette, LightAndDarkAppearances) {
    const BramloCharacter bramlo;
    EXPECT_EQ(bramlo.palette(ColorScheme::light), BramloPalette::light());
    EXPECT_EQ(bramlo.palette(ColorScheme::dark), BramloPalette::dark());
    EXPECT_NE(BramloPalette::light(), BramloPalette::dark());

    // The brand colour is written as 8-bit channels divided into the 0 to 1 range that RGBA uses,
    // with full alpha.
    EXPECT_EQ(BramloPalette::brandTeal(), (RGBA{46 / 255.0, 196 / 255.0, 182 / 255.0, 1}));
    EXPECT_EQ(BramloPalette::light().primary, BramloPalette::brandTeal());
    EXPECT_EQ(BramloPalette::light().reflection, BramloPalette::brandTeal());
    // The rim: invisible in light appearance, a pale translucent teal in dark.
    EXPECT_EQ(BramloPalette::light().rim, RGBA::fromHex(0xFFFFFF, 0));
    EXPECT_EQ(BramloPalette::dark().rim, RGBA::fromHex(0xB9FFF6, 0.6));
    EXPECT_EQ(BramloPalette::dark().primary, RGBA::fromHex(0x38CDBF));
    EXPECT_EQ(BramloPalette::dark().face, RGBA::fromHex(0xF7E7D3));
    EXPECT_EQ(BramloPalette::light().sleepy, RGBA::fromHex(0x8E9BFF));
    EXPECT_EQ(BramloPalette::dark().earInner, RGBA::fromHex(0xFFB3C1));
}

TEST(BramloCharacter, NeverClashesWithTheOfferedBuddies) {
    // A default-constructed character's id is compared as a string against each of the four
    // offered buddies' ids.
    for (const char* offered : {"dav", "veda", "zove", "dezo"}) EXPECT_NE(BramloCharacter().id(), offered);
}

} // namespace
} // namespace bramlo
