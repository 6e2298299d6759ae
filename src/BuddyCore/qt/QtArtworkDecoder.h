#pragma once

// Reads artwork files with Qt's image readers, into images ready to draw.

#include "BuddyCore/BuddyArtworkDecoder.h"

namespace bramlo {

class QtArtworkDecoder final : public BuddyArtworkDecoder {
public:
    SharedArtworkImage decode(const std::filesystem::path& file) const override;
};

// Makes the process-wide artwork store decode with Qt. The desktop program
// calls it once at start-up, before any buddy is drawn.
void installQtArtworkDecoder();

} // namespace bramlo
