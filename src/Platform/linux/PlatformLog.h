#pragma once

#include "AppCore/Log.h"

#include <string>

namespace bramlo::PlatformLog {

// Says once per process, on `logger`, that a desktop facility is missing and
// what that means; later calls with the same key are silent, so a service that
// stays missing doesn't fill the log. The message is our own text (never the
// user's), so it is logged readable.
void logOnce(const Logger& logger, const std::string& key, const std::string& message);

// Forgets what was said, so a test sees the first time again.
void forgetWhatWasSaid();

} // namespace bramlo::PlatformLog
