// Where the program finds its own "Buddies" folder: installed under its
// prefix, or in the build folder it was run from.

#include "BuddyCore/BuddyArtwork.h"
#include "BuddyCore/BuddyArtworkResources.h"

#include "BuddyCore/BuddyArtworkFakeDecoder.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

using testing::TemporaryFolder;

TEST(BuddyArtworkResources, AnInstalledFolderWinsOverTheBuildTreeAndNeitherGivesNone) {
    TemporaryFolder root;
    const std::filesystem::path executable = root / "usr" / "bin" / "bramlo";
    const std::filesystem::path installed = root / "usr" / "share" / "bramlo" / "Buddies";
    const std::filesystem::path build = root / "build" / "resources";

    EXPECT_EQ(buddiesResourceFolder(executable, build), std::nullopt);
    EXPECT_EQ(buddiesResourceFolder(executable, std::nullopt), std::nullopt);

    std::filesystem::create_directories(build / "Buddies");
    EXPECT_EQ(buddiesResourceFolder(executable, build), build / "Buddies");

    std::filesystem::create_directories(installed);
    EXPECT_EQ(buddiesResourceFolder(executable, build), installed);
    EXPECT_EQ(buddiesResourceFolder(executable, std::nullopt), installed);
    // Without a known executable only the build tree is left.
    EXPECT_EQ(buddiesResourceFolder({}, build), build / "Buddies");
}

TEST(BuddyArtworkResources, ATestRunFromTheBuildFolderFindsTheBuildsImages) {
    // This program lies in the build folder, not under an install prefix.
    const std::filesystem::path built = std::filesystem::path(BRAMLO_BUILD_RESOURCES_DIR) / "Buddies";
    if (std::filesystem::is_directory(built)) {
        EXPECT_EQ(programBuddiesFolder(), built);
    } else {
        EXPECT_EQ(programBuddiesFolder(), std::nullopt) << "the artwork is drawn only in builds with Qt";
    }
}

TEST(BuddyArtworkResources, TheProcessWideStoreKeepsOneFolderListAndSearchesItFirst) {
    TemporaryFolder root;
    const std::vector<std::filesystem::path> before = BuddyArtwork::searchDirectories();
    BuddyArtwork::setDecoder(std::make_shared<testing::FakeArtworkDecoder>());

    testing::writeFakeImage(root / "Download", "dav-idle", "download");
    EXPECT_TRUE(BuddyArtwork::insertSearchDirectoryAtFront(root / "Download"));
    EXPECT_EQ(BuddyArtwork::searchDirectories().front(), root / "Download");
    EXPECT_EQ(testing::tagOf(BuddyArtwork::image("dav-idle")), "download");

    BuddyArtwork::setSearchDirectories(before);
    BuddyArtwork::setDecoder(nullptr);
    EXPECT_EQ(BuddyArtwork::image("dav-idle"), nullptr);
}

} // namespace
} // namespace bramlo
