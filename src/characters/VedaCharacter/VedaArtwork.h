#pragma once

// Veda's images: their names, proportions, pixel size and face box, read by
// the character and by the artwork generator (tools/artwork).

#include "BuddyCore/SpriteArtwork.h"

namespace bramlo {

inline constexpr SpriteArtwork vedaArtwork{"veda", 481, 601, 1, {0.14, 0.14, 0.60, 0.38}};

} // namespace bramlo
