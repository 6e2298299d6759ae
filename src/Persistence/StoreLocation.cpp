/*
 * Finds the data folder from the environment: XdgEnvironment::current reads XDG_DATA_HOME and
 * HOME, taking the home folder from the password database when HOME is missing. dataHome then
 * picks the first of the two that is absolute, and url adds the program's folder and the file
 * name, creating the folder first when asked.
 */
#include "Persistence/StoreLocation.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace bramlo {
namespace {

std::optional<std::string> nonEmpty(const char* value) {
    // An empty variable counts as unset, so XDG_DATA_HOME="" falls through to HOME.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// Services started without a login environment may have no HOME.
std::optional<std::string> homeFromPasswordDatabase() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system sets no limit; a 16384-byte buffer is used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A uid with no entry gives a zero return and a null result, so both are checked.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    return nonEmpty(found->pw_dir);
}

bool isAbsolute(const std::optional<std::string>& path) { return path && std::filesystem::path(*path).is_absolute(); }

} // namespace

XdgEnvironment XdgEnvironment::current() {
    XdgEnvironment environment;
    environment.xdgDataHome = nonEmpty(std::getenv("XDG_DATA_HOME"));
    environment.home = nonEmpty(std::getenv("HOME"));
    if (!environment.home) environment.home = homeFromPasswordDatabase();
    return environment;
}

std::filesystem::path StoreLocation::dataHome(const XdgEnvironment& environment) {
    // A relative XDG path is invalid and must be ignored.
    if (isAbsolute(environment.xdgDataHome)) return std::filesystem::path(*environment.xdgDataHome);
    // For example, HOME=/home/u gives /home/u/.local/share.
    if (isAbsolute(environment.home)) return std::filesystem::path(*environment.home) / ".local" / "share";
    throw std::runtime_error(
        "The folder for the program's data couldn't be found: neither XDG_DATA_HOME nor HOME names an absolute folder.");
}

std::filesystem::path StoreLocation::url(std::string_view fileName, bool createFolder, FileSystem& fileManager,
                                         const XdgEnvironment& environment) {
    const std::filesystem::path folder = dataHome(environment) / folderName;
    if (createFolder) fileManager.createFolders(folder);
    return folder / fileName;
}

} // namespace bramlo
