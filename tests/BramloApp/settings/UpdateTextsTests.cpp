// The update window's header for each phase, and the model's messages and
// package name it shows.

#include "BramloApp/settings/UpdateTexts.h"
#include "Online/UpdateModel.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

TEST(UpdateTextsTest, HeadersFollowThePhase) {
    const UpdateFeed feed{"1.4.2", "u", "s", {}, std::nullopt};
    EXPECT_EQ(UpdateTexts::title(UpdateModel::Available{feed}), "A new Bramlo is ready");
    // The subtitle combines the feed's version with the running version passed second: "1.4.2" and
    // "1.2" give the sentence below.
    EXPECT_EQ(UpdateTexts::subtitle(UpdateModel::Downloading{feed}, "1.2"),
              "Version 1.4.2 is available. You have 1.2.");
    EXPECT_EQ(UpdateTexts::title(UpdateModel::Ready{"/x"}), "Almost done");
    // In the error phase the subtitle is the error's own message, passed through as it is.
    EXPECT_EQ(UpdateTexts::subtitle(UpdateModel::Error{"Broken."}, "1.2"), "Broken.");
    EXPECT_EQ(UpdateTexts::title(UpdateModel::Failed{}), "Couldn’t check for updates");
    // Setting `noServer` changes the failed phase's title.
    EXPECT_EQ(UpdateTexts::title(UpdateModel::Failed{.noServer = true}), "No update server");
    EXPECT_EQ(UpdateTexts::subtitle(UpdateModel::UpToDate{}, "1.2"), "Bramlo 1.2 is the newest version.");
    EXPECT_EQ(UpdateModel::untrustedMessage("bramlo.invalid"),
              "This update isn’t from bramlo.invalid, so Bramlo won’t download it.");
    // The package name is built from the version alone: "1.4.2" becomes "Bramlo-1.4.2.deb".
    EXPECT_EQ(UpdateModel::packageFileName("1.4.2"), "Bramlo-1.4.2.deb");
}

} // namespace
} // namespace bramlo
