// The images the build draws fit the buddies that show them: every expression
// and the preview decode, share one size, and have the buddy's proportions,
// so the art box never stretches them.

#include "BuddyRender/QtArtworkDecoder.h"
#include "characters/BuddyRoster/BuddyRoster.h"

#include "BuddyCore/SpriteBuddy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace bramlo {
namespace {

const std::filesystem::path resources = BRAMLO_TEST_BUILD_RESOURCES_DIR;

TEST(SpriteArtworkFiles, EveryBuddyHasEveryImageAtItsProportions) {
    const QtArtworkDecoder decoder;
    const BuddyRegistry registry = BuddyRoster::registry();
    for (const SharedBuddyCharacter& character : registry.characters()) {
        const auto* buddy = dynamic_cast<const SpriteBuddy*>(character.get());
        ASSERT_NE(buddy, nullptr);
        SCOPED_TRACE(buddy->id());
        // Dav ships with the program; the others come as extra buddies.
        const std::filesystem::path folder = resources / (buddy->id() == "dav" ? "Buddies" : "ExtraBuddies");

        std::vector<std::string> names;
        for (SpriteBuddy::Expression e : SpriteBuddy::allExpressions) names.emplace_back(SpriteBuddy::rawValue(e));
        names.emplace_back("preview");
        int width = 0, height = 0;
        for (const std::string& expression : names) {
            SCOPED_TRACE(expression);
            const SharedArtworkImage image = decoder.decode(folder / (buddy->artPrefix() + "-" + expression + ".png"));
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
