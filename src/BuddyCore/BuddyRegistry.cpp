/*
 * Holds a fixed list of characters and resolves ids against it by linear search. The constructor's
 * checks guarantee at least one non-null entry, which is what lets defaultCharacter and resolve
 * never return null. resolve falls back to defaultCharacter, which falls back to the first entry.
 */
#include "BuddyCore/BuddyRegistry.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace bramlo {

BuddyRegistry::BuddyRegistry(std::vector<SharedBuddyCharacter> characters, std::string defaultID)
    : characters_(std::move(characters)), defaultID_(std::move(defaultID)) {
    if (characters_.empty()) throw std::invalid_argument("BuddyRegistry needs at least one character");
    // Rejected here so that lookups can call c->id() on every entry without a null check.
    if (std::any_of(characters_.begin(), characters_.end(), [](const auto& c) { return c == nullptr; })) {
        throw std::invalid_argument("BuddyRegistry was given a null character");
    }
}

SharedBuddyCharacter BuddyRegistry::character(std::string_view id) const {
    // With duplicate ids the earlier entry wins, because the search runs in display order.
    const auto found = std::find_if(characters_.begin(), characters_.end(),
                                    [id](const auto& c) { return c->id() == id; });
    return found == characters_.end() ? nullptr : *found;
}

SharedBuddyCharacter BuddyRegistry::defaultCharacter() const {
    if (auto preferred = character(defaultID_)) return preferred;
    // front() is valid because the constructor refused an empty list.
    return characters_.front();
}

SharedBuddyCharacter BuddyRegistry::resolve(std::optional<std::string_view> selectedID) const {
    if (selectedID) {
        // A stored id that names no character falls through to the default, just like no id at
        // all.
        if (auto chosen = character(*selectedID)) return chosen;
    }
    return defaultCharacter();
}

} // namespace bramlo
