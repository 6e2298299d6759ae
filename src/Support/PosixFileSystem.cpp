#include "Support/PosixFileSystem.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bramlo {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::string.
std::string quoted(const fs::path& path) {
    std::string text = "\"";
    text += path.string();
    text += '"';
    return text;
}

bool isFolder(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void createOneFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0) {
        // mkdir's mode passes through the umask; ask for exactly owner-only.
        if (::chmod(folder.c_str(), 0700) != 0)
            fail(errno, "The permissions of the folder " + quoted(folder) + " couldn't be set");
        return;
    }
    const int error = errno;
    if (error == EEXIST) {
        if (isFolder(folder)) return;
        // A link whose folder is gone (a synced or network folder not there
        // yet) is for the user to mend: calling it a file sends them looking
        // for one.
        std::error_code unreadable;
        const fs::path target = fs::read_symlink(folder, unreadable);
        if (!unreadable)
            fail(ENOENT, "The folder " + quoted(folder) + " couldn't be created because it is a link to " +
                             quoted(target) + ", which leads to nothing");
        fail(ENOTDIR, "The folder " + quoted(folder) + " couldn't be created because a file has that name");
    }
    fail(error, "The folder " + quoted(folder) + " couldn't be created");
}

// The read, write and execute rights of `original` for a file of ours. Kept
// in another group than the original's, the group's rights are cut down to
// everyone else's: rights meant for a shared group never go to another one.
// The owner keeps reading and writing, or the program couldn't read back
// what it saved.
mode_t accessModeFor(mode_t original, bool groupKept) {
    mode_t mode = original & 0777;
    if (!groupKept) mode = (mode & 0707) | ((mode & 07) << 3);
    return mode | 0600;
}

} // namespace

std::shared_ptr<FileSystem> PosixFileSystem::shared() {
    static const std::shared_ptr<FileSystem> instance = std::make_shared<PosixFileSystem>();
    return instance;
}

void PosixFileSystem::createFolders(const fs::path& folder) {
    if (folder.empty() || isFolder(folder)) return;
    fs::path partial;
    for (const fs::path& component : folder) {
        partial /= component;
        if (component == partial.root_path() || isFolder(partial)) continue;
        createOneFolder(partial);
    }
}

bool PosixFileSystem::exists(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) return true;
    if (errno == ENOENT || errno == ENOTDIR) return false;
    fail(errno, "Whether the file " + quoted(path) + " exists couldn't be checked");
}

FileState PosixFileSystem::examine(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {};
        fail(errno, "The file " + quoted(path) + " couldn't be examined");
    }
    FileState state;
    state.kind = S_ISREG(info.st_mode)   ? FileState::Kind::file
                 : S_ISDIR(info.st_mode) ? FileState::Kind::folder
                                         : FileState::Kind::other;
    state.device = info.st_dev;
    state.inode = info.st_ino;
    state.size = static_cast<std::uint64_t>(info.st_size);
    state.modifiedSeconds = info.st_mtim.tv_sec;
    state.modifiedNanoseconds = info.st_mtim.tv_nsec;
    return state;
}

std::string PosixFileSystem::readFile(const fs::path& path, std::size_t maximumBytes) {
    // Without O_NONBLOCK a named pipe put in the file's place would hold the
    // program in open() for good; a regular file reads the same either way.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) fail(errno, "The file " + quoted(path) + " couldn't be opened");
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        const int error = errno;
        ::close(descriptor);
        fail(error, "The file " + quoted(path) + " couldn't be examined");
    }
    // A pipe, a device or a folder is never a file of ours, and reading one
    // may never end (/dev/zero).
    if (!S_ISREG(info.st_mode)) {
        ::close(descriptor);
        fail(EINVAL, "The file " + quoted(path) + " can't be read because it isn't a regular file");
    }
    const std::string tooLong = "The file " + quoted(path) + " can't be read because it is longer than " +
                                std::to_string(maximumBytes) + " bytes";
    if (static_cast<std::uintmax_t>(info.st_size) > maximumBytes) {
        ::close(descriptor);
        fail(EFBIG, tooLong);
    }
    std::string contents;
    if (info.st_size > 0) contents.reserve(static_cast<std::size_t>(info.st_size));
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(descriptor, buffer.data(), buffer.size());
        if (n > 0) {
            // The file may grow while it is read.
            if (static_cast<std::size_t>(n) > maximumBytes - contents.size()) {
                ::close(descriptor);
                fail(EFBIG, tooLong);
            }
            contents.append(buffer.data(), static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            const int error = errno;
            ::close(descriptor);
            fail(error, "The file " + quoted(path) + " couldn't be read");
        }
    }
    // A large file is read whole once and kept parsed: its pages in the cache
    // would serve nobody, and the system would have to find as many fresh
    // pages for the next write of it, at several times that write's cost.
    constexpr std::size_t largeFile = std::size_t(1) << 20;
    if (contents.size() >= largeFile) ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
    ::close(descriptor);
    return contents;
}

fs::path PosixFileSystem::writeTarget(const fs::path& path) {
    struct stat info {};
    // Nothing there, or something that isn't a link: the write shows what is wrong.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) fail(errno, "The link " + quoted(path) + " leads to no file that can be written");
    const fs::path target(resolved);
    std::free(resolved);
    struct stat targetInfo {};
    if (::stat(target.c_str(), &targetInfo) != 0) fail(errno, "The file " + quoted(target) + " couldn't be examined");
    if (!S_ISREG(targetInfo.st_mode)) {
        fail(EINVAL, "The link " + quoted(path) + " leads to " + quoted(target) + ", which isn't a regular file");
    }
    return target;
}

OpenFile PosixFileSystem::createTemporaryFile(const fs::path& folder, std::string_view prefix) {
    std::string pattern = (folder / (std::string(prefix) + "XXXXXX")).string();
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) fail(errno, "A temporary file couldn't be created in the folder " + quoted(folder));
    OpenFile file{descriptor, pattern};
    // A file written for the first time takes this mode: owner only, whatever the umask.
    if (::fchmod(descriptor, 0600) != 0) {
        const int error = errno;
        ::close(descriptor);
        removeQuietly(file.path);
        fail(error, "The permissions of the file " + quoted(file.path) + " couldn't be set");
    }
    return file;
}

void PosixFileSystem::keepAccessOf(const OpenFile& file, const fs::path& original) {
    struct stat info {};
    if (::stat(original.c_str(), &info) != 0) return; // a first write: owner only, as created
    const bool groupKept = ::fchown(file.descriptor, static_cast<uid_t>(-1), info.st_gid) == 0;
    const mode_t mode = accessModeFor(info.st_mode, groupKept);
    if (::fchmod(file.descriptor, mode) != 0) {
        fail(errno, "The permissions of the file " + quoted(file.path) + " couldn't be set");
    }
}

void PosixFileSystem::write(const OpenFile& file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(file.descriptor, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(n < 0 ? errno : EIO, "The file " + quoted(file.path) + " couldn't be written");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void PosixFileSystem::flush(const OpenFile& file) {
    while (::fsync(file.descriptor) != 0) {
        if (errno != EINTR) fail(errno, "The file " + quoted(file.path) + " couldn't be flushed to disk");
    }
}

void PosixFileSystem::close(const OpenFile& file) {
    // Linux releases the descriptor even when close reports an error, and an
    // interrupted close has nothing left to do: never retry.
    if (::close(file.descriptor) != 0 && errno != EINTR) {
        fail(errno, "The file " + quoted(file.path) + " couldn't be closed");
    }
}

void PosixFileSystem::replace(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        fail(errno, "The file " + quoted(from) + " couldn't be renamed to " + quoted(to));
    }
}

void PosixFileSystem::exchange(const fs::path& first, const fs::path& second) {
    if (::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) != 0) {
        fail(errno, "The files " + quoted(first) + " and " + quoted(second) + " couldn't swap their names");
    }
}

// A read lease is granted only while no process has the file open for
// writing; it is given back at once. Should a writer open the file in
// between, the kernel tells the lease's holder with a signal: SIGURG, whose
// default is to be ignored, rather than SIGIO, which would end the program.
std::optional<bool> PosixFileSystem::isOpenForWriting(const fs::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) return errno == ENOENT ? std::optional(false) : std::nullopt;
    std::optional<bool> open;
    if (::fcntl(descriptor, F_SETSIG, SIGURG) == 0) {
        if (::fcntl(descriptor, F_SETLEASE, F_RDLCK) == 0) {
            ::fcntl(descriptor, F_SETLEASE, F_UNLCK);
            open = false;
        } else if (errno == EAGAIN) {
            open = true;
        }
    }
    ::close(descriptor);
    return open;
}

void PosixFileSystem::flushFolder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) fail(errno, "The folder " + quoted(folder) + " couldn't be opened");
    int result;
    while ((result = ::fsync(descriptor)) != 0 && errno == EINTR) {}
    const int error = errno;
    ::close(descriptor);
    // Some file systems can't flush a folder at all; there is nothing more to wait for.
    if (result != 0 && error != EINVAL && error != ENOTSUP) {
        fail(error, "The folder " + quoted(folder) + " couldn't be flushed to disk");
    }
}

void PosixFileSystem::moveWithoutReplacing(const fs::path& from, const fs::path& to) {
    const std::string what = "The file " + quoted(from) + " couldn't be moved to " + quoted(to);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS) fail(errno, what);
    // The file system has no exclusive rename: a hard link fails on an
    // existing name just the same, and the old name is then dropped.
    if (::link(from.c_str(), to.c_str()) != 0) fail(errno, what);
    if (::unlink(from.c_str()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        fail(error, what);
    }
}

void PosixFileSystem::removeQuietly(const fs::path& path) noexcept { ::unlink(path.c_str()); }

} // namespace bramlo
