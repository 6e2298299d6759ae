#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace bramlo {

// What stands at a path, following links, and what tells one version of a
// file from another without reading it: a file replaced, rewritten or cut
// short shows a different device and inode, size or modification time.
struct FileState {
    enum class Kind { missing, file, folder, other };
    Kind kind = Kind::missing;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileState&) const = default;
};

// A file opened for writing, and its path for messages and clean-up.
struct OpenFile {
    int descriptor = -1;
    std::filesystem::path path;
};

// The file operations the stores need, one step each. Every step that fails
// throws std::system_error whose message names the path and the system's
// reason. The program uses the system's file system; tests put a double in
// between that fails a chosen step, to show what each failure leaves behind.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Creates the folder and its missing parents, each new one readable by
    // the owner only (0700); folders that exist keep their permissions.
    virtual void createFolders(const std::filesystem::path& folder) = 0;
    // Whether anything is at the path (a dangling symbolic link counts).
    virtual bool exists(const std::filesystem::path& path) = 0;
    // What is at the path now; missing also where a link leads nowhere.
    virtual FileState examine(const std::filesystem::path& path) = 0;
    // The whole file, following links. Anything but a regular file (a named
    // pipe, a device, a folder) is refused without waiting for it, and so is a
    // file longer than `maximumBytes` (EFBIG), before it takes that memory.
    virtual std::string readFile(const std::filesystem::path& path, std::size_t maximumBytes) = 0;

    // The file a write to `path` replaces: `path` itself (also when nothing is
    // there yet) unless it is a symbolic link; then the regular file at the
    // end of its links, so that the write keeps the link (a settings file kept
    // in a dotfiles folder, say). Throws when the links lead nowhere or to
    // anything but a regular file.
    virtual std::filesystem::path writeTarget(const std::filesystem::path& path) = 0;
    // A new empty file in `folder` with mode 0600, named `prefix` and a random ending.
    virtual OpenFile createTemporaryFile(const std::filesystem::path& folder, std::string_view prefix) = 0;
    // Gives an open file of ours the permissions and group of the file at
    // `original`, as an editor does when it saves, so that a file shared
    // through its group stays shared. Where the owner isn't a member of that
    // group the file keeps the owner's group, whose rights then shrink to
    // everyone else's; the owner can always read and write it. Nothing changes
    // when there is no file at `original` or it can't be examined.
    virtual void keepAccessOf(const OpenFile& file, const std::filesystem::path& original) = 0;
    virtual void write(const OpenFile& file, std::string_view bytes) = 0;
    // Waits until the written bytes are on the disk.
    virtual void flush(const OpenFile& file) = 0;
    // Releases the descriptor even when it throws.
    virtual void close(const OpenFile& file) = 0;
    // Renames `from` to `to` in one step, replacing whatever `to` was.
    virtual void replace(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Swaps the two names in one step (renameat2 with RENAME_EXCHANGE): each
    // then names what the other did, and nothing is ever at neither. Fails
    // with ENOENT when either is missing, and with EINVAL, ENOSYS or
    // EOPNOTSUPP on a file system that can't swap names (see cannotExchange).
    virtual void exchange(const std::filesystem::path& first, const std::filesystem::path& second) = 0;
    // Whether any process has the file open for writing right now; none when
    // that can't be told (a file system without leases, another user's file).
    virtual std::optional<bool> isOpenForWriting(const std::filesystem::path& path) = 0;
    // Waits until the folder's entries (a rename in it) are on the disk.
    virtual void flushFolder(const std::filesystem::path& folder) = 0;
    // Renames `from` to `to`, failing with EEXIST when `to` exists already.
    virtual void moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Removes a file; used for clean-up, so it never throws.
    virtual void removeQuietly(const std::filesystem::path& path) noexcept = 0;
};

// Whether a failed exchange means the file system has no such step, rather
// than that something about the files is wrong.
inline bool cannotExchange(const std::error_code& code) {
    return code == std::errc::invalid_argument || code == std::errc::function_not_supported ||
           code == std::errc::operation_not_supported;
}

} // namespace bramlo
