#include "BuddyCore/BlinkSchedule.h"

#include "BuddyCore/DeterministicMath.h"
#include "BuddyCore/DeterministicRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bramlo::BlinkSchedule {
namespace {

// Slot numbers are 64-bit; past 2^64 slots the conversion would be undefined
// (and the double has long lost the sub-second precision a blink needs).
constexpr double lastSlot = 18446744073709549568.0; // the largest double below 2^64

// The wrapping 64-bit product with the 32-bit golden-ratio constant spreads
// neighbouring seeds far apart.
constexpr std::uint64_t seedSpread = 2654435769ULL;

// Every 100th draw below 18 gives a double blink 0.28 s after the first.
constexpr std::uint64_t doubleBlinkPercent = 18;
constexpr double doubleBlinkGap = 0.28;

} // namespace

double blinkShape(double local) {
    if (!(local >= 0 && local <= blinkDuration)) return 0;
    return DeterministicMath::sin(std::numbers::pi * local / blinkDuration);
}

double closedAmount(double t, std::uint64_t seed) {
    if (!(t >= 0) || !std::isfinite(t)) return 0;
    const double slots = std::trunc(t / slot);
    if (slots > lastSlot) return 0;
    const auto k = static_cast<std::uint64_t>(slots);

    DeterministicRandom random(seed * seedSpread + k);
    const double u = random.nextFraction();
    const std::uint64_t b = random.next();

    const double start = slot * static_cast<double>(k) + 0.4 + 3 * u;
    const double local = t - start;
    const double first = blinkShape(local);
    if (b % 100 >= doubleBlinkPercent) return first;
    return std::max(first, blinkShape(local - doubleBlinkGap));
}

} // namespace bramlo::BlinkSchedule
