#pragma once

// The buddies on offer, in display order, and the resolution of the user's
// stored choice to one of them.

#include "BuddyCore/BuddyCharacter.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bramlo {

class BuddyRegistry {
public:
    // A registry always has a buddy to fall back on: an empty list, or one with
    // a missing character, is a programming error and throws std::invalid_argument.
    BuddyRegistry(std::vector<SharedBuddyCharacter> characters, std::string defaultID);

    const std::vector<SharedBuddyCharacter>& characters() const { return characters_; }
    const std::string& defaultID() const { return defaultID_; }

    // The first character with exactly this id (case-sensitive), or null.
    SharedBuddyCharacter character(std::string_view id) const;
    // The character named by defaultID, else the first one; never null.
    SharedBuddyCharacter defaultCharacter() const;
    // The stored choice when it names a character, else the default; never null.
    SharedBuddyCharacter resolve(std::optional<std::string_view> selectedID) const;

private:
    std::vector<SharedBuddyCharacter> characters_;
    std::string defaultID_;
};

} // namespace bramlo
