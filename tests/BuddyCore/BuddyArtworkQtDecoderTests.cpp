// Artwork read by Qt: real images decode at their size, anything else counts
// as absent, and a renderer gets the QImage of an image paint by its name.

#include "BuddyCore/BuddyArtwork.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "BuddyCore/qt/QtArtworkImage.h"

#include "BuddyCore/BuddyArtworkFakeDecoder.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

namespace bramlo {
namespace {

using testing::TemporaryFolder;

const std::filesystem::path buddies = std::filesystem::path(BRAMLO_BUILD_RESOURCES_DIR) / "Buddies";

TEST(BuddyArtworkQtDecoder, DecodesAPngAndRefusesEverythingElse) {
    const QtArtworkDecoder decoder;
    const SharedArtworkImage dav = decoder.decode(buddies / "dav-idle.png");
    ASSERT_NE(dav, nullptr);
    EXPECT_EQ(dav->width(), 461);
    EXPECT_EQ(dav->height(), 601);
    EXPECT_FALSE(toQImage(dav).isNull());

    TemporaryFolder folder;
    const std::string png = testing::readFile(buddies / "dav-idle.png");
    testing::writeFile(folder / "page.png", "<!doctype html><title>404</title>");
    testing::writeFile(folder / "empty.png", "");
    testing::writeFile(folder / "cut.png", png.substr(0, 64));
    std::filesystem::create_directory(folder / "folder.png");
    // Neither is waited for or read without end: a pipe nobody writes to, a
    // device that never ends.
    ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero.png");
    for (const char* name : {"missing.png", "page.png", "empty.png", "cut.png", "folder.png", "pipe.png", "zero.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(decoder.decode(folder / name), nullptr);
    }

    // The content decides, not the name.
    testing::writeFile(folder / "renamed.bin", png);
    EXPECT_NE(decoder.decode(folder / "renamed.bin"), nullptr);
}

TEST(BuddyArtworkQtDecoder, ARendererGetsTheQImageOfAnImagePaintByName) {
    TemporaryFolder download;
    const std::vector<std::filesystem::path> saved = BuddyArtwork::searchDirectories();
    installQtArtworkDecoder();
    BuddyArtwork::setSearchDirectories({download.path()});

    // Dav's own image, from the program's Buddies folder.
    const QImage idle = artworkQImage("dav-idle");
    ASSERT_FALSE(idle.isNull());
    EXPECT_EQ(idle.size(), QSize(461, 601));
    EXPECT_TRUE(artworkQImage("nobody-idle").isNull());

    // An image of another decoder is no QImage: the part draws nothing.
    EXPECT_TRUE(toQImage(std::make_shared<testing::FakeArtworkImage>("fake")).isNull());
    EXPECT_TRUE(toQImage(nullptr).isNull());

    BuddyArtwork::setSearchDirectories(saved);
    BuddyArtwork::setDecoder(nullptr);
}

} // namespace
} // namespace bramlo
