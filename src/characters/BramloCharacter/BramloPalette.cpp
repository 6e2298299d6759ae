/*
 * Defines the two brand palettes and the teal as function-local statics. Each is built once on its
 * first call and returned by reference afterwards, so every caller shares one object per
 * appearance. The light palette takes its primary and reflection from brandTeal. The dark palette
 * uses its own brighter teals and a partly opaque rim.
 */
#include "characters/BramloCharacter/BramloPalette.h"

namespace bramlo::BramloPalette {
namespace {

// Opaque unless an alpha is passed. The light palette's rim passes 0, and the dark rim passes 0.6.
RGBA hex(std::uint32_t value, double alpha = 1) { return RGBA::fromHex(value, alpha); }

// Designated initialisers must follow the order in which BuddyPalette declares its members, or the
// code does not compile. Members left out get their defaults.
BuddyPalette makeLight() {
    return BuddyPalette{
        .primary = brandTeal(),
        .primaryDeep = hex(0x1A9C90),
        .primaryShade = hex(0x178F84),
        .primaryLight = hex(0x86E6DC),
        .face = hex(0xFFF4E4),
        .faceShade = hex(0xF3D8BE),
        .irisTop = hex(0x241915),
        .irisBottom = hex(0x5B3C2C),
        .reflection = brandTeal(),
        .highlight = hex(0xFFFFFF),
        .cheek = hex(0xFF8E7E),
        .mouth = hex(0x7A3B33),
        .brow = hex(0x5B3A30),
        .sparkle = hex(0xFFD166),
        .sleepy = hex(0x8E9BFF),
        .rim = hex(0xFFFFFF, 0),
        .accent = hex(0xFFD166),
        .accentDeep = hex(0xE0A93A),
        .mask = hex(0x1F1B2E),
        .earInner = hex(0xFFB3C1),
    };
}

BuddyPalette makeDark() {
    return BuddyPalette{
        .primary = hex(0x38CDBF),
        .primaryDeep = hex(0x1C978C),
        .primaryShade = hex(0x167F75),
        .primaryLight = hex(0x8DEDE3),
        .face = hex(0xF7E7D3),
        .faceShade = hex(0xE6C8AC),
        .irisTop = hex(0x1E1512),
        .irisBottom = hex(0x553828),
        .reflection = hex(0x5FE6D8),
        .highlight = hex(0xFFFFFF),
        .cheek = hex(0xFF9A8B),
        .mouth = hex(0x70352E),
        .brow = hex(0x4E3129),
        .sparkle = hex(0xFFD87A),
        .sleepy = hex(0xA8B4FF),
        .rim = hex(0xB9FFF6, 0.6),
        .accent = hex(0xFFD166),
        .accentDeep = hex(0xE0A93A),
        .mask = hex(0x1F1B2E),
        .earInner = hex(0xFFB3C1),
    };
}

} // namespace

// Initialised on the first call, which may come from makeLight. Every call returns a reference to
// the same object.
const RGBA& brandTeal() {
    static const RGBA teal = hex(0x2EC4B6);
    return teal;
}

// The static is built on the first call and reused afterwards, so the returned reference stays
// valid for the program's life. The same holds for dark().
const BuddyPalette& light() {
    static const BuddyPalette palette = makeLight();
    return palette;
}

const BuddyPalette& dark() {
    static const BuddyPalette palette = makeDark();
    return palette;
}

} // namespace bramlo::BramloPalette
