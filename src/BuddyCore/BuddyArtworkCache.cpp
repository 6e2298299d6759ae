#include "BuddyCore/BuddyArtworkCache.h"

#include "BuddyCore/ArtworkDiagnostics.h"

#include <algorithm>
#include <string>
#include <utility>

namespace bramlo {
namespace {

// Names come from the characters, but a name is only ever a file directly
// inside a search folder: anything that could name another folder is refused.
bool isPlainFileStem(std::string_view name) { return name.find_first_of(std::string_view("/\0", 2)) == name.npos; }

std::filesystem::path fileOf(const std::filesystem::path& folder, std::string_view name) {
    std::string fileName(name);
    fileName += ".png";
    return folder / fileName;
}

} // namespace

BuddyArtworkCache::BuddyArtworkCache(std::shared_ptr<const BuddyArtworkDecoder> decoder,
                                     std::optional<std::filesystem::path> resourceFolder)
    : decoder_(std::move(decoder)), resourceFolder_(std::move(resourceFolder)) {}

SharedArtworkImage BuddyArtworkCache::image(std::string_view name) {
    // Held through the file reads: two threads asking for the same new image
    // read it one after the other, and the second finds it cached.
    const std::lock_guard lock(mutex_);
    if (const auto cached = cache_.find(name); cached != cache_.end()) return cached->second;
    if (!decoder_) {
        // A program that forgot to install its decoder would otherwise show
        // buddies that are simply not there; said once, not every frame.
        if (!reportedMissingDecoder_) {
            reportedMissingDecoder_ = true;
            logArtworkProblem("no artwork decoder is installed, so the buddy image \"" + std::string(name) +
                              "\" and every other one cannot be drawn");
        }
        return nullptr;
    }
    SharedArtworkImage found = search(name);
    if (found) cache_.emplace(std::string(name), found);
    return found;
}

SharedArtworkImage BuddyArtworkCache::search(std::string_view name) const {
    if (!decoder_ || !isPlainFileStem(name)) return nullptr;
    for (const std::filesystem::path& folder : searchDirectories_) {
        if (SharedArtworkImage found = decoder_->decode(fileOf(folder, name))) return found;
    }
    if (resourceFolder_) return decoder_->decode(fileOf(*resourceFolder_, name));
    return nullptr;
}

void BuddyArtworkCache::invalidate() {
    const std::lock_guard lock(mutex_);
    cache_.clear();
}

std::vector<std::filesystem::path> BuddyArtworkCache::searchDirectories() const {
    const std::lock_guard lock(mutex_);
    return searchDirectories_;
}

void BuddyArtworkCache::setSearchDirectories(std::vector<std::filesystem::path> directories) {
    const std::lock_guard lock(mutex_);
    searchDirectories_ = std::move(directories);
}

bool BuddyArtworkCache::insertSearchDirectoryAtFront(const std::filesystem::path& directory) {
    const std::lock_guard lock(mutex_);
    if (std::find(searchDirectories_.begin(), searchDirectories_.end(), directory) != searchDirectories_.end()) {
        return false;
    }
    searchDirectories_.insert(searchDirectories_.begin(), directory);
    return true;
}

void BuddyArtworkCache::setDecoder(std::shared_ptr<const BuddyArtworkDecoder> decoder) {
    const std::lock_guard lock(mutex_);
    decoder_ = std::move(decoder);
    cache_.clear();
}

} // namespace bramlo
