#pragma once

// The SplitMix64 generator behind every random-looking choice of the buddy.
// The same seed gives the same sequence on every machine, which keeps the
// animation reproducible.

#include <cstdint>

namespace bramlo {

struct DeterministicRandom {
    std::uint64_t state = 0;

    explicit DeterministicRandom(std::uint64_t seed) : state(seed) {}

    std::uint64_t next();
    // (next() mod 1000) / 1000: a value in 0 ... 0.999.
    double nextFraction();

    bool operator==(const DeterministicRandom&) const = default;
};

} // namespace bramlo
