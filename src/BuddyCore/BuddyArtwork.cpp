/*
 * Forwards every static call to one process-wide cache, so all callers share one folder list,
 * decoder and set of found images.
 */
#include "BuddyCore/BuddyArtwork.h"

#include "BuddyCore/BuddyArtworkResources.h"

#include <utility>

namespace bramlo {

// Starts without a decoder, so no image is found until setDecoder; the program's own buddies
// folder is searched last.
BuddyArtworkCache& BuddyArtwork::shared() {
    // Made on first use, which the language makes thread-safe; lives until exit.
    static BuddyArtworkCache cache(nullptr, programBuddiesFolder());
    return cache;
}

SharedArtworkImage BuddyArtwork::image(std::string_view name) { return shared().image(name); }

void BuddyArtwork::invalidate() { shared().invalidate(); }

std::vector<std::filesystem::path> BuddyArtwork::searchDirectories() { return shared().searchDirectories(); }

void BuddyArtwork::setSearchDirectories(std::vector<std::filesystem::path> directories) {
    shared().setSearchDirectories(std::move(directories));
}

bool BuddyArtwork::insertSearchDirectoryAtFront(const std::filesystem::path& directory) {
    return shared().insertSearchDirectoryAtFront(directory);
}

// Swapping the decoder also empties the cache.
void BuddyArtwork::setDecoder(std::shared_ptr<const BuddyArtworkDecoder> decoder) {
    shared().setDecoder(std::move(decoder));
}

} // namespace bramlo
