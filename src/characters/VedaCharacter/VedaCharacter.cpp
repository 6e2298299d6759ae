/*
 * Builds the Veda buddy as a shared, immutable SpriteBuddy: id and display name "veda"/"Veda", the
 * artwork's prefix, aspect and face box, and a VedaVoice.
 */
#include "characters/VedaCharacter/VedaCharacter.h"

#include "characters/VedaCharacter/VedaArtwork.h"
#include "characters/VedaCharacter/VedaVoice.h"

#include <string>

namespace bramlo {

std::shared_ptr<const SpriteBuddy> VedaCharacter::make() {
    return std::make_shared<const SpriteBuddy>("veda", "Veda", std::string(vedaArtwork.prefix), vedaArtwork.aspect(),
                                               vedaArtwork.faceBox, std::make_shared<const VedaVoice>());
}

} // namespace bramlo
