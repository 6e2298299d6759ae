#pragma once

// A pose that follows its target on damped springs, one per channel, so that
// every change of state eases in instead of jumping.

#include "BuddyCore/BuddyPose.h"
#include "BuddyCore/SpringParameters.h"

namespace bramlo {

struct BuddyMotion {
    BuddyPose pose;
    BuddyPose velocity = BuddyPose::zero(); // per second
    SpringParameters spring;

    // A fixed small substep keeps stiff springs stable at low frame rates.
    static constexpr double maxSubstep = 1.0 / 240.0;
    // The longest span one step integrates. Every spring a character uses has
    // settled long before this, and it bounds the substep count of a step
    // after a stall or a broken clock.
    static constexpr double maxStepSpan = 60.0;

    BuddyMotion() = default;
    BuddyMotion(const BuddyPose& pose, SpringParameters spring) : pose(pose), spring(spring) {}

    // Advances pose and velocity by dt seconds toward the (unclamped) target.
    // A step that is not positive or not finite changes nothing.
    void step(const BuddyPose& target, double dt);
    void snap(const BuddyPose& target);
    // Every channel within tolerance of the target and moving slower than five
    // times the tolerance; a NaN anywhere is never settled.
    bool isSettled(const BuddyPose& target, double tolerance) const;

    bool operator==(const BuddyMotion&) const = default;
};

} // namespace bramlo
