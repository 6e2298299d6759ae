/*
 * Checks how StoreLocation::url derives the data file path from an XdgEnvironment holding a
 * data-home value and a home value, and how it creates the folder when asked. The path is the
 * absolute data home, or home plus .local/share, then Bramlo, then the file name. The boolean
 * argument decides whether missing folders are made. When it is set and no absolute folder can be
 * found, the call throws std::runtime_error.
 */
#include "Persistence/StoreLocation.h"

#include "Support/PosixFileSystem.h"
#include "TestSupport/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace bramlo {
namespace {

TEST(StoreLocation, FollowsTheXdgRulesForTheDataFolder) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    // A relative data home is ignored in favour of the home fallback, while an absolute one is
    // used even when home is unset.
    const Case cases[] = {
        {"/data/home", "/home/ana", "/data/home/Bramlo/Bramlo.json"},
        {std::nullopt, "/home/ana", "/home/ana/.local/share/Bramlo/Bramlo.json"},
        {"relative/data", "/home/ana", "/home/ana/.local/share/Bramlo/Bramlo.json"}, // relative: ignored
        {"/data/home", std::nullopt, "/data/home/Bramlo/Bramlo.json"},
    };
    PosixFileSystem fileSystem;
    for (const Case& c : cases) {
        EXPECT_EQ(StoreLocation::url("Bramlo.json", false, fileSystem, {c.xdg, c.home}), c.expected);
    }
}

TEST(StoreLocation, ThrowsWhenNoDataFolderCanBeFound) {
    PosixFileSystem fileSystem;
    // Neither value set, or both relative, leaves no absolute folder to build from.
    for (const XdgEnvironment& environment :
         {XdgEnvironment{std::nullopt, std::nullopt}, XdgEnvironment{"data", "home"}}) {
        EXPECT_THROW(StoreLocation::url("Bramlo.json", true, fileSystem, environment), std::runtime_error);
    }
}

TEST(StoreLocation, CreatesMissingFoldersOwnerOnlyAndLeavesExistingOnesAlone) {
    testing::TemporaryFolder folder;
    // The parent is set to 0755 first, so finding it unchanged afterwards shows that only the
    // folders the call made were given 0700.
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
    const auto dataHome = folder / "xdg" / "data";
    PosixFileSystem fileSystem;

    const auto url = StoreLocation::url("Bramlo.json", true, fileSystem, {dataHome.string(), std::nullopt});

    EXPECT_EQ(url, dataHome / "Bramlo" / "Bramlo.json");
    // Every folder made along the way is owner-only, the intermediate xdg folder included. The
    // data file itself is not created.
    EXPECT_EQ(testing::modeOf(folder / "xdg"), 0700u);
    EXPECT_EQ(testing::modeOf(dataHome), 0700u);
    EXPECT_EQ(testing::modeOf(dataHome / "Bramlo"), 0700u);
    EXPECT_EQ(testing::modeOf(folder.path()), 0755u);
    EXPECT_FALSE(std::filesystem::exists(url));
    // Asking again finds the folder there.
    EXPECT_EQ(StoreLocation::url("Bramlo.json", true, fileSystem, {dataHome.string(), std::nullopt}), url);
}

TEST(StoreLocation, WithoutCreateFolderTouchesNothing) {
    testing::TemporaryFolder folder;
    PosixFileSystem fileSystem;
    // With the create flag false, no folder appears on disk.
    StoreLocation::url("Bramlo.json", false, fileSystem, {(folder / "data").string(), std::nullopt});
    EXPECT_FALSE(std::filesystem::exists(folder / "data"));
}

} // namespace
} // namespace bramlo
