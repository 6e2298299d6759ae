#pragma once

// The sprite buddies' images as the build draws them, decoded by Qt.

namespace bramlo::testing {

// Makes the artwork store decode with Qt and search only the program's own
// folder (the build's "Buddies"). Call before drawing a sprite buddy.
void useBuildArtwork();

} // namespace bramlo::testing
