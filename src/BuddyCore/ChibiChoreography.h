#pragma once

// The pose each state of the buddy aims at, as a function of the time spent in
// that state. Mostly step changes at fixed moments (the springs smooth them);
// only the idle sway and the wave move continuously. Pure and deterministic.

#include "BuddyCore/BuddyPose.h"
#include "BuddyCore/BuddyTypes.h"
#include "BuddyCore/ChibiStyle.h"

namespace bramlo::ChibiChoreography {

// The resting pose for the context's stage and personality.
BuddyPose rest(const PoseContext& context, const ChibiStyle& style);

// The target pose t seconds into a state; unclamped.
BuddyPose pose(BuddyState state, double t, const PoseContext& context, const ChibiStyle& style);

} // namespace bramlo::ChibiChoreography
