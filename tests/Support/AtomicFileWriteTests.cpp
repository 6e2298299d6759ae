#include "Support/AtomicFileWrite.h"

#include "TestSupport/FailingFileSystem.h"
#include "TestSupport/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
