#include "characters/DezoCharacter/DezoCharacter.h"

#include "characters/DezoCharacter/DezoVoice.h"

namespace bramlo {

std::shared_ptr<const SpriteBuddy> DezoCharacter::make() {
    // The artwork's proportions (419 x 565 pixels) and where its face is drawn.
    return std::make_shared<const SpriteBuddy>("dezo", "Dezo", "dezo", 419.0 / 565.0, Rect{0.12, 0.12, 0.66, 0.38},
                                               std::make_shared<const DezoVoice>());
}

} // namespace bramlo
