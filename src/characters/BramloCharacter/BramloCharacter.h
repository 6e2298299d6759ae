#pragma once

// Bramlo, the program's own vector buddy: the rig in the brand colours with the
// shared choreography and its own voice. No buddy list offers it; its glyph is
// the tray icon.

#include "BuddyCore/BuddyCharacter.h"
#include "BuddyCore/ChibiStyle.h"
#include "characters/BramloCharacter/BramloVoice.h"

namespace bramlo {

class BramloCharacter final : public BuddyCharacter {
public:
    static constexpr ChibiStyle style{ChibiStyle::Crown::sprout, false, false, true, true, 0};

    BramloCharacter() = default;

    std::string id() const override { return "bramlo"; }
    std::string displayName() const override { return "Bramlo"; }
    Size canvasSize(const BuddyStage& stage) const override;
    BuddyPalette palette(ColorScheme scheme) const override;
    std::vector<BuddyPart> parts(const BuddyPose& pose, const BuddyStage& stage,
                                 const BuddyPalette& palette) const override;
    BuddyPose targetPose(BuddyState state, double timeInState, const PoseContext& context) const override;
    SpringParameters spring(Personality personality) const override;
    const BuddyVoice& voice() const override { return voice_; }

    // The head's silhouette fitted into `rect` (aspect kept, centred): sprout,
    // hood, face opening and eyes as separate overlapping outlines. Meant to be
    // filled with the even-odd rule, which leaves the face open and the eyes
    // solid inside it.
    static BuddyPath glyph(const Rect& rect);

private:
    BramloVoice voice_;
};

} // namespace bramlo
