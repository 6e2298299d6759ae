// The images the build draws fit the buddies that show them, and every buddy
// the program offers finds them in the program's own "Buddies" folder, with no
// download folder registered: every expression and the preview decode, share
// one size, and have the buddy's proportions, so the art box never stretches them.

#include "BuddyCore/BuddyArtwork.h"
#include "BuddyCore/BuddyArtworkResources.h"
#include "BuddyCore/SpriteBuddy.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "characters/BuddyRoster/BuddyRoster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace bramlo {
namespace {

TEST(SpriteArtworkFiles, EveryOfferedBuddyFindsEveryImageInTheProgramsOwnFolder) {
    // As the program starts: Qt's decoder, no download folder yet.
    installQtArtworkDecoder();
    BuddyArtwork::setSearchDirectories({});
    BuddyArtwork::invalidate();
    ASSERT_EQ(programBuddiesFolder(), std::filesystem::path(BRAMLO_BUILD_RESOURCES_DIR) / "Buddies");

    const BuddyRegistry registry = BuddyRoster::registry();
    ASSERT_EQ(registry.characters().size(), 4u);
    for (const SharedBuddyCharacter& character : registry.characters()) {
        const auto* buddy = dynamic_cast<const SpriteBuddy*>(character.get());
        ASSERT_NE(buddy, nullptr);
        SCOPED_TRACE(buddy->id());
        std::vector<std::string> names;
        for (SpriteBuddy::Expression e : SpriteBuddy::allExpressions) names.emplace_back(SpriteBuddy::rawValue(e));
        names.emplace_back("preview");
        int width = 0, height = 0;
        for (const std::string& expression : names) {
            SCOPED_TRACE(expression);
            const SharedArtworkImage image = BuddyArtwork::image(buddy->artPrefix() + "-" + expression);
            ASSERT_NE(image, nullptr);
            if (width == 0) {
                width = image->width();
                height = image->height();
            }
            EXPECT_EQ(image->width(), width);
            EXPECT_EQ(image->height(), height);
        }
        // Within the rounding to whole pixels.
        EXPECT_LT(std::abs(width - buddy->aspect() * height), 1.0) << width << " x " << height;
    }
}

} // namespace
} // namespace bramlo
