/*
 * Decides whether a folder may hold private files: it creates the folder with any missing parents,
 * then inspects the entry itself with lstat, and returns the first failed check as a reason, or
 * nothing when every check passes.
 */
#include "Platform/linux/PrivateFolder.h"

#include "Support/PosixFileSystem.h"

#include <cerrno>
#include <cstring>
#include <exception>

#include <sys/stat.h>
#include <unistd.h>

namespace bramlo::PrivateFolder {

std::optional<std::string> problem(const std::filesystem::path& folder) {
    if (folder.empty() || !folder.is_absolute()) return "no absolute folder is given";
    try {
        PosixFileSystem().createFolders(folder);
    } catch (const std::exception& error) {
        return error.what();
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return std::string("it can't be examined: ") + std::strerror(errno);
    if (S_ISLNK(info.st_mode)) return "it is a symbolic link";
    if (!S_ISDIR(info.st_mode)) return "it isn't a folder";
    if (info.st_uid != ::geteuid()) return "another user owns it";
    // 077 covers every group and other permission bit, so 0750 is refused.
    if ((info.st_mode & 077) != 0) return "other users can reach it";
    return std::nullopt;
}

} // namespace bramlo::PrivateFolder
