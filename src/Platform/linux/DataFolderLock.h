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
    // folder may have been removed or renamed (-1 when that can't be watched).
    // The lock then sits on a folder no path leads to, and a copy started next
    // would make the folder again and lock that one: followFolder() makes it
    // again at once and locks it instead, and says how that went; nothing
    // when the folder is still in place.
    int folderChanges() const { return watch_; }
    std::optional<Outcome> followFolder();

    const std::filesystem::path& folder() const { return folder_; }
    // Why take() failed, in the system's words.
    const std::string& error() const { return error_; }

private:
    bool isNamedBy(int descriptor) const;
    void watchFolder();

    std::filesystem::path folder_;
    int descriptor_ = -1;
    int watch_ = -1;
    std::string error_;
};

} // namespace bramlo
