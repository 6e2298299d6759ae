#pragma once

// Veda: a polished personal assistant; her images come with the extra buddies.

#include "BuddyCore/SpriteBuddy.h"

#include <memory>

namespace bramlo {

struct VedaCharacter {
    VedaCharacter() = delete;

    static std::shared_ptr<const SpriteBuddy> make();
};

} // namespace bramlo
