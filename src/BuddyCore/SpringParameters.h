#pragma once

// How the pose springs move: one setting shared by all 26 channels.

namespace bramlo {

struct SpringParameters {
    double response = 0.55;        // seconds, the period of the undamped spring
    double dampingFraction = 0.86; // 1 = critically damped, below 1 overshoots

    // A calm buddy eases in with barely an overshoot; a playful one bounces.
    static constexpr SpringParameters calm() { return {0.55, 0.86}; }
    static constexpr SpringParameters playful() { return {0.45, 0.62}; }

    bool operator==(const SpringParameters&) const = default;
};

} // namespace bramlo
