// Data files made to exhaust the program: too long, nested too deep, or valid
// JSON whose tree takes many times the bytes of its text. Each is set aside
// like any damaged file, before it has taken much memory; what the opening
// costs is measured in a child process, so nothing else shares the figure.

#include "Persistence/JSONFileStore.h"
#include "Persistence/StoreContents.h"

#include "TestSupport/Reminders.h"
#include "TestSupport/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace bramlo {
namespace {

using ::testing::IsEmpty;

constexpr std::size_t mebibyte = std::size_t(1) << 20;

// AddressSanitizer and ThreadSanitizer keep freed blocks or history and
// reserve their shadow as address space: under them what the files do is
// checked, not what they cost.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool memoryFiguresCount = false;
#else
constexpr bool memoryFiguresCount = true;
#endif

// A valid data file with one reminder and `filler` as the value of a key the
// program doesn't know: it would load.
std::string dataFileWith(const std::string& filler) {
    const Reminder reminder = testing::reminderAt(Date::fromUnixSeconds(1'800'000'000), "UTC");
    std::string text = encodeStoreContents(StoreContents{1, {reminder}, {}});
    text.insert(text.rfind('}'), ", \"filler\": " + filler);
    return text;
}

// `piece` as often as fits in `bytes`, as the elements of one array.
std::string arrayOf(const std::string& piece, std::size_t bytes) {
    std::string text = "[";
    text.reserve(bytes + piece.size() + 2);
    while (text.size() < bytes) {
        text += piece;
        text += ',';
    }
    text.back() = ']';
    return text;
}

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct Opened {
    bool setAside = false;
    std::size_t reminders = 0;
    long peakBytes = 0; // above what the process held before opening
};

// Opens a store on `file` in a child process: whether the file was set aside,
// and the growth of the child's peak resident memory. The child may not use
// more than 3 GiB of address space, so a regression fails instead of swamping
// the machine.
Opened openInChild(const std::filesystem::path& file) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const rlimit limit{rlim_t(3) << 30, rlim_t(3) << 30};
        if (memoryFiguresCount) ::setrlimit(RLIMIT_AS, &limit);
        Opened opened;
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        try {
            JSONFileStore store(file);
            opened.setAside = store.movedAsideTo().has_value();
            opened.reminders = store.allReminders().size();
        } catch (...) {
            ::_exit(3);
        }
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        opened.peakBytes = (after.ru_maxrss - before.ru_maxrss) * 1024;
        [[maybe_unused]] auto written = ::write(pipeEnds[1], &opened, sizeof opened);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    Opened opened;
    const bool complete = ::read(pipeEnds[0], &opened, sizeof opened) == ssize_t(sizeof opened);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("opening the store failed in the child (status " + std::to_string(status) + ")");
    return opened;
}

class HostileDataFileTest : public ::testing::Test {
protected:
    testing::TemporaryFolder folder;
    std::filesystem::path url = folder / "Bramlo.json";
};

TEST_F(HostileDataFileTest, AFileNestedTooDeepIsSetAsideAndItsCopyKept) {
    const std::string text = dataFileWith(nested(100'000));
    testing::writeFile(url, text);
    JSONFileStore store(url);
    ASSERT_TRUE(store.movedAsideTo());
    EXPECT_THAT(store.allReminders(), IsEmpty());
    EXPECT_EQ(testing::readFile(*store.movedAsideTo()), text);
    EXPECT_THROW(decodeStoreContents(text), CodingError);

    // Nesting a data file of ours can hold still loads.
    testing::writeFile(url, dataFileWith(nested(60)));
    EXPECT_EQ(JSONFileStore(url).allReminders().size(), 1u);
}

// Each filler is valid JSON whose tree takes 20 to 40 times its text; before
// the limit, a 200 MB file of them took gigabytes.
TEST_F(HostileDataFileTest, OpeningAnyFileTakesLessThanTenTimesItsSize) {
    // Large enough for the figures to stand out from the process's own noise;
    // smaller where only the outcome is checked.
    const std::size_t size = (memoryFiguresCount ? 24 : 4) * mebibyte;
    const std::vector<std::pair<std::string, std::string>> fillers = {
        {"nested arrays", nested(size / 2)},                   // [[[[…]]]]
        {"empty objects", arrayOf("{}", size)},                // [{},{},…]
        {"empty arrays", arrayOf("[]", size)},                 // [[],[],…]
        {"zeros", arrayOf("0", size)},                         // [0,0,…]
        {"empty texts", arrayOf("\"\"", size)},                // ["","",…]
        {"objects of one member", arrayOf("{\"a\":0}", size)}, // [{"a":0},…]
    };
    for (const auto& [name, filler] : fillers) {
        SCOPED_TRACE(name);
        const std::string text = dataFileWith(filler);
        testing::writeFile(url, text);
        const Opened opened = openInChild(url);
        EXPECT_TRUE(opened.setAside);
        if (memoryFiguresCount) {
            EXPECT_LT(opened.peakBytes, long(10 * text.size()));
        }
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directory(folder.path());
    }
}

TEST_F(HostileDataFileTest, AFileLongerThanTheLimitIsSetAsideWithoutBeingRead) {
    // Sparse: it takes no room on the disk, but reading it would take its size in memory.
    const int descriptor = ::open(url.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::ftruncate(descriptor, off_t(largestDataFile + 1)), 0);
    ::close(descriptor);
    const Opened opened = openInChild(url);
    EXPECT_TRUE(opened.setAside);
    if (memoryFiguresCount) {
        EXPECT_LT(opened.peakBytes, long(16 * mebibyte));
    }
}

// A large file of real reminders stays within the same bound and loads whole.
TEST_F(HostileDataFileTest, AFileOfManyRealRemindersLoadsWithinTheSameBound) {
    StoreContents contents;
    for (int i = 0; i < 40'000; ++i) {
        contents.reminders.push_back(testing::reminderAt(Date::fromUnixSeconds(1'800'000'000 + 60.0 * i),
                                                         "Europe/Berlin", RepeatRule::weekly,
                                                         "Reminder number " + std::to_string(i)));
    }
    const std::string text = encodeStoreContents(contents);
    testing::writeFile(url, text);
    const Opened opened = openInChild(url);
    EXPECT_FALSE(opened.setAside);
    EXPECT_EQ(opened.reminders, contents.reminders.size());
    if (memoryFiguresCount) {
        EXPECT_LT(opened.peakBytes, long(10 * text.size()));
    }
}

} // namespace
} // namespace bramlo
