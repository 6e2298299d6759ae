// A write killed between creating its temporary file and renaming it over the
// data file leaves the temporary file behind, a full copy of the user's data.
// Opening the store removes those of ours and nothing else.

#include "Persistence/JSONFileStore.h"

#include "TestSupport/Reminders.h"
#include "TestSupport/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <set>
#include <string>
#include <string_view>

#include <sys/wait.h>
#include <unistd.h>

namespace bramlo {
namespace {

using ::testing::ElementsAre;
using testing::namesIn;
using testing::readFile;
using testing::titles;
using testing::writeFile;

Reminder reminderNamed(std::string title) {
    return testing::reminderAt(testing::utc(2026, 3, 10, 9), "Europe/Berlin", RepeatRule::daily, std::move(title));
}

constexpr std::string_view ourPrefix = ".Bramlo.json.bramlo-tmp-";

bool isOurTemporaryName(const std::string& name) {
    return name.starts_with(ourPrefix) && name.size() == ourPrefix.size() + 6;
}

int leftoversIn(const std::filesystem::path& folder) {
    int count = 0;
    for (const std::string& name : namesIn(folder)) count += isOurTemporaryName(name);
    return count;
}

// Another program's temporary file in the folder may be a copy in progress:
// rsync, for one, writes ".Bramlo.json." and six letters and renames it over
// the data file when done. Only the names our own writes make go.
TEST(LeftoverTemporaryFiles, OpeningRemovesOurOwnAndKeepsEverythingElse) {
    testing::TemporaryFolder folder;
    const auto url = folder / "Bramlo.json";
    writeFile(url, encodeStoreContents({1, {reminderNamed("kept")}, {}}));
    for (const char* suffix : {"a1B2c3", "ZZZZZZ", "000000"}) {
        std::string name(ourPrefix);
        name += suffix;
        writeFile(folder / name, "{\"reminders\" : [");
    }
    const std::set<std::string> others{
        ".Bramlo.json.a1B2c3",                      // rsync's transfer in progress (and older versions' own)
        ".Bramlo.json.ZZZZZZ",                      // the same
        ".Bramlo.json.bramlo-tmp-a1B2c",            // too short
        ".Bramlo.json.bramlo-tmp-a1B2c3d",          // too long
        ".Bramlo.json.bramlo-tmp-a1B-c3",           // not a letter or digit
        ".Other.json.bramlo-tmp-a1B2c3",            // another file's
        "Bramlo.json.bramlo-tmp-a1B2c3",            // not hidden
        ".Bramlo.json.bramlo-tmp-a1B2c3.json",      // more after it
        ".Bramlo.json.bramlo-tmp.a1B2c3",           // rsync's copy of a file named so
        ".Bramlo.json.swp",                         // an editor's
        ".goutputstream-A1B2C3",                    // another program's
        "Bramlo.corrupt-2026-12-05T19-45-11Z.json", // a damaged file set aside
        "notes.txt",
    };
    for (const std::string& name : others) writeFile(folder / name, "mine");
    std::filesystem::create_directory(folder / ".Bramlo.json.bramlo-tmp-Folder");
    std::filesystem::create_symlink(folder / "notes.txt", folder / ".Bramlo.json.bramlo-tmp-Linked");

    JSONFileStore store(url);

    std::set<std::string> expected = others;
    expected.insert({"Bramlo.json", ".Bramlo.json.bramlo-tmp-Folder", ".Bramlo.json.bramlo-tmp-Linked"});
    EXPECT_EQ(namesIn(folder.path()), expected);
    EXPECT_EQ(readFile(folder / "notes.txt"), "mine");
    EXPECT_EQ(readFile(folder / ".Bramlo.json.a1B2c3"), "mine");
    EXPECT_THAT(titles(store.allReminders()), ElementsAre("kept"));
}

TEST(LeftoverTemporaryFiles, AreRemovedAlsoWhenTheFirstSaveNeverArrived) {
    testing::TemporaryFolder folder;
    writeFile(folder / ".Bramlo.json.bramlo-tmp-Xy12Ab", "{");
    JSONFileStore store(folder / "Bramlo.json");
    EXPECT_TRUE(namesIn(folder.path()).empty());
    EXPECT_TRUE(store.allReminders().empty());
}

// The system's file system in a process that is killed (SIGKILL, as by kill -9)
// when a write reaches the chosen step.
class DyingFileSystem : public PosixFileSystem {
public:
    enum class Step { flush, close, replace };
    explicit DyingFileSystem(Step step) : step_(step) {}

    void flush(const OpenFile& file) override {
        dieAt(Step::flush);
        PosixFileSystem::flush(file);
    }
    void close(const OpenFile& file) override {
        dieAt(Step::close);
        PosixFileSystem::close(file);
    }
    void replace(const std::filesystem::path& from, const std::filesystem::path& to) override {
        dieAt(Step::replace);
        PosixFileSystem::replace(from, to);
    }
    void exchange(const std::filesystem::path& first, const std::filesystem::path& second) override {
        dieAt(Step::replace);
        PosixFileSystem::exchange(first, second);
    }

private:
    void dieAt(Step step) const {
        if (step == step_) ::kill(::getpid(), SIGKILL);
    }
    Step step_;
};

// Runs `work` in a child process that never returns into the test program.
template <typename Work>
pid_t startChildProcess(Work work) {
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            work();
        } catch (...) {}
        ::_exit(0);
    }
    return child;
}

int waitFor(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(LeftoverTemporaryFiles, AWriterKilledMidSaveLeavesNothingOnceTheStoreOpensAgain) {
    using Step = DyingFileSystem::Step;
    for (const Step step : {Step::flush, Step::close, Step::replace}) {
        testing::TemporaryFolder folder;
        const auto url = folder / "Bramlo.json";
        JSONFileStore(url).upsert(reminderNamed("saved"));
        const std::string saved = readFile(url);

        const int status = waitFor(startChildProcess([&] {
            JSONFileStore store(url, std::make_shared<DyingFileSystem>(step));
            store.upsert(reminderNamed("never saved"));
        }));
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << int(step);
        ASSERT_EQ(leftoversIn(folder.path()), 1) << int(step); // what the kill left behind
        EXPECT_EQ(readFile(url), saved) << int(step);

        JSONFileStore reopened(url);
        EXPECT_THAT(namesIn(folder.path()), ElementsAre("Bramlo.json")) << int(step);
        EXPECT_THAT(titles(reopened.allReminders()), ElementsAre("saved")) << int(step);
    }
}

// Real kills at moments the test doesn't choose, against a writer saving in a
// loop: whatever each kill interrupted, the next opening finds a whole data
// file and leaves no temporary file.
TEST(LeftoverTemporaryFiles, KillsAtRandomMomentsNeverLeaveCopiesBehind) {
    testing::TemporaryFolder folder;
    const auto url = folder / "Bramlo.json";
    {
        JSONFileStore store(url);
        std::vector<Reminder> many;
        for (int i = 0; i < 2000; ++i) many.push_back(reminderNamed("Reminder " + std::to_string(i)));
        store.upsert(many);
    }
    std::mt19937 random(20260610);
    std::uniform_int_distribution<int> microseconds(0, 20000);
    int killsThatLeftAFile = 0;
    for (int round = 0; round < 25; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = startChildProcess([&] {
            JSONFileStore store(url);
            [[maybe_unused]] const auto written = ::write(ready[1], "s", 1); // saving starts now
            for (int i = 0;; ++i) store.upsert(reminderNamed("Saved in a loop " + std::to_string(i)));
        });
        char started;
        [[maybe_unused]] const auto read = ::read(ready[0], &started, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ::usleep(static_cast<useconds_t>(microseconds(random)));
        ::kill(child, SIGKILL);
        waitFor(child);
        killsThatLeftAFile += leftoversIn(folder.path());

        JSONFileStore reopened(url);
        ASSERT_THAT(namesIn(folder.path()), ElementsAre("Bramlo.json")) << "round " << round;
        ASSERT_GE(reopened.allReminders().size(), 2000u) << "round " << round;
    }
    ::testing::Test::RecordProperty("killsThatLeftAFile", killsThatLeftAFile);
}

} // namespace
} // namespace bramlo
