#include "Support/TimeZone.h"

#include "Support/Date.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>

#include <date/tz.h>

namespace bramlo {
namespace {

// The part of a path after ".../zoneinfo/", which is the zone's identifier.
std::string identifierFromZoneinfoPath(const std::string& path) {
    const std::string marker = "zoneinfo/";
    const auto at = path.rfind(marker);
    if (at == std::string::npos) return {};
    std::string id = path.substr(at + marker.size());
    // Debian also installs the zones under posix/ and right/.
    for (const char* prefix : {"posix/", "right/"}) {
        if (id.rfind(prefix, 0) == 0) id.erase(0, std::char_traits<char>::length(prefix));
    }
    return id;
}

std::optional<TimeZone> fromTzVariable(const char* value) {
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::string text = value;
    if (text.front() == ':') text.erase(0, 1);
    if (!text.empty() && text.front() == '/') text = identifierFromZoneinfoPath(text);
    if (text.empty()) return std::nullopt;
    return TimeZone::named(text);
}

std::optional<TimeZone> fromLocaltime(const std::string& path) {
    std::error_code error;
    const auto target = std::filesystem::read_symlink(path, error);
    if (!error) {
        if (auto zone = TimeZone::named(identifierFromZoneinfoPath(target.string()))) return zone;
    }
    // Some systems copy the zone file instead of linking it; /etc/timezone names it.
    std::ifstream timezoneFile(std::filesystem::path(path).parent_path() / "timezone");
    std::string name;
    if (timezoneFile >> name) return TimeZone::named(name);
    return std::nullopt;
}

std::mutex systemZoneMutex;
std::optional<TimeZone> cachedSystemZone;

} // namespace

std::optional<TimeZone> TimeZone::named(std::string_view identifier) {
    if (identifier.empty()) return std::nullopt;
    try {
        return TimeZone(std::string(identifier), date::locate_zone(identifier));
    } catch (const std::exception&) {
        if (identifier == "UTC" || identifier == "GMT") return TimeZone(std::string(identifier), nullptr);
        return std::nullopt;
    }
}

TimeZone TimeZone::utc() {
    static const TimeZone zone = named("UTC").value_or(TimeZone("UTC", nullptr));
    return zone;
}

long TimeZone::secondsFromUTC(Date instant) const {
    if (zone_ == nullptr) return 0;
    const double unix = instant.unixSeconds();
    // Beyond the tz rules' reach (and a 64-bit count of seconds) the offset can't be known.
    if (!std::isfinite(unix) || std::fabs(unix) > 1e15) return 0;
    const auto seconds = date::sys_seconds(std::chrono::seconds(static_cast<long long>(std::floor(unix))));
    return static_cast<long>(zone_->get_info(seconds).offset.count());
}

TimeZone SystemZone::resolve(const char* tzVariable, const std::string& localtimePath) {
    if (auto zone = fromTzVariable(tzVariable)) return *zone;
    if (auto zone = fromLocaltime(localtimePath)) return *zone;
    return TimeZone::utc();
}

TimeZone SystemZone::current() {
    std::lock_guard lock(systemZoneMutex);
    if (!cachedSystemZone) cachedSystemZone = resolve(std::getenv("TZ"), "/etc/localtime");
    return *cachedSystemZone;
}

void SystemZone::refresh() {
    std::lock_guard lock(systemZoneMutex);
    cachedSystemZone.reset();
}

TimeZone zoneOrCurrent(std::string_view identifier) {
    if (auto zone = TimeZone::named(identifier)) return *zone;
    return SystemZone::current();
}

} // namespace bramlo
