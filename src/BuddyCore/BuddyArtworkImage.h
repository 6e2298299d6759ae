#pragma once

// A decoded artwork image as the engine hands it around: an opaque, immutable
// handle. The engine never looks at pixels; only the toolkit that decoded the
// image (and draws it) knows its concrete type.

#include <memory>

namespace bramlo {

class BuddyArtworkImage {
public:
    virtual ~BuddyArtworkImage() = default;

    // Pixel size of the image.
    virtual int width() const = 0;
    virtual int height() const = 0;

protected:
    BuddyArtworkImage() = default;
    BuddyArtworkImage(const BuddyArtworkImage&) = default;
    BuddyArtworkImage& operator=(const BuddyArtworkImage&) = default;
};

// Shared because the cache and every renderer drawing it hold the same image,
// possibly on different threads; it is never changed after decoding.
using SharedArtworkImage = std::shared_ptr<const BuddyArtworkImage>;

} // namespace bramlo
