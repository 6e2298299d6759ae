#pragma once

// The vector rig in every optional feature Bramlo does without (cat ears, eye
// mask, cape, and neither tummy patch nor drawstrings), so the renderers are
// tested on every kind of part the rig can make.

#include "BuddyCore/ChibiChoreography.h"
#include "characters/BramloCharacter/BramloCharacter.h"
#include "characters/BramloCharacter/ChibiRig.h"

namespace bramlo::testing {

class DressedCharacter final : public BuddyCharacter {
public:
    static constexpr ChibiStyle style{ChibiStyle::Crown::catEars, true, true, false, false, 0.6};

    std::string id() const override { return "dressed"; }
    std::string displayName() const override { return "Dressed"; }
    Size canvasSize(const BuddyStage& stage) const override { return bramlo_.canvasSize(stage); }
    BuddyPalette palette(ColorScheme scheme) const override { return bramlo_.palette(scheme); }
    std::vector<BuddyPart> parts(const BuddyPose& pose, const BuddyStage& stage,
                                 const BuddyPalette& palette) const override {
        return ChibiRig::parts(pose, stage, palette, style);
    }
    BuddyPose targetPose(BuddyState state, double t, const PoseContext& context) const override {
        return ChibiChoreography::pose(state, t, context, style);
    }
    SpringParameters spring(Personality personality) const override { return bramlo_.spring(personality); }
    const BuddyVoice& voice() const override { return bramlo_.voice(); }

private:
    BramloCharacter bramlo_;
};

} // namespace bramlo::testing
