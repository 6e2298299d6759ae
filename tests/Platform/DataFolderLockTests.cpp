// The lock that keeps a second copy off the data: held on the data folder
// itself, it works where a lock file can't be made, and only one holder has it
// at a time.

#include "Platform/linux/DataFolderLock.h"

#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <sys/stat.h>

namespace bramlo::testing {
namespace {

using Outcome = DataFolderLock::Outcome;

// Two holders in one process are as apart as two processes: each opens the
// folder for itself, and a flock belongs to what was opened.
std::string oneHolderAtATime(const std::filesystem::path& folder) {
    DataFolderLock first(folder), second(folder);
    if (first.take() != Outcome::taken) return "the first couldn't take it: " + first.error();
    if (second.take() != Outcome::heldByAnother) return "a second holder got it too";
    first.release();
    if (second.take() != Outcome::taken) return "not free once released: " + second.error();
    return "";
}

TEST(DataFolderLockTest, OneHolderAtATimeWhateverTheFolderAllows) {
    TemporaryFolder root;
    const std::filesystem::path folder = root / "share" / "Bramlo";
    // Missing before the first start: made owner-only, as the data file's store makes it.
    EXPECT_EQ(oneHolderAtATime(folder), "");
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder.parent_path()), 0700u);

    // Read-only, where no lock file can be made.
    const std::string failure = runWithoutPrivileges(root.path(), [&]() -> std::string {
        if (::chmod(folder.c_str(), 0555) != 0) return "couldn't make the folder read-only";
        return oneHolderAtATime(folder);
    });
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(failure, "");
}

// Removed or renamed under its holder, the folder is made again at once and
// locked, so a copy started afterwards meets the lock rather than a free folder.
TEST(DataFolderLockTest, AFolderRemovedOrRenamedUnderItsHolderIsMadeAgainAndLocked) {
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "renamed" : "removed");
        TemporaryFolder root;
        const std::filesystem::path folder = root / "Bramlo";
        DataFolderLock holder(folder);
        ASSERT_EQ(holder.take(), Outcome::taken);
        ASSERT_GE(holder.folderChanges(), 0);
        EXPECT_EQ(holder.followFolder(), std::nullopt);

        if (renamed) std::filesystem::rename(folder, root / "Bramlo.old");
        else std::filesystem::remove(folder);
        EXPECT_EQ(holder.followFolder(), Outcome::taken);
        EXPECT_EQ(modeOf(folder), 0700u);
        DataFolderLock later(folder);
        EXPECT_EQ(later.take(), Outcome::heldByAnother);
        EXPECT_EQ(holder.followFolder(), std::nullopt);
    }
}

TEST(DataFolderLockTest, AFolderThatCantBeHadSaysWhy) {
    TemporaryFolder root;
    writeFile(root / "file", "");
    for (const auto& folder : {root / "file", root / "file" / "Bramlo", std::filesystem::path()}) {
        DataFolderLock lock(folder);
        EXPECT_EQ(lock.take(), Outcome::failed) << folder;
        EXPECT_FALSE(lock.error().empty()) << folder;
    }
}

} // namespace
} // namespace bramlo::testing
