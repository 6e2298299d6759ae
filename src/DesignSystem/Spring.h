#pragma once

// A damped spring described the way designers tune it: how long one swing of
// the undamped spring takes, and how much of the critical damping it has.

namespace bramlo {

struct Spring {
    double response = 0.5;         // seconds, the period of the undamped spring
    double dampingFraction = 0.86; // 1 settles without overshoot; below 1 overshoots

    bool operator==(const Spring&) const = default;
};

} // namespace bramlo
