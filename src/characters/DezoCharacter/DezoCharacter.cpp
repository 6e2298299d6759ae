/*
 * Makes Dezo as an immutable shared sprite buddy with id "dezo", the artwork's prefix, aspect and
 * face box, and a DezoVoice for its lines.
 */
#include "characters/DezoCharacter/DezoCharacter.h"

#include "characters/DezoCharacter/DezoArtwork.h"
#include "characters/DezoCharacter/DezoVoice.h"

#include <string>

namespace bramlo {

std::shared_ptr<const SpriteBuddy> DezoCharacter::make() {
    return std::make_shared<const SpriteBuddy>("dezo", "Dezo", std::string(dezoArtwork.prefix), dezoArtwork.aspect(),
                                               dezoArtwork.faceBox, std::make_shared<const DezoVoice>());
}

} // namespace bramlo
