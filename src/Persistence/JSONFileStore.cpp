#include "Persistence/JSONFileStore.h"

#include "Persistence/RecordsUndo.h"
#include "Support/AtomicFileWrite.h"
#include "Support/JsonRepair.h"
#include "Support/ReasonFirst.h"
#include "Support/SetAsideName.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace bramlo {
namespace {

template <typename Record>
Record* firstWithId(std::vector<Record>& records, const Uuid& id) {
    const auto it = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.id == id; });
    return it == records.end() ? nullptr : &*it;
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

} // namespace

JSONFileStore::JSONFileStore(std::filesystem::path url, std::shared_ptr<FileSystem> fileSystem, Clock clock,
                             std::size_t largestFile)
    : url_(std::move(url)), fileSystem_(std::move(fileSystem)), clock_(std::move(clock)), largestFile_(largestFile) {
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
        // Before reading: a file changed in between then differs from it.
        // Its records' digest is taken from the records when first needed.
        diskState_ = fileSystem_->examine(url_);
        text = fileSystem_->readFile(url_, largestFile_);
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
    if (giveDuplicatesFreshIds()) {
        memoryMatchesDisk_ = false;
        writeOwn();
    }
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
    if (damaged == 0 || text.size() + 2 * damaged > largestFile_) return false;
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
    memoryMatchesDisk_ = false;
    writeOwn();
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
    memoryMatchesDisk_ = true;
}

std::vector<Reminder> JSONFileStore::allReminders() { return contents_.reminders; }

void JSONFileStore::upsert(const Reminder& reminder) {
    checkEncodable(reminder);
    diskDigest();
    Reminder* stored = firstWithId(contents_.reminders, reminder.id);
    if (!stored) {
        contents_.reminders.push_back(reminder);
        commit([this] { contents_.reminders.pop_back(); });
        return;
    }
    const std::size_t at = static_cast<std::size_t>(stored - contents_.reminders.data());
    Reminder previous = std::exchange(*stored, reminder);
    commit([this, at, &previous] { contents_.reminders[at] = std::move(previous); });
}

void JSONFileStore::upsert(const std::vector<Reminder>& reminders) {
    for (const Reminder& reminder : reminders) checkEncodable(reminder);
    diskDigest();
    RecordsUndo<Reminder> undo = upsertEach(contents_.reminders, reminders);
    commit([this, &undo] { undo.restore(contents_.reminders); });
}

void JSONFileStore::deleteReminder(const Uuid& id) {
    diskDigest();
    RecordsUndo<Reminder> undo = removeAll(contents_.reminders, id);
    commit([this, &undo] { undo.restore(contents_.reminders); });
}

std::vector<Todo> JSONFileStore::allTodos() {
    std::vector<Todo> todos = contents_.todos;
    std::stable_sort(todos.begin(), todos.end(),
                     [](const Todo& a, const Todo& b) { return a.sortIndex < b.sortIndex; });
    return todos;
}

void JSONFileStore::upsert(const std::vector<Todo>& todos) {
    for (const Todo& todo : todos) checkEncodable(todo);
    diskDigest();
    RecordsUndo<Todo> undo = upsertEach(contents_.todos, todos);
    commit([this, &undo] { undo.restore(contents_.todos); });
}

void JSONFileStore::deleteTodo(const Uuid& id) {
    diskDigest();
    RecordsUndo<Todo> undo = removeAll(contents_.todos, id);
    commit([this, &undo] { undo.restore(contents_.todos); });
}

void JSONFileStore::commit(const std::function<void()>& undo) {
    const bool matched = memoryMatchesDisk_;
    memoryMatchesDisk_ = false;
    const Attempt attempt = write();
    if (attempt.outcome != Written::refused) return;
    undo();
    memoryMatchesDisk_ = matched;
    throw ChangeRefused(attempt.reason);
}

bool JSONFileStore::saveUnsavedChanges() {
    if (unsavedReason_->has_value()) writeOwn();
    return !unsavedReason_->has_value();
}

void JSONFileStore::writeOwn() {
    const Attempt attempt = write();
    if (attempt.outcome == Written::refused) unsavedReason_.set(attempt.reason);
}

} // namespace bramlo
