/*
 * Moves a value towards its target by the exact solution of the damped spring equation, working on
 * the offset from the target and choosing the underdamped, critically damped or overdamped form by
 * the damping fraction; isSettled and snap let a caller stop the motion once it is close enough.
 */
#include "DesignSystem/SpringMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bramlo {

void SpringMotion::step(double dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    // The undamped angular frequency, 2π over the period; a response of 0.5 s gives about 12.57
    // rad/s, and a response below 1 ms is clamped so that zero never divides.
    const double omega = 2 * std::numbers::pi / std::max(spring.response, 0.001);
    // A negative damping fraction counts as none.
    const double zeta = std::max(spring.dampingFraction, 0.0);
    const double x0 = value - target;
    const double v0 = velocity;
    double x = 0;
    double v = 0;
    if (zeta < 1) {
        // With the default 0.86 the swing is slowed to about 0.51 of omega.
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        const double decay = std::exp(-zeta * omega * dt);
        const double c = std::cos(omegaD * dt);
        const double s = std::sin(omegaD * dt);
        const double b = (v0 + zeta * omega * x0) / omegaD;
        x = decay * (x0 * c + b * s);
        v = decay * ((b * omegaD - zeta * omega * x0) * c - (x0 * omegaD + zeta * omega * b) * s);
    } else if (zeta == 1) {
        const double decay = std::exp(-omega * dt);
        const double b = v0 + omega * x0;
        x = decay * (x0 + b * dt);
        v = decay * (b - omega * (x0 + b * dt));
    } else {
        const double root = omega * std::sqrt(zeta * zeta - 1);
        const double r1 = -zeta * omega + root;
        const double r2 = -zeta * omega - root;
        const double c2 = (v0 - r1 * x0) / (r2 - r1);
        const double c1 = x0 - c2;
        x = c1 * std::exp(r1 * dt) + c2 * std::exp(r2 * dt);
        v = c1 * r1 * std::exp(r1 * dt) + c2 * r2 * std::exp(r2 * dt);
    }
    value = target + x;
    velocity = v;
}

bool SpringMotion::isSettled(double tolerance) const {
    return std::abs(value - target) < tolerance && std::abs(velocity) < 10 * tolerance;
}

void SpringMotion::snap(double to) {
    value = to;
    target = to;
    velocity = 0;
}

} // namespace bramlo
