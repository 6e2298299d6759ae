#pragma once

// The process-wide artwork store of the buddies: images found by name, first
// in the folders registered at run time (the extra buddies' download folder
// goes first), then in the program's own "Buddies" folder, and kept once found.
// Safe from any thread.
//
// The desktop program installs the decoder of its toolkit at start-up
// (installQtArtworkDecoder); until a decoder is installed no image is found.

#include "BuddyCore/BuddyArtworkCache.h"
#include "BuddyCore/BuddyArtworkDecoder.h"
#include "BuddyCore/BuddyArtworkImage.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace bramlo {

class BuddyArtwork {
public:
    BuddyArtwork() = delete;

    // The image "<name>.png", or null. Renderers call it on every frame; after
    // the first hit it is one map lookup.
    static SharedArtworkImage image(std::string_view name);
    // Forgets every image found so far; the next lookups read the files again.
    static void invalidate();

    static std::vector<std::filesystem::path> searchDirectories();
    static void setSearchDirectories(std::vector<std::filesystem::path> directories);
    // Registers a folder ahead of all others unless it is already registered.
    static bool insertSearchDirectoryAtFront(const std::filesystem::path& directory);

    static void setDecoder(std::shared_ptr<const BuddyArtworkDecoder> decoder);

private:
    static BuddyArtworkCache& shared();
};

} // namespace bramlo
