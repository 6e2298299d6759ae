#pragma once

// Where the program's own buddy images lie.

#include <filesystem>
#include <optional>
#include <string_view>

namespace bramlo {

// The "Buddies" folder of a program whose executable is `executable`: an
// installed program keeps it in <prefix>/share/bramlo/Buddies, the prefix being
// the folder above the executable's bin folder; a program run from its build
// folder finds it in that build's resources folder (`buildResources`). The
// installed folder wins when both exist; none when neither does.
std::optional<std::filesystem::path> buddiesResourceFolder(const std::filesystem::path& executable,
                                                           const std::optional<std::filesystem::path>& buildResources);

// The same lookup for any resource folder ("Buddies", "Icons") of the program
// whose executable is `executable`.
std::optional<std::filesystem::path> resourceFolder(std::string_view name, const std::filesystem::path& executable,
                                                    const std::optional<std::filesystem::path>& buildResources);

// The same for this process.
std::optional<std::filesystem::path> programBuddiesFolder();
std::optional<std::filesystem::path> programResourceFolder(std::string_view name);

} // namespace bramlo
