#include "Platform/linux/PlatformLog.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace bramlo::platform {

void logOnce(const std::string& key, const std::string& message) {
    static std::mutex mutex;
    static std::set<std::string> said;
    std::lock_guard lock(mutex);
    if (!said.insert(key).second) return;
    std::fprintf(stderr, "Bramlo: %s\n", message.c_str());
}

} // namespace bramlo::platform
