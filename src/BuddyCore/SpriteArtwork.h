#pragma once

// The numbers of one sprite buddy's artwork, in one place for both sides: the
// character places and squashes the images by them, the artwork generator
// draws the images to them.

#include "BuddyCore/BuddyGeometry.h"

#include <string_view>

namespace bramlo {

struct SpriteArtwork {
    std::string_view prefix; // the images are <prefix>-<expression>.png and <prefix>-preview.png
    int aspectWidth;         // the width:height ratio the buddy is sized by, exact,
    int aspectHeight;        // so the images are never stretched
    int pixelScale;          // the images are (aspectWidth x aspectHeight) times this, in pixels
    Rect faceBox;            // where the face lies, in fractions of width and height from the top left

    constexpr double aspect() const { return double(aspectWidth) / double(aspectHeight); }
    constexpr int pixelWidth() const { return aspectWidth * pixelScale; }
    constexpr int pixelHeight() const { return aspectHeight * pixelScale; }
};

} // namespace bramlo
