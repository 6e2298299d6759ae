#include "BuddyArtworkSetup.h"

#include "BuddyCore/BuddyArtwork.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"

#include <filesystem>

namespace bramlo::testing {

void useBuildArtwork() {
    installQtArtworkDecoder();
    // The program's own folder is the build's resources/Buddies here.
    BuddyArtwork::setSearchDirectories({});
    BuddyArtwork::invalidate();
}

} // namespace bramlo::testing
