#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <sys/types.h>

namespace bramlo {

// The process holding a whole-file lock (flock) on a file or folder, as the
// kernel lists it in /proc/locks for everyone to read, and whose that process
// is. Used to say what keeps a start off its data folder.
struct LockHolder {
    pid_t process = 0;
    // The process's user; none where /proc hides other users' processes or
    // the process has just ended.
    std::optional<uid_t> user;

    // Finds the holder of a lock on `locked`. Nothing when no lock on it is
    // listed: held from another container (the list shows only this one's
    // processes) or another machine sharing the folder, or already released.
    static std::optional<LockHolder> of(const std::filesystem::path& locked);
};

// A user's login name, or the number where it has none.
std::string userName(uid_t user);

} // namespace bramlo
