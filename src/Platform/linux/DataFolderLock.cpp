#include "Platform/linux/DataFolderLock.h"

#include "Support/PosixFileSystem.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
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
    struct stat locked {};
    struct stat named {};
    if (::fstat(descriptor, &locked) != 0 || ::stat(folder_.c_str(), &named) != 0 || locked.st_dev != named.st_dev ||
        locked.st_ino != named.st_ino) {
        ::close(descriptor);
        error_ = "the folder was replaced while it was being locked";
        return Outcome::failed;
    }
    descriptor_ = descriptor;
    return Outcome::taken;
}

void DataFolderLock::release() {
    if (descriptor_ < 0) return;
    ::close(descriptor_);
    descriptor_ = -1;
}

} // namespace bramlo
