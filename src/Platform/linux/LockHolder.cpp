/*
 * Finds the process holding a flock on a path by matching the path's device and inode against the
 * FLOCK lines of /proc/locks. The owner's uid is then read from who owns that process's /proc
 * entry. userName turns a uid into a login name for messages.
 */
#include "Platform/linux/LockHolder.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace bramlo {
namespace {

// One line of /proc/locks, "1: FLOCK  ADVISORY  WRITE 4361 fe:00:10953390 0 EOF";
// a waiter's line has "->" after the number and holds nothing.
struct ListedLock {
    pid_t process = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

std::optional<ListedLock> parseLine(const std::string& line) {
    std::istringstream fields(line);
    std::string number, kind, advice, access, pidText, where;
    // A waiter's line has "->" where the kind should be, so it drops out here along with every
    // lock kind other than FLOCK.
    if (!(fields >> number >> kind) || kind != "FLOCK") return std::nullopt;
    if (!(fields >> advice >> access >> pidText >> where)) return std::nullopt;
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    long long pid = 0;
    if (std::sscanf(pidText.c_str(), "%lld", &pid) != 1 || pid <= 0) return std::nullopt;
    // The device is printed as hex major:minor and the inode in decimal: "fe:00:10953390" gives
    // major 0xfe, minor 0 and inode 10953390.
    if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) return std::nullopt;
    return ListedLock{static_cast<pid_t>(pid), ::makedev(major, minor), static_cast<ino_t>(inode)};
}

std::vector<ListedLock> listedLocks() {
    std::vector<ListedLock> locks;
    std::ifstream list("/proc/locks");
    for (std::string line; std::getline(list, line);) {
        if (const std::optional<ListedLock> lock = parseLine(line)) locks.push_back(*lock);
    }
    return locks;
}

} // namespace

std::optional<LockHolder> LockHolder::of(const std::filesystem::path& locked) {
    struct stat info {};
    if (::stat(locked.c_str(), &info) != 0) return std::nullopt;
    const std::vector<ListedLock> locks = listedLocks();
    const ListedLock* found = nullptr;
    for (const ListedLock& lock : locks) {
        // When several lines match, the last one listed is kept.
        if (lock.inode == info.st_ino && lock.device == info.st_dev) found = &lock;
    }
    // Some file systems (btrfs subvolumes) give stat a device number of their
    // own, not the one the list shows: the inode alone then, if it is unique.
    if (found == nullptr) {
        for (const ListedLock& lock : locks) {
            if (lock.inode != info.st_ino) continue;
            // Two locks on the same inode from different devices can't be told apart, so the
            // answer is nothing rather than a guess.
            if (found != nullptr) return std::nullopt;
            found = &lock;
        }
    }
    if (found == nullptr) return std::nullopt;
    LockHolder holder{found->process, std::nullopt};
    struct stat process {};
    std::string folder = "/proc/";
    folder += std::to_string(found->process);
    // A /proc/<pid> folder is owned by the process's user; when stat fails the holder is still
    // returned, without a user.
    if (::stat(folder.c_str(), &process) == 0) holder.user = process.st_uid;
    return holder;
}

std::string userName(uid_t user) {
    std::vector<char> buffer(4096);
    passwd entry{};
    passwd* result = nullptr;
    // The number is given instead when the lookup fails or the entry doesn't fit the buffer.
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr)
        return result->pw_name;
    return std::to_string(user);
}

} // namespace bramlo
