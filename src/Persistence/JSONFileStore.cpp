#include "Persistence/JSONFileStore.h"

#include "Support/AtomicFileWrite.h"
#include "Support/FirstPositions.h"
#include "Support/JsonRepair.h"
#include "Support/ReasonFirst.h"
#include "Support/SetAsideName.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace bramlo {
namespace {

template <typename Record>
Record* firstWithId(std::vector<Record>& records, const Uuid& id) {
    const auto it = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.id == id; });
    return it == records.end() ? nullptr : &*it;
}

// For each record in list order: replaces the first stored one with its id,
// else appends it. One pass over the stored records, however long the list.
template <typename Record>
void upsertEach(std::vector<Record>& stored, const std::vector<Record>& records) {
    std::unordered_map<Uuid, std::size_t> position = FirstPositions::of(records, stored);
    for (const Record& record : records) {
        std::size_t& at = position[record.id];
        if (at == FirstPositions::absent) {
            at = stored.size();
            stored.push_back(record);
        } else {
            stored[at] = record;
        }
    }
}

// Gives every record whose id an earlier one already has a new random id;
// returns whether any changed. Two records with one id can't be told apart by
// the operations that take an id: one would be stamped or replaced, the other
// never, so it is renamed rather than dropped.
template <typename Record>
bool renameDuplicates(std::vector<Record>& records) {
    std::unordered_set<Uuid> seen;
    seen.reserve(records.size());
    bool renamed = false;
    for (Record& record : records) {
        if (seen.insert(record.id).second) continue;
        do {
            record.id = Uuid::random();
        } while (!seen.insert(record.id).second);
        renamed = true;
    }
    return renamed;
}

bool isPermissionError(std::error_code code) {
    return code == std::errc::permission_denied || code == std::errc::operation_not_permitted;
}

// A file owned by another user, or kept from us by its mode, holds the user's
// data all the same: it is neither damaged nor ours to move or replace.
std::system_error unreadable(const std::filesystem::path& url, std::error_code code) {
    return std::system_error(code, "The data file \"" + url.string() + "\" can't be read");
}

// A data file that is a symbolic link leads into a place the user set up (a
// synced or network folder). When that place isn't there yet (not mounted at
// login), moving the link aside and writing a new file in its stead would
// split the user's data in two: it is storage that isn't there.
std::system_error unreachable(const std::filesystem::path& url, std::error_code code) {
    return std::system_error(code,
                             "The data file \"" + url.string() + "\" is a link that leads to no file that can be read");
}

// FNV-1a over the file's bytes, piece after piece. Not proof against anyone:
// it tells a copy of the document last written from another document.
std::uint64_t digestOf(std::span<const std::string> pieces) {
    std::uint64_t digest = 14695981039346656037ull;
    for (const std::string& piece : pieces) {
        for (const char byte : piece) {
            digest ^= static_cast<unsigned char>(byte);
            digest *= 1099511628211ull;
        }
    }
    return digest;
}

std::uint64_t digestOf(const std::string& text) { return digestOf(std::span<const std::string>(&text, 1)); }

} // namespace

JSONFileStore::JSONFileStore(std::filesystem::path url, std::shared_ptr<FileSystem> fileSystem, Clock clock)
    : url_(std::move(url)), fileSystem_(std::move(fileSystem)), clock_(std::move(clock)) {
    open();
}

void JSONFileStore::open() {
    fileSystem_->createFolders(url_.parent_path());
    // The program runs once per user, so no write of ours can be under way now.
    removeLeftoverTemporaryFiles(*fileSystem_, url_);
    if (!fileSystem_->exists(url_)) return;
    bool isLink = false;
    try {
        // The path itself unless it is a link.
        isLink = fileSystem_->writeTarget(url_) != url_;
    } catch (const std::system_error& error) {
        throw unreachable(url_, error.code());
    }
    std::string text;
    Json::Value document;
    try {
        text = fileSystem_->readFile(url_, largestDataFile);
        rememberDisk(digestOf(text));
        document = parseStoreDocument(text);
    } catch (const CodingError& error) {
        if (isLink) throw damagedBehindLink(error);
        if (!openRepaired(std::move(text))) keepCorruptFileAside();
        return;
    } catch (const std::system_error& error) {
        if (isPermissionError(error.code())) throw unreadable(url_, error.code());
        if (isLink) throw unreachable(url_, error.code());
        keepCorruptFileAside();
        return;
    }
    // The text goes before the records are made: only one of them at a time
    // is in memory beside the tree.
    text = std::string();
    try {
        contents_ = decodeStoreDocument(std::move(document));
    } catch (const CodingError& error) {
        if (isLink) throw damagedBehindLink(error);
        keepCorruptFileAside();
        return;
    }
    if (giveDuplicatesFreshIds()) write();
}

// Setting a link aside would leave the file it leads to where it is, and the
// next write would put a new file in the link's place: the damaged file stays
// as it is, for the user to look at, and nothing is written.
std::runtime_error JSONFileStore::damagedBehindLink(const CodingError& error) const {
    return std::runtime_error("Damaged content in the file the data file \"" + url_.string() +
                              "\" links to; a link is left as it is (" + error.what() + ")");
}

bool JSONFileStore::openRepaired(std::string text) {
    // Counted first: most damaged files have no character to mend, and a
    // copy of a large one would only add to what opening it costs. Each mark
    // takes up to three bytes where one was, and the repair must stay within
    // the limit the file itself has.
    const std::size_t damaged = JsonRepair::invalidSequences(text);
    if (damaged == 0 || text.size() + 2 * damaged > largestDataFile) return false;
    JsonRepair::Repaired repaired = JsonRepair::replacingInvalidUtf8(text);
    text = std::string();
    Contents contents;
    try {
        contents = decodeStoreContents(repaired.text);
    } catch (const CodingError&) {
        return false;
    }
    // The original stays as it was found, byte for byte; the repaired
    // document takes its place at once, so the next launch finds it too.
    keepCorruptFileAside();
    contents_ = std::move(contents);
    hadDamagedCharacters_ = true;
    giveDuplicatesFreshIds();
    write();
    return true;
}

bool JSONFileStore::giveDuplicatesFreshIds() {
    const bool remindersRenamed = renameDuplicates(contents_.reminders);
    const bool todosRenamed = renameDuplicates(contents_.todos);
    return remindersRenamed || todosRenamed;
}

void JSONFileStore::keepCorruptFileAside() {
    const std::filesystem::path aside = setAsidePath(url_, clock_());
    try {
        // Never over an existing file: two damaged files in one second must
        // not cost the earlier copy.
        fileSystem_->moveWithoutReplacing(url_, aside);
    } catch (const std::system_error& error) {
        throw std::system_error(error.code(), "The data file \"" + url_.string() +
                                                  "\" can't be read, and it couldn't be moved aside to \"" +
                                                  aside.string() + "\"");
    }
    setAside_ = aside;
    contents_ = Contents{};
    diskState_.reset();
    diskDigest_.reset();
}

std::vector<Reminder> JSONFileStore::allReminders() { return contents_.reminders; }

void JSONFileStore::upsert(const Reminder& reminder) {
    checkEncodable(reminder);
    if (Reminder* stored = firstWithId(contents_.reminders, reminder.id)) *stored = reminder;
    else contents_.reminders.push_back(reminder);
    write();
}

void JSONFileStore::upsert(const std::vector<Reminder>& reminders) {
    for (const Reminder& reminder : reminders) checkEncodable(reminder);
    upsertEach(contents_.reminders, reminders);
    write();
}

void JSONFileStore::deleteReminder(const Uuid& id) {
    std::erase_if(contents_.reminders, [&](const Reminder& r) { return r.id == id; });
    write();
}

std::vector<Todo> JSONFileStore::allTodos() {
    std::vector<Todo> todos = contents_.todos;
    std::stable_sort(todos.begin(), todos.end(),
                     [](const Todo& a, const Todo& b) { return a.sortIndex < b.sortIndex; });
    return todos;
}

void JSONFileStore::upsert(const std::vector<Todo>& todos) {
    for (const Todo& todo : todos) checkEncodable(todo);
    upsertEach(contents_.todos, todos);
    write();
}

void JSONFileStore::deleteTodo(const Uuid& id) {
    std::erase_if(contents_.todos, [&](const Todo& t) { return t.id == id; });
    write();
}

bool JSONFileStore::saveUnsavedChanges() {
    if (unsavedReason_->has_value()) write();
    return !unsavedReason_->has_value();
}

JSONFileStore::InStep JSONFileStore::keepInStep() {
    // Changes already waiting are retried by whoever retries them, at its
    // own pace: every failed try stirs the folder, and answering that stir
    // with another try would spin for as long as the disk is full.
    if (unsavedReason_->has_value()) return InStep::notWritten;
    if (!write(WriteWhen::diskDiffers)) return InStep::already;
    return unsavedReason_->has_value() ? InStep::notWritten : InStep::written;
}

bool JSONFileStore::write(WriteWhen when) {
    std::optional<std::string> refusal = stopped_;
    if (!refusal && writeGuard_) refusal = writeGuard_();
    if (!refusal) {
        std::string reason;
        switch (compareWithDisk(reason)) {
        case Disk::same:
            if (when == WriteWhen::diskDiffers) return false;
            break;
        case Disk::lost: break;
        case Disk::foreign:
            // Written over, it would be gone unseen; read, it would mix two
            // lists. What this copy holds stays on screen with the reason.
            stopped_ = reason;
            refusal = reason;
            break;
        case Disk::unknown: refusal = reason; break;
        }
    }
    if (refusal) {
        unsavedReason_.set(std::move(refusal));
        return true;
    }
    try {
        writeFile();
    } catch (const std::system_error& error) {
        // The change stays in memory: a reminder the user typed still shows
        // and fires, and reaches the disk with the next write that succeeds.
        // Said by the data file and the reason alone: the step's own text
        // names a temporary file, new at every try.
        unsavedReason_.set(reasonFirst(
            std::system_error(error.code(), "The data file \"" + url_.string() + "\" couldn't be written")));
        return true;
    } catch (const std::exception& error) {
        unsavedReason_.set(std::string(error.what()));
        return true;
    }
    unsavedReason_.set(std::nullopt);
    return true;
}

JSONFileStore::Disk JSONFileStore::compareWithDisk(std::string& reason) {
    const std::string file = "The data file \"" + url_.string() + "\"";
    FileState now;
    try {
        now = fileSystem_->examine(url_);
    } catch (const std::system_error& error) {
        reason = reasonFirst(std::system_error(error.code(), file + " can't be examined"));
        return Disk::unknown;
    }
    switch (now.kind) {
    case FileState::Kind::missing:
        // A store that never had a file and holds nothing makes none: the
        // file appears with the first change.
        return !diskDigest_ && contents_.reminders.empty() && contents_.todos.empty() ? Disk::same : Disk::lost;
    case FileState::Kind::folder: return setAsideInTheWay("A folder stands where the data file goes", reason);
    case FileState::Kind::other:
        reason = file + " was replaced by something that is not a file; it is left as it is, and changes are no "
                        "longer saved";
        return Disk::foreign;
    case FileState::Kind::file: break;
    }
    if (diskState_ && now == *diskState_) return Disk::same;
    // Emptied: nothing in it that isn't held here.
    if (now.size == 0) return Disk::lost;
    std::string text;
    try {
        text = fileSystem_->readFile(url_, largestDataFile);
    } catch (const std::system_error& error) {
        reason = reasonFirst(std::system_error(error.code(), file + " was changed by another program and can't "
                                                                    "be read; it is left as it is"));
        return Disk::unknown;
    }
    if (diskDigest_ && digestOf(text) == *diskDigest_) {
        diskState_ = now;
        return Disk::same;
    }
    try {
        // The records last written, laid out anew (a sync tool, an editor):
        // the writer is deterministic, so written again they are the same bytes.
        if (diskDigest_ && digestOf(encodeStoreContents(decodeStoreContents(text))) == *diskDigest_) {
            diskState_ = now;
            return Disk::same;
        }
    } catch (const CodingError&) {
        // Cut short, or damaged otherwise: kept aside as at opening, and
        // what is held here takes its place.
        return setAsideInTheWay("The data file was found damaged", reason);
    }
    reason = file + " was replaced by one this copy of Bramlo hasn't read; it is left as it is, and changes are "
                    "no longer saved. Quit Bramlo and start it again to see it.";
    return Disk::foreign;
}

JSONFileStore::Disk JSONFileStore::setAsideInTheWay(const std::string& what, std::string& reason) {
    const std::string where = what + " (\"" + url_.string() + "\")";
    bool isLink = true;
    try {
        isLink = fileSystem_->writeTarget(url_) != url_;
    } catch (const std::system_error&) {}
    if (isLink) {
        // A link is never moved: what it leads to is the user's to mend.
        reason = where + " through a link, which is left as it is";
        return Disk::unknown;
    }
    const std::filesystem::path aside = setAsidePath(url_, clock_());
    try {
        fileSystem_->moveWithoutReplacing(url_, aside);
    } catch (const std::system_error& error) {
        reason = reasonFirst(std::system_error(error.code(), where + ", and it couldn't be moved aside"));
        return Disk::unknown;
    }
    return Disk::lost;
}

void JSONFileStore::rememberDisk(std::uint64_t digest) {
    diskDigest_ = digest;
    try {
        diskState_ = fileSystem_->examine(url_);
    } catch (const std::system_error&) {
        // Compared by its bytes next time.
        diskState_.reset();
    }
}

void JSONFileStore::writeFile() {
    // A large file is encoded on several threads: on one, encoding a hundred
    // thousand reminders took longer than writing them to disk.
    constexpr std::size_t remindersPerThread = 12500;
    const std::size_t threads = std::min<std::size_t>(
        {std::max(1u, std::thread::hardware_concurrency()), 8, contents_.reminders.size() / remindersPerThread + 1});
    // The folder may have been removed while the program ran (a clean-up tool,
    // a user tidying up): made again as at the first start, the write puts
    // everything back rather than failing until someone makes it by hand.
    fileSystem_->createFolders(url_.parent_path());
    const std::vector<std::string> pieces = encodeStoreContentsInParts(contents_, threads);
    writeAtomically(*fileSystem_, url_, pieces);
    rememberDisk(digestOf(pieces));
}

} // namespace bramlo
