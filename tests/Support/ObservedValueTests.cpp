/*
 * Exercises ObservedValue and its ChangeObservers registry. set reports whether the value changed,
 * and it tells observers only on a change, after the new value is stored. An observer may add or
 * remove observers, or destroy the owner, while it is being told. Observation handles from watch
 * end their registration when they are destroyed, reset or moved from, and they may outlive the
 * registry.
 */
#include "Support/ObservedValue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bramlo {
namespace {

using ::testing::ElementsAre;

TEST(ObservedValueTest, TellsObserversOnlyOfADifferentValueAfterItIsInPlace) {
    ObservedValue<std::optional<std::string>> error;
    std::vector<std::string> seen;
    // The observer reads error.value() inside the callback, so each recorded string shows what was
    // already stored when it was told.
    error.observe([&] { seen.push_back(error.value().value_or("none")); });

    // A default-constructed optional already holds nullopt, so this set changes nothing: it
    // returns false and calls no observer.
    EXPECT_FALSE(error.set(std::nullopt));
    EXPECT_TRUE(error.set("Couldn't save: full"));
    EXPECT_FALSE(error.set("Couldn't save: full"));
    EXPECT_TRUE(error.set(std::nullopt));
    EXPECT_THAT(seen, ElementsAre("Couldn't save: full", "none"));
}

TEST(ObservedValueTest, ObserversMayComeAndGoWhileBeingTold) {
    ObservedValue<int> value;
    std::vector<std::string> calls;
    // Declared before first's observer so that lambda can capture it by reference; it is assigned
    // on the next statement, before any set.
    ChangeObservers::Id second = 0;
    ChangeObservers::Id first = value.observe([&] {
        calls.push_back("first");
        value.unobserve(first);
        value.unobserve(second);
        value.observe([&] { calls.push_back("late"); });
    });
    second = value.observe([&] { calls.push_back("second"); });

    // In order: first removes itself and second and adds late. second is gone before its turn, and
    // late is not called in the round it was added in.
    value.set(1);
    EXPECT_THAT(calls, ElementsAre("first"));
    // Only late remains registered, so set(2) records just "late".
    value.set(2);
    EXPECT_THAT(calls, ElementsAre("first", "late"));
}

TEST(ObservedValueTest, AnObserverMayDestroyTheOwner) {
    auto owner = std::make_unique<ObservedValue<int>>();
    int after = 0;
    // The first observer destroys the ObservedValue during notification; the second must not run
    // afterwards, so after stays 0.
    owner->observe([&] { owner.reset(); });
    owner->observe([&] { ++after; });
    owner->set(1);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 0);
}

// A watch ends with its handle, and a handle that outlives the value (or
// plain observers) ends without touching them; memcheck and AddressSanitizer
// see any read of the freed registry.
TEST(ObservedValueTest, AWatchEndsWithItsHandleWhicheverGoesFirst) {
    auto value = std::make_unique<ObservedValue<int>>();
    auto observers = std::make_unique<ChangeObservers>();
    std::vector<std::string> calls;
    {
        // The watch ends at the close of this block, so "gone" is recorded for set(1) only.
        const ChangeObservers::Observation watch = value->watch([&] { calls.push_back("gone"); });
        value->set(1);
    }
    ChangeObservers::Observation onValue = value->watch([&] { calls.push_back("value"); });
    ChangeObservers::Observation onObservers = observers->watch([&] { calls.push_back("observers"); });
    value->set(2);
    // notify on a bare ChangeObservers calls its watches directly, without any value.
    observers->notify();
    EXPECT_THAT(calls, ElementsAre("gone", "value", "observers"));

    // Moved, the handle still holds the one registration.
    ChangeObservers::Observation moved = std::move(onValue);
    // end on the moved-from handle leaves the registration alone; set(3) still reaches the moved
    // handle.
    onValue.end();
    value->set(3);
    EXPECT_THAT(calls, ElementsAre("gone", "value", "observers", "value"));

    // Both registries are freed first, and only then are the handles ended by end() and by
    // assigning an empty Observation.
    value.reset();
    observers.reset();
    moved.end();
    onObservers = ChangeObservers::Observation();
}

} // namespace
} // namespace bramlo
