/*
 * Eases each pose channel toward its target as an independent damped spring. The spring's response
 * is the oscillation period and its dampingFraction scales the damping.
 */
#include "BuddyCore/BuddyMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bramlo {

void BuddyMotion::step(const BuddyPose& target, double dt) {
    // The negated comparison also rejects NaN.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    const double span = std::min(dt, maxStepSpan);
    // A response near zero would make omega and the stiffness blow up, so it is held at 0.01 s or
    // more.
    const double response = std::max(spring.response, 0.01);
    // E.g. dt = 0.01 gives ceil(2.4) = 3 substeps of about 0.0033 s; a 60 s stall gives 14400.
    const auto substeps = static_cast<long>(std::ceil(span / maxSubstep));
    if (substeps == 0) return;

    // E.g. a response of 0.5 s gives omega of about 12.57 and a stiffness of about 158.
    const double omega = 2 * std::numbers::pi / response;
    const double damping = 2 * spring.dampingFraction * omega;
    const double stiffness = omega * omega;
    const double h = span / static_cast<double>(substeps);

    // Semi-implicit Euler: the new velocity moves the pose.
    const auto& channels = BuddyPose::keyPaths();
    for (long i = 0; i < substeps; ++i) {
        for (BuddyPose::Channel c : channels) {
            // Channels don't interact, so the order of the channel loop doesn't change the result.
            const double a = -stiffness * (pose.*c - target.*c) - damping * velocity.*c;
            velocity.*c = velocity.*c + h * a;
            pose.*c = pose.*c + h * velocity.*c;
        }
    }
}

void BuddyMotion::snap(const BuddyPose& target) {
    pose = target;
    // Zeroing velocity keeps a later step from carrying old momentum past the target.
    velocity = BuddyPose::zero();
}

bool BuddyMotion::isSettled(const BuddyPose& target, double tolerance) const {
    for (BuddyPose::Channel c : BuddyPose::keyPaths()) {
        if (!(std::abs(pose.*c - target.*c) < tolerance)) return false;
        if (!(std::abs(velocity.*c) < 5 * tolerance)) return false;
    }
    return true;
}

} // namespace bramlo
