#pragma once

// One sRGB colour with opacity, every channel from 0 to 1.

#include <cstdint>

namespace bramlo {

struct RGBA {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // A 24-bit colour written as 0xRRGGBB; bits above the lowest 24 are ignored.
    static RGBA fromHex(std::uint32_t hex, double alpha = 1);

    // The same colour with its alpha multiplied by factor.
    RGBA opacity(double factor) const;

    bool operator==(const RGBA&) const = default;
};

} // namespace bramlo
