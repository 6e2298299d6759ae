// What the running store does when its data file changes underneath it: a
// file it can account for (gone, emptied, cut short, a folder in its place) is
// written again with everything it holds; another program's valid file is
// taken as it is, and when the store holds changes that file lacks, the file
// stays and the store's document is kept beside it. Nothing of either is lost.

#include "Persistence/JSONFileStore.h"

#include "TestSupport/FailingFileSystem.h"
#include "TestSupport/Reminders.h"
#include "TestSupport/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bramlo {
namespace {

using ::testing::HasSubstr;
using testing::readFile;
using testing::utc;
using testing::writeFile;
namespace fs = std::filesystem;

Reminder reminderNamed(std::string title) {
    return testing::reminderAt(utc(2026, 3, 10, 9), "Europe/Berlin", RepeatRule::none, std::move(title));
}

Todo todoNamed(std::string title, std::int64_t sortIndex) {
    return Todo(Uuid::random(), std::move(title), false, std::nullopt, std::nullopt, sortIndex, utc(2026, 3, 1));
}

// Another machine's list, as a synced folder brings it.
const std::string& othersDocument() {
    static const std::string document = encodeStoreContents(
        StoreContents{1, {reminderNamed("from the other machine")}, {}});
    return document;
}

struct Underneath {
    // The store's folder is `share/Bramlo`; `share` also holds a folder of
    // another machine's, "synced", with its own data file.
    fs::path url;
    fs::path synced() const { return url.parent_path().parent_path() / "synced"; }
};

enum class Outcome {
    rewritten, // the file holds everything the store holds
    untouched, // the file on disk is the same as before; nothing was needed
    taken,     // another program's file: it stays, and the store holds it
};

struct Fault {
    const char* name;
    std::function<void(const Underneath&)> apply;
    Outcome outcome;
};

std::vector<Fault> faults() {
    return {
        {"file deleted", [](const Underneath& u) { fs::remove(u.url); }, Outcome::rewritten},
        {"folder removed", [](const Underneath& u) { fs::remove_all(u.url.parent_path()); }, Outcome::rewritten},
        {"parent folder removed", [](const Underneath& u) { fs::remove_all(u.url.parent_path().parent_path()); },
         Outcome::rewritten},
        {"file emptied", [](const Underneath& u) { fs::resize_file(u.url, 0); }, Outcome::rewritten},
        {"file cut short", [](const Underneath& u) { fs::resize_file(u.url, fs::file_size(u.url) / 2); },
         Outcome::rewritten},
        {"file replaced by a folder",
         [](const Underneath& u) {
             fs::remove(u.url);
             fs::create_directory(u.url);
             writeFile(u.url / "inside", "kept");
         },
         Outcome::rewritten},
        {"file replaced by a copy of itself (a sync tool)",
         [](const Underneath& u) {
             const std::string bytes = readFile(u.url);
             fs::remove(u.url);
             writeFile(u.url, bytes);
         },
         Outcome::untouched},
        {"file rewritten with the same records in another layout",
         [](const Underneath& u) {
             const StoreContents held = decodeStoreContents(readFile(u.url));
             Json::Value document = Json::Value::parse(readFile(u.url));
             fs::remove(u.url);
             writeFile(u.url, document.dump(4));
             ASSERT_EQ(decodeStoreContents(readFile(u.url)), held);
         },
         Outcome::untouched},
        {"file replaced by another machine's",
         [](const Underneath& u) {
             fs::remove(u.url);
             writeFile(u.url, othersDocument());
         },
         Outcome::taken},
        {"file damaged in place", [](const Underneath& u) { writeFile(u.url, readFile(u.url) + "\n{\"more\": true}"); },
         Outcome::rewritten},
        {"file rewritten in place by another program", [](const Underneath& u) { writeFile(u.url, othersDocument()); },
         Outcome::taken},
        {"folder swapped for a link to another data file",
         [](const Underneath& u) {
             fs::rename(u.url.parent_path(), u.url.parent_path().parent_path() / "Bramlo.away");
             fs::create_symlink("synced", u.url.parent_path());
         },
         Outcome::taken},
    };
}

std::vector<fs::path> filesNamed(const fs::path& folder, const std::string& part) {
    std::vector<fs::path> found;
    if (!fs::is_directory(folder)) return found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(part) != std::string::npos) found.push_back(entry.path());
    }
    return found;
}

std::vector<std::string> titles(const std::vector<Reminder>& reminders) {
    std::vector<std::string> titles;
    for (const Reminder& reminder : reminders) titles.push_back(reminder.title);
    return titles;
}

// A store on the file system double, with one reminder on disk.
struct KeptOnADouble {
    const testing::TemporaryFolder folder;
    const fs::path url = folder / "Bramlo.json";
    const std::shared_ptr<testing::FailingFileSystem> fileSystem = std::make_shared<testing::FailingFileSystem>();
    Date now = Date::now();
    JSONFileStore store{url, fileSystem, [this] { return now; }};
    KeptOnADouble() { store.upsert(reminderNamed("kept")); }
};

// Each fault, then either nothing more (the store follows the disk, as on a
// change in its folder or at Quit) or one more change.
TEST(DataFileUnderneath, EachFaultEndsWithBothSidesOnDiskAndTheStoreHoldingTheDataFile) {
    for (const Fault& fault : faults()) {
        for (const bool changeAfter : {false, true}) {
            SCOPED_TRACE(std::string(fault.name) + (changeAfter ? ", then a change" : ", then nothing"));
            const testing::TemporaryFolder folder;
            const Underneath u{folder / "share" / "Bramlo" / "Bramlo.json"};
            JSONFileStore store(u.url);
            std::vector<JSONFileStore::DiskChange> changes;
            store.onDiskChange = [&](const JSONFileStore::DiskChange& change) { changes.push_back(change); };
            store.upsert(reminderNamed("kept"));
            store.upsert(std::vector<Todo>{todoNamed("milk", 0)});
            fs::create_directories(u.synced());
            writeFile(u.synced() / "Bramlo.json", othersDocument());

            fault.apply(u);
            const std::string before = fs::is_regular_file(u.url) ? readFile(u.url)
                                       : fs::is_directory(u.url)  ? readFile(u.url / "inside")
                                                                  : "";
            if (changeAfter) store.upsert(reminderNamed("after"));
            else EXPECT_EQ(store.followDisk(), std::nullopt);

            // What the store holds is what the data file holds, whatever happened.
            EXPECT_EQ(store.unsavedReason().value(), std::nullopt);
            JSONFileStore reopened(u.url);
            EXPECT_EQ(reopened.allReminders(), store.allReminders());
            EXPECT_EQ(reopened.allTodos(), store.allTodos());
            const std::vector<fs::path> beside = filesNamed(u.url.parent_path(), ".unsaved-");
            switch (fault.outcome) {
            case Outcome::rewritten:
            case Outcome::untouched:
                EXPECT_EQ(titles(store.allReminders()), changeAfter ? (std::vector<std::string>{"kept", "after"})
                                                                    : std::vector<std::string>{"kept"});
                EXPECT_TRUE(beside.empty());
                break;
            case Outcome::taken:
                EXPECT_EQ(readFile(u.url), othersDocument());
                EXPECT_EQ(titles(store.allReminders()), std::vector<std::string>{"from the other machine"});
                ASSERT_FALSE(changes.empty());
                EXPECT_TRUE(changes.back().adopted);
                // The change is nowhere in the other file: it is kept beside it, whole, and named.
                if (changeAfter) {
                    ASSERT_EQ(beside.size(), 1u);
                    EXPECT_EQ(changes.back().keptBeside, beside[0]);
                    EXPECT_EQ(titles(JSONFileStore(beside[0]).allReminders()),
                              (std::vector<std::string>{"kept", "after"}));
                } else {
                    EXPECT_TRUE(beside.empty());
                }
                break;
            }
            // What stood in the file's place (a folder, damaged text) is
            // moved aside as it was, never removed, and said.
            if (fault.outcome == Outcome::rewritten && !before.empty() && fs::exists(u.url.parent_path())) {
                std::vector<std::string> aside;
                for (const fs::path& path : filesNamed(u.url.parent_path(), ".corrupt-"))
                    aside.push_back(fs::is_directory(path) ? readFile(path / "inside") : readFile(path));
                EXPECT_EQ(aside, std::vector<std::string>{before});
                ASSERT_FALSE(changes.empty());
                EXPECT_EQ(changes.front().setAside, filesNamed(u.url.parent_path(), ".corrupt-").at(0));
            }
            // A link is never moved or replaced.
            if (fs::is_symlink(u.url.parent_path())) {
                EXPECT_EQ(fs::read_symlink(u.url.parent_path()), "synced");
            }
        }
    }
}

// Another program writing the file in place, slowly or pausing halfway, or
// a rename of another program's landing between the store's check and its
// own swap (deterministic: the file system double runs it right there). The
// store doesn't judge a file while its writer has it open, nor replace it
// then; the finished file is taken, set aside when damaged, and a change the
// store held meanwhile is kept beside another's valid file.
enum class Writer { slowInPlace, pausingHalfway, damagingInPlace, racingOurWrite, racingWithOurRecords };

TEST(DataFileUnderneath, AnotherProgramsWriteIsJudgedOnceItIsDoneAndNothingOfEitherIsLost) {
    for (const Writer writer : {Writer::slowInPlace, Writer::pausingHalfway, Writer::damagingInPlace,
                                Writer::racingOurWrite, Writer::racingWithOurRecords}) {
        for (const bool holding : {false, true}) {
            const bool racing = writer == Writer::racingOurWrite || writer == Writer::racingWithOurRecords;
            // A race is with a write of ours: there is always a change.
            if (racing && !holding) continue;
            SCOPED_TRACE("writer " + std::to_string(int(writer)) + (holding ? ", holding a change" : ", idle"));
            const testing::TemporaryFolder folder;
            const fs::path url = folder / "Bramlo.json";
            auto fileSystem = std::make_shared<testing::FailingFileSystem>();
            JSONFileStore store(url, fileSystem);
            std::vector<JSONFileStore::DiskChange> changes;
            store.onDiskChange = [&](const JSONFileStore::DiskChange& change) { changes.push_back(change); };
            store.upsert(reminderNamed("kept"));

            const std::string damaged = "{\"reminders\": [";
            const std::string finished = writer == Writer::damagingInPlace ? damaged : othersDocument();
            if (racing) {
                const std::string arriving =
                    writer == Writer::racingOurWrite
                        ? othersDocument()
                        : Json::Value::parse(readFile(url)).dump(4); // the records held, laid out anew
                fileSystem->beforeExchange = [&, arriving] {
                    writeFile(folder / "incoming", arriving);
                    fs::rename(folder / "incoming", url);
                };
                store.upsert(reminderNamed("after"));
            } else {
                // Opened for writing and cut short, as `>` does; then the first half, or nothing yet.
                fileSystem->openForWriting = std::optional<bool>(true);
                writeFile(url, writer == Writer::pausingHalfway ? finished.substr(0, finished.size() / 2) : "");
                const std::string midway = readFile(url);
                EXPECT_EQ(store.followDisk(), std::nullopt);
                if (holding) {
                    store.upsert(reminderNamed("after"));
                    EXPECT_THAT(store.unsavedReason().value().value_or(""), HasSubstr("Another program is writing"));
                }
                store.followDisk();
                // Neither judged nor replaced while it is being written.
                EXPECT_EQ(readFile(url), midway);
                EXPECT_TRUE(changes.empty());
                writeFile(url, finished);
                fileSystem->openForWriting = std::optional<bool>(false);
                store.followDisk();
            }

            EXPECT_EQ(store.unsavedReason().value(), std::nullopt);
            EXPECT_EQ(JSONFileStore(url).allReminders(), store.allReminders());
            const std::vector<fs::path> beside = filesNamed(folder.path(), ".unsaved-");
            const std::vector<fs::path> aside = filesNamed(folder.path(), ".corrupt-");
            const std::vector<std::string> ours =
                holding ? std::vector<std::string>{"kept", "after"} : std::vector<std::string>{"kept"};
            if (writer == Writer::damagingInPlace) {
                EXPECT_EQ(titles(store.allReminders()), ours);
                ASSERT_EQ(aside.size(), 1u);
                EXPECT_EQ(readFile(aside[0]), damaged);
                EXPECT_TRUE(beside.empty());
            } else if (writer == Writer::racingWithOurRecords) {
                EXPECT_EQ(titles(store.allReminders()), ours);
                EXPECT_TRUE(beside.empty());
                EXPECT_TRUE(aside.empty());
            } else {
                EXPECT_EQ(readFile(url), othersDocument());
                EXPECT_EQ(titles(store.allReminders()), std::vector<std::string>{"from the other machine"});
                EXPECT_TRUE(aside.empty());
                if (holding) {
                    ASSERT_EQ(beside.size(), 1u);
                    EXPECT_EQ(titles(JSONFileStore(beside[0]).allReminders()), ours);
                    ASSERT_FALSE(changes.empty());
                    EXPECT_EQ(changes.back().keptBeside, beside[0]);
                } else {
                    EXPECT_TRUE(beside.empty());
                }
            }
            // Nothing else: no temporary file, no interim name.
            EXPECT_EQ(testing::namesIn(folder.path()).size(), 1 + beside.size() + aside.size());
        }
    }
}

// Where the file system can't tell whether a writer still has the file open
// (no leases there, another user's file), a file is judged only once it has
// rested; and changes that still can't go into the data file when the
// program ends are kept beside it.
TEST(DataFileUnderneath, WithoutWordOfTheWriterAChangedFileRestsFirst) {
    KeptOnADouble kept;
    auto& [folder, url, fileSystem, now, store] = kept;
    fileSystem->openForWriting = std::optional<bool>(std::nullopt);

    writeFile(url, othersDocument());
    const FileState written = fileSystem->examine(url);
    now = Date::fromUnixSeconds(double(written.modifiedSeconds) + written.modifiedNanoseconds * 1e-9 + 0.5);
    const std::optional<double> wait = store.followDisk();
    ASSERT_TRUE(wait);
    EXPECT_NEAR(*wait, JSONFileStore::restSeconds - 0.5, 1e-3);
    EXPECT_EQ(titles(store.allReminders()), std::vector<std::string>{"kept"});

    now = now + JSONFileStore::restSeconds;
    EXPECT_EQ(store.followDisk(), std::nullopt);
    EXPECT_EQ(titles(store.allReminders()), std::vector<std::string>{"from the other machine"});
}

TEST(DataFileUnderneath, ChangesStillWaitingAtTheEndAreKeptBeside) {
    KeptOnADouble kept;
    auto& [folder, url, fileSystem, now, store] = kept;
    EXPECT_EQ(store.keepUnsavedBeside(), std::nullopt);

    fileSystem->openForWriting = std::optional<bool>(true);
    store.upsert(reminderNamed("held"));
    EXPECT_FALSE(store.saveUnsavedChanges());
    const std::optional<fs::path> beside = store.keepUnsavedBeside();
    ASSERT_TRUE(beside);
    EXPECT_EQ(beside->parent_path(), folder.path());
    EXPECT_EQ(titles(JSONFileStore(*beside).allReminders()), (std::vector<std::string>{"kept", "held"}));
    EXPECT_EQ(titles(JSONFileStore(url).allReminders()), std::vector<std::string>{"kept"});
}

// The store never writes a file it couldn't read back: the change that
// would pass the limit is refused with the reason before anything changes,
// and one that shrinks the file is taken.
TEST(DataFileUnderneath, AChangeThatWouldPassTheReadLimitIsRefused) {
    const testing::TemporaryFolder folder;
    const fs::path url = folder / "Bramlo.json";
    const std::size_t limit = [&] {
        JSONFileStore sizing(folder / "sizing.json");
        sizing.upsert(reminderNamed("first"));
        sizing.upsert(reminderNamed("second"));
        return static_cast<std::size_t>(fs::file_size(folder / "sizing.json"));
    }();
    JSONFileStore store(url, PosixFileSystem::shared(), Date::now, limit);
    store.upsert(reminderNamed("first"));
    store.upsert(reminderNamed("second"));
    const std::string before = readFile(url);

    try {
        store.upsert(reminderNamed("third"));
        ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("would grow past"));
    }
    EXPECT_EQ(titles(store.allReminders()), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(readFile(url), before);
    EXPECT_EQ(store.unsavedReason().value(), std::nullopt);

    store.deleteReminder(store.allReminders().at(0).id);
    EXPECT_EQ(titles(JSONFileStore(url, PosixFileSystem::shared(), Date::now, limit).allReminders()),
              std::vector<std::string>{"second"});
}

// A store with no file that holds nothing makes none when it looks at the disk.
TEST(DataFileUnderneath, LookingMakesNoFileForAStoreThatNeverHadOne) {
    const testing::TemporaryFolder folder;
    JSONFileStore store(folder / "Bramlo.json");
    EXPECT_EQ(store.followDisk(), std::nullopt);
    EXPECT_FALSE(fs::exists(folder / "Bramlo.json"));
}

// A file replaced by one that can't be read can't be compared: nothing is
// written over it, a change is refused rather than shown and lost, and once
// it can be read it is taken.
TEST(DataFileUnderneath, AReplacedFileThatCantBeReadIsNeitherWrittenOverNorTakenForOurs) {
    KeptOnADouble kept;
    auto& [folder, url, fileSystem, now, store] = kept;
    writeFile(url, othersDocument());

    fileSystem->failing = testing::FailingFileSystem::Step::readFile;
    fileSystem->error = EACCES;
    store.followDisk();
    EXPECT_THAT(store.unsavedReason().value().value_or(""), HasSubstr("can't be read"));
    EXPECT_THROW(store.upsert(reminderNamed("refused")), std::runtime_error);
    EXPECT_EQ(titles(store.allReminders()), std::vector<std::string>{"kept"});
    EXPECT_EQ(readFile(url), othersDocument());

    fileSystem->failing.reset();
    EXPECT_TRUE(store.saveUnsavedChanges());
    EXPECT_EQ(titles(store.allReminders()), std::vector<std::string>{"from the other machine"});
    EXPECT_EQ(readFile(url), othersDocument());
}

// A file found gone while the disk is full: one try, then looking again
// leaves the retrying to its own pace. Every failed try stirs the folder, and
// trying on every stir would spin for as long as the disk stays full.
TEST(DataFileUnderneath, AFailedRewriteIsNotTriedAgainEachTimeTheStoreLooks) {
    KeptOnADouble kept;
    auto& [folder, url, fileSystem, now, store] = kept;
    fs::remove(url);

    fileSystem->failing = testing::FailingFileSystem::Step::write;
    store.followDisk();
    ASSERT_TRUE(store.unsavedReason().value());
    const int tries = fileSystem->closeCalls;
    for (int look = 0; look < 3; ++look) store.followDisk();
    EXPECT_EQ(fileSystem->closeCalls, tries);

    fileSystem->failing.reset();
    EXPECT_TRUE(store.saveUnsavedChanges());
    EXPECT_EQ(JSONFileStore(url).allReminders(), store.allReminders());
}

// The guard speaks for the data folder: while it is gone and can't be made
// again, a change waits in memory with the reason and is written once the
// guard allows; once another copy holds it, a restart wouldn't change that,
// so a change is refused with its reason and nothing is written.
TEST(DataFileUnderneath, WhileTheGuardRefusesAChangeWaitsOrIsRefusedForGood) {
    const testing::TemporaryFolder folder;
    const fs::path url = folder / "Bramlo.json";
    JSONFileStore store(url);
    store.upsert(std::vector<Reminder>{reminderNamed("kept"), reminderNamed("second")});
    store.upsert(std::vector<Todo>{todoNamed("milk", 0)});
    std::optional<JSONFileStore::WriteRefusal> refusal = JSONFileStore::WriteRefusal{"the folder is gone", false};
    store.setWriteGuard([&] { return refusal; });
    store.upsert(reminderNamed("waiting"));
    EXPECT_EQ(store.unsavedReason().value(), "the folder is gone");
    refusal.reset();
    EXPECT_TRUE(store.saveUnsavedChanges());
    EXPECT_EQ(titles(JSONFileStore(url).allReminders()), (std::vector<std::string>{"kept", "second", "waiting"}));
    store.deleteReminder(store.allReminders().at(2).id);

    const std::string before = readFile(url);
    refusal = JSONFileStore::WriteRefusal{"another copy holds the folder", true};
    try {
        store.upsert(reminderNamed("refused"));
        ADD_FAILURE() << "not refused";
    } catch (const ChangeRefused& error) {
        EXPECT_EQ(error.what(), refusal->reason);
    }
    // Every kind of change is undone: one record replaced, added or removed,
    // and a batch that does both.
    const std::vector<Reminder> held = store.allReminders();
    const std::vector<Todo> todos = store.allTodos();
    Reminder renamed = held.at(0);
    renamed.title = "renamed";
    EXPECT_THROW(store.upsert(renamed), std::runtime_error);
    EXPECT_THROW(store.upsert(std::vector<Reminder>{reminderNamed("new"), renamed, held.at(1)}), std::runtime_error);
    EXPECT_THROW(store.deleteReminder(held.at(0).id), std::runtime_error);
    EXPECT_THROW(store.deleteTodo(todos.at(0).id), std::runtime_error);
    EXPECT_THROW(store.upsert(std::vector<Todo>{todoNamed("new", 1), todos.at(0)}), std::runtime_error);
    EXPECT_EQ(store.allReminders(), held);
    EXPECT_EQ(store.allTodos(), todos);
    EXPECT_EQ(readFile(url), before);

    refusal.reset();
    store.upsert(reminderNamed("later"));
    EXPECT_EQ(titles(JSONFileStore(url).allReminders()), (std::vector<std::string>{"kept", "second", "later"}));
}

} // namespace
} // namespace bramlo
