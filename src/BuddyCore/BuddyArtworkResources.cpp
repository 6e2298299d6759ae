/*
 * Locates a named resource folder, trying the installed share folder above the executable first
 * and a build-tree resources folder second. The process-wide helpers find the executable through
 * /proc/self/exe and take the build folder from a compile-time definition.
 */
#include "BuddyCore/BuddyArtworkResources.h"

#include <system_error>

namespace bramlo {
namespace {

// Any filesystem error, such as a missing or unreadable path, counts as not a folder instead of
// throwing.
bool isFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// The build writes the generated images there; see tools/artwork.
std::optional<std::filesystem::path> buildTreeResources() {
#ifdef BRAMLO_BUILD_RESOURCES_DIR
    return std::filesystem::path(BRAMLO_BUILD_RESOURCES_DIR);
#else
    return std::nullopt;
#endif
}

} // namespace

std::optional<std::filesystem::path> resourceFolder(std::string_view name, const std::filesystem::path& executable,
                                                    const std::optional<std::filesystem::path>& buildResources) {
    // For /usr/bin/bramlo this is /usr/share/bramlo/<name>: two parent_path calls climb from the
    // executable past its bin folder to the prefix.
    const std::filesystem::path installed = executable.parent_path().parent_path() / "share" / "bramlo" / name;
    // An empty executable would make the installed path relative to the working directory, so it
    // is skipped.
    if (!executable.empty() && isFolder(installed)) return installed;
    if (buildResources && isFolder(*buildResources / name)) return *buildResources / name;
    return std::nullopt;
}

std::optional<std::filesystem::path> buddiesResourceFolder(const std::filesystem::path& executable,
                                                           const std::optional<std::filesystem::path>& buildResources) {
    return resourceFolder("Buddies", executable, buildResources);
}

std::optional<std::filesystem::path> programResourceFolder(std::string_view name) {
    std::error_code error;
    // Resolved, so a symbolic link in a bin folder leads to the real install.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link can't be read, the empty path turns off the installed lookup and leaves only
    // the build folder.
    return resourceFolder(name, error ? std::filesystem::path() : executable, buildTreeResources());
}

std::optional<std::filesystem::path> programBuddiesFolder() { return programResourceFolder("Buddies"); }

} // namespace bramlo
