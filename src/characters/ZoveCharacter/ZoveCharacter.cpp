/*
 * Builds the buddy whose id and artwork prefix are "zove" but whose display name is "Dado", as a
 * shared const SpriteBuddy carrying a ZoveVoice.
 */
#include "characters/ZoveCharacter/ZoveCharacter.h"

#include "characters/ZoveCharacter/ZoveArtwork.h"
#include "characters/ZoveCharacter/ZoveVoice.h"

#include <string>

namespace bramlo {

std::shared_ptr<const SpriteBuddy> ZoveCharacter::make() {
    return std::make_shared<const SpriteBuddy>("zove", "Dado", std::string(zoveArtwork.prefix), zoveArtwork.aspect(),
                                               zoveArtwork.faceBox, std::make_shared<const ZoveVoice>());
}

} // namespace bramlo
