#pragma once

// Dezo's images: their names, proportions, pixel size and face box, read by
// the character and by the artwork generator (tools/artwork).

#include "BuddyCore/SpriteArtwork.h"

namespace bramlo {

inline constexpr SpriteArtwork dezoArtwork{"dezo", 419, 565, 1, {0.12, 0.12, 0.66, 0.38}};

} // namespace bramlo
