#pragma once

// How many times slower than usual the code under test runs: 1, or the whole
// number in BRAMLO_TEST_TIME_SCALE (set where the program runs under valgrind,
// some 20 to 50 times slower). Limits of waits for something that should
// happen are multiplied by it; a passing wait still ends at once.

#include <cstdlib>

namespace bramlo::testing {

inline int testTimeScale() {
    const char* value = std::getenv("BRAMLO_TEST_TIME_SCALE");
    const int scale = value != nullptr ? std::atoi(value) : 1;
    return scale >= 1 ? scale : 1;
}

inline int scaledTimeout(int milliseconds) { return milliseconds * testTimeScale(); }

} // namespace bramlo::testing
