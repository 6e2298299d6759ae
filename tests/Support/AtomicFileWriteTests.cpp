#include "Support/AtomicFileWrite.h"

#include "TestSupport/FailingFileSystem.h"
#include "TestSupport/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

namespace bramlo {
namespace {

using ::testing::ElementsAre;
using Step = testing::FailingFileSystem::Step;

TEST(AtomicFileWrite, ReplacesTheFileWithOwnerOnlyPermissionsAndLeavesNothingElse) {
    testing::TemporaryFolder folder;
    const auto target = folder / "Bramlo.json";
    testing::writeFile(target, "old");
    std::filesystem::permissions(target, std::filesystem::perms(0644));

    testing::FailingFileSystem fileSystem;
    writeAtomically(fileSystem, target, "new document");

    EXPECT_EQ(testing::readFile(target), "new document");
    EXPECT_EQ(testing::modeOf(target), 0600u);
    EXPECT_THAT(testing::namesIn(folder.path()), ElementsAre("Bramlo.json"));
    EXPECT_EQ(fileSystem.closeCalls, 1);
}

TEST(AtomicFileWrite, AFailedStepKeepsTheOldFileAndRemovesTheTemporaryOne) {
    for (const Step step : {Step::createTemporaryFile, Step::write, Step::flush, Step::close, Step::replace}) {
        testing::TemporaryFolder folder;
        const auto target = folder / "Bramlo.json";
        testing::writeFile(target, "old");
        testing::FailingFileSystem fileSystem;
        fileSystem.failing = step;

        EXPECT_THROW(writeAtomically(fileSystem, target, "new"), std::system_error) << int(step);

        EXPECT_EQ(testing::readFile(target), "old") << int(step);
        EXPECT_THAT(testing::namesIn(folder.path()), ElementsAre("Bramlo.json")) << int(step);
        // The descriptor is released exactly once, on every path.
        EXPECT_EQ(fileSystem.closeCalls, step == Step::createTemporaryFile ? 0 : 1) << int(step);
    }
}

// The file system failing on one write only, the disk filling up midway.
class FailingOnWrite : public testing::FailingFileSystem {
public:
    explicit FailingOnWrite(int failingWrite) : failingWrite_(failingWrite) {}
    void write(const OpenFile& file, std::string_view bytes) override {
        if (++writes_ == failingWrite_) throw std::system_error(ENOSPC, std::generic_category(), "disk full");
        FailingFileSystem::write(file, bytes);
    }

private:
    int failingWrite_;
    int writes_ = 0;
};

TEST(AtomicFileWrite, PiecesAreWrittenInOrderAndAFailureMidwayKeepsTheOldFile) {
    const std::vector<std::string> pieces{"{\n", "", "  \"a\" : 1", "\n}"};
    for (int failing = 0; failing <= 4; ++failing) {
        testing::TemporaryFolder folder;
        const auto target = folder / "Bramlo.json";
        testing::writeFile(target, "old");
        FailingOnWrite fileSystem(failing);
        if (failing == 0) {
            writeAtomically(fileSystem, target, pieces);
            EXPECT_EQ(testing::readFile(target), "{\n  \"a\" : 1\n}");
        } else {
            EXPECT_THROW(writeAtomically(fileSystem, target, pieces), std::system_error) << failing;
            EXPECT_EQ(testing::readFile(target), "old") << failing;
        }
        EXPECT_THAT(testing::namesIn(folder.path()), ElementsAre("Bramlo.json")) << failing;
        EXPECT_EQ(fileSystem.closeCalls, 1) << failing;
    }
}

TEST(AtomicFileWrite, AFailedFolderFlushIsReportedAfterTheNewFileIsInPlace) {
    testing::TemporaryFolder folder;
    const auto target = folder / "Bramlo.json";
    testing::FailingFileSystem fileSystem;
    fileSystem.failing = Step::flushFolder;
    fileSystem.error = EIO;

    EXPECT_THROW(writeAtomically(fileSystem, target, "new"), std::system_error);
    EXPECT_EQ(testing::readFile(target), "new");
    EXPECT_THAT(testing::namesIn(folder.path()), ElementsAre("Bramlo.json"));
}

// A settings or data file kept elsewhere (a dotfiles folder, a synced one) and
// linked into place: the write lands in the file the links lead to, from a
// temporary file beside it, and every link stays a link.
TEST(AtomicFileWrite, ALinkStaysALinkAndTheFileItLeadsToIsReplaced) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // link -> what it names, in the folder
    };
    const std::vector<Case> cases = {
        {"relative link", {{"app/Bramlo.json", "../dotfiles/Bramlo.json"}}},
        {"absolute link", {{"app/Bramlo.json", "ABSOLUTE/dotfiles/Bramlo.json"}}},
        {"chain of links", {{"app/Bramlo.json", "../app/second.json"}, {"app/second.json", "../dotfiles/Bramlo.json"}}},
        {"link to a linked folder", {{"app/Bramlo.json", "../linked/Bramlo.json"}, {"linked", "dotfiles"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder folder;
        std::filesystem::create_directories(folder / "app");
        std::filesystem::create_directories(folder / "dotfiles");
        testing::writeFile(folder / "dotfiles" / "Bramlo.json", "old");
        for (const auto& [link, target] : c.links) {
            std::string named = target;
            if (named.starts_with("ABSOLUTE")) named = (folder.path() / named.substr(9)).string();
            std::filesystem::create_symlink(named, folder / link);
        }

        testing::FailingFileSystem fileSystem;
        writeAtomically(fileSystem, folder / "app" / "Bramlo.json", "new document");

        EXPECT_EQ(testing::readFile(folder / "dotfiles" / "Bramlo.json"), "new document");
        for (const auto& [link, target] : c.links) EXPECT_TRUE(std::filesystem::is_symlink(folder / link)) << link;
        EXPECT_THAT(testing::namesIn(folder / "dotfiles"), ElementsAre("Bramlo.json"));
        removeLeftoverTemporaryFiles(fileSystem, folder / "app" / "Bramlo.json");
        EXPECT_TRUE(std::filesystem::is_symlink(folder / "app" / "Bramlo.json"));
    }
}

// Nothing is written through a link that leads nowhere or to a device: the
// write fails and the link stays as it was.
TEST(AtomicFileWrite, ALinkToNoRegularFileIsRefused) {
    for (const char* target : {"missing/Bramlo.json", "/dev/null", "."}) {
        SCOPED_TRACE(target);
        testing::TemporaryFolder folder;
        const auto link = folder / "Bramlo.json";
        std::filesystem::create_symlink(target, link);
        PosixFileSystem fileSystem;
        EXPECT_THROW(writeAtomically(fileSystem, link, "new"), std::system_error);
        EXPECT_EQ(std::filesystem::read_symlink(link), target);
        EXPECT_THAT(testing::namesIn(folder.path()), ElementsAre("Bramlo.json"));
    }
}

// Temporary files left by a write through a link sit beside the file it leads to.
TEST(AtomicFileWrite, LeftoversBesideTheLinkedFileAreRemoved) {
    testing::TemporaryFolder folder;
    std::filesystem::create_directories(folder / "dotfiles");
    testing::writeFile(folder / "dotfiles" / "settings.json", "{}");
    testing::writeFile(folder / "dotfiles" / ".settings.json.a1B2c3", "an interrupted write");
    std::filesystem::create_symlink("dotfiles/settings.json", folder / "settings.json");
    PosixFileSystem fileSystem;
    removeLeftoverTemporaryFiles(fileSystem, folder / "settings.json");
    EXPECT_THAT(testing::namesIn(folder / "dotfiles"), ElementsAre("settings.json"));
}

TEST(AtomicFileWrite, ErrorsNameThePathAndTheSystemsReason) {
    testing::TemporaryFolder folder;
    PosixFileSystem fileSystem;
    const auto missing = folder / "no such folder";
    try {
        writeAtomically(fileSystem, missing / "Bramlo.json", "x");
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        EXPECT_THAT(error.what(), ::testing::HasSubstr(missing.string()));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("No such file or directory"));
    }
}

} // namespace
} // namespace bramlo
