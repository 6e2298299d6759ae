#include "BuddyArtworkSetup.h"

#include "BuddyCore/BuddyArtwork.h"
#include "BuddyRender/QtArtworkDecoder.h"

#include <filesystem>

namespace bramlo::testing {

void useBuildArtwork() {
    installQtArtworkDecoder();
    const std::filesystem::path resources(BRAMLO_BUILD_RESOURCES_DIR);
    BuddyArtwork::setSearchDirectories({resources / "Buddies", resources / "ExtraBuddies"});
    BuddyArtwork::invalidate();
}

} // namespace bramlo::testing
