#pragma once

// The twenty named colours a character draws with, each named by the feature
// of the vector character it colours.

#include "BuddyCore/RGBA.h"
#include "Support/ColorScheme.h"

namespace bramlo {

struct BuddyPalette {
    RGBA primary;
    RGBA primaryDeep;
    RGBA primaryShade;
    RGBA primaryLight;
    RGBA face;
    RGBA faceShade;
    RGBA irisTop;
    RGBA irisBottom;
    RGBA reflection;
    RGBA highlight;
    RGBA cheek;
    RGBA mouth;
    RGBA brow;
    RGBA sparkle;
    RGBA sleepy;
    RGBA rim;
    RGBA accent;
    RGBA accentDeep;
    RGBA mask;
    RGBA earInner;

    bool operator==(const BuddyPalette&) const = default;
};

} // namespace bramlo
