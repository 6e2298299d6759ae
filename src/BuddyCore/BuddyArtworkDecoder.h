#pragma once

// Turns an image file into an artwork image. The engine stays free of any
// toolkit: the desktop program installs a decoder built on its toolkit, tests
// install a stand-in.

#include "BuddyCore/BuddyArtworkImage.h"

#include <filesystem>

namespace bramlo {

class BuddyArtworkDecoder {
public:
    virtual ~BuddyArtworkDecoder() = default;

    // The first image of the file, or null when the file is missing, can't be
    // read or holds no image. Never throws: any failure is an absent image, so
    // the search goes on with the next folder.
    virtual SharedArtworkImage decode(const std::filesystem::path& file) const = 0;

protected:
    BuddyArtworkDecoder() = default;
    BuddyArtworkDecoder(const BuddyArtworkDecoder&) = default;
    BuddyArtworkDecoder& operator=(const BuddyArtworkDecoder&) = default;
};

} // namespace bramlo
