#include "Persistence/JSONFileStore.h"

#include "Support/AtomicFileWrite.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <system_error>

namespace bramlo {
namespace {

// The moment as 2026-12-05T19-45-11Z: ISO 8601 in UTC, whole seconds, with
// "-" for ":" so that the text is a valid file name everywhere.
std::string fileNameStamp(Date moment) {
    const double unix = std::floor(moment.unixSeconds());
    const std::time_t seconds = std::isfinite(unix) ? static_cast<std::time_t>(unix) : 0;
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H-%M-%SZ", &utc);
    return std::string(text, length);
}

// "Bramlo.json" becomes "Bramlo.corrupt-<stamp>.json" in the same folder.
std::filesystem::path corruptFileURL(const std::filesystem::path& url, Date moment) {
    return url.parent_path() / (url.stem().string() + ".corrupt-" + fileNameStamp(moment) + ".json");
}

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
    const std::filesystem::path aside = corruptFileURL(url_, clock_());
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
