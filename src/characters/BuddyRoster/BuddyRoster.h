#pragma once

// The buddies the program offers: Dav, Veda, Dado and Dezo in that order, with
// Dav for a choice that is missing or names nobody.

#include "BuddyCore/BuddyRegistry.h"

#include <string_view>

namespace bramlo {

namespace BuddyRoster {

inline constexpr std::string_view defaultID = "dav";

BuddyRegistry registry();

} // namespace BuddyRoster

} // namespace bramlo
