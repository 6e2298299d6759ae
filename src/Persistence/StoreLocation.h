#pragma once

#include "Support/FileSystem.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bramlo {

// The two values the data folder is found from.
struct XdgEnvironment {
    std::optional<std::string> xdgDataHome; // $XDG_DATA_HOME
    std::optional<std::string> home;        // $HOME, else the user's home from the password database

    // This process's values.
    static XdgEnvironment current();
};

// Where the data file lives: the folder "Bramlo" in the user's data folder
// ($XDG_DATA_HOME, or ~/.local/share when that is unset, empty or not an
// absolute path, as the XDG base directory rules say).
namespace StoreLocation {

inline constexpr const char* folderName = "Bramlo";

// The path of `fileName` in that folder. With `createFolder` the folder and
// any missing parents are created, owner-only. Throws when no data folder
// can be found or the folder can't be created.
std::filesystem::path url(std::string_view fileName, bool createFolder, FileSystem& fileManager,
                          const XdgEnvironment& environment = XdgEnvironment::current());

// The user's data folder by the rules above.
std::filesystem::path dataHome(const XdgEnvironment& environment);

} // namespace StoreLocation

} // namespace bramlo
