#pragma once

// When a buddy blinks: one blink in every 4-second slot at a seeded moment,
// doubled in about one slot of six.

#include <cstdint>

namespace bramlo::BlinkSchedule {

inline constexpr double slot = 4.0;
inline constexpr double blinkDuration = 0.16;

// How far the eyelids are shut at time t (0 open ... 1 shut). Times that are
// negative, not finite, or too far out to name their slot give 0.
double closedAmount(double t, std::uint64_t seed);

// sin(pi * local / blinkDuration) inside the blink, 0 outside.
double blinkShape(double local);

} // namespace bramlo::BlinkSchedule
