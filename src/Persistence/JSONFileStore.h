#pragma once

#include "Support/FileSystem.h"
#include "Support/PosixFileSystem.h"
#include "Reminders/ReminderRepository.h"
#include "Persistence/StoreContents.h"
#include "Persistence/UnsavedChanges.h"
#include "Todos/TodoRepository.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bramlo {

// The program's normal store: every reminder and to-do in one JSON data file.
// The file is read once, when the store opens; from then on the contents in
// memory are the truth and every change rewrites the whole file atomically.
// A change whose write fails is kept, not thrown: it is in memory, so the
// engine, the lists and the alarm go on with it, and unsavedReason says it
// isn't on disk until a later write (the next change, or a retry) succeeds.
// A write makes the data folder again, owner-only, when it was removed while
// the program ran, so the whole document is back on disk.
// The store remembers the file as it last read or wrote it. A file found gone,
// emptied or cut short is written again; a folder standing in its place is
// moved aside first. A file it never read (another copy's, another machine's
// through a swapped folder) is never written over: the store stops writing and
// says why in unsavedReason, for as long as it runs.
// One object serves as both repositories. Confined to the main thread.
class JSONFileStore : public ReminderRepository, public TodoRepository, public UnsavedChanges {
public:
    using Contents = StoreContents;
    using Clock = std::function<Date()>;

    // Opens the store on the data file at `url`, creating its folder (owner
    // only) when missing. Temporary files that interrupted writes left in the
    // folder are removed. No file: the store is empty and nothing is written
    // until the first change. A file that can't be read or decoded is moved
    // aside as "<name>.corrupt-<UTC time>.json" in the same folder, never
    // over an existing file, and the store opens empty. When all that is
    // wrong with it is text that isn't UTF-8, it is moved aside all the same,
    // but its records are kept with U+FFFD for each damaged character and
    // written to a new data file at once. A record whose id an
    // earlier record of its kind already has gets a fresh random id, and the
    // file is written once with the new ids (if that write fails they wait as
    // unsaved changes). Throws when the folder can't be created, when the file
    // may not be read (a permission error is not damage: the file stays where
    // it is and nothing is ever written over it), when the file is a
    // symbolic link whose file can't be reached or read (a link is never moved
    // or replaced: its target may be a folder not mounted yet), or when the
    // damaged file can't be moved aside (it then stays where it was). A link
    // to a readable data file is read, and writes replace the file it leads to.
    // The clock stamps the moved-aside name.
    explicit JSONFileStore(std::filesystem::path url,
                           std::shared_ptr<FileSystem> fileSystem = PosixFileSystem::shared(), Clock clock = Date::now);

    const std::filesystem::path& url() const { return url_; }
    // Where an unreadable data file was moved when the store opened; none when it was read.
    const std::optional<std::filesystem::path>& movedAsideTo() const { return setAside_; }
    // Whether the records were kept from that file, its damaged characters replaced.
    bool hadDamagedCharacters() const { return hadDamagedCharacters_; }

    // In file order.
    std::vector<Reminder> allReminders() override;
    // Replaces the first reminder with the same id, else appends it, then
    // rewrites the file.
    void upsert(const Reminder& reminder) override;
    // For each reminder in list order: replaces the first with the same id,
    // else appends it; then rewrites the file once, also for an empty list.
    void upsert(const std::vector<Reminder>& reminders) override;
    // Removes every reminder with the id and rewrites the file, also when none matched.
    void deleteReminder(const Uuid& id) override;

    // By ascending sortIndex; equal indexes keep their file order.
    std::vector<Todo> allTodos() override;
    // For each to-do in list order: replaces the first with the same id, else
    // appends it; then rewrites the file once, also for an empty list.
    void upsert(const std::vector<Todo>& todos) override;
    // Removes every to-do with the id and rewrites the file, also when none matched.
    void deleteTodo(const Uuid& id) override;

    // Every changing operation keeps its change in memory when the file can't
    // be written, and says so in unsavedReason. A record that can't be
    // written at all (a date that is not finite, a text that is not UTF-8) is
    // refused with CodingError before anything changes, so it can't block
    // every later save.

    const ObservedValue<std::optional<std::string>>& unsavedReason() const override { return unsavedReason_; }
    bool saveUnsavedChanges() override;

    // Asked before every write: why this copy may not write now (the data
    // folder is another copy's), none when it may. A refusal is said in
    // unsavedReason and the change waits in memory.
    using WriteGuard = std::function<std::optional<std::string>()>;
    void setWriteGuard(WriteGuard guard) { writeGuard_ = std::move(guard); }
    // Looks at the file on disk and, when it no longer holds what the store
    // holds (gone, emptied, cut short, a folder in its place), writes it at
    // once. While changes wait (unsavedReason), it does nothing: they are
    // written by saveUnsavedChanges.
    enum class InStep {
        already,    // the file held what the store holds
        written,    // it didn't, and now does
        notWritten, // it doesn't: unsavedReason says why
    };
    InStep keepInStep();

private:
    void open();
    bool openRepaired(std::string text);
    void keepCorruptFileAside();
    std::runtime_error damagedBehindLink(const CodingError& error) const;
    bool giveDuplicatesFreshIds();
    enum class Disk { same, lost, foreign, unknown };
    enum class WriteWhen { always, diskDiffers };
    // Writes the whole document; a failure or a refusal is kept in
    // unsavedReason. Returns whether it tried (diskDiffers: not when the file
    // already holds everything).
    bool write(WriteWhen when = WriteWhen::always);
    void writeFile();
    // How the file at the path compares with the one last read or written;
    // `reason` says why for foreign and unknown.
    Disk compareWithDisk(std::string& reason);
    // A folder or a damaged file where the file goes is moved aside, as at
    // opening (never a link), so the file can be written again.
    Disk setAsideInTheWay(const std::string& what, std::string& reason);
    void rememberDisk(std::uint64_t digest);

    std::filesystem::path url_;
    Contents contents_;
    std::shared_ptr<FileSystem> fileSystem_;
    Clock clock_;
    std::optional<std::filesystem::path> setAside_;
    bool hadDamagedCharacters_ = false;
    ObservedValue<std::optional<std::string>> unsavedReason_;
    WriteGuard writeGuard_;
    // The file as last read or written: its state, and a digest of its bytes
    // for a copy that is the same document (a sync tool's) under a new inode.
    std::optional<FileState> diskState_;
    std::optional<std::uint64_t> diskDigest_;
    // Why writing stopped for good: a file this store never read is in the way.
    std::optional<std::string> stopped_;
};

} // namespace bramlo
