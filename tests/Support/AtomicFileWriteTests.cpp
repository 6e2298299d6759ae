#include "Support/AtomicFileWrite.h"

#include "TestSupport/FailingFileSystem.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/Unprivileged.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace bramlo {
namespace {

using ::testing::ElementsAre;
using Step = testing::FailingFileSystem::Step;

TEST(AtomicFileWrite, ReplacesTheFileAndLeavesNothingElse) {
    testing::TemporaryFolder folder;
    const auto target = folder / "Bramlo.json";
    testing::writeFile(target, "old");

    testing::FailingFileSystem fileSystem;
    writeAtomically(fileSystem, target, "new document");

    EXPECT_EQ(testing::readFile(target), "new document");
    EXPECT_THAT(testing::namesIn(folder.path()), ElementsAre("Bramlo.json"));
    EXPECT_EQ(fileSystem.closeCalls, 1);
}

struct Access {
    unsigned mode = 0;
    gid_t group = 0;
};

Access accessOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return {info.st_mode & 07777u, info.st_gid};
}

// A file shared through its group (a family's data folder, 0660 and a group
// of their own) stays shared after a save, as after an editor's; a new file is
// the writer's alone. Where the writer isn't in the file's group, the save
// still happens: the file gets the writer's group and no more rights for it
// than for everyone else. Other groups and another owner need root to set up:
// there the writer is nobody, in a child process.
TEST(AtomicFileWrite, TheNewFileKeepsTheModeAndGroupOfTheOneItReplaces) {
    const bool root = ::geteuid() == 0;
    const gid_t writersGroup = root ? gid_t(testing::nobody) : ::getegid();
    constexpr gid_t sharedGroup = 4242;    // the writer is a member
    constexpr gid_t strangersGroup = 4343; // the writer is not
    enum class Owner { writer, anotherUser };
    struct Case {
        const char* name;
        std::optional<Access> before; // none: the first write
        Owner owner;
        Access after;
    };
    const std::vector<Case> cases = {
        {"first write", std::nullopt, Owner::writer, {0600, writersGroup}},
        {"owner only", Access{0600, writersGroup}, Owner::writer, {0600, writersGroup}},
        {"readable by all", Access{0644, writersGroup}, Owner::writer, {0644, writersGroup}},
        {"read-only stays writable for its owner", Access{0444, writersGroup}, Owner::writer, {0644, writersGroup}},
        {"special bits dropped", Access{04755, writersGroup}, Owner::writer, {0755, writersGroup}},
        {"shared with the family", Access{0660, sharedGroup}, Owner::anotherUser, {0660, sharedGroup}},
        {"readable by the family", Access{0640, sharedGroup}, Owner::writer, {0640, sharedGroup}},
        {"a group the writer isn't in", Access{0660, strangersGroup}, Owner::writer, {0600, writersGroup}},
        {"that group and all", Access{0664, strangersGroup}, Owner::anotherUser, {0644, writersGroup}},
    };
    for (const Case& c : cases) {
        const bool needsRoot = c.owner == Owner::anotherUser || (c.before && c.before->group != writersGroup);
        if (needsRoot && !root) continue; // only root can hand a file to another user or group
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder folder;
        const auto target = folder / "Bramlo.json";
        if (c.before) {
            testing::writeFile(target, "old");
            const uid_t owner = !root ? ::geteuid() : c.owner == Owner::writer ? testing::nobody : 0;
            ASSERT_EQ(::chown(target.c_str(), owner, c.before->group), 0);
            ASSERT_EQ(::chmod(target.c_str(), c.before->mode), 0);
        }
        const auto save = [&]() -> std::string {
            try {
                PosixFileSystem fileSystem;
                writeAtomically(fileSystem, target, "new document");
                return "";
            } catch (const std::exception& error) {
                return error.what();
            }
        };
        if (root) {
            ASSERT_EQ(::chown(folder.path().c_str(), testing::nobody, testing::nobody), 0);
            EXPECT_EQ(testing::runAsNobody(save, {sharedGroup}), "");
        } else {
            EXPECT_EQ(save(), "");
        }

        EXPECT_EQ(testing::readFile(target), "new document");
        const Access after = accessOf(target);
        EXPECT_EQ(after.mode, c.after.mode) << std::oct << after.mode;
        EXPECT_EQ(after.group, c.after.group);
        EXPECT_THAT(testing::namesIn(folder.path()), ElementsAre("Bramlo.json"));
    }
}

TEST(AtomicFileWrite, AFailedStepKeepsTheOldFileAndRemovesTheTemporaryOne) {
    for (const Step step :
         {Step::createTemporaryFile, Step::keepAccessOf, Step::write, Step::flush, Step::close, Step::replace}) {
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
    testing::writeFile(folder / "dotfiles" / ".settings.json.bramlo-tmp-a1B2c3", "an interrupted write");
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

// A write that swaps names with what stands at the target, with the file
// system's exchange and without it. Whatever stood there is either the file
// the writer expected (removed) or kept, whole, at the name it was given.
class ArrivingFileSystem : public testing::FailingFileSystem {
public:
    // Runs once, right before the new file is moved in without replacing:
    // where names can't be swapped, the moment another file may arrive.
    std::function<void()> beforeMovingIn;
    void moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (beforeMovingIn && from.filename().string().starts_with(".")) std::exchange(beforeMovingIn, nullptr)();
        FailingFileSystem::moveWithoutReplacing(from, to);
    }
};

enum class AtTarget { nothing, expected, another, anotherArriving };

TEST(AtomicFileWrite, WhatTheNewFileDisplacesIsRemovedOnlyWhenItIsTheExpectedFile) {
    for (const bool canExchange : {true, false}) {
        for (const AtTarget at : {AtTarget::nothing, AtTarget::expected, AtTarget::another, AtTarget::anotherArriving}) {
            SCOPED_TRACE(std::string(canExchange ? "exchange" : "no exchange") + ", case " + std::to_string(int(at)));
            testing::TemporaryFolder folder;
            const auto target = folder / "Bramlo.json";
            const auto keepAs = folder / "Bramlo.unsaved.json";
            ArrivingFileSystem fileSystem;
            if (!canExchange) {
                fileSystem.failing = Step::exchange;
                fileSystem.error = EINVAL;
            }
            if (at != AtTarget::nothing) testing::writeFile(target, "old");
            const FileState expected = fileSystem.examine(target);
            if (at == AtTarget::another) testing::writeFile(target, "another's");
            if (at == AtTarget::anotherArriving) {
                // Another program's rename, landing after every check and right before ours.
                const auto arrive = [&] {
                    testing::writeFile(folder / "incoming", "another's");
                    std::filesystem::rename(folder / "incoming", target);
                };
                if (canExchange) fileSystem.beforeExchange = arrive;
                else fileSystem.beforeMovingIn = arrive;
            }
            const std::vector<std::string> pieces{"new"};
            const auto isExpected = [&](const FileState& state) { return state == expected; };

            if (at == AtTarget::anotherArriving && !canExchange) {
                // Nothing can be swapped: the arriving file stays, the write
                // fails, and the one it moved away stays beside.
                EXPECT_THROW(writeAtomicallyKeepingDisplaced(fileSystem, target, pieces, keepAs, isExpected),
                             std::system_error);
                EXPECT_EQ(testing::readFile(target), "another's");
                EXPECT_EQ(testing::readFile(keepAs), "old");
                EXPECT_THAT(testing::namesIn(folder.path()), ElementsAre("Bramlo.json", "Bramlo.unsaved.json"));
                continue;
            }
            const auto kept = writeAtomicallyKeepingDisplaced(fileSystem, target, pieces, keepAs, isExpected);
            EXPECT_EQ(testing::readFile(target), "new");
            if (at == AtTarget::another || at == AtTarget::anotherArriving) {
                EXPECT_EQ(kept, keepAs);
                EXPECT_EQ(testing::readFile(keepAs), "another's");
                EXPECT_THAT(testing::namesIn(folder.path()), ElementsAre("Bramlo.json", "Bramlo.unsaved.json"));
            } else {
                EXPECT_EQ(kept, std::nullopt);
                EXPECT_THAT(testing::namesIn(folder.path()), ElementsAre("Bramlo.json"));
            }
        }
    }
}

TEST(AtomicFileWrite, NamesAreSwappedWithOrWithoutTheFileSystemsExchange) {
    for (const bool canExchange : {true, false}) {
        testing::TemporaryFolder folder;
        testing::FailingFileSystem fileSystem;
        if (!canExchange) {
            fileSystem.failing = Step::exchange;
            fileSystem.error = EINVAL;
        }
        testing::writeFile(folder / "a", "first");
        testing::writeFile(folder / "b", "second");
        exchangeNames(fileSystem, folder / "a", folder / "b", folder / "between");
        EXPECT_EQ(testing::readFile(folder / "a"), "second") << canExchange;
        EXPECT_EQ(testing::readFile(folder / "b"), "first") << canExchange;
        EXPECT_THAT(testing::namesIn(folder.path()), ElementsAre("a", "b")) << canExchange;
    }
}

} // namespace
} // namespace bramlo
