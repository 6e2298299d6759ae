#pragma once

#include <string>

namespace bramlo::platform {

// Says once per process that a desktop facility is missing and what that means;
// later calls with the same key are silent.
void logOnce(const std::string& key, const std::string& message);

} // namespace bramlo::platform
