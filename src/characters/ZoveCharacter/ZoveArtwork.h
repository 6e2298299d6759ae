#pragma once

// Dado's images: their names, proportions, pixel size and face box, read by
// the character and by the artwork generator (tools/artwork).

#include "BuddyCore/SpriteArtwork.h"

namespace bramlo {

inline constexpr SpriteArtwork zoveArtwork{"zove", 162, 191, 3, {0.12, 0.10, 0.66, 0.36}};

} // namespace bramlo
