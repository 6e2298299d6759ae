/*
 * Makes Dav as an immutable shared sprite buddy with id "dav", the artwork's prefix, aspect and
 * face box, and a DavVoice for its lines.
 */
#include "characters/DavCharacter/DavCharacter.h"

#include "characters/DavCharacter/DavArtwork.h"
#include "characters/DavCharacter/DavVoice.h"

#include <string>

namespace bramlo {

std::shared_ptr<const SpriteBuddy> DavCharacter::make() {
    return std::make_shared<const SpriteBuddy>("dav", "Dav", std::string(davArtwork.prefix), davArtwork.aspect(),
                                               davArtwork.faceBox, std::make_shared<const DavVoice>());
}

} // namespace bramlo
