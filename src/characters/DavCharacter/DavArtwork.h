#pragma once

// Dav's images: their names, proportions, pixel size and face box, read by
// the character and by the artwork generator (tools/artwork).

#include "BuddyCore/SpriteArtwork.h"

namespace bramlo {

inline constexpr SpriteArtwork davArtwork{"dav", 461, 601, 1, {0.12, 0.10, 0.66, 0.32}};

} // namespace bramlo
