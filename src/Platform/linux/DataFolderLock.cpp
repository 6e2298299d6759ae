#include "Platform/linux/DataFolderLock.h"

#include "Support/PosixFileSystem.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bramlo {

DataFolderLock::DataFolderLock(std::filesystem::path folder) : folder_(std::move(folder)) {}

DataFolderLock::~DataFolderLock() { release(); }

DataFolderLock::Outcome DataFolderLock::take() {
    release();
    if (folder_.empty()) {
        error_ = "no data folder was found";
        return Outcome::failed;
    }
    // Close-on-exec: a program we start (a browser, a notification helper)
    // would otherwise share the lock and keep it after we end. Read-only, so a
    // folder we may not write is locked all the same.
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    int descriptor = ::open(folder_.c_str(), flags);
    if (descriptor < 0 && errno == ENOENT) {
        // Before the first start the data folder doesn't exist yet.
        try {
            PosixFileSystem().createFolders(folder_);
        } catch (const std::exception& error) {
            error_ = error.what();
            return Outcome::failed;
        }
        descriptor = ::open(folder_.c_str(), flags);
    }
    if (descriptor < 0) {
        error_ = std::strerror(errno);
        return Outcome::failed;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK) return Outcome::heldByAnother;
        // Some network file systems lock only files opened for writing.
        error_ = std::strerror(error);
        return Outcome::failed;
    }
    // Checked after taking it: a folder removed and made again in between is
    // another folder, and a copy that locked the new one would not meet us.
    if (!isNamedBy(descriptor)) {
        ::close(descriptor);
        error_ = "the folder was replaced while it was being locked";
        return Outcome::failed;
    }
    descriptor_ = descriptor;
    watchFolder();
    return Outcome::taken;
}

bool DataFolderLock::isNamedBy(int descriptor) const {
    struct stat locked {};
    struct stat named {};
    return ::fstat(descriptor, &locked) == 0 && ::stat(folder_.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
           locked.st_ino == named.st_ino;
}

// The folder that holds it is watched, not the folder itself: a folder held
// open, as the locked one is, tells of its removal only once it is closed.
void DataFolderLock::watchFolder() {
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ < 0) return;
    const uint32_t events = IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    if (::inotify_add_watch(watch_, folder_.parent_path().c_str(), events) < 0) {
        ::close(watch_);
        watch_ = -1;
    }
}

std::optional<DataFolderLock::Outcome> DataFolderLock::followFolder() {
    if (descriptor_ < 0) return std::nullopt;
    // What changed beside it doesn't matter: only whether the path still leads to the locked folder.
    alignas(inotify_event) char events[4096];
    while (watch_ >= 0 && ::read(watch_, events, sizeof events) > 0) {}
    if (isNamedBy(descriptor_)) return std::nullopt;
    return take();
}

void DataFolderLock::release() {
    if (watch_ >= 0) ::close(watch_);
    watch_ = -1;
    if (descriptor_ < 0) return;
    ::close(descriptor_);
    descriptor_ = -1;
}

} // namespace bramlo
