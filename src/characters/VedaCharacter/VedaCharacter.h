#pragma once

// Veda: a polished personal assistant; her images come with the extra buddies.

#include "BuddyCore/SpriteBuddy.h"

#include <memory>

namespace bramlo {

namespace VedaCharacter {

std::shared_ptr<const SpriteBuddy> make();

} // namespace VedaCharacter

} // namespace bramlo
