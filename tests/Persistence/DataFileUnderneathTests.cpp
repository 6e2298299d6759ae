// What the running store does when its data file changes underneath it: a
// file it can account for (gone, emptied, cut short, a folder in its place) is
// written again with everything it holds; a file it never read is left as it
// is, and nothing more is written, with the reason said.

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
    leftAlone, // a file the store never read: left byte for byte, writing stops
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
             writeFile(u.url, document.dump());
             ASSERT_EQ(decodeStoreContents(readFile(u.url)), held);
         },
         Outcome::untouched},
        {"file replaced by another machine's",
         [](const Underneath& u) {
             fs::remove(u.url);
             writeFile(u.url, othersDocument());
         },
         Outcome::leftAlone},
        {"file damaged in place", [](const Underneath& u) { writeFile(u.url, readFile(u.url) + "\n{\"more\": true}"); },
         Outcome::rewritten},
        {"file rewritten in place by another program", [](const Underneath& u) { writeFile(u.url, othersDocument()); },
         Outcome::leftAlone},
        {"folder swapped for a link to another data file",
         [](const Underneath& u) {
             fs::rename(u.url.parent_path(), u.url.parent_path().parent_path() / "Bramlo.away");
             fs::create_symlink("synced", u.url.parent_path());
         },
         Outcome::leftAlone},
    };
}

// Each fault, then either nothing more (the store looks at the file, as on a
// change in its folder or at Quit) or one more change.
TEST(DataFileUnderneath, EachFaultIsWrittenOverOnlyWhenTheStoreCanAccountForTheFile) {
    for (const Fault& fault : faults()) {
        for (const bool changeAfter : {false, true}) {
            SCOPED_TRACE(std::string(fault.name) + (changeAfter ? ", then a change" : ", then nothing"));
            const testing::TemporaryFolder folder;
            const Underneath u{folder / "share" / "Bramlo" / "Bramlo.json"};
            JSONFileStore store(u.url);
            store.upsert(reminderNamed("kept"));
            store.upsert(std::vector<Todo>{todoNamed("milk", 0)});
            fs::create_directories(u.synced());
            writeFile(u.synced() / "Bramlo.json", othersDocument());

            fault.apply(u);
            const std::string before = fs::is_regular_file(u.url) ? readFile(u.url)
                                       : fs::is_directory(u.url)  ? readFile(u.url / "inside")
                                                                  : "";
            std::optional<JSONFileStore::InStep> step;
            if (changeAfter) store.upsert(reminderNamed("after"));
            else step = store.keepInStep();

            switch (fault.outcome) {
            case Outcome::rewritten:
            case Outcome::untouched: {
                EXPECT_EQ(store.unsavedReason().value(), std::nullopt);
                JSONFileStore reopened(u.url);
                EXPECT_EQ(reopened.allReminders(), store.allReminders());
                EXPECT_EQ(reopened.allTodos(), store.allTodos());
                if (step) {
                    EXPECT_EQ(*step, fault.outcome == Outcome::rewritten ? JSONFileStore::InStep::written
                                                                         : JSONFileStore::InStep::already);
                }
                break;
            }
            case Outcome::leftAlone:
                EXPECT_EQ(readFile(u.url), before);
                ASSERT_TRUE(store.unsavedReason().value());
                EXPECT_THAT(*store.unsavedReason().value(), HasSubstr("hasn't read"));
                // For good: a later change is not written over it either.
                store.upsert(reminderNamed("later"));
                EXPECT_EQ(store.keepInStep(), JSONFileStore::InStep::notWritten);
                EXPECT_EQ(readFile(u.url), before);
                EXPECT_EQ(readFile(u.synced() / "Bramlo.json"), othersDocument());
                break;
            }
            // What stood in the file's place (a folder, damaged text) is
            // moved aside as it was, never removed.
            if (fault.outcome == Outcome::rewritten && !before.empty() && fs::exists(u.url.parent_path())) {
                std::vector<std::string> aside;
                for (const auto& entry : fs::directory_iterator(u.url.parent_path())) {
                    if (entry.path().filename().string().find(".corrupt-") == std::string::npos) continue;
                    aside.push_back(entry.is_directory() ? readFile(entry.path() / "inside") : readFile(entry.path()));
                }
                EXPECT_EQ(aside, std::vector<std::string>{before});
            }
            // A link is never moved or replaced.
            if (fs::is_symlink(u.url.parent_path())) {
                EXPECT_EQ(fs::read_symlink(u.url.parent_path()), "synced");
            }
        }
    }
}

// A store with no file that holds nothing makes none when it looks at the disk.
TEST(DataFileUnderneath, LookingMakesNoFileForAStoreThatNeverHadOne) {
    const testing::TemporaryFolder folder;
    JSONFileStore store(folder / "Bramlo.json");
    EXPECT_EQ(store.keepInStep(), JSONFileStore::InStep::already);
    EXPECT_FALSE(fs::exists(folder / "Bramlo.json"));
}

// A file replaced by one that can't be read can't be compared: nothing is
// written over it, and once it can be read, it is found to be another's.
TEST(DataFileUnderneath, AReplacedFileThatCantBeReadIsNeitherWrittenOverNorTakenForOurs) {
    const testing::TemporaryFolder folder;
    const fs::path url = folder / "Bramlo.json";
    auto fileSystem = std::make_shared<testing::FailingFileSystem>();
    JSONFileStore store(url, fileSystem);
    store.upsert(reminderNamed("kept"));
    writeFile(url, othersDocument());

    fileSystem->failing = testing::FailingFileSystem::Step::readFile;
    fileSystem->error = EACCES;
    EXPECT_EQ(store.keepInStep(), JSONFileStore::InStep::notWritten);
    EXPECT_THAT(store.unsavedReason().value().value_or(""), HasSubstr("can't be read"));
    EXPECT_EQ(readFile(url), othersDocument());

    fileSystem->failing.reset();
    EXPECT_FALSE(store.saveUnsavedChanges());
    EXPECT_THAT(store.unsavedReason().value().value_or(""), HasSubstr("hasn't read"));
    EXPECT_EQ(readFile(url), othersDocument());
}

// A file found gone while the disk is full: one try, then looking again
// leaves the retrying to its own pace. Every failed try stirs the folder, and
// trying on every stir would spin for as long as the disk stays full.
TEST(DataFileUnderneath, AFailedRewriteIsNotTriedAgainEachTimeTheStoreLooks) {
    const testing::TemporaryFolder folder;
    const fs::path url = folder / "Bramlo.json";
    auto fileSystem = std::make_shared<testing::FailingFileSystem>();
    JSONFileStore store(url, fileSystem);
    store.upsert(reminderNamed("kept"));
    fs::remove(url);

    fileSystem->failing = testing::FailingFileSystem::Step::write;
    EXPECT_EQ(store.keepInStep(), JSONFileStore::InStep::notWritten);
    const int tries = fileSystem->closeCalls;
    for (int look = 0; look < 3; ++look) EXPECT_EQ(store.keepInStep(), JSONFileStore::InStep::notWritten);
    EXPECT_EQ(fileSystem->closeCalls, tries);

    fileSystem->failing.reset();
    EXPECT_TRUE(store.saveUnsavedChanges());
    EXPECT_EQ(JSONFileStore(url).allReminders(), store.allReminders());
}

// The guard speaks for whoever else may hold the folder: while it refuses,
// changes wait in memory with its reason; once it allows, they are written.
TEST(DataFileUnderneath, WhileTheGuardRefusesNothingIsWrittenAndItsReasonIsSaid) {
    const testing::TemporaryFolder folder;
    const fs::path url = folder / "Bramlo.json";
    JSONFileStore store(url);
    store.upsert(reminderNamed("kept"));
    const std::string before = readFile(url);
    std::optional<std::string> refusal = "another copy holds the folder";
    store.setWriteGuard([&] { return refusal; });

    store.upsert(reminderNamed("waiting"));
    fs::remove(url);
    EXPECT_EQ(store.keepInStep(), JSONFileStore::InStep::notWritten);
    EXPECT_EQ(store.unsavedReason().value(), refusal);
    EXPECT_FALSE(fs::exists(url));

    // Looking again leaves the retry to the one who retries.
    EXPECT_EQ(store.keepInStep(), JSONFileStore::InStep::notWritten);
    refusal.reset();
    EXPECT_TRUE(store.saveUnsavedChanges());
    EXPECT_EQ(JSONFileStore(url).allReminders(), store.allReminders());
    EXPECT_NE(readFile(url), before);
}

} // namespace
} // namespace bramlo
