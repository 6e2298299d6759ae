#include "Persistence/JSONFileStore.h"

#include "Support/AtomicFileWrite.h"
#include "Support/SetAsideName.h"

#include <algorithm>
#include <system_error>

namespace bramlo {
namespace {

template <typename Record>
Record* firstWithId(std::vector<Record>& records, const Uuid& id) {
    const auto it = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.id == id; });
    return it == records.end() ? nullptr : &*it;
}

} // namespace

JSONFileStore::JSONFileStore(std::filesystem::path url, std::shared_ptr<FileSystem> fileSystem, Clock clock)
    : url_(std::move(url)), fileSystem_(std::move(fileSystem)), clock_(std::move(clock)) {
    open();
}

void JSONFileStore::open() {
    fileSystem_->createFolders(url_.parent_path());
    if (!fileSystem_->exists(url_)) return;
    try {
        contents_ = decodeStoreContents(fileSystem_->readFile(url_));
    } catch (const CodingError&) {
        keepCorruptFileAside();
    } catch (const std::system_error&) {
        keepCorruptFileAside();
    }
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
    contents_ = Contents{};
}

std::vector<Reminder> JSONFileStore::allReminders() { return contents_.reminders; }

void JSONFileStore::upsert(const Reminder& reminder) {
    checkEncodable(reminder);
    if (Reminder* stored = firstWithId(contents_.reminders, reminder.id)) *stored = reminder;
    else contents_.reminders.push_back(reminder);
    write();
}

void JSONFileStore::deleteReminder(const Uuid& id) {
    std::erase_if(contents_.reminders, [&](const Reminder& r) { return r.id == id; });
    write();
}

std::vector<Todo> JSONFileStore::allTodos() {
    std::vector<Todo> todos = contents_.todos;
    std::stable_sort(todos.begin(), todos.end(), [](const Todo& a, const Todo& b) { return a.sortIndex < b.sortIndex; });
    return todos;
}

void JSONFileStore::upsert(const std::vector<Todo>& todos) {
    for (const Todo& todo : todos) checkEncodable(todo);
    for (const Todo& todo : todos) {
        if (Todo* stored = firstWithId(contents_.todos, todo.id)) *stored = todo;
        else contents_.todos.push_back(todo);
    }
    write();
}

void JSONFileStore::deleteTodo(const Uuid& id) {
    std::erase_if(contents_.todos, [&](const Todo& t) { return t.id == id; });
    write();
}

void JSONFileStore::write() { writeAtomically(*fileSystem_, url_, encodeStoreContents(contents_)); }

} // namespace bramlo
