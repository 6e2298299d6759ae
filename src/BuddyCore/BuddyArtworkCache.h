#pragma once

// Finds artwork images by name in an ordered list of folders and keeps every
// image it found. One mutex guards everything here, the folder list included:
// renderers look images up from any thread while the main thread may register
// a download folder or empty the cache.

#include "BuddyCore/BuddyArtworkDecoder.h"
#include "BuddyCore/BuddyArtworkImage.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bramlo {

class BuddyArtworkCache {
public:
    // `resourceFolder` is searched after every registered folder; none when the
    // program has no resource folder. Without a decoder nothing is ever found,
    // and the first lookup says so on the log.
    BuddyArtworkCache(std::shared_ptr<const BuddyArtworkDecoder> decoder,
                      std::optional<std::filesystem::path> resourceFolder);

    BuddyArtworkCache(const BuddyArtworkCache&) = delete;
    BuddyArtworkCache& operator=(const BuddyArtworkCache&) = delete;

    // The image "<name>.png" from the first folder that yields one: the
    // registered folders in order, then the resource folder. Found images are
    // cached by name; misses are not, so a file that appears later is found.
    // A name that would reach outside a folder (a path separator, a NUL) finds
    // nothing.
    SharedArtworkImage image(std::string_view name);

    // Forgets every cached image, so the next lookups read the files again.
    void invalidate();

    // The registered folders, searched first, in order.
    std::vector<std::filesystem::path> searchDirectories() const;
    void setSearchDirectories(std::vector<std::filesystem::path> directories);
    // Puts the folder first unless it is already registered, in one step, so
    // that two callers registering at once never lose an entry. Returns whether
    // it was added.
    bool insertSearchDirectoryAtFront(const std::filesystem::path& directory);

    // Images of another decoder are of another kind than the renderers expect,
    // so changing the decoder empties the cache.
    void setDecoder(std::shared_ptr<const BuddyArtworkDecoder> decoder);

private:
    // Looks names up without building a string on every frame.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    SharedArtworkImage search(std::string_view name) const; // mutex_ held

    mutable std::mutex mutex_;
    std::shared_ptr<const BuddyArtworkDecoder> decoder_;
    std::optional<std::filesystem::path> resourceFolder_;
    std::vector<std::filesystem::path> searchDirectories_;
    std::unordered_map<std::string, SharedArtworkImage, NameHash, std::equal_to<>> cache_;
    bool reportedMissingDecoder_ = false;
};

} // namespace bramlo
