/*
 * Checks the buddy registry: construction rejects an empty list or a null entry, lookup by
 * identifier is exact and case-sensitive, and resolving a stored choice falls back to the default
 * buddy. That default in turn falls back to the first buddy listed when its identifier matches
 * none.
 */
#include "BuddyCore/BuddyRegistry.h"

#include "BuddyCore/TestCharacter.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

using testing::makeTestCharacter;

// Four test characters with "dav" listed first, so the first-listed fallback and the default
// coincide unless another default is passed.
BuddyRegistry fourBuddies(std::string defaultID = "dav") {
    return BuddyRegistry({makeTestCharacter("dav"), makeTestCharacter("veda"), makeTestCharacter("zove"),
                          makeTestCharacter("dezo")},
                         std::move(defaultID));
}

TEST(BuddyRegistry, AnEmptyRegistryIsRefusedAtConstruction) {
    EXPECT_THROW(BuddyRegistry({}, "dav"), std::invalid_argument);
    EXPECT_THROW(BuddyRegistry({makeTestCharacter("dav"), nullptr}, "dav"), std::invalid_argument);
}

TEST(BuddyRegistry, LooksUpByExactIdentifier) {
    const BuddyRegistry registry = fourBuddies();
    ASSERT_TRUE(registry.character("zove"));
    EXPECT_EQ(registry.character("zove")->id(), "zove");
    EXPECT_FALSE(registry.character("Dav"));
    EXPECT_FALSE(registry.character(""));
}

TEST(BuddyRegistry, ResolvesTheStoredChoiceOrFallsBack) {
    const BuddyRegistry registry = fourBuddies();
    struct Case {
        std::optional<std::string_view> selected;
        std::string resolved;
    };
    // Wrong case, empty, unknown and absent selections all resolve to the default "dav".
    const Case cases[] = {{"veda", "veda"}, {"dezo", "dezo"},  {"Dav", "dav"},
                          {"", "dav"},      {"nobody", "dav"}, {std::nullopt, "dav"}};
    for (const Case& c : cases) EXPECT_EQ(registry.resolve(c.selected)->id(), c.resolved);

    // A default that names nobody falls back to the first buddy on offer.
    EXPECT_EQ(fourBuddies("gone").defaultCharacter()->id(), "dav");
    EXPECT_EQ(fourBuddies("dezo").resolve(std::nullopt)->id(), "dezo");
}

} // namespace
} // namespace bramlo
