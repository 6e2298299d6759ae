/*
 * Keeps one process-wide set of keys behind a mutex, so each key's message is logged at most once,
 * from any thread.
 */
#include "Platform/linux/PlatformLog.h"

#include <mutex>
#include <set>

namespace bramlo::PlatformLog {
namespace {

std::mutex mutex;
std::set<std::string> said;

} // namespace

void logOnce(const Logger& logger, const std::string& key, const std::string& message) {
    {
        std::lock_guard lock(mutex);
        if (!said.insert(key).second) return;
    }
    // Logged after the lock is released.
    logger.info("%{public}s", message);
}

void forgetWhatWasSaid() {
    std::lock_guard lock(mutex);
    said.clear();
}

} // namespace bramlo::PlatformLog
