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
    closeDescriptors();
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
    following_ = true;
    watchFolder();
    return Outcome::taken;
}

bool DataFolderLock::isNamedBy(int descriptor) const {
    struct stat locked {};
    struct stat named {};
    return ::fstat(descriptor, &locked) == 0 && ::stat(folder_.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
           locked.st_ino == named.st_ino;
}

// The folder that holds it is watched for its removal or renaming, not the
// folder itself: a folder held open, as the locked one is, tells of its
// removal only once it is closed. The folder itself is watched for what
// happens to the data file in it (deleted, emptied, replaced).
void DataFolderLock::watchFolder() {
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ < 0) return;
    const uint32_t around = IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE | IN_DELETE_SELF | IN_MOVE_SELF |
                            IN_ONLYDIR;
    const uint32_t inside = IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE | IN_CLOSE_WRITE | IN_MODIFY |
                            IN_ATTRIB | IN_ONLYDIR;
    if (::inotify_add_watch(watch_, folder_.parent_path().c_str(), around) < 0 ||
        ::inotify_add_watch(watch_, folder_.c_str(), inside) < 0) {
        ::close(watch_);
        watch_ = -1;
    }
}

// What changed doesn't matter, only what is at the path now.
void DataFolderLock::drainChanges() {
    alignas(inotify_event) char events[4096];
    while (watch_ >= 0 && ::read(watch_, events, sizeof events) > 0) {}
}

std::optional<DataFolderLock::Outcome> DataFolderLock::followFolder() {
    if (!following_) return std::nullopt;
    drainChanges();
    if (descriptor_ >= 0 && isNamedBy(descriptor_)) return std::nullopt;
    return take();
}

void DataFolderLock::closeDescriptors() {
    if (watch_ >= 0) ::close(watch_);
    watch_ = -1;
    if (descriptor_ < 0) return;
    ::close(descriptor_);
    descriptor_ = -1;
}

void DataFolderLock::release() {
    closeDescriptors();
    following_ = false;
}

} // namespace bramlo
