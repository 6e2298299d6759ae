/*
 * Provides a minimal BuddyCharacter for engine tests. targetPose defers to ChibiChoreography with
 * a fixed style. parts draws one solid rect whose height follows the pose's slide. spring returns
 * an injected SpringParameters when one is given, and the calm or playful preset otherwise.
 * makeTestCharacter and contextWith build the shared character and the PoseContext that tests pass
 * to the animator together.
 */
#pragma once

// A small character for the engine's tests: the shared choreography with no
// swagger, the calm and playful springs, and one solid part per pose. It stands
// in for the real buddies, which live in their own modules.

#include "BuddyCore/BuddyCharacter.h"
#include "BuddyCore/ChibiChoreography.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace bramlo::testing {

// Reports exactly one variant and always answers with a single ellipsis character, so voice output
// never depends on the script.
class SilentVoice final : public BuddyVoice {
public:
    using BuddyVoice::line;
    int variantCount(const VoiceContext&, Personality) const override { return 1; }
    std::string line(const VoiceContext&, Personality, int) const override { return "…"; }
};

inline constexpr ChibiStyle plainStyle{ChibiStyle::Crown::sprout, false, false, true, true, 0};

class TestCharacter final : public BuddyCharacter {
public:
    explicit TestCharacter(std::string id = "test", std::optional<SpringParameters> spring = std::nullopt)
        : id_(std::move(id)), spring_(spring) {}

    std::string id() const override { return id_; }
    std::string displayName() const override { return "Test " + id_; }
    Size canvasSize(const BuddyStage& stage) const override { return stageCanvasSize(stage); }
    BuddyPalette palette(ColorScheme) const override { return BuddyPalette{}; }
    // Draws one body part filled with palette.primary from the default-constructed palette.
    std::vector<BuddyPart> parts(const BuddyPose& pose, const BuddyStage& stage,
                                 const BuddyPalette& palette) const override {
        const Size size = canvasSize(stage);
        // The rect is pinned to the canvas bottom and grows upward with slide. Slide 0.5 on a
        // 270-high canvas gives y 135 and height 135, and slide 0 gives an empty rect at the
        // bottom.
        const double height = size.height * pose.clamped().slide;
        return {BuddyPart{BuddyPartID::body, BuddyPath::rect({0, size.height - height, size.width, height}),
                          BuddyPaint::solid(palette.primary)}};
    }
    BuddyPose targetPose(BuddyState state, double t, const PoseContext& context) const override {
        return ChibiChoreography::pose(state, t, context, plainStyle);
    }
    SpringParameters spring(Personality personality) const override {
        // An injected spring overrides the personality, so both calm and playful runs use the same
        // motion.
        if (spring_) return *spring_;
        return personality == Personality::calm ? SpringParameters::calm() : SpringParameters::playful();
    }
    const BuddyVoice& voice() const override { return voice_; }

private:
    std::string id_;
    std::optional<SpringParameters> spring_; // one spring for both personalities
    SilentVoice voice_;
};

inline SharedBuddyCharacter makeTestCharacter(std::string id = "test",
                                              std::optional<SpringParameters> spring = std::nullopt) {
    // Shared as const, so several animators in a test can hold the same character.
    return std::make_shared<const TestCharacter>(std::move(id), spring);
}

inline PoseContext contextWith(Personality personality, std::uint64_t seed = 1, bool reduceMotion = false,
                               BuddyStage stage = BuddyStage::peek(PeekEdge::right)) {
    // The aggregate's member order is personality, stage, reduce-motion, seed, which differs from
    // this function's parameter order.
    return PoseContext{personality, stage, reduceMotion, seed};
}

} // namespace bramlo::testing
