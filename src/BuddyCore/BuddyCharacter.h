#pragma once

// What the engine knows of a buddy. Characters are immutable values shared by
// pointer, so they are copied freely (registry, players, views) and never change
// under anyone holding them.

#include "BuddyCore/BuddyGeometry.h"
#include "BuddyCore/BuddyPalette.h"
#include "BuddyCore/BuddyPart.h"
#include "BuddyCore/BuddyPose.h"
#include "BuddyCore/BuddyTypes.h"
#include "BuddyCore/BuddyVoice.h"
#include "BuddyCore/SpringParameters.h"

#include <memory>
#include <string>
#include <vector>

namespace bramlo {

class BuddyCharacter {
public:
    virtual ~BuddyCharacter() = default;

    // The stable identifier the settings store and the registry looks up.
    virtual std::string id() const = 0;
    // The name shown to the user.
    virtual std::string displayName() const = 0;
    // The size in points of the canvas the character draws into on a stage.
    virtual Size canvasSize(const BuddyStage& stage) const = 0;
    virtual BuddyPalette palette(ColorScheme scheme) const = 0;
    // The drawable parts of a pose on a stage, in drawing order, in that stage's
    // canvas coordinates (origin top left, y downward).
    virtual std::vector<BuddyPart> parts(const BuddyPose& pose, const BuddyStage& stage,
                                         const BuddyPalette& palette) const = 0;
    // The pose the springs pull towards, timeInState seconds into a state. Pure.
    virtual BuddyPose targetPose(BuddyState state, double timeInState, const PoseContext& context) const = 0;
    virtual SpringParameters spring(Personality personality) const = 0;
    virtual const BuddyVoice& voice() const = 0;

protected:
    BuddyCharacter() = default;
    BuddyCharacter(const BuddyCharacter&) = default;
    BuddyCharacter& operator=(const BuddyCharacter&) = default;
};

using SharedBuddyCharacter = std::shared_ptr<const BuddyCharacter>;

// The canvas every character of the system draws into: 220 x 270 peeking from
// a side, 260 x 200 from the bottom, 220 x 272 for the portrait.
Size stageCanvasSize(const BuddyStage& stage);

} // namespace bramlo
