#pragma once

// One value following its target on a damped spring, advanced by the exact
// solution of the spring's equation, so any step length gives the same curve.

#include "DesignSystem/Spring.h"

namespace bramlo {

struct SpringMotion {
    Spring spring;
    double value = 0;
    double velocity = 0; // per second
    double target = 0;

    // Advances value and velocity by dt seconds. A step that is not positive
    // or not finite changes nothing.
    void step(double dt);
    // Within `tolerance` of the target and moving slower than ten times it.
    bool isSettled(double tolerance) const;
    void snap(double to);
};

} // namespace bramlo
