#pragma once

// Dezo: a gentle cat-like planner; its images come with the extra buddies.

#include "BuddyCore/SpriteBuddy.h"

#include <memory>

namespace bramlo {

namespace DezoCharacter {

std::shared_ptr<const SpriteBuddy> make();

} // namespace DezoCharacter

} // namespace bramlo
