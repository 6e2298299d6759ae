#pragma once

#include "Support/FileSystem.h"
#include "Support/PosixFileSystem.h"
#include "Reminders/ReminderRepository.h"
#include "Persistence/StoreContents.h"
#include "Todos/TodoRepository.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bramlo {

// The program's normal store: every reminder and to-do in one JSON data file.
// The file is read once, when the store opens; from then on the contents in
// memory are the truth and every change rewrites the whole file atomically.
// One object serves as both repositories. Confined to the main thread.
class JSONFileStore : public ReminderRepository, public TodoRepository {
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
    // file is written once with the new ids (if that write fails they are
    // written with the next change). Throws when the folder can't be created
    // or the damaged file can't be moved aside (it then stays where it was).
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

    // Every changing operation throws when the file can't be written; the
    // change stays in memory and goes to disk with the next successful write.
    // A record that can't be written at all (a date that is not finite, a
    // text that is not UTF-8) is refused with CodingError before anything
    // changes, so it can't block every later save.

private:
    void open();
    bool openRepaired(std::string text);
    void keepCorruptFileAside();
    bool giveDuplicatesFreshIds();
    void writeRepairs();
    void write();

    std::filesystem::path url_;
    Contents contents_;
    std::shared_ptr<FileSystem> fileSystem_;
    Clock clock_;
    std::optional<std::filesystem::path> setAside_;
    bool hadDamagedCharacters_ = false;
};

} // namespace bramlo
