// The folder that holds pending notifications' request files, and with them
// reminders' titles: only a folder this user made and nobody else can reach.

#include "Platform/linux/PrivateFolder.h"

#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace bramlo {
namespace {

using testing::modeOf;
using testing::TemporaryFolder;

TEST(PrivateFolderTest, AMissingFolderIsMadeForThisUserAlone) {
    TemporaryFolder root;
    const auto folder = root / "data" / "Bramlo" / "SafetyNet";
    EXPECT_EQ(PrivateFolder::problem(folder), std::nullopt);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(root / "data"), 0700u);
    // And it stays fine on every later use.
    EXPECT_EQ(PrivateFolder::problem(folder), std::nullopt);
}

// What another user could have put in the folder's place before us, or what a
// mistake left there; each is refused, and left as it was.
TEST(PrivateFolderTest, AnythingButAPrivateFolderOfOursIsRefusedAndLeftAlone) {
    constexpr uid_t nobody = 65534;
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        bool needsRoot = false;
    };
    const std::vector<Case> cases = {
        {"open to everyone",
         [](const auto& path) {
             std::filesystem::create_directory(path);
             std::filesystem::permissions(path, std::filesystem::perms(0777));
         }},
        {"readable by the group",
         [](const auto& path) {
             std::filesystem::create_directory(path);
             std::filesystem::permissions(path, std::filesystem::perms(0750));
         }},
        {"link to a private folder",
         [](const auto& path) {
             std::filesystem::create_directory(path.parent_path() / "real");
             std::filesystem::permissions(path.parent_path() / "real", std::filesystem::perms(0700));
             std::filesystem::create_symlink("real", path);
         }},
        {"dangling link", [](const auto& path) { std::filesystem::create_symlink("nowhere", path); }},
        {"file", [](const auto& path) { testing::writeFile(path, "x"); }},
        {"another user's folder",
         [](const auto& path) {
             std::filesystem::create_directory(path);
             std::filesystem::permissions(path, std::filesystem::perms(0700));
             ASSERT_EQ(::chown(path.c_str(), nobody, nobody), 0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) continue; // only root can hand a folder to someone else
        TemporaryFolder root;
        const auto folder = root / "bramlo-safety-net";
        c.make(folder);
        const auto before = std::filesystem::symlink_status(folder);

        EXPECT_NE(PrivateFolder::problem(folder), std::nullopt);

        const auto after = std::filesystem::symlink_status(folder);
        EXPECT_EQ(after.type(), before.type());
        EXPECT_EQ(after.permissions(), before.permissions());
    }
}

TEST(PrivateFolderTest, ARelativeOrEmptyPathIsRefused) {
    EXPECT_NE(PrivateFolder::problem(""), std::nullopt);
    EXPECT_NE(PrivateFolder::problem("bramlo-safety-net"), std::nullopt);
}

} // namespace
} // namespace bramlo
