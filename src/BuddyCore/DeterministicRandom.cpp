#include "BuddyCore/DeterministicRandom.h"

namespace bramlo {

// Unsigned arithmetic wraps, which is exactly what SplitMix64 wants.
std::uint64_t DeterministicRandom::next() {
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double DeterministicRandom::nextFraction() { return static_cast<double>(next() % 1000) / 1000.0; }

} // namespace bramlo
