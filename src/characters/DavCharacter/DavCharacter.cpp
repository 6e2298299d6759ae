#include "characters/DavCharacter/DavCharacter.h"

#include "characters/DavCharacter/DavVoice.h"

namespace bramlo {

std::shared_ptr<const SpriteBuddy> DavCharacter::make() {
    // The artwork's proportions (461 x 601 pixels) and where its face is drawn.
    return std::make_shared<const SpriteBuddy>("dav", "Dav", "dav", 461.0 / 601.0, Rect{0.12, 0.10, 0.66, 0.32},
                                               std::make_shared<const DavVoice>());
}

} // namespace bramlo
