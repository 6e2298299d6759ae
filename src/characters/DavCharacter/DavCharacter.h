#pragma once

// Dav: the default buddy, a friendly robot; his images ship with the program.

#include "BuddyCore/SpriteBuddy.h"

#include <memory>

namespace bramlo {

namespace DavCharacter {

std::shared_ptr<const SpriteBuddy> make();

} // namespace DavCharacter

} // namespace bramlo
