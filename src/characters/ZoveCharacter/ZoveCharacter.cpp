#include "characters/ZoveCharacter/ZoveCharacter.h"

#include "characters/ZoveCharacter/ZoveVoice.h"

namespace bramlo {

std::shared_ptr<const SpriteBuddy> ZoveCharacter::make() {
    // The artwork's proportions (162 : 191, drawn at 486 x 573 pixels) and where its face is drawn.
    return std::make_shared<const SpriteBuddy>("zove", "Dado", "zove", 162.0 / 191.0, Rect{0.12, 0.10, 0.66, 0.36},
                                               std::make_shared<const ZoveVoice>());
}

} // namespace bramlo
