/*
 * Turns packed 0xRRGGBB values into colours and fades existing ones.
 */
#include "BuddyCore/RGBA.h"

namespace bramlo {

RGBA RGBA::fromHex(std::uint32_t hex, double alpha) {
    // Byte 0x80 gives 128/255, about 0.502.
    const auto channel = [hex](int shift) { return static_cast<double>((hex >> shift) & 0xFFu) / 255.0; };
    return RGBA{channel(16), channel(8), channel(0), alpha};
}

RGBA RGBA::opacity(double factor) const { return RGBA{red, green, blue, alpha * factor}; }

} // namespace bramlo
