// Finding artwork: the order of the folders, what is cached and what is not,
// and emptying the cache.

#include "BuddyCore/BuddyArtworkCache.h"

#include "BuddyCore/BuddyArtworkFakeDecoder.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace bramlo {
namespace {

using testing::FakeArtworkDecoder;
using testing::tagOf;
using testing::TemporaryFolder;
using testing::writeFakeImage;

// Two registered folders and the program's resource folder, in search order.
class BuddyArtworkCacheTest : public ::testing::Test {
protected:
    std::filesystem::path first() const { return root / "Downloads"; }
    std::filesystem::path second() const { return root / "More"; }
    std::filesystem::path resources() const { return root / "Resources" / "Buddies"; }

    void SetUp() override { cache.setSearchDirectories({first(), second()}); }

    TemporaryFolder root;
    std::shared_ptr<FakeArtworkDecoder> decoder = std::make_shared<FakeArtworkDecoder>();
    BuddyArtworkCache cache{decoder, resources()};
};

TEST_F(BuddyArtworkCacheTest, TheFirstFolderThatYieldsAnImageWins) {
    // Which folders hold "dav-happy" (a broken file counts as absent there) and
    // which copy the lookup must return.
    struct Case {
        const char* label;
        std::vector<std::string> images; // folders holding a good image
        std::vector<std::string> broken; // folders holding a file that is no image
        std::string expected;            // tag of the winner; empty for none
    };
    const std::vector<Case> cases = {
        {"everywhere", {"first", "second", "resources"}, {}, "first"},
        {"not in the first", {"second", "resources"}, {}, "second"},
        {"only among the resources", {"resources"}, {}, "resources"},
        {"broken download", {"second", "resources"}, {"first"}, "second"},
        {"broken downloads fall back to the program's copy", {"resources"}, {"first", "second"}, "resources"},
        {"nowhere", {}, {}, ""},
        {"broken everywhere", {}, {"first", "second", "resources"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TemporaryFolder fresh;
        const auto folderNamed = [&](const std::string& which) {
            return which == "first" ? fresh.path() / "a" : which == "second" ? fresh.path() / "b" : fresh.path() / "r";
        };
        for (const std::string& which : c.images) writeFakeImage(folderNamed(which), "dav-happy", which);
        for (const std::string& which : c.broken) {
            std::filesystem::create_directories(folderNamed(which));
            testing::writeFile(folderNamed(which) / "dav-happy.png", "<html>not found</html>");
        }
        BuddyArtworkCache isolated(decoder, folderNamed("resources"));
        isolated.setSearchDirectories({folderNamed("first"), folderNamed("second")});
        EXPECT_EQ(tagOf(isolated.image("dav-happy")), c.expected);
    }
}

TEST_F(BuddyArtworkCacheTest, FoldersThatDoNotExistAreSkipped) {
    writeFakeImage(second(), "dav-idle", "second");
    BuddyArtworkCache elsewhere(decoder, root / "no such resources");
    elsewhere.setSearchDirectories({root / "missing", first(), second()});
    EXPECT_EQ(tagOf(elsewhere.image("dav-idle")), "second");

    BuddyArtworkCache withoutResources(decoder, std::nullopt);
    EXPECT_EQ(tagOf(withoutResources.image("dav-idle")), "");
    withoutResources.setSearchDirectories({second()});
    EXPECT_EQ(tagOf(withoutResources.image("dav-idle")), "second");
}

TEST_F(BuddyArtworkCacheTest, AFoundImageIsKeptUntilTheCacheIsEmptied) {
    writeFakeImage(second(), "veda-wave", "old");
    ASSERT_EQ(tagOf(cache.image("veda-wave")), "old");
    const std::size_t readsAfterFirstLookup = decoder->reads().size();

    // Replacing and adding files changes nothing while the image is cached, and
    // a cached lookup reads no file at all.
    writeFakeImage(second(), "veda-wave", "replaced");
    writeFakeImage(first(), "veda-wave", "downloaded");
    EXPECT_EQ(tagOf(cache.image("veda-wave")), "old");
    std::filesystem::remove(second() / "veda-wave.png");
    EXPECT_EQ(tagOf(cache.image("veda-wave")), "old");
    EXPECT_EQ(decoder->reads().size(), readsAfterFirstLookup);

    // Once emptied, the files are read again in search order.
    cache.invalidate();
    EXPECT_EQ(tagOf(cache.image("veda-wave")), "downloaded");
}

TEST_F(BuddyArtworkCacheTest, AMissIsNotRememberedSoALaterDownloadIsFound) {
    EXPECT_EQ(cache.image("zove-sad"), nullptr);
    writeFakeImage(first(), "zove-sad", "downloaded");
    EXPECT_EQ(tagOf(cache.image("zove-sad")), "downloaded");
}

TEST_F(BuddyArtworkCacheTest, NamesAreFilesDirectlyInsideAFolder) {
    // An empty name looks for a file named only ".png".
    writeFakeImage(second(), "", "bare");
    EXPECT_EQ(tagOf(cache.image("")), "bare");
    EXPECT_EQ(decoder->reads().front(), first() / ".png");

    // A name that would lead into another folder finds nothing, even when the
    // file it points at exists, and reads nothing.
    writeFakeImage(root / "Elsewhere", "secret", "outside");
    const std::size_t reads = decoder->reads().size();
    EXPECT_EQ(cache.image("../Elsewhere/secret"), nullptr);
    EXPECT_EQ(cache.image(std::string("dav\0idle", 8)), nullptr);
    EXPECT_EQ(decoder->reads().size(), reads);
}

TEST_F(BuddyArtworkCacheTest, NothingIsFoundWithoutADecoderAndANewDecoderStartsAfresh) {
    writeFakeImage(first(), "dezo-idle", "first");
    BuddyArtworkCache undecoded(nullptr, resources());
    undecoded.setSearchDirectories({first()});
    EXPECT_EQ(undecoded.image("dezo-idle"), nullptr);

    undecoded.setDecoder(decoder);
    ASSERT_EQ(tagOf(undecoded.image("dezo-idle")), "first");
    // Images of the old decoder are not handed out after a change of decoder.
    writeFakeImage(first(), "dezo-idle", "renewed");
    undecoded.setDecoder(std::make_shared<FakeArtworkDecoder>());
    EXPECT_EQ(tagOf(undecoded.image("dezo-idle")), "renewed");
}

TEST_F(BuddyArtworkCacheTest, ADownloadFolderIsRegisteredAheadOfAllOthersOnce) {
    EXPECT_TRUE(BuddyArtworkCache(decoder, resources()).searchDirectories().empty());
    cache.setSearchDirectories({second()});

    EXPECT_TRUE(cache.insertSearchDirectoryAtFront(first()));
    EXPECT_FALSE(cache.insertSearchDirectoryAtFront(first()));
    EXPECT_FALSE(cache.insertSearchDirectoryAtFront(second()));
    EXPECT_EQ(cache.searchDirectories(), (std::vector{first(), second()}));

    writeFakeImage(second(), "dav-sad", "second");
    writeFakeImage(first(), "dav-sad", "download");
    EXPECT_EQ(tagOf(cache.image("dav-sad")), "download");
}

TEST(BuddyArtworkCacheWithoutDecoder, SaysOnceThatItCannotDrawAnything) {
    TemporaryFolder root;
    testing::writeFakeImage(root.path(), "dav-idle", "program");
    BuddyArtworkCache cache(nullptr, root.path());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(cache.image("dav-idle"), nullptr);
    EXPECT_EQ(cache.image("dav-happy"), nullptr);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("no artwork decoder is installed"), std::string::npos) << log;
    EXPECT_NE(log.find("dav-idle"), std::string::npos) << log;
    EXPECT_EQ(log.find("dav-happy"), std::string::npos) << "once, not on every lookup: " << log;

    // Once a decoder is there, the same lookup finds the image.
    cache.setDecoder(std::make_shared<FakeArtworkDecoder>());
    EXPECT_EQ(tagOf(cache.image("dav-idle")), "program");
}

} // namespace
} // namespace bramlo
