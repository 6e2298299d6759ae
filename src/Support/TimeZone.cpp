#include "Support/TimeZone.h"

#include "Support/Date.h"
#include "Support/ZoneRules.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace bramlo {
namespace {

constexpr const char* zoneDirectory = "/usr/share/zoneinfo/";

bool isIdentifierCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '+' || c == '.';
}

// An identifier names a file below the zone directory ("America/New_York",
// "Etc/GMT+5"): plain path segments only, and none of the directories that
// hold the database's other renditions.
bool isZoneIdentifier(std::string_view identifier) {
    if (identifier.empty() || identifier.size() > 255) return false;
    std::size_t start = 0;
    for (;;) {
        const auto slash = identifier.find('/', start);
        const auto segment = identifier.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (char c : segment) {
            if (!isIdentifierCharacter(c)) return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    const auto first = identifier.substr(0, identifier.find('/'));
    return first != "posix" && first != "right";
}

// Zone files are read once; their rules stay put for the program's life, so
// every TimeZone can point at them. Built on first use: zones are asked for
// while other files' statics are being made.
struct LoadedRules {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<const ZoneRules>, std::less<>> byIdentifier;
};

LoadedRules& loadedRules() {
    static LoadedRules* const loaded = new LoadedRules; // never destroyed: zones may be read during exit
    return *loaded;
}

const ZoneRules* rulesNamed(std::string_view identifier) {
    LoadedRules& loaded = loadedRules();
    std::lock_guard lock(loaded.mutex);
    if (const auto found = loaded.byIdentifier.find(identifier); found != loaded.byIdentifier.end()) {
        return found->second.get();
    }
    auto rules = ZoneRules::fromFile(std::string(zoneDirectory).append(identifier));
    if (!rules) return nullptr;
    auto stored = std::make_unique<const ZoneRules>(std::move(*rules));
    return loaded.byIdentifier.emplace(std::string(identifier), std::move(stored)).first->second.get();
}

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
    if (!isZoneIdentifier(identifier)) return std::nullopt;
    if (const ZoneRules* rules = rulesNamed(identifier)) return TimeZone(std::string(identifier), rules);
    // Without a tz database UTC still works.
    if (identifier == "UTC" || identifier == "GMT") return TimeZone(std::string(identifier), nullptr);
    return std::nullopt;
}

TimeZone TimeZone::utc() {
    static const TimeZone zone = named("UTC").value_or(TimeZone("UTC", nullptr));
    return zone;
}

long TimeZone::secondsFromUTC(Date instant) const {
    if (rules_ == nullptr) return 0;
    const double unix = instant.unixSeconds();
    // Beyond the tz rules' reach (and a 64-bit count of seconds) the offset can't be known.
    if (!std::isfinite(unix) || std::fabs(unix) > 1e15) return 0;
    return rules_->offsetAt(static_cast<std::int64_t>(std::floor(unix)));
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
