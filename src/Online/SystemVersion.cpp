/*
 * Reads VERSION_ID from os-release text. versionID tries the candidate paths in order and reads at
 * most one byte past the size cap from the first one that exists. It then hands that text to
 * value, which scans it line by line for "KEY=" and strips one layer of quoting. A path that
 * exists but can't be opened, or is too large, ends the search with nothing; the next path is not
 * tried.
 */
#include "Online/SystemVersion.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace bramlo::SystemVersion {
namespace {

constexpr std::size_t largestFile = 64 * 1024;

// Also drops '\r', so a file with CRLF line ends still matches: "ID=12\r" becomes "ID=12".
std::string_view withoutTrailingBlanks(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

std::string unquoted(std::string_view raw) {
    // Single-quoted values are taken literally, with no escape handling.
    if (raw.size() >= 2 && raw.front() == '\'' && raw.back() == '\'') return std::string(raw.substr(1, raw.size() - 2));
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
        raw = raw.substr(1, raw.size() - 2);
        std::string result;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // A backslash is dropped and the character after it is kept as is: "a\"b" gives a"b. A
            // lone backslash at the end stays, because no character follows it.
            if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
            result.push_back(raw[i]);
        }
        return result;
    }
    return std::string(raw);
}

} // namespace

std::vector<std::filesystem::path> standardFiles() { return {"/etc/os-release", "/usr/lib/os-release"}; }

std::optional<std::string> value(std::string_view osRelease, std::string_view key) {
    std::size_t start = 0;
    while (start < osRelease.size()) {
        std::size_t end = osRelease.find('\n', start);
        if (end == std::string_view::npos) end = osRelease.size();
        const std::string_view line = withoutTrailingBlanks(osRelease.substr(start, end - start));
        start = end + 1;
        // The '=' must come right after the key, so "VERSION_ID_X=1" and a bare "VERSION_ID" don't
        // match. Leading blanks are not skipped. The first matching line wins.
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=') {
            return unquoted(line.substr(key.size() + 1));
        }
    }
    return std::nullopt;
}

std::optional<std::string> versionID(const std::vector<std::filesystem::path>& files) {
    for (const std::filesystem::path& path : files) {
        std::error_code error;
        if (!std::filesystem::exists(path, error)) continue;
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        // Asking for one byte more than the cap tells a file of exactly 65536 bytes (accepted)
        // from a larger one: 65537 bytes read means refusal.
        std::string text(largestFile + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (text.size() > largestFile) return std::nullopt;
        return value(text, "VERSION_ID");
    }
    return std::nullopt;
}

} // namespace bramlo::SystemVersion
