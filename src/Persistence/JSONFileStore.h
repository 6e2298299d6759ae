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
// The store owns what is on disk: it reads the file when it opens, and from
// then on follows it. Every change rewrites the whole file atomically, and a
// file another program wrote (a sync tool, an editor, a restore) is taken as
// it is, as a new start would take it, once its writer is done with it.
// Nothing of either side is lost: the file on disk is never replaced unseen
// (the new file swaps names with it and what came out is looked at), and
// when another program's file arrives while this copy holds changes the
// file doesn't have, the other file stays the data file and this copy's
// document is kept beside it, under a name the program reports.
// A change whose write fails for a while (a full disk, another program still
// writing the file) is kept, not thrown: it is in memory, so the engine, the
// lists and the alarm go on with it, and unsavedReason says it isn't on disk
// until a later write succeeds. A change that can't be saved for a reason
// that won't pass by itself (the file is another user's, not a file, or
// would grow past what can be read back; another copy holds the folder) is
// refused with the reason before anything changes, rather than shown and lost.
// A write makes the data folder again, owner-only, when it was removed while
// the program ran, so the whole document is back on disk.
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
    // The clock stamps the moved-aside name. No file longer than
    // `largestFile` is read, nor written: a change that would make it longer
    // is refused.
    explicit JSONFileStore(std::filesystem::path url,
                           std::shared_ptr<FileSystem> fileSystem = PosixFileSystem::shared(), Clock clock = Date::now,
                           std::size_t largestFile = largestDataFile);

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
    // be written for a while, and says so in unsavedReason; it throws
    // ChangeRefused with the reason, and nothing changes, when the file can't
    // take it at all. A record that can't be written at all (a date
    // that is not finite, a text that is not UTF-8) is refused with
    // CodingError before anything changes, so it can't block every later save.

    const ObservedValue<std::optional<std::string>>& unsavedReason() const override { return unsavedReason_; }
    bool saveUnsavedChanges() override;

    // Asked before every write: why this copy may not write now (the data
    // folder is gone or another copy's), none when it may. A refusal for good
    // refuses the change; another keeps it waiting in unsavedReason.
    struct WriteRefusal {
        std::string reason;
        bool forGood = false;
    };
    using WriteGuard = std::function<std::optional<WriteRefusal>()>;
    void setWriteGuard(WriteGuard guard) { writeGuard_ = std::move(guard); }

    // What following the disk did, for the program to show and to act on.
    struct DiskChange {
        // The store took another program's file: its lists are what the
        // store holds now (re-read them).
        bool adopted = false;
        // The file didn't hold what the store holds (removed, emptied, cut
        // short, damaged) and was written again.
        bool written = false;
        // A damaged file found at the path was moved here.
        std::optional<std::filesystem::path> setAside;
        // What this copy held, kept beside the other program's file.
        std::optional<std::filesystem::path> keptBeside;
        // Another program's file that couldn't be put back in its place.
        std::optional<std::filesystem::path> othersKeptAt;

        bool any() const { return adopted || written || setAside || keptBeside || othersKeptAt; }
    };
    // Called at the end of every operation that changed what the store holds
    // or where the disk's files are beyond the operation's own change: after
    // a change of the user's too (another program's file met in its write).
    // Runs inside that operation: act on it later, not by calling back in.
    std::function<void(const DiskChange&)> onDiskChange;

    // Looks at the file on disk and follows it: another program's file is
    // taken (or, while changes wait, kept with this copy's beside it), a
    // damaged one set aside, a removed or emptied one written again, and
    // changes that waited for the file written. Nothing while another
    // program has the file open for writing: its close comes later. Where
    // that can't be told, a file changed less than `restSeconds` ago waits
    // too, and the answer is how long to wait before asking again.
    static constexpr double restSeconds = 2.0;
    std::optional<double> followDisk();
    // What this copy holds and the data file doesn't, kept beside it as a
    // file of its own ("Bramlo.unsaved-<UTC time>.json") when they couldn't
    // be saved at the end; none when nothing waits or it can't be written.
    std::optional<std::filesystem::path> keepUnsavedBeside();

private:
    void open();
    bool openRepaired(std::string text);
    void keepCorruptFileAside();
    std::runtime_error damagedBehindLink(const CodingError& error) const;
    bool giveDuplicatesFreshIds();

    enum class Written { unchanged, written, kept, refused };
    enum class WriteWhen { always, differing };
    struct Attempt {
        Written outcome = Written::unchanged;
        std::string reason;
    };
    // Writes the whole document and reports what it noticed on disk. kept:
    // the change waits in memory (unsavedReason); refused: the reason is
    // the caller's to say. differing: only when the file doesn't hold what
    // is held here.
    Attempt write(WriteWhen when = WriteWhen::always);
    Attempt writeNoticing(WriteWhen when, DiskChange& change);
    // A write of the store's own (a repair at opening): a refusal waits in unsavedReason.
    void writeOwn();
    // Makes a change the user asked for: applied, then written; undone and
    // thrown when the file can't take it.
    void commit(const std::function<void()>& undo);
    void writeFile(DiskChange& change);

    enum class Disk { same, lost, foreign, refused };
    struct Found {
        StoreContents contents;
        FileState state;
        std::uint64_t digest = 0;
    };
    // How the file at the path compares with the one last read or written;
    // `reason` says why for refused, `found` holds a valid file of another's.
    Disk judgeDisk(DiskChange& change, std::string& reason, Found& found);
    // A folder or a damaged file where the file goes is moved aside, as at
    // opening (never a link), so the file can be written again.
    Disk setAsideInTheWay(const std::string& what, DiskChange& change, std::string& reason);
    // What a write of ours displaced, found at `kept`: gone when it was ours
    // or empty, set aside when damaged, else the data file again, with what
    // this copy wrote kept beside it.
    void judgeDisplaced(const std::filesystem::path& kept, std::optional<std::uint64_t> previous,
                        DiskChange& change);
    void adopt(Found found, DiskChange& change);
    std::uint64_t canonicalDigest(const StoreContents& contents) const;
    std::optional<std::uint64_t> diskDigest();
    void rememberDisk(std::uint64_t digest);
    void report(const DiskChange& change);
    std::optional<FileState> examineQuietly();

    std::filesystem::path url_;
    Contents contents_;
    std::shared_ptr<FileSystem> fileSystem_;
    Clock clock_;
    std::size_t largestFile_;
    std::optional<std::filesystem::path> setAside_;
    bool hadDamagedCharacters_ = false;
    ObservedValue<std::optional<std::string>> unsavedReason_;
    WriteGuard writeGuard_;
    // The file as last read or written: its state, and a digest of its
    // records as this program writes them, so that the same records in
    // another layout (a sync tool's, an editor's) count as the same file.
    std::optional<FileState> diskState_;
    std::optional<std::uint64_t> diskDigest_;
    // Whether what is held is what the file last read or written holds.
    bool memoryMatchesDisk_ = true;
    // The file as the last follow left it while changes waited: a write that
    // failed stirs the folder but not the file, and is not tried again for that.
    std::optional<FileState> followedWhileWaiting_;
};

} // namespace bramlo
