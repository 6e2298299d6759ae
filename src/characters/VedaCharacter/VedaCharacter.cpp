#include "characters/VedaCharacter/VedaCharacter.h"

#include "characters/VedaCharacter/VedaVoice.h"

namespace bramlo {

std::shared_ptr<const SpriteBuddy> VedaCharacter::make() {
    // The artwork's proportions (481 x 601 pixels) and where its face is drawn.
    return std::make_shared<const SpriteBuddy>("veda", "Veda", "veda", 481.0 / 601.0, Rect{0.14, 0.14, 0.60, 0.38},
                                               std::make_shared<const VedaVoice>());
}

} // namespace bramlo
