/*
 * Tests JSONFileStore: reading a data file and writing it back in a fixed form, creating missing
 * folders owner-only, setting a damaged file aside under a name stamped by the injected clock,
 * refusing links that lead to nothing readable, giving later duplicate ids fresh ones, and keeping
 * a failed change in memory with an observable unsavedReason until a write succeeds. Every fixture
 * test opens stores through open(), which passes one shared FailingFileSystem and a clock fixed at
 * damageFound. Through that file system a test can make one step (read, create temporary file,
 * write, flush, close, replace, move without replacing) fail with a chosen errno, and it counts
 * close calls as writes. Tests often call open() again to see what the next launch would find.
 */
#include "Persistence/JSONFileStore.h"

#include "Persistence/DataFileFixture.h"
#include "TestSupport/FailingFileSystem.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/Unprivileged.h"
#include "TestSupport/Reminders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <unistd.h>

namespace bramlo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Step = testing::FailingFileSystem::Step;
using testing::readFile;
using testing::utc;
using testing::writeFile;

// Carries a fraction of a second. asideName, the name expected for every set-aside file, shows no
// fraction, so two damaged files found within the same second get the same name.
const Date damageFound = utc(2026, 12, 5, 19, 45, 11) + 0.8;
const char* const asideName = "Bramlo.corrupt-2026-12-05T19-45-11Z.json";

struct JSONFileStoreTest : ::testing::Test {
    testing::TemporaryFolder folder;
    std::filesystem::path url = folder / "Bramlo.json";
    // Shared across every store a test opens, so failing, error and closeCalls set or counted on
    // it stay in force after a reopen.
    std::shared_ptr<testing::FailingFileSystem> fileSystem = std::make_shared<testing::FailingFileSystem>();

    // Builds a new store each time, which reads the file from disk again.
    std::unique_ptr<JSONFileStore> open() {
        return std::make_unique<JSONFileStore>(url, fileSystem, [] { return damageFound; });
    }
};

// The offset moves the due date by that many seconds. The non-UTC zone and weekly rule check that
// these fields survive a round trip.
Reminder reminderNamed(std::string title, double offset = 0) {
    return testing::reminderAt(utc(2026, 3, 10, 9) + offset, "Europe/Berlin", RepeatRule::weekly, std::move(title));
}

Todo todoNamed(std::string title, std::int64_t sortIndex) {
    return Todo(Uuid::random(), std::move(title), false, std::nullopt, std::nullopt, sortIndex, utc(2026, 3, 1));
}

using testing::titles;

TEST_F(JSONFileStoreTest, ReadsAHandWrittenFileAndWritesItBackInItsOwnForm) {
    writeFile(url, handWrittenDataFile);
    auto store = open();
    EXPECT_EQ(store->movedAsideTo(), std::nullopt);

    const auto reminders = store->allReminders();
    ASSERT_EQ(reminders.size(), 2u);
    EXPECT_EQ(reminders[0].id.string(), "0F5B4C8E-2C1D-4E3A-9B7F-6A5D4C3B2A19");
    EXPECT_FALSE(reminders[0].note);
    EXPECT_EQ(reminders[0].dueDate.referenceSeconds(), 792086400.25);
    EXPECT_EQ(reminders[0].snoozedUntil, Date::fromReferenceSeconds(792087300.5));
    EXPECT_EQ(reminders[0].repeatRule, RepeatRule::daily);
    EXPECT_EQ(reminders[0].timeZoneID, "Europe/Berlin");
    EXPECT_EQ(reminders[1].note, "caf\xC3\xA9");
    EXPECT_EQ(reminders[1].anchorDate.referenceSeconds(), 792000000.0);
    EXPECT_EQ(reminders[1].createdAt.referenceSeconds(), -31622400.0);
    EXPECT_THAT(titles(store->allTodos()), ElementsAre("Pay rent / flat", "Buy milk"));

    // An empty upsert changes no record but still rewrites the file. Many tests below use it to
    // force a write.
    store->upsert(std::vector<Todo>{});
    EXPECT_EQ(readFile(url), handWrittenDataFileRewritten);

    // What we wrote reads back to the same records and writes the same bytes.
    auto reopened = open();
    EXPECT_EQ(reopened->allReminders(), reminders);
    EXPECT_EQ(reopened->allTodos(), store->allTodos());
    // Deleting an unknown id also rewrites the file. Equal bytes show that the written form reads
    // back and writes out unchanged.
    reopened->deleteTodo(Uuid::random());
    EXPECT_EQ(readFile(url), handWrittenDataFileRewritten);
}

TEST_F(JSONFileStoreTest, WithoutAFileOpensEmptyAndWritesOnlyOnTheFirstChange) {
    // Neither folder level exists yet. open() must make both, with mode 0700, before any data file
    // is written.
    url = folder / "data" / "Bramlo" / "Bramlo.json";
    auto store = open();
    EXPECT_THAT(store->allReminders(), IsEmpty());
    EXPECT_THAT(store->allTodos(), IsEmpty());
    EXPECT_EQ(testing::modeOf(folder / "data"), 0700u);
    EXPECT_EQ(testing::modeOf(url.parent_path()), 0700u);
    EXPECT_THAT(testing::namesIn(url.parent_path()), IsEmpty());

    const Reminder reminder = reminderNamed("Stretch");
    store->upsert(reminder);
    // The data file is created only by this first change, with mode 0600.
    EXPECT_EQ(testing::modeOf(url), 0600u);
    EXPECT_EQ(Json::Value::parse(readFile(url))["version"], 1);
    EXPECT_THAT(open()->allReminders(), ElementsAre(reminder));
}

// Each says what stands in the folder's way, so the user knows what to mend.
TEST_F(JSONFileStoreTest, OpeningFailsWhenTheFolderCantBeMade) {
    // Each entry pairs the reason the error must name with a way to put a non-folder at the path
    // the store needs as its folder.
    const std::vector<std::pair<std::string, std::function<void(const std::filesystem::path&)>>> blockers{
        {"because a file has that name",
         [](const std::filesystem::path& at) { writeFile(at, "a file where a folder should be"); }},
        {"because it is a link to \"missing\", which leads to nothing",
         [](const std::filesystem::path& at) { std::filesystem::create_symlink("missing", at); }},
    };
    for (const auto& [said, makeBlocker] : blockers) {
        SCOPED_TRACE(said);
        const testing::TemporaryFolder caseFolder;
        // The blocker stands where url's parent folder must go, so making that folder fails.
        makeBlocker(caseFolder / "blocker");
        url = caseFolder / "blocker" / "Bramlo.json";
        try {
            open();
            FAIL() << "opened";
        } catch (const std::system_error& error) {
            EXPECT_THAT(error.what(), HasSubstr((caseFolder / "blocker").string()));
            EXPECT_THAT(error.what(), HasSubstr(said));
        }
    }
}

// Damaged files, each as it would be found on disk.
std::vector<std::pair<std::string, std::string>> damagedFiles() {
    // A minimal document that loads cleanly. Each case below breaks exactly one thing in it.
    const auto valid = [] {
        return Json::Value::parse(R"({"version": 1,
            "reminders": [{"id": "0F5B4C8E-2C1D-4E3A-9B7F-6A5D4C3B2A19", "title": "t", "anchorDate": 1,
                "dueDate": 1, "timeZoneID": "UTC", "repeatRule": "none", "isHighPriority": false, "createdAt": 0}],
            "todos": [{"id": "3F2504E0-4F89-41D3-9A0C-0305E82C3301", "title": "t", "isDone": false,
                "sortIndex": 0, "createdAt": 0}]})");
    };
    // The discarded value is the signal to erase the key at the pointer. Any other value is
    // written there.
    const auto patched = [&](const char* pointer, Json::Value value) {
        Json::Value document = valid();
        if (value.is_discarded())
            document.at(Json::Value::json_pointer(pointer).parent_pointer())
                .erase(Json::Value::json_pointer(pointer).back());
        else document[Json::Value::json_pointer(pointer)] = value;
        return document.dump();
    };
    const Json::Value removed(Json::Value::value_t::discarded);
    // Outside any text, where there is no character to mend.
    std::string invalidUtf8 = valid().dump();
    // Adds 3 to step past the first "t" string and its closing quote, so the bad bytes land
    // between values and no string can be mended to hold them.
    invalidUtf8.insert(invalidUtf8.find("\"t\"") + 3, "\xC3\x28");
    return {
        {"empty object", "{}"},
        {"null", "null"},
        {"zero bytes", ""},
        {"not JSON", "reminders: none"},
        {"cut short", valid().dump().substr(0, 60)},
        {"invalid UTF-8 between values", invalidUtf8},
        {"reminder without id", patched("/reminders/0/id", removed)},
        {"rule in other case", patched("/reminders/0/repeatRule", "Daily")},
        {"date as text", patched("/reminders/0/dueDate", "2026-03-10T09:00:00Z")},
        {"fractional sortIndex", patched("/todos/0/sortIndex", 3.5)},
        {"sortIndex beyond 64 bits", patched("/todos/0/sortIndex", 18446744073709551615ULL)},
        {"isDone as 1", patched("/todos/0/isDone", 1)},
        {"no todos", patched("/todos", removed)},
        {"reminders as object", patched("/reminders", Json::Value::object())},
        {"version as text", patched("/version", "1")},
        {"fractional version", patched("/version", 1.5)},
    };
}

// Each case gets its own folder, so the single stamped name never collides with an earlier case.
TEST_F(JSONFileStoreTest, ADamagedFileIsMovedAsideUnderItsStampAndTheStoreOpensEmpty) {
    for (const auto& [name, bytes] : damagedFiles()) {
        testing::TemporaryFolder caseFolder;
        url = caseFolder / "Bramlo.json";
        writeFile(url, bytes);

        auto store = open();

        EXPECT_THAT(store->allReminders(), IsEmpty()) << name;
        EXPECT_THAT(store->allTodos(), IsEmpty()) << name;
        // After open only the set-aside copy remains. No new data file appears until a change is
        // made.
        EXPECT_THAT(testing::namesIn(caseFolder.path()), ElementsAre(asideName)) << name;
        EXPECT_EQ(readFile(caseFolder / asideName), bytes) << name;
        EXPECT_EQ(store->movedAsideTo(), caseFolder / asideName) << name;

        // The first change writes a fresh data file and leaves the set-aside copy byte for byte.
        store->upsert(reminderNamed("fresh start"));
        EXPECT_EQ(Json::Value::parse(readFile(url))["version"], 1) << name;
        EXPECT_EQ(readFile(caseFolder / asideName), bytes) << name;
    }
}

// One damaged byte in one title used to cost the whole list. The original is
// set aside byte for byte as before, but its records are kept, each damaged
// sequence shown as U+FFFD, and written back as a new data file at once.
// Damaged bytes, or half of an escaped pair (another program's string cut in
// the middle of an emoji): each is marked, the rest of the file kept.
TEST_F(JSONFileStoreTest, DamagedCharactersAreMarkedTheRecordsKeptAndTheOriginalSetAside) {
    struct Case {
        const char* name;
        std::string bank, milk;         // what takes the place of "Call bank" and "Buy milk"
        std::string bankRead, milkRead; // the titles they open as
    };
    // In the escapes case a lone half of a pair at either end of a title is marked, while the
    // whole pair in the milk title stays one character.
    const std::vector<Case> cases = {
        {"bytes", "Call b\xE4nk" /* Latin-1 */, "Buy milk \xF0\x9F\x8D" /* cut short */, "Call b\uFFFDnk",
         "Buy milk \uFFFD"},
        {"escapes", "Call bank \\ud83d", "\\uDC00Buy milk \\ud83c\\udf75", "Call bank \uFFFD",
         "\uFFFDBuy milk \U0001F375"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture folder, so it is emptied to remove the previous case's data
        // file and set-aside copy.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove(entry);
        std::string damaged = handWrittenDataFile;
        // 9 and 8 are the lengths of "Call bank" and "Buy milk", so only those titles change.
        damaged.replace(damaged.find("Call bank"), 9, c.bank);
        damaged.replace(damaged.find("Buy milk"), 8, c.milk);
        writeFile(url, damaged);

        auto store = open();

        EXPECT_TRUE(store->hadDamagedCharacters());
        EXPECT_EQ(store->movedAsideTo(), folder / asideName);
        EXPECT_EQ(readFile(folder / asideName), damaged);
        // Only the damaged sequences differ: the other title in each list reads as written.
        EXPECT_THAT(titles(store->allReminders()), ElementsAre(c.bankRead, "Stretch \"now\""));
        EXPECT_THAT(titles(store->allTodos()), ElementsAre("Pay rent / flat", c.milkRead));
        // The repaired file is in place: the next launch finds the same records and nothing wrong.
        auto reopened = open();
        // The mended file was written during the first open, so a second open finds nothing to set
        // aside or mend.
        EXPECT_FALSE(reopened->movedAsideTo());
        EXPECT_FALSE(reopened->hadDamagedCharacters());
        EXPECT_EQ(reopened->allReminders(), store->allReminders());
        EXPECT_EQ(reopened->allTodos(), store->allTodos());
    }
}

// A file with damaged characters and something else wrong stays unreadable.
TEST_F(JSONFileStoreTest, DamagedCharactersInAFileBrokenOtherwiseAreNotMended) {
    std::string damaged = handWrittenDataFile;
    damaged.replace(damaged.find("Call bank"), 9, "Call b\xE4nk");
    // 12 is the length of the replaced text. A version as text makes the document unreadable apart
    // from the damaged bytes.
    damaged.replace(damaged.find("\"version\": 7"), 12, "\"version\": \"7\"");
    writeFile(url, damaged);

    auto store = open();

    // Mending is not attempted on a file that is wrong in another way, so no damage is reported
    // and the whole file is set aside.
    EXPECT_FALSE(store->hadDamagedCharacters());
    EXPECT_THAT(store->allReminders(), IsEmpty());
    EXPECT_EQ(readFile(folder / asideName), damaged);
    EXPECT_THAT(testing::namesIn(folder.path()), ElementsAre(asideName));
}

TEST_F(JSONFileStoreTest, AFileThatCantBeReadIsMovedAsideToo) {
    writeFile(url, handWrittenDataFile);
    fileSystem->failing = Step::readFile;
    // EIO counts as damage, unlike the permission errors in the next test, so the file is set
    // aside and the store opens empty.
    fileSystem->error = EIO;
    EXPECT_THAT(open()->allReminders(), IsEmpty());
    EXPECT_EQ(readFile(folder / asideName), handWrittenDataFile);
}

// A file kept from us is the user's data all the same: it stays where it is,
// untouched, and opening fails with a reason the panel can show.
TEST_F(JSONFileStoreTest, AFileWeMayNotReadIsLeftInPlaceAndOpeningSaysWhy) {
    // Permission errors throw with their own errno kept in the exception code and leave the file
    // untouched.
    for (const int error : {EACCES, EPERM}) {
        writeFile(url, handWrittenDataFile);
        fileSystem->failing = Step::readFile;
        fileSystem->error = error;
        try {
            open();
            ADD_FAILURE() << "opened, error " << error;
        } catch (const std::system_error& thrown) {
            EXPECT_EQ(thrown.code().value(), error);
            EXPECT_THAT(thrown.what(), HasSubstr("The data file \"" + url.string() + "\" can't be read"));
        }
        EXPECT_EQ(readFile(url), handWrittenDataFile);
        EXPECT_THAT(testing::namesIn(folder.path()), ElementsAre("Bramlo.json"));
    }
}

// The denial here is real, not injected: the store is built with only a path and reads through its
// default file system.
TEST_F(JSONFileStoreTest, ADataFileOwnedByAnotherUserIsNotSetAside) {
    writeFile(url, handWrittenDataFile);
    // Root's file with mode 0600 where the tests run as root; else our own
    // file with no permission at all, which stops its owner just the same.
    ASSERT_EQ(::chmod(url.c_str(), ::geteuid() == 0 ? 0600 : 0000), 0);
    const std::string failure = testing::runWithoutPrivileges(
        folder.path(),
        [&]() -> std::string {
            // The lambda returns an empty string on success, or text saying what went wrong.
            try {
                JSONFileStore store(url);
                return "opened";
            } catch (const std::exception& error) {
                const std::string what = error.what();
                if (what.find("can't be read: Permission denied") == std::string::npos) return "no reason in: " + what;
            }
            return "";
        },
        url);
    // Restores a readable mode so the checks below and the folder's clean-up can read the file.
    ASSERT_EQ(::chmod(url.c_str(), 0600), 0);
    EXPECT_EQ(failure, "");
    EXPECT_THAT(testing::namesIn(folder.path()), ElementsAre("Bramlo.json"));
    EXPECT_EQ(readFile(url), handWrittenDataFile);
}

TEST_F(JSONFileStoreTest, ASecondDamagedFileInTheSameSecondNeverReplacesTheFirstCopy) {
    writeFile(url, "first damage");
    // The first damaged file is set aside under the stamp. The clock gives the same instant again,
    // so the second file would take the same name.
    open();
    writeFile(url, "second damage");
    try {
        open();
        FAIL() << "opened";
    } catch (const std::system_error& error) {
        // Moving without replacing fails with file_exists. Opening throws and names both paths
        // instead of overwriting the first copy.
        EXPECT_EQ(error.code(), std::errc::file_exists);
        EXPECT_THAT(error.what(), HasSubstr(url.string()));
        EXPECT_THAT(error.what(), HasSubstr((folder / asideName).string()));
        EXPECT_THAT(error.what(), HasSubstr("File exists"));
    }
    EXPECT_EQ(readFile(folder / asideName), "first damage");
    EXPECT_EQ(readFile(url), "second damage");
}

// What a hostile or mistaken hand may put in the data file's place. Reading a
// named pipe would wait for a writer for good; each is set aside, the store
// opens empty and the first change writes a real file.
TEST_F(JSONFileStoreTest, AnythingButARegularFileIsSetAsideWithoutReadingIt) {
    const std::vector<std::pair<std::string, std::function<void(const std::filesystem::path&)>>> cases = {
        {"named pipe", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"folder", [](const auto& path) { std::filesystem::create_directory(path); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        testing::TemporaryFolder caseFolder;
        url = caseFolder / "Bramlo.json";
        make(url);
        // Records the file type first, so the check below shows that the same object was moved,
        // not copied or replaced.
        const auto typeBefore = std::filesystem::symlink_status(url).type();

        auto store = open();

        EXPECT_THAT(store->allReminders(), IsEmpty());
        EXPECT_EQ(store->movedAsideTo(), caseFolder / asideName);
        EXPECT_EQ(std::filesystem::symlink_status(caseFolder / asideName).type(), typeBefore);
        // symlink_status checks the path itself without following anything.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(url)));
        store->upsert(reminderNamed("fresh start"));
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(url)));
    }
}

// A link leads into a place the user set up, a synced or network folder that
// may not be mounted yet. Moved aside, the user's reminders would sit in a
// file called corrupt while a new empty data file took the link's place: a
// link that leads to nothing readable is storage that isn't there, and
// opening fails with the reason, touching nothing. Reading a named pipe would
// wait for a writer for good, and /dev/zero never ends.
TEST_F(JSONFileStoreTest, ALinkThatLeadsToNothingReadableIsNeverMovedOrReplaced) {
    struct Case {
        std::string name;
        std::function<void(const std::filesystem::path& folder)> make; // what "target" is, if anything
        std::string reason;
    };
    // The missing file and missing folder cases make nothing. They differ only in the link target
    // chosen below. The reasons are the system texts for a missing path and an invalid argument,
    // or the store's own text for content it can't use.
    const Case cases[] = {
        {"missing file", [](const auto&) {}, "No such file or directory"},
        {"missing folder", [](const auto&) {}, "No such file or directory"},
        {"named pipe", [](const auto& f) { ASSERT_EQ(::mkfifo((f / "target").c_str(), 0600), 0); }, "Invalid argument"},
        {"folder", [](const auto& f) { std::filesystem::create_directory(f / "target"); }, "Invalid argument"},
        {"damaged file", [](const auto& f) { writeFile(f / "target", "{ not json"); }, "Damaged content"},
        {"file of another kind", [](const auto& f) { writeFile(f / "target", R"({"version": 1})"); },
         "Damaged content"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder caseFolder;
        url = caseFolder / "Bramlo.json";
        c.make(caseFolder.path());
        // A target inside a folder that does not exist, as for storage not yet mounted.
        const std::filesystem::path target = c.name == "missing folder" ? "unmounted/target" : "target";
        // A relative link, resolved against caseFolder.
        std::filesystem::create_symlink(target, url);
        const auto namesBefore = testing::namesIn(caseFolder.path());

        try {
            open();
            ADD_FAILURE() << "opened";
        } catch (const std::exception& error) {
            EXPECT_THAT(error.what(), HasSubstr(url.string()));
            EXPECT_THAT(error.what(), HasSubstr(c.reason));
        }

        EXPECT_TRUE(std::filesystem::is_symlink(url));
        EXPECT_EQ(std::filesystem::read_symlink(url), target);
        // The folder holds exactly what it held before opening, so nothing was created, moved or
        // left behind.
        EXPECT_EQ(testing::namesIn(caseFolder.path()), namesBefore);
        if (c.name == "damaged file") {
            EXPECT_EQ(readFile(caseFolder / "target"), "{ not json");
        }
    }
}

TEST_F(JSONFileStoreTest, ADataFileThatIsALinkStaysALinkAcrossChanges) {
    std::filesystem::create_directories(folder / "synced");
    writeFile(folder / "synced" / "reminders.json", handWrittenDataFile);
    // The data file is a relative link into a separate folder.
    std::filesystem::create_symlink("synced/reminders.json", url);

    auto store = open();
    ASSERT_EQ(store->allReminders().size(), 2u);
    store->upsert(reminderNamed("Stretch"));

    EXPECT_TRUE(std::filesystem::is_symlink(url));
    // The change went through the link into the target, and the link was not replaced by a regular
    // file.
    EXPECT_EQ(decodeStoreContents(readFile(folder / "synced" / "reminders.json")).reminders.size(), 3u);
    // No temporary or other file is left next to the target.
    EXPECT_THAT(testing::namesIn(folder / "synced"), ElementsAre("reminders.json"));
}

TEST_F(JSONFileStoreTest, WhenMovingAsideFailsOpeningThrowsAndTheFileStays) {
    writeFile(url, "{}");
    // Fails the move that sets the damaged file aside. Opening throws and the file keeps its name.
    fileSystem->failing = Step::moveWithoutReplacing;
    fileSystem->error = EACCES;
    EXPECT_THROW(open(), std::system_error);
    EXPECT_THAT(testing::namesIn(folder.path()), ElementsAre("Bramlo.json"));
}

TEST_F(JSONFileStoreTest, NewRecordsGoLastAndUpdatesKeepTheirPlaceInTheFile) {
    auto store = open();
    // A is due 7200 seconds after B but stays first, because records keep the order in which they
    // were first stored.
    Reminder a = reminderNamed("A", 7200);
    store->upsert(a);
    store->upsert(reminderNamed("B", 0));
    a.title = "A changed";
    store->upsert(a);
    EXPECT_THAT(titles(store->allReminders()), ElementsAre("A changed", "B"));
    EXPECT_THAT(titles(open()->allReminders()), ElementsAre("A changed", "B"));
}

// The fixture folder comes from a compile definition.
std::filesystem::path fixture(const char* name) { return std::filesystem::path(BRAMLO_PERSISTENCE_FIXTURES) / name; }

// Two records with one id can't be told apart by id: stamping or replacing one
// would leave the other as it was (a reminder due again at once, for ever).
TEST_F(JSONFileStoreTest, LaterDuplicateIdsGetFreshIdsWhenOpenedAndTheFileIsWrittenOnce) {
    const std::string original = readFile(fixture("DuplicateIds.json"));
    writeFile(url, original);
    auto store = open();
    // The fresh ids are written once during open.
    EXPECT_EQ(fileSystem->closeCalls, 1); // one write

    const auto reminders = store->allReminders();
    EXPECT_THAT(titles(reminders),
                ElementsAre("Water the plants", "Call mum", "Water the plants early", "Water the plants (merged)"));
    const Uuid shared = *Uuid::parse("6B1D2F3A-4C5E-4F60-8A7B-9C0D1E2F3A01");
    // The first record holding an id keeps it, and later ones get new ids. The set of four below
    // shows that all four ids now differ.
    EXPECT_EQ(reminders[0].id, shared);
    EXPECT_EQ(reminders[1].id.string(), "0A9B8C7D-6E5F-4A3B-9C2D-1E0F9A8B7C02");
    EXPECT_EQ(std::set<Uuid>({reminders[0].id, reminders[1].id, reminders[2].id, reminders[3].id}).size(), 4u);
    // Nothing but the id changed.
    const StoreContents read = decodeStoreContents(original);
    // Each reminder matches the one in the file once its old id is put back, so only the id
    // changed.
    for (std::size_t i = 0; i < reminders.size(); ++i) {
        Reminder withOldId = reminders[i];
        withOldId.id = read.reminders[i].id;
        EXPECT_EQ(withOldId, read.reminders[i]) << i;
    }
    const auto todos = store->allTodos();
    EXPECT_THAT(titles(todos), ElementsAre("Buy milk", "Buy eggs"));
    EXPECT_EQ(todos[0].id, read.todos[0].id);
    EXPECT_NE(todos[1].id, todos[0].id);

    // The new ids are in the file: opening again changes and writes nothing.
    EXPECT_EQ(decodeStoreContents(readFile(url)).reminders, reminders);
    EXPECT_EQ(open()->allReminders(), reminders);
    // Still one close: reopening found no duplicates and wrote nothing.
    EXPECT_EQ(fileSystem->closeCalls, 1);

    // Each record is now reached on its own.
    Reminder changed = reminders[2];
    changed.title = "changed";
    store->upsert(changed);
    // The shared id now reaches only the first record, so the "(merged)" record survives.
    store->deleteReminder(shared);
    EXPECT_THAT(titles(open()->allReminders()), ElementsAre("Call mum", "changed", "Water the plants (merged)"));
    store->deleteTodo(todos[0].id);
    EXPECT_THAT(titles(open()->allTodos()), ElementsAre("Buy eggs"));
}

TEST_F(JSONFileStoreTest, DuplicateIdsStillOpenWhenTheFreshIdsCantBeWritten) {
    const std::string original = readFile(fixture("DuplicateIds.json"));
    writeFile(url, original);
    // The fresh ids can't be written at open. They still apply in memory, the file keeps its
    // original bytes, and no temporary file is left behind.
    fileSystem->failing = Step::replace;
    auto store = open();
    const auto reminders = store->allReminders();
    ASSERT_EQ(reminders.size(), 4u);
    EXPECT_NE(reminders[3].id, reminders[0].id);
    EXPECT_EQ(readFile(url), original);
    EXPECT_THAT(testing::namesIn(folder.path()), ElementsAre("Bramlo.json"));

    // value() holds an optional reason, and a present reason means unsaved changes.
    EXPECT_TRUE(store->unsavedReason().value());

    // The next change takes the new ids to the file.
    fileSystem->failing.reset();
    // An empty upsert carries the pending ids to the file.
    store->upsert(std::vector<Todo>{});
    EXPECT_EQ(open()->allReminders(), reminders);
}

TEST_F(JSONFileStoreTest, UpsertOfSeveralRemindersWritesOnceInListOrder) {
    auto store = open();
    Reminder a = reminderNamed("A");
    store->upsert(a);
    store->upsert(reminderNamed("B"));
    // closeCalls counts writes. Each upsert below is checked to add at most one.
    const int writes = fileSystem->closeCalls;

    a.title = "A changed";
    const Reminder c = reminderNamed("C");
    Reminder cAgain = c;
    cAgain.title = "C again";
    store->upsert(std::vector<Reminder>{c, a, cAgain});
    EXPECT_EQ(fileSystem->closeCalls, writes + 1);
    EXPECT_THAT(titles(store->allReminders()), ElementsAre("A changed", "B", "C again"));
    EXPECT_EQ(open()->allReminders(), store->allReminders());

    // One record that can't be written refuses the whole list before anything changes.
    Reminder notADate = reminderNamed("not a date");
    // A NaN due date can't be encoded. The whole list, D included, is refused with CodingError,
    // with no write and no change in memory.
    notADate.dueDate = Date::fromReferenceSeconds(std::nan(""));
    EXPECT_THROW(store->upsert(std::vector<Reminder>{reminderNamed("D"), notADate}), CodingError);
    EXPECT_THAT(titles(store->allReminders()), ElementsAre("A changed", "B", "C again"));
    EXPECT_EQ(fileSystem->closeCalls, writes + 1);

    // A failed write keeps the list in memory for the next write, as for one reminder.
    fileSystem->failing = Step::replace;
    store->upsert(std::vector<Reminder>{reminderNamed("E")});
    EXPECT_TRUE(store->unsavedReason().value());
    EXPECT_THAT(titles(store->allReminders()), ElementsAre("A changed", "B", "C again", "E"));
    fileSystem->failing.reset();
    store->upsert(std::vector<Reminder>{});
    EXPECT_THAT(titles(open()->allReminders()), ElementsAre("A changed", "B", "C again", "E"));
}

TEST_F(JSONFileStoreTest, TodosComeBySortIndexWithTiesInFileOrder) {
    // "one a" and "one b" tie at sortIndex 1, and the order in the file breaks the tie.
    writeFile(url, encodeStoreContents({1, {}, {todoNamed("one a", 1), todoNamed("zero", 0), todoNamed("one b", 1)}}));
    EXPECT_THAT(titles(open()->allTodos()), ElementsAre("zero", "one a", "one b"));
}

TEST_F(JSONFileStoreTest, UpsertOfSomeTodosLeavesTheOthersAndAddsNewOnesLast) {
    auto store = open();
    const Todo milk = todoNamed("milk", 0);
    Todo eggs = todoNamed("eggs", 1);
    store->upsert(std::vector<Todo>{milk, eggs});
    eggs.isDone = true;
    eggs.doneAt = utc(2026, 3, 2);
    // bread is new, so the file places it after milk. Their tie at sortIndex 0 then puts milk
    // first, and eggs at 1 comes last.
    const Todo bread = todoNamed("bread", 0); // a tie with milk: file order decides
    store->upsert(std::vector<Todo>{bread, eggs});
    EXPECT_THAT(open()->allTodos(), ElementsAre(milk, bread, eggs));
}

TEST_F(JSONFileStoreTest, EveryChangeRewritesTheFileEvenWhenNothingMatched) {
    writeFile(url, handWrittenDataFile);
    open()->deleteReminder(Uuid::random());
    EXPECT_EQ(readFile(url), handWrittenDataFileRewritten);
}

// Every kind of change, each failing at every step of the write: the change
// is kept in memory and said to be unsaved, the file keeps its old document,
// and a retry or the next change writes it.
TEST_F(JSONFileStoreTest, AFailedWriteKeepsTheChangeUnsavedUntilAWriteSucceeds) {
    // Five changes times five failing steps give 25 cases, each with its own folder and a store
    // holding one saved reminder and one saved to-do.
    const Reminder saved = reminderNamed("saved");
    const Todo milk = todoNamed("milk", 0);
    const std::vector<std::pair<std::string, std::function<void(JSONFileStore&)>>> changes = {
        {"add a reminder", [](JSONFileStore& s) { s.upsert(reminderNamed("added")); }},
        {"change a reminder",
         [&](JSONFileStore& s) {
             Reminder changed = saved;
             changed.title = "changed";
             s.upsert(std::vector<Reminder>{changed});
         }},
        {"delete a reminder", [&](JSONFileStore& s) { s.deleteReminder(saved.id); }},
        {"add a to-do", [](JSONFileStore& s) { s.upsert(std::vector<Todo>{todoNamed("eggs", 1)}); }},
        {"delete a to-do", [&](JSONFileStore& s) { s.deleteTodo(milk.id); }},
    };
    for (const auto& [name, change] : changes) {
        for (const Step step : {Step::createTemporaryFile, Step::write, Step::flush, Step::close, Step::replace}) {
            SCOPED_TRACE(name + ", failing step " + std::to_string(int(step)));
            testing::TemporaryFolder caseFolder;
            url = caseFolder / "Bramlo.json";
            auto store = open();
            store->upsert(saved);
            store->upsert(std::vector<Todo>{milk});
            const std::string before = readFile(url);

            fileSystem->failing = step;
            change(*store);
            const auto inMemory = std::pair(store->allReminders(), store->allTodos());
            ASSERT_TRUE(store->unsavedReason().value());
            // The reason first: a panel that shows one line cuts the end off.
            EXPECT_EQ(*store->unsavedReason().value(),
                      "No space left on device. The data file \"" + url.string() + "\" couldn't be written.");
            EXPECT_EQ(readFile(url), before);
            EXPECT_THAT(testing::namesIn(caseFolder.path()), ElementsAre("Bramlo.json"));
            // saveUnsavedChanges returns false while the step still fails, and true once a write
            // succeeds.
            EXPECT_FALSE(store->saveUnsavedChanges());

            fileSystem->failing.reset();
            EXPECT_TRUE(store->saveUnsavedChanges());
            EXPECT_EQ(store->unsavedReason().value(), std::nullopt);
            auto reopened = open();
            EXPECT_EQ(std::pair(reopened->allReminders(), reopened->allTodos()), inMemory);
        }
    }
}

TEST_F(JSONFileStoreTest, TheNextChangeWritesWhatAnEarlierFailureKept) {
    auto store = open();
    int told = 0;
    // The observer runs each time the reason changes.
    store->unsavedReason().observe([&] { ++told; });
    fileSystem->failing = Step::write;
    // The first failure sets a reason and notifies. The second failure gives the same reason, so
    // it does not notify.
    store->upsert(reminderNamed("kept"));
    store->upsert(reminderNamed("kept too"));
    EXPECT_EQ(told, 1); // the same reason again tells nobody
    fileSystem->failing.reset();
    store->upsert(std::vector<Todo>{todoNamed("then this", 0)});
    // The successful write clears the reason, which is the second notification.
    EXPECT_EQ(told, 2);
    EXPECT_EQ(store->unsavedReason().value(), std::nullopt);
    EXPECT_THAT(titles(open()->allReminders()), ElementsAre("kept", "kept too"));
    // Nothing is pending, so it returns true without writing.
    EXPECT_TRUE(store->saveUnsavedChanges()); // nothing waits: no write
}

TEST_F(JSONFileStoreTest, AReadOnlyFolderLeavesTheChangeUnsavedWithThePathAndReason) {
    // Runs without privileges, since a privileged process would be allowed to write into a
    // read-only folder. A non-empty result names what went wrong.
    const std::string failure = testing::runWithoutPrivileges(folder.path(), [&]() -> std::string {
        auto store = open();
        // Mode 0500 lets the folder be listed and entered but not written, so the store can't
        // create its new file there.
        std::filesystem::permissions(folder.path(), std::filesystem::perms(0500));
        store->upsert(reminderNamed("kept in memory"));
        if (!store->unsavedReason().value()) return "the write went through";
        const std::string what = *store->unsavedReason().value();
        if (what.find(folder.path().string()) == std::string::npos) return "no path in: " + what;
        if (what.find("Permission denied") == std::string::npos) return "no reason in: " + what;
        const auto kept = store->allReminders();
        if (kept.size() != 1 || kept[0].title != "kept in memory") return "the change was lost from memory";
        return "";
    });
    EXPECT_EQ(failure, "");
}

// A clean-up tool or a tidying user removes the data folder while the program
// runs: the next write makes it again, owner-only as at the first start, and
// puts everything back, not only the change that caused it.
TEST_F(JSONFileStoreTest, AWriteMakesTheRemovedDataFolderAgainAndPutsEverythingBack) {
    for (const int levels : {1, 2}) {
        SCOPED_TRACE(std::to_string(levels) + " folder(s) removed");
        testing::TemporaryFolder caseFolder;
        url = caseFolder / "share" / "Bramlo" / "Bramlo.json";
        auto store = open();
        store->upsert(reminderNamed("kept"));
        store->upsert(std::vector<Todo>{todoNamed("milk", 0)});

        // Level 1 removes the data folder. Level 2 also removes the folder above it.
        std::filesystem::remove_all(levels == 1 ? url.parent_path() : url.parent_path().parent_path());
        store->upsert(std::vector<Todo>{todoNamed("eggs", 1)});

        EXPECT_EQ(store->unsavedReason().value(), std::nullopt);
        EXPECT_EQ(testing::modeOf(url.parent_path()), 0700);
        if (levels == 2) {
            EXPECT_EQ(testing::modeOf(url.parent_path().parent_path()), 0700);
        }
        auto reopened = open();
        EXPECT_EQ(reopened->allReminders(), store->allReminders());
        EXPECT_EQ(reopened->allTodos(), store->allTodos());
        // Two to-dos prove that the write restored milk from memory as well as saving eggs.
        EXPECT_EQ(reopened->allTodos().size(), 2u);
    }
}

TEST_F(JSONFileStoreTest, ARecordThatCantBeWrittenIsRefusedBeforeAnythingChanges) {
    auto store = open();
    store->upsert(reminderNamed("good"));
    const std::string before = readFile(url);

    Reminder notADate = reminderNamed("not a date");
    // A NaN snooze time, a title that is not UTF-8 and an infinite due date can't be encoded. Each
    // upsert throws CodingError before anything changes.
    notADate.snoozedUntil = Date::fromReferenceSeconds(std::nan(""));
    Reminder notUtf8 = reminderNamed("bad \xFF title");
    Todo infinite = todoNamed("infinite", 1);
    infinite.dueDate = Date::fromReferenceSeconds(INFINITY);

    EXPECT_THROW(store->upsert(notADate), CodingError);
    EXPECT_THROW(store->upsert(notUtf8), CodingError);
    // The valid to-do in the same list is refused along with the bad one.
    EXPECT_THROW(store->upsert(std::vector<Todo>{todoNamed("fine", 0), infinite}), CodingError);
    EXPECT_THAT(titles(store->allReminders()), ElementsAre("good"));
    EXPECT_THAT(store->allTodos(), IsEmpty());
    EXPECT_EQ(readFile(url), before);

    // After the refusals the store still saves normally.
    store->upsert(reminderNamed("still saving"));
    EXPECT_THAT(titles(open()->allReminders()), ElementsAre("good", "still saving"));
}

TEST_F(JSONFileStoreTest, WhatItWritesReadsBackIdentically) {
    std::vector<Reminder> reminders;
    // Bits 0 to 3 of i switch note, snoozedUntil, completedAt and lastPresentedAt on or off, so
    // the 16 reminders cover every combination of these fields. i % 5 cycles through repeat rules
    // 0 to 4, and the fractional offsets and tiny negative times test that written numbers keep
    // their precision.
    for (int i = 0; i < 16; ++i) {
        Reminder r = reminderNamed("Title " + std::to_string(i) +
                                       " \"quoted\" a/b \\ tab\t caf\xC3\xA9 \xF0\x9F\x8D\xB5",
                                   i * 1234.567891);
        r.repeatRule = allCases<RepeatRule>[static_cast<std::size_t>(i) % 5];
        if (i & 1) r.note = "line one\nline two \x01";
        if (i & 2) r.snoozedUntil = r.dueDate + 0.1;
        if (i & 4) r.completedAt = r.dueDate + 1.0 / 3.0;
        if (i & 8) r.lastPresentedAt = Date::fromReferenceSeconds(-1e-7 * i);
        r.isHighPriority = i % 3 == 0;
        reminders.push_back(r);
    }
    Todo done = todoNamed("done", -3);
    done.isDone = true;
    done.doneAt = utc(2026, 3, 3) + 0.001;
    done.dueDate = utc(2026, 3, 2);
    // sortIndex at the int64 maximum and at -3 test the range ends. The reopened list puts done
    // (-3) first.
    const std::vector<Todo> todos{todoNamed("open", std::numeric_limits<std::int64_t>::max()), done};

    auto store = open();
    for (const Reminder& r : reminders) store->upsert(r);
    store->upsert(todos);
    const std::string written = readFile(url);

    auto reopened = open();
    EXPECT_EQ(reopened->allReminders(), reminders);
    EXPECT_THAT(reopened->allTodos(), ElementsAre(done, todos[0]));
    reopened->upsert(std::vector<Todo>{});
    // Rewriting what was read gives the same bytes.
    EXPECT_EQ(readFile(url), written);
}

} // namespace
} // namespace bramlo
