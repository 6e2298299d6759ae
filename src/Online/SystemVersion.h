#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bramlo {

// The distribution's version, which an update's minimum system version is
// compared with: VERSION_ID of os-release ("12" on Debian 12, "22.04" on
// Ubuntu 22.04). Rolling distributions have none.
namespace SystemVersion {

// The files os-release(5) names, in the order they are read: the first that exists counts.
std::vector<std::filesystem::path> standardFiles();

// VERSION_ID of the first existing file, or nothing when none exists, the
// file has no such line, or it is unreasonably large.
std::optional<std::string> versionID(const std::vector<std::filesystem::path>& files = standardFiles());

// The value of `key` in os-release text: KEY=value lines, the value possibly
// in single or double quotes, with backslash escapes inside double quotes.
std::optional<std::string> value(std::string_view osRelease, std::string_view key);

} // namespace SystemVersion
} // namespace bramlo
