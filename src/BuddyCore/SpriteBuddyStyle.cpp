// What every sprite buddy shares: the choreography's style and the palette.

#include "BuddyCore/SpriteBuddy.h"

namespace bramlo {

const ChibiStyle& SpriteBuddy::style() {
    static constexpr ChibiStyle plain{ChibiStyle::Crown::sprout, false, false, true, true, 0};
    return plain;
}

const BuddyPalette& SpriteBuddy::neutral() {
    static const BuddyPalette palette{
        RGBA::fromHex(0x8E8E93),    // primary
        RGBA::fromHex(0x636366),    // primaryDeep
        RGBA::fromHex(0x48484A),    // primaryShade
        RGBA::fromHex(0xC7C7CC),    // primaryLight
        RGBA::fromHex(0xFFE9D6),    // face
        RGBA::fromHex(0xF0CDB0),    // faceShade
        RGBA::fromHex(0x2B1A0C),    // irisTop
        RGBA::fromHex(0x7A4A1E),    // irisBottom
        RGBA::fromHex(0xFFC56B),    // reflection
        RGBA::fromHex(0xFFFFFF),    // highlight
        RGBA::fromHex(0xFF9DAB),    // cheek
        RGBA::fromHex(0x6E2F38),    // mouth
        RGBA::fromHex(0x3A2A20),    // brow
        RGBA::fromHex(0xFFD166),    // sparkle
        RGBA::fromHex(0xC7C7CC),    // sleepy
        RGBA::fromHex(0xFFFFFF, 0), // rim: no outline around an image
        RGBA::fromHex(0xFFD166),    // accent
        RGBA::fromHex(0xE0A93A),    // accentDeep
        RGBA::fromHex(0x1F1B2E),    // mask
        RGBA::fromHex(0xFFB3C1),    // earInner
    };
    return palette;
}

} // namespace bramlo
