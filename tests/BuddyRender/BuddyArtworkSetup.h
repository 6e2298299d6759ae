#pragma once

// The sprite buddies' images as the build draws them, decoded by Qt.

namespace bramlo::testing {

// Points the artwork store at the build's "Buddies" and "ExtraBuddies" folders
// and makes it decode with Qt. Call before drawing a sprite buddy.
void useBuildArtwork();

} // namespace bramlo::testing
