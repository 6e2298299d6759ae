#pragma once

// Dado: a programmer's buddy; the module and the images keep the name "zove", the user sees Dado.

#include "BuddyCore/SpriteBuddy.h"

#include <memory>

namespace bramlo {

namespace ZoveCharacter {

std::shared_ptr<const SpriteBuddy> make();

} // namespace ZoveCharacter

} // namespace bramlo
