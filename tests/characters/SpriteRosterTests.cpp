// The four buddies as their modules make them, and the program's registry of
// them with Dav to fall back on.

#include "characters/BuddyRoster/BuddyRoster.h"
#include "characters/DavCharacter/DavCharacter.h"
#include "characters/DavCharacter/DavVoice.h"
#include "characters/DezoCharacter/DezoCharacter.h"
#include "characters/DezoCharacter/DezoVoice.h"
#include "characters/VedaCharacter/VedaCharacter.h"
#include "characters/VedaCharacter/VedaVoice.h"
#include "characters/ZoveCharacter/ZoveCharacter.h"
#include "characters/ZoveCharacter/ZoveVoice.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bramlo {
namespace {

// True only when the buddy's voice object is of type Voice or derives from it; the cast is on the
// address of the reference voice() returns.
template <typename Voice>
bool speaksWith(const SpriteBuddy& buddy) {
    return dynamic_cast<const Voice*>(&buddy.voice()) != nullptr;
}

TEST(SpriteRoster, EachModuleMakesItsBuddy) {
    struct Case {
        std::shared_ptr<const SpriteBuddy> buddy;
        std::string id, displayName, artPrefix;
        double aspect;
        Rect faceBox;
        bool rightVoice;
    };
    const auto dav = DavCharacter::make(), veda = VedaCharacter::make(), zove = ZoveCharacter::make(),
               dezo = DezoCharacter::make();
    const std::vector<Case> cases = {
        {dav, "dav", "Dav", "dav", 0.7670549084858569, {0.12, 0.10, 0.66, 0.32}, speaksWith<DavVoice>(*dav)},
        {veda, "veda", "Veda", "veda", 0.800332778702163, {0.14, 0.14, 0.60, 0.38}, speaksWith<VedaVoice>(*veda)},
        {zove, "zove", "Dado", "zove", 0.8481675392670157, {0.12, 0.10, 0.66, 0.36}, speaksWith<ZoveVoice>(*zove)},
        {dezo, "dezo", "Dezo", "dezo", 0.7415929203539823, {0.12, 0.12, 0.66, 0.38}, speaksWith<DezoVoice>(*dezo)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.buddy->id(), c.id);
        EXPECT_EQ(c.buddy->displayName(), c.displayName);
        EXPECT_EQ(c.buddy->artPrefix(), c.artPrefix);
        // EXPECT_DOUBLE_EQ tolerates only a few units in the last place, so these ratios must
        // match almost exactly.
        EXPECT_DOUBLE_EQ(c.buddy->aspect(), c.aspect);
        EXPECT_EQ(c.buddy->faceBox(), c.faceBox);
        EXPECT_TRUE(c.rightVoice);
    }
}

TEST(SpriteRoster, OffersDavVedaDadoAndDezoInThatOrder) {
    const BuddyRegistry registry = BuddyRoster::registry();
    std::vector<std::string> ids, names;
    for (const SharedBuddyCharacter& c : registry.characters()) {
        ids.push_back(c->id());
        names.push_back(c->displayName());
        // Every registered character must be a SpriteBuddy, not merely some buddy character.
        EXPECT_NE(dynamic_cast<const SpriteBuddy*>(c.get()), nullptr);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"dav", "veda", "zove", "dezo"}));
    EXPECT_EQ(names, (std::vector<std::string>{"Dav", "Veda", "Dado", "Dezo"}));
    // The default id is what any unresolvable choice below falls back to.
    EXPECT_EQ(registry.defaultID(), "dav");
}

TEST(SpriteRoster, AChoiceThatNamesNoBuddyResolvesToDav) {
    const BuddyRegistry registry = BuddyRoster::registry();
    struct Case {
        // A stored choice may be absent altogether, which nullopt stands for.
        std::optional<std::string_view> stored;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"zove", "Dado"},
        {"dezo", "Dezo"},
        {"veda", "Veda"},
        {"dav", "Dav"},
        // Unknown, empty, missing, or differently cased: identifiers match exactly.
        {"bramlo", "Dav"},
        {"", "Dav"},
        {std::nullopt, "Dav"},
        {"Dav", "Dav"},
        {"ZOVE", "Dav"},
        {"Dado", "Dav"},
        {" zove", "Dav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::string(*c.stored) : std::string("(none)"));
        // resolve never yields nothing here: an exact id match gives that buddy, anything else
        // gives Dav, so the display name tells which one came back.
        EXPECT_EQ(registry.resolve(c.stored)->displayName(), c.expected);
    }
    // Direct lookup is by exact id with no fallback, so a display name finds nothing, unlike
    // resolve.
    EXPECT_EQ(registry.character("Dav"), nullptr);
    EXPECT_EQ(registry.defaultCharacter()->id(), "dav");
}

} // namespace
} // namespace bramlo
