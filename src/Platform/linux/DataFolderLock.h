#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace bramlo {

// Keeps other copies of the program off one data folder for as long as this
// object lives: an exclusive flock on an open descriptor of the folder itself.
// A lock file can be deleted while its holder runs, or belong to another user,
// and a read-only folder takes no new one; none of that touches the folder,
// which any copy that can read the data file can open and lock. A folder
// removed or renamed under its holder is followed (followFolder). The kernel
// releases the lock when the process ends, however it ends.
class DataFolderLock {
public:
    enum class Outcome {
        taken,         // this object holds the lock
        heldByAnother, // another process holds it
        failed,        // the folder couldn't be opened or locked: see error()
    };

    // Nothing happens until take().
    explicit DataFolderLock(std::filesystem::path folder);
    ~DataFolderLock();

    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Creates the folder (owner only, as the data file's store does) when it
    // doesn't exist yet, then locks it without waiting.
    Outcome take();
    void release();

    // While the lock is held: a descriptor that becomes readable when the
    // folder may have been removed or renamed, or something in it changed
    // (-1 when that can't be watched); drainChanges() empties it.
    int folderChanges() const { return watch_; }
    void drainChanges();
    // Once taken, until release(): when no folder or another one is at the
    // path (removed, renamed), the lock sits on a folder no path leads to, and
    // a copy started next would make the folder and lock it for itself. This
    // makes it again by its path and locks it, and says how that went;
    // nothing when the locked folder is still in place. After heldByAnother
    // the caller must not write there again: the other copy's file is not
    // what this one read.
    std::optional<Outcome> followFolder();

    const std::filesystem::path& folder() const { return folder_; }
    // Why take() failed, in the system's words.
    const std::string& error() const { return error_; }

private:
    bool isNamedBy(int descriptor) const;
    void watchFolder();
    void closeDescriptors();

    std::filesystem::path folder_;
    int descriptor_ = -1;
    int watch_ = -1;
    // Whether take() succeeded since the last release(): the folder is followed.
    bool following_ = false;
    std::string error_;
};

} // namespace bramlo
